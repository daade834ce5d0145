// A document kind of this test alone, with its own tables: what the store scheme does for
// a kind that writes only its description.

#include "core/Database.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/docs/DocStoreImpl.h"
#include "core/schema/SchemaChanges.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>
#include <QtTest>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Line record of the trial kind: ItemId, Amount and Memo are stored columns, while ItemName comes
// only through the line join. Amount is a QVariant, so an unset line stores NULL.
struct RTrialLine : RDocLine
{
    int ItemId = 0;
    QVariant Amount;
    QString Memo;
    QString ItemName; // read from the item row
};

// Head record: PartyId is a QVariant so that 0 can be stored as NULL, PartyName is filled through
// the party reference, and Lines holds the triallines rows.
struct RTrial : RDocHead
{
    QVariant PartyId;
    QString PartyName;
    QString Tag;
    QList<RTrialLine> Lines;
};

// Kind 901 with code prefix TS, head table trial and line table triallines; 9901 is the same right
// that loginAs grants, and without it ToggleCheck throws.
const TDocKind kTrialKind{901, u"试验单"_s, u"TS"_s, u"trial"_s, u"triallines"_s, 9901, 0, 0};

} // namespace

// Specialising Def supplies TDocStore<RTrial> with its mapping; the lambda runs once, on the first
// call, and the static is reused after.
template <> const TDocDef<RTrial> &TDocStore<RTrial>::Def()
{
    static const TDocDef<RTrial> def = [] {
        TDocDef<RTrial> d;
        d.setKind(kTrialKind);
        // PartyId is looked up in trialparty under alias pt to fill PartyName on load.
        d.refs = {{u"PartyId"_s, u"trialparty"_s, u"pt"_s, u"PartyName"_s, &RTrial::PartyId,
                   &RTrial::PartyName, true}};
        d.head = {DocColumn<RTrial>(u"Tag"_s, &RTrial::Tag, TFieldType::WideString)};
        // Line columns are stored in this order; DocShown marks ItemName as read from it.Name, so
        // the line query must carry the join below.
        d.lines = {DocColumn<RTrialLine>(u"ItemId"_s, &RTrialLine::ItemId, TFieldType::Integer),
                   DocColumn<RTrialLine>(u"Amount"_s, &RTrialLine::Amount, TFieldType::Float),
                   DocColumn<RTrialLine>(u"Memo"_s, &RTrialLine::Memo, TFieldType::WideString),
                   DocShown<RTrialLine>(u"ItemName"_s, &RTrialLine::ItemName,
                                        TFieldType::WideString, u"it.Name"_s)};
        // Items are trialparty rows too, joined under alias it to match the it.Name expression; d
        // is the alias of the line table in that query.
        d.lineJoins = u" left join trialparty it on d.ItemId=it.Id"_s;
        return d;
    }();
    return def;
}

using TTrialStore = TDocStore<RTrial>;

