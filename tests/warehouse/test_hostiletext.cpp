/*
 * Runs each awkward text (quotes, LIKE wildcards, backslashes, a NUL, 4-byte characters, direction
 * marks, 10000 characters, parameter-like tokens) through the warehouse bill stores, five
 * master-data stores and the ware store. It then runs the text through every text criterion of the
 * warehouse lists and the ware query, on SQLite and, when configured, PostgreSQL. runOn builds a
 * fresh database per engine and fills a Run with one report line per store and search, plus a
 * failure for each broken expectation. The test checks that there are no failures and that the
 * store lines match the row's expected refusal. When both engines ran, their reports must agree
 * line by line. Stores run before searches, since the searches expect to find the stored bills.
 */
#include "core/Errors.h"
#include "core/masterdata/ClientSet.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/MasterTable.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/WareQuery.h"
#include "core/masterdata/WareSet.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"
#include "warehouse/InOutLists.h"
#include "warehouse/MoveLists.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace whtest;

// Hostile texts through every store and every list criterion. Each engine gives a report of
// what it kept, refused and found; the reports of both engines must be the same, and the
// texts that are kept come back exactly as typed and find their own rows.
namespace {

// Holds one engine's outcome: report is what gets compared between engines, failures the broken
// expectations, box the message sink the searches inspect.
struct Run
{
    QString text;
    QStringList report;
    QStringList failures; // expectations that did not hold
    zdtest::ScriptedMessages *box = nullptr;