namespace {

void createTables(TDatabase &db)
{
    // Uses the engine's own date, float and datetime column types from the dialect, so the same
    // statements run on every engine row.
    const SqlDialect &dl = db.Dialect();
    db.ExecSQL(u"create table trialparty (Id integer primary key, Name varchar(50))"_s);
    db.ExecSQL(u"create table trial (Id integer primary key, Code varchar(20) unique, "
               "UserCode varchar(30), BizDate %1, PartyId integer, Tag varchar(20), Fund %2, "
               "Billman varchar(20), BillTime %3, Checkman varchar(20), CheckTime %3, "
               "Note varchar(100))"_s.arg(dl.dateType(), dl.floatType(), dl.dateTimeType()));
    db.ExecSQL(u"create table triallines (dlId integer primary key, MastId integer, "
               "ItemId integer, Amount %1, Memo varchar(50))"_s.arg(dl.floatType()));
    // The numbering reads what the carry-forward kept of every table's numbers.
    CreateTableIfMissing(db, u"lastcode"_s);
    // Row 1 is the party of every bill and row 2 the item of every line; Load checks both names.
    db.ExecSQL(u"insert into trialparty(Id, Name) values (1, '甲方')"_s);
    db.ExecSQL(u"insert into trialparty(Id, Name) values (2, '货品乙')"_s);
}

void loginAs(const QString &login)
{
    CurrentOperator().LoginId = login;
    CurrentOperator().Rights = u",9901,"_s;
}

// Billman is the current login, which Delete later compares with whoever deletes; line i has
// Amount 1.25 times i, so two lines give 1.25 and 2.5.
RTrial makeTrial(int lines = 2)
{
    RTrial t;
    t.UserCode = u"U-7"_s;
    t.BizDate = QDate(2024, 5, 6);
    t.PartyId = 1;
    t.Tag = u"标签"_s;
    t.Fund = 12.5;
    t.Note = u"备注"_s;
    t.Billman = CurrentOperator().LoginId;
    for (int i = 1; i <= lines; ++i) {
        RTrialLine l;
        l.ItemId = 2;
        l.Amount = 1.25 * i;
        l.Memo = u"行%1"_s.arg(i);
        t.Lines << l;
    }
    return t;
}

int count(TDatabase &db, const QString &sql)
{
    QSqlQuery q = db.OpenQuery(sql);
    // Returns -1 when the query gives no row, a value that no real count can take.
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class TestDocStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Every test starts logged in as amy with the trial kind's right.
    void init() { loginAs(u"amy"_s); }

    void kindRegistry();
    void saveAndLoad();
    void makingTimeIsTheServers_data();
    void makingTimeIsTheServers();
    void savesEditsAndRemovedLines();
    void saveCheckRollsBack();
    void steps();
    void checkGuardsSaveAndDelete();
    void deleteOnlyByMaker();
};

void TestDocStore::kindRegistry()
{
    // Find reports whether an id is registered, and Get throws std::invalid_argument for an
    // unknown one.
    TDocKinds::Add(kTrialKind);
    QVERIFY(TDocKinds::Find(901));
    QCOMPARE(TDocKinds::Get(901).lineTable(), u"triallines"_s);
    TDocKind plain;
    plain.table = u"x"_s;
    // A kind with no line table named derives one by appending dl to its table name.
    QCOMPARE(plain.lineTable(), u"xdl"_s);
    QVERIFY(!TDocKinds::Find(902));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TDocKinds::Get(902));
}

void TestDocStore::saveAndLoad()
{
    ZD_FRESH_DB(t);
    createTables(t.db());
    RTrial doc = makeTrial();
    QString msg;
    QVERIFY(TTrialStore::Save(doc, msg));
    // A first save gets Id 1, code TS plus server yyMM plus 0001, and line ids 1 and 2 in list
    // order.
    QCOMPARE(doc.Id, 1);
    QCOMPARE(doc.Code, u"TS"_s + t.db().ServerNow().toString(u"yyMM"_s) + u"0001"_s);
    QCOMPARE(doc.Lines.at(0).dlId, 1);
    QCOMPARE(doc.Lines.at(1).dlId, 2);

    RTrial back;
    back.Id = doc.Id;
    QVERIFY(TTrialStore::Load(back));
    QCOMPARE(back.Code, doc.Code);
    QCOMPARE(back.UserCode, u"U-7"_s);
    QCOMPARE(back.BizDate, QVariant(QDate(2024, 5, 6)));
    QCOMPARE(back.PartyId, QVariant(1));
    QCOMPARE(back.PartyName, u"甲方"_s);
    QCOMPARE(back.Tag, u"标签"_s);
    QCOMPARE(back.Fund, QVariant(12.5));
    QCOMPARE(back.Billman, u"amy"_s);
    QVERIFY(VarIsNull(back.CheckTime));
    QCOMPARE(back.Lines.size(), 2);
    QCOMPARE(back.Lines.at(1).MastId, 1);
    QCOMPARE(back.Lines.at(1).ItemId, 2);
    QCOMPARE(back.Lines.at(1).Amount, QVariant(2.5));
    QCOMPARE(back.Lines.at(1).Memo, u"行2"_s);
    QCOMPARE(back.Lines.at(1).ItemName, u"货品乙"_s);

    // Load of an Id with no row returns false.
    RTrial none;
    none.Id = 5;
    QVERIFY(!TTrialStore::Load(none));
}

void TestDocStore::makingTimeIsTheServers_data()
{
    QTest::addColumn<QVariant>("given"); // BillTime of the record saved
    // The server's time as the window took it, to the millisecond.
    QTest::newRow("window's") << QVariant(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 789)));
    // Neither an invalid QVariant nor empty text counts as a given time, so the save stamps the
    // server clock.
    QTest::newRow("none") << QVariant();
    QTest::newRow("empty text") << QVariant(QString());
}

// A new bill keeps the making time its window took from the server (to the second), and one
// without takes the server's clock at the save: never the client's.
void TestDocStore::makingTimeIsTheServers()
{
    QFETCH(QVariant, given);
    ZD_FRESH_DB(t);
    createTables(t.db());
    RTrial doc = makeTrial();
    doc.BillTime = given;
    // before and after bracket the save on the server clock, the only span a stamped time may fall
    // in.
    const QDateTime before = t.db().ServerNow();
    QString msg;
    QVERIFY(TTrialStore::Save(doc, msg));
    const QDateTime after = t.db().ServerNow();
    RTrial back;
    back.Id = doc.Id;
    QVERIFY(TTrialStore::Load(back));
    const QDateTime stored = back.BillTime.toDateTime();
    // Save writes the stored time back into the record, so the record and the loaded row agree.
    QCOMPARE(doc.BillTime.toDateTime(), stored);
    if (given.toDateTime().isValid()) {
        // The stored time drops the 789 milliseconds and keeps the given time to the second.
        QCOMPARE(stored, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    } else {
        QVERIFY2(before <= stored && stored <= after, qPrintable(stored.toString()));
    }
}

void TestDocStore::savesEditsAndRemovedLines()
{
    ZD_FRESH_DB(t);
    createTables(t.db());
    RTrial doc = makeTrial(3);
    QString msg;
    QVERIFY(TTrialStore::Save(doc, msg));
    doc.PartyId = 0; // nothing chosen: stored as NULL
    doc.Tag = u"改"_s;
    doc.Lines.removeAt(1);
    doc.Lines[0].Amount = 9.0;
    // A default line has no dlId yet and an unset Amount, which loads back as NULL.
    doc.Lines << RTrialLine{};
    QVERIFY(TTrialStore::Save(doc, msg));
    // The new line gets id 4, not the freed 2.
    QCOMPARE(doc.Lines.last().dlId, 4);
    QCOMPARE(count(t.db(), u"select count(*) from trial where PartyId is null"_s), 1);
    QCOMPARE(count(t.db(), u"select count(*) from triallines"_s), 3);

    RTrial back;
    back.Id = doc.Id;
    QVERIFY(TTrialStore::Load(back));
    QVERIFY(VarIsNull(back.PartyId));
    QCOMPARE(back.Tag, u"改"_s);
    QCOMPARE(back.Lines.size(), 3);
    QCOMPARE(back.Lines.at(0).Amount, QVariant(9.0));
    QCOMPARE(back.Lines.at(1).dlId, 3);
    QVERIFY(VarIsNull(back.Lines.at(2).Amount));
}

void TestDocStore::saveCheckRollsBack()
{
    ZD_FRESH_DB(t);
    createTables(t.db());
    RTrial doc = makeTrial();
    QString msg;
    int seenLines = -1;
    // The check callback runs after the head and lines are written but before commit; returning
    // false rolls both back, leaving both tables empty.
    const auto refuse = [&](QObject *, const RTrial &d) {
        // Inside the transaction the lines are already written.
        seenLines = count(t.db(), u"select count(*) from triallines where MastId=%1"_s.arg(d.Id));
        return false;
    };
    QVERIFY(!TTrialStore::Save(doc, msg, refuse));
    QCOMPARE(seenLines, 2);
    QCOMPARE(count(t.db(), u"select count(*) from trial"_s), 0);
    QCOMPARE(count(t.db(), u"select count(*) from triallines"_s), 0);
}

void TestDocStore::steps()
{
    ZD_FRESH_DB(t);
    createTables(t.db());
    int last = -1;
    // LastId returns false on an empty table; PriorId and NextId step by Id, and NextId gives 0
    // past the last bill.
    QVERIFY(!TTrialStore::LastId(last));
    QString msg;
    for (int i = 0; i < 3; ++i) {
        RTrial doc = makeTrial(1);
        QVERIFY(TTrialStore::Save(doc, msg));
    }
    QVERIFY(TTrialStore::LastId(last));
    QCOMPARE(last, 3);
    RTrial mid;
    mid.Id = 2;
    QCOMPARE(TTrialStore::PriorId(mid), 1);
    QCOMPARE(TTrialStore::NextId(mid), 3);
    mid.Id = 3;
    QCOMPARE(TTrialStore::NextId(mid), 0);
}

void TestDocStore::checkGuardsSaveAndDelete()
{
    ZD_FRESH_DB(t);
    createTables(t.db());
    // messages records what the store shows, read back with last(), so refusals that return no
    // text can still be checked.
    zdtest::ScriptedMessages messages;
    RTrial doc = makeTrial();
    QString msg;
    QVERIFY(TTrialStore::Save(doc, msg));
    // ToggleCheck on an unchecked bill sets Checkman to the current login.
    QVERIFY(TTrialStore::ToggleCheck(doc));
    QCOMPARE(doc.Checkman, u"amy"_s);

    // stale is a copy taken after the check; saving it is refused with a message naming the
    // checker.
    RTrial stale = doc;
    stale.Tag = u"晚了"_s;
    QVERIFY(!TTrialStore::Save(stale, msg));
    QVERIFY(msg.startsWith(u"单据已经被用户amy在"_s));
    // A checked bill cannot be deleted either, and the message names its checker.
    QVERIFY(!TTrialStore::Delete(doc, msg));
    QCOMPARE(msg, DocMsg::CheckedNoDelete.arg(u"amy"_s));

    loginAs(u"bob"_s);
    // Only the checker may uncheck: bob is refused through a shown message, not an exception.
    QVERIFY(!TTrialStore::ToggleCheck(doc));
    QVERIFY(messages.last().contains(DocMsg::NotChecker));
    loginAs(u"amy"_s);
    // amy unchecks the bill, and CheckTime goes back to NULL in both the record and the row.
    QVERIFY(TTrialStore::ToggleCheck(doc));
    QVERIFY(VarIsNull(doc.CheckTime));
    QCOMPARE(count(t.db(), u"select count(*) from trial where CheckTime is null"_s), 1);

    // Without the kind's right the check is refused before any statement.
    CurrentOperator().Rights = u",1,"_s;
    QVERIFY_THROWS_EXCEPTION(EAbort, TTrialStore::ToggleCheck(doc));
}

void TestDocStore::deleteOnlyByMaker()
{
    ZD_FRESH_DB(t);
    createTables(t.db());
    RTrial doc = makeTrial();
    QString msg;
    QVERIFY(TTrialStore::Save(doc, msg));
    loginAs(u"bob"_s);
    // Only the maker, Billman, may delete; the message names both the one trying and the maker.
    QVERIFY(!TTrialStore::Delete(doc, msg));
    QCOMPARE(msg, DocMsg::NotMakerDelete.arg(u"bob"_s, u"amy"_s));
    loginAs(u"amy"_s);
    QVERIFY(TTrialStore::Delete(doc, msg));
    // Deleting the head removes its lines as well.
    QCOMPARE(count(t.db(), u"select count(*) from trial"_s), 0);
    QCOMPARE(count(t.db(), u"select count(*) from triallines"_s), 0);
    // Once the row is gone, a further delete reports DeletedByOther.
    QVERIFY(!TTrialStore::Delete(doc, msg));
    QCOMPARE(msg, DocMsg::DeletedByOther);
}

QTEST_MAIN(TestDocStore)
#include "test_docstore.moc"