    // Records rather than asserts, so a run gathers every broken expectation and the test prints
    // them together.
    void expect(bool ok, const QString &what)
    {
        if (!ok)
            failures << what;
    }
};

// Saves a bill of the kind with the text in its own text fields; the bill's Id, or 0 when
// the store refused it.
template <class R> int storeBill(Run &run, const char *kind)
{
    using S = typename StoreOf<R>::type;
    // The bill needs at least one line, since the text also goes into the first line's note.
    R bill = makeBill<R>({1});
    bill.Note = run.text;
    bill.UserCode = run.text;
    bill.Lines[0].dlNote = run.text;
    // Only stock-in and stock-out bills have a batch number; if constexpr keeps the other bill
    // types compiling.
    if constexpr (std::is_same_v<R, RPutin> || std::is_same_v<R, RTakeout>)
        bill.BatchNo = run.text;
    QString msg;
    try {
        const bool ok = S::Save(bill, msg);
        run.report << u"%1 store: %2 %3"_s.arg(QLatin1String(kind),
                                               ok ? u"saved"_s : u"not saved"_s, msg);
    } catch (const ERefused &e) {
        run.report << u"%1 store refused: %2"_s.arg(QLatin1String(kind), e.message());
        // Nothing else has been written to this bill kind's table in the fresh database, so a bill
        // stored despite the refusal would be found at Id 1.
        R probe;
        probe.Id = 1;
        run.expect(!S::Load(probe), QLatin1String(kind) + u" refused but written"_s);
        return 0;
    }
    R back;
    back.Id = bill.Id;
    // The read-back must equal the typed text exactly in each field and keep exactly one line, so
    // any trimming, escaping or truncation counts as a failure.
    run.expect(S::Load(back) && back.Note == run.text && back.UserCode == run.text &&
                   back.Lines.size() == 1 && back.Lines[0].dlNote == run.text,
               QLatin1String(kind) + u" does not read back as typed"_s);
    if constexpr (std::is_same_v<R, RPutin> || std::is_same_v<R, RTakeout>)
        run.expect(back.BatchNo == run.text, QLatin1String(kind) + u" BatchNo changed"_s);
    // The Id tells runOn whether a bill exists for the searches to find; 0 means refused.
    return bill.Id;
}

template <class Set> void storeMaster(Run &run, const char *kind, typename Set::Record r)
{
    r.Name = run.text;
    const QString table = Set::Kind().table;
    // A refused master record gets no Id to probe, so the row count before saving is what proves
    // nothing was written.
    const int before = ScalarValue(u"select count(*) from "_s + table).toInt();
    try {
        const bool ok = Set::Save(r);
        run.report << u"%1 store: %2"_s.arg(QLatin1String(kind), ok ? u"saved"_s : u"not saved"_s);
    } catch (const ERefused &e) {
        run.report << u"%1 store refused: %2"_s.arg(QLatin1String(kind), e.message());
        run.expect(ScalarValue(u"select count(*) from "_s + table).toInt() == before,
                   QLatin1String(kind) + u" refused but written"_s);
        return;
    }
    // Name is read straight from the table by the Kind's key column, not through the set, so what
    // the database actually kept is compared with what was typed.
    const QVariant name =
        ScalarValue(u"select Name from %1 where %2=:Id"_s.arg(table, Set::Kind().key),
                    {DBParam(u"Id"_s, r.Id)});
    run.expect(name.toString() == run.text,
               QLatin1String(kind) + u" does not read back as typed"_s);
}

// Opens the list with the criterion; the report line holds the row count or the refusal.
template <class Set, class W> int search(Run &run, const QString &name, const W &where)
{
    // Clearing first means count() and last() see only messages raised by this query.
    run.box->clear();
    Set set;
    try {
        const int n = set.QueryWhere(where);
        run.report << u"%1: %2 rows"_s.arg(name).arg(n);
        // A criterion that is accepted must run silently; any message shown counts as a failure.
        run.expect(run.box->count() == 0, name + u" showed a box"_s);
        return n;
    } catch (const EAbort &) {
        run.report << u"%1: refused %2"_s.arg(name, run.box->last());
        // -1 marks a refusal; for a stored bill that fails the n == 1 expectation in searchAll.
        return -1;
    }
}

// Pairs a criterion's name with a pointer to a QString member of the where struct, so one loop can
// set any criterion.
template <class W> using Texts = QList<std::pair<const char *, QString W::*>>;

// The text criteria that stock-in and stock-out share.
template <class W> Texts<W> inOutTexts()
{
    return {{"Code", &W::Code},
            {"UserCode", &W::UserCode},
            {"BatchNo", &W::BatchNo},
            {"Note", &W::Note},
            {"dlNote", &W::dlNote},
            {"WareLookId", &W::WareLookId},
            {"WareCode", &W::WareCode},
            {"WareName", &W::WareName},
            {"WarePartNo", &W::WarePartNo},
            {"WarePackage", &W::WarePackage},
            {"WareLocation", &W::WareLocation}};
}

// Every text criterion of the kind through its bill list and line lists. `own`: the
// criteria that the stored bill holds the text in.
template <class W, class... Sets>
void searchAll(Run &run, const char *kind, W empty, const Texts<W> &texts, const QStringList &own,
               bool stored)
{
    for (const auto &[field, member] : texts) {
        // Each criterion starts from the kind's empty where, so only one text filters at a time.
        W w = empty;
        w.*member = run.text;
        const QString name = u"%1.%2"_s.arg(QLatin1String(kind), QLatin1String(field));
        // The pack runs the same criterion through each list in order; for putin that is the bill
        // list, the line list and the sums list, giving three counts.
        const QList<int> counts{search<Sets>(run, name, w)...};
        // Only criteria the bill holds the text in must find it exactly once; Code and the Ware
        // criteria are only reported.
        if (stored && own.contains(QLatin1String(field)))
            for (int n : counts)
                run.expect(n == 1, name + u" does not find the bill"_s);
    }
}

Run runOn(const QString &engine, const QString &text)
{
    // A database of its own per call keeps engines and rows from sharing state.
    zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
    insertMasterData(t.db());
    zdtest::ScriptedMessages box;
    Run run{text, {}, {}, &box};

    const int putin = storeBill<RPutin>(run, "putin");
    const int takeout = storeBill<RTakeout>(run, "takeout");
    const int move = storeBill<RMove>(run, "move");
    const int regulate = storeBill<RRegulate>(run, "regulate");
    storeMaster<TEmployeeSet>(run, "employee", {});
    storeMaster<TDeptSet>(run, "dept", {});
    storeMaster<THouseSet>(run, "house", {});
    storeMaster<TClientSet>(run, "client", {});
    storeMaster<TSupplierSet>(run, "supplier", {});
    // The ware gets a plain code and CostId 0, so only its Name carries the text.
    RWare ware;
    ware.Code = u"H1"_s;
    ware.CostId = 0;
    storeMaster<TWareSet>(run, "ware", ware);

    const QStringList inOutOwn{u"UserCode"_s, u"BatchNo"_s, u"Note"_s, u"dlNote"_s};
    searchAll<RPutinWhere, TPutinSet, TPutinWareSet, TPutinWareSumSet>(
        run, "putin", EmptyPutinWhere(), inOutTexts<RPutinWhere>(), inOutOwn, putin > 0);
    searchAll<RTakeoutWhere, TTakeoutSet, TTakeoutWareSet, TTakeoutWareSumSet>(
        run, "takeout", EmptyTakeoutWhere(), inOutTexts<RTakeoutWhere>(), inOutOwn, takeout > 0);
    const Texts<RMoveWhere> moveTexts{
        {"Code", &RMoveWhere::Code},         {"UserCode", &RMoveWhere::UserCode},
        {"Note", &RMoveWhere::Note},         {"dlNote", &RMoveWhere::dlNote},
        {"WareCode", &RMoveWhere::WareCode}, {"WareLookId", &RMoveWhere::WareLookId},
        {"WareName", &RMoveWhere::WareName}, {"WarePartNo", &RMoveWhere::WarePartNo}};
    searchAll<RMoveWhere, TMoveSet, TMoveWareQrySet, TMoveWareSumSet>(
        run, "move", EmptyMoveWhere(), moveTexts, {u"UserCode"_s, u"Note"_s, u"dlNote"_s},
        move > 0);
    const Texts<RRegulateWhere> regulateTexts{{"UserCode", &RRegulateWhere::UserCode},
                                              {"WareCode", &RRegulateWhere::WareCode},
                                              {"WareLookId", &RRegulateWhere::WareLookId},
                                              {"WareName", &RRegulateWhere::WareName},
                                              {"WarePartNo", &RRegulateWhere::WarePartNo}};
    searchAll<RRegulateWhere, TRegulateSet>(run, "regulate", EmptyRegulateWhere(), regulateTexts,
                                            {u"UserCode"_s}, regulate > 0);

    // The ware query of the master data.
    const QList<std::pair<const char *, QString RWareWhere::*>> wareTexts{
        {"LookId", &RWareWhere::LookId},     {"WareCode", &RWareWhere::WareCode},
        {"WareName", &RWareWhere::WareName}, {"PartNo", &RWareWhere::PartNo},
        {"Package", &RWareWhere::Package},   {"Barcode", &RWareWhere::Barcode}};
    for (const auto &[field, member] : wareTexts) {
        RWareWhere w;
        w.*member = text;
        // The query is built for this engine's dialect, so each engine runs its own SQL.
        const TWareStatement s = WareQueryStatement(w, t.db().Dialect());
        try {
            QSqlQuery q = t.db().OpenQuery(s.sql, s.params);
            int n = 0;
            while (q.next())
                ++n;
            run.report << u"ware.%1: %2 rows"_s.arg(QLatin1String(field)).arg(n);
            if (member == &RWareWhere::WareName && regulate > 0)
                run.expect(n == 1, u"ware.WareName does not find the ware"_s);
        } catch (const ERefused &e) {
            run.report << u"ware.%1: refused %2"_s.arg(QLatin1String(field), e.message());
        }
    }
    return run;
}

} // namespace

class TestHostileText : public QObject
{
    Q_OBJECT

private slots:
    // Each row runs as a logged-in operator; cleanupTestCase resets it so later suites start with
    // none.
    void init() { loginAs(u"amy"_s); }
    void cleanupTestCase() { ResetCurrentOperator(); }

    void sameOnBothEngines_data();
    void sameOnBothEngines();
};

void TestHostileText::sameOnBothEngines_data()
{
    QTest::addColumn<QString>("text");
    // An empty refusal means every store must keep the text; otherwise each store line must
    // contain these words.
    QTest::addColumn<QString>("refusal"); // words every store refuses it with; empty: kept
    QTest::newRow("quotes") << u"O'Brien \"引号\""_s << QString();
    QTest::newRow("percent") << u"百分之%"_s << QString();
    QTest::newRow("underscore") << u"下_划"_s << QString();
    QTest::newRow("backslash") << u"反\\斜"_s << QString();
    QTest::newRow("backslash at end") << u"反斜\\"_s << QString();
    QTest::newRow("nul") << (u"空"_s + QChar(0) + u"字"_s) << u"中含有空字符"_s;
    QTest::newRow("4-byte") << QString::fromUcs4(U"\U00020000\U0001F600") << QString();
    QTest::newRow("right-to-left") << u"\u200F右\u202E左\u200E"_s << QString();
    QTest::newRow("10000") << QString(10000, u'长') << u"最多只能有"_s;
    // This text and the next look like named and positional parameter markers and must be stored
    // and found as plain text.
    QTest::newRow(":Name") << u":Name"_s << QString();
    QTest::newRow("$1") << u"$1"_s << QString();
}

void TestHostileText::sameOnBothEngines()
{
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    // SQLite always runs; PostgreSQL joins when configured, and pgRequired turns a missing
    // configuration into a failure instead of a silent skip.
    QStringList engines{u"sqlite"_s};
    if (zdtest::pgConfigured())
        engines << u"pg"_s;
    else if (zdtest::pgRequired())
        QFAIL("PostgreSQL test server required but not configured");
    QList<Run> runs;
    for (const QString &engine : engines) {
        runs << runOn(engine, text);
        const Run &run = runs.last();
        QVERIFY2(run.failures.isEmpty(), qPrintable(engine + u": "_s + run.failures.join(u"; "_s)));
        // Only store lines are held against the refusal; search lines are checked by the
        // cross-engine comparison.
        for (const QString &line : run.report)
            if (line.contains(u" store"_s))
                QVERIFY2(refusal.isEmpty() ? !line.contains(u"refused"_s) : line.contains(refusal),
                         qPrintable(engine + u": "_s + line));
    }
    // value(i) gives an empty string when the second report is shorter, so a missing line shows as
    // a mismatch instead of reading past the end.
    if (runs.size() == 2)
        for (int i = 0; i < runs[0].report.size(); ++i)
            QCOMPARE(runs[1].report.value(i), runs[0].report.at(i));
}

QTEST_GUILESS_MAIN(TestHostileText)
#include "test_hostiletext.moc"
