#include "core/Errors.h"
#include "core/masterdata/Records.h"
#include "tests/support/FileLocks.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"
#include "warehouse/stock/NegativeStockCheck.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace Qt::StringLiterals;
using namespace whtest;

namespace {

// One saving program: its own connection, made and used in its own thread.
struct Saver
{
    QString connStr;
    int bills = 1;
    std::atomic<int> saved{0};
    std::atomic<bool> done{false};
    QString error;

    void run()
    {
        try {
            TDatabase db;
            db.Open(connStr);
            for (int i = 0; i < bills; ++i) {
                RPutin bill = makeBill<RPutin>({1, 2, 3});
                QString msg;
                if (!TPutinBill2::Save(bill, msg, {}, nullptr, &db)) {
                    error = msg;
                    break;
                }
                ++saved;
            }
        } catch (const EDatabaseError &e) {
            error = e.message();
        }
        done = true;
    }
};

// Run with this first argument, the test program is one of the other programs of
// programsComingAndGoing.
const char *const kSavingProgram = "--saving-program";

// Opens the database as the program opens its own, saves `bills` stock-in bills, telling
// each on its output as "Id Code", and ends.
int runSavingProgram(const QString &connStr, int bills)
{
    TDatabase db;
    SetAppDatabase(&db);
    loginAs(u"amy"_s);
    int result = 0;
    try {
        db.Open(connStr, TDatabase::TSchema::Program);
        for (int i = 0; i < bills && result == 0; ++i) {
            RPutin bill = makeBill<RPutin>({1, 2});
            QString msg;
            if (TPutinBill2::Save(bill, msg, {}, nullptr, &db))
                std::printf("%d %s\n", bill.Id, bill.Code.toUtf8().constData());
            else {
                std::fprintf(stderr, "%s\n", msg.toUtf8().constData());
                result = 1;
            }
            std::fflush(stdout);
        }
    } catch (const EDatabaseError &e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
        result = 1;
    }
    SetAppDatabase(nullptr);
    return result;
}

void verifyDistinct(TDatabase &db, int bills)
{
    QCOMPARE(count(db, u"select count(*) from putin"_s), bills);
    QCOMPARE(count(db, u"select count(distinct Code) from putin"_s), bills);
    QCOMPARE(count(db, u"select max(Id) from putin"_s), bills);
    QCOMPARE(count(db, u"select count(*) from putindl"_s), 3 * bills);
    QCOMPARE(count(db, u"select max(dlId) from putindl"_s), 3 * bills);
    // Every bill has its own three lines.
    QCOMPARE(count(db, u"select count(*) from (select MastId from putindl group by MastId "
                       "having count(*) = 3) x"_s),
             bills);
}

// A bill that takes the 2 units of ware 1 out of warehouse 1.
template <class R> R takingTwo()
{
    R b = makeBill<R>({1}, std::is_same_v<R, RMove> ? 2 : 1);
    if constexpr (std::is_same_v<R, RRegulate>) {
        b.Lines[0].Qty = -2.0;
        b.Lines[0].ReguQty = 8.0;
        b.Lines[0].Fund = -2.0 * b.Lines[0].Price.toDouble();
    }
    return b;
}

// Saves a bill that takes the 2 units, checked with the forbidding policy.
bool saveChecked(const QString &kind, TNegativeStockCheck &check)
{
    RWare w = EmptyWare();
    w.Id = 1;
    w.Code = u"W1"_s;
    check.AddWare(w);
    auto decide = [&](QObject *, const auto &) { return check.Decide(1); };
    QString msg;
    if (kind == u"takeout"_s) {
        RTakeout b = takingTwo<RTakeout>();
        return TTakeoutBill2::Save(b, msg, decide);
    }
    if (kind == u"move"_s) {
        RMove b = takingTwo<RMove>();
        return TMoveBill2::Save(b, msg, decide);
    }
    RRegulate b = takingTwo<RRegulate>();
    return TRegulateBill2::Save(b, msg, decide);
}

// Lowers the stock of ware 1 in warehouse 1 by 2 without a check (the stock-in `putinId`
// holds the 2 units).
bool lowerStock(const QString &op, TDatabase &db, int putinId)
{
    QString msg;
    if (op == u"takeout"_s) {
        RTakeout b = takingTwo<RTakeout>();
        return TTakeoutBill2::Save(b, msg, {}, nullptr, &db);
    }
    if (op == u"move"_s) {
        RMove b = takingTwo<RMove>();
        return TMoveBill2::Save(b, msg, {}, nullptr, &db);
    }
    if (op == u"regulate"_s) {
        RRegulate b = takingTwo<RRegulate>();
        return TRegulateBill2::Save(b, msg, {}, nullptr, &db);
    }
    RPutin in;
    in.Id = putinId;
    if (!TPutinBill2::Load(in, &db))
        return false;
    if (op == u"putin-delete"_s)
        return TPutinBill2::Delete(in, msg, &db);
    in.Lines[0].Qty = 0.0;
    in.Lines[0].Fund = 0.0;
    return TPutinBill2::Save(in, msg, {}, nullptr, &db);
}

} // namespace

class TestWhBillConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { loginAs(u"amy"_s); }
    void cleanupTestCase() { ResetCurrentOperator(); }

    void secondSaveWaitsForTheFirst();
    void twoProgramsSaving();
    void programsComingAndGoing();
    void stockChecksWaitForStockChanges_data();
    void stockChecksWaitForStockChanges();
};

// The second program starts its save while the first one's transaction is open (inside
// the first one's save check): it waits, then gets the next Id and number.
void TestWhBillConcurrency::secondSaveWaitsForTheFirst()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    Saver other;
    other.connStr = t.connectionString();
    std::thread thread;
    bool otherDoneInside = true;
    auto check = [&](QObject *, const RPutin &) {
        thread = std::thread([&] { other.run(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        otherDoneInside = other.done;
        return true;
    };
    RPutin first = makeBill<RPutin>({1, 2, 3});
    QString msg;
    const bool ok = TPutinBill2::Save(first, msg, check);
    thread.join();
    QVERIFY(ok);
    QVERIFY(!otherDoneInside);
    QCOMPARE(other.error, QString());
    QCOMPARE(other.saved.load(), 1);
    QCOMPARE(first.Id, 1);
    QVERIFY(first.Code.endsWith(u"0001"_s));
    verifyDistinct(t.db(), 2);
    QCOMPARE(scalar(t.db(), u"select Code from putin where Id=2"_s).toString().right(4), u"0002"_s);
}

void TestWhBillConcurrency::twoProgramsSaving()
{
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    Saver a, b;
    a.connStr = b.connStr = t.connectionString();
    a.bills = b.bills = 25;
    std::thread ta([&] { a.run(); });
    std::thread tb([&] { b.run(); });
    ta.join();
    tb.join();
    QCOMPARE(a.error, QString());
    QCOMPARE(b.error, QString());
    QCOMPARE(a.saved + b.saved, 50);
    verifyDistinct(t.db(), 50);
}

void TestWhBillConcurrency::stockChecksWaitForStockChanges_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("checked");
    const QStringList lowering{u"takeout"_s, u"move"_s, u"regulate"_s, u"putin-resave"_s,
                               u"putin-delete"_s};
    const QStringList checking{u"takeout"_s, u"move"_s, u"regulate"_s};
    for (const QString &f : lowering)
        for (const QString &c : checking)
            QTest::addRow("%s-then-%s", qPrintable(f), qPrintable(c)) << f << c;
}

// Both take the last 2 units: the first program's transaction is open while the second
// program's save runs its check, which must see the stock as the first one leaves it.
void TestWhBillConcurrency::stockChecksWaitForStockChanges()
{
    QFETCH(QString, first);
    QFETCH(QString, checked);
    ZD_FRESH_SCHEMA_DB(t);
    insertMasterData(t.db());
    RPutin in = makeBill<RPutin>({1});
    QString msg;
    QVERIFY(TPutinBill2::Save(in, msg));

    std::atomic<bool> held{false};
    bool lowered = false;
    QString error;
    std::thread thread([&] {
        try {
            TDatabase db;
            db.Open(t.connectionString());
            Transaction tx(db);
            lowered = lowerStock(first, db, in.Id);
            held = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            tx.commit();
        } catch (const EDatabaseError &e) {
            error = e.message();
            held = true;
        }
    });
    while (!held)
        std::this_thread::yield();
    TNegativeStockCheck check(2);
    const bool saved = saveChecked(checked, check);
    thread.join();
    QCOMPARE(error, QString());
    QVERIFY(lowered);
    QVERIFY(!saved);
    QVERIFY(check.Short());
    TuWareStockSet stock;
    RWare w = EmptyWare();
    w.Id = 1;
    stock.AddWare(w);
    QVERIFY(stock.Check(1));
}

// Programs that open the database file, save and end, one after another, beside this one,
// which saves all the while: every bill any of them was told saved is in the file once,
// under the number it was told, and the -wal stays the same file while a program has the
// database open (one that ended and removed it would take with it what was saved into it).
void TestWhBillConcurrency::programsComingAndGoing()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != QLatin1String("sqlite"))
        QSKIP("a file database and its -wal");
    zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
    insertMasterData(t.db());
    // Opened again, as a company's database is every day after its first: in WAL mode.
    t.db().SetConnected(false);
    t.db().Open(t.connectionString(), TDatabase::TSchema::Program);
    const QString wal = SQLiteFileOf(t.connectionString()) + u"-wal"_s;
    QMap<QString, int> told; // number: Id
    int tellings = 0;
    auto tell = [&](const QString &code, int id) {
        told.insert(code, id);
        ++tellings;
    };
    auto save = [&] {
        RPutin bill = makeBill<RPutin>({1});
        QString msg;
        const bool saved = TPutinBill2::Save(bill, msg);
        if (saved)
            tell(bill.Code, bill.Id);
        return saved ? QString() : msg;
    };
    QCOMPARE(save(), QString());
    const QString walFile = zdtest::fileIdentity(wal);
    QVERIFY(!walFile.isEmpty());
    const int programs = 4, billsEach = 10;
    QElapsedTimer time;
    time.start();
    for (int p = 0; p < programs; ++p) {
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kSavingProgram), t.connectionString(),
                     QString::number(billsEach)});
        QVERIFY(other.waitForStarted());
        // Saves until the other program has ended, at least one while it runs.
        do {
            QCOMPARE(save(), QString());
            QCOMPARE(zdtest::fileIdentity(wal), walFile);
        } while (!other.waitForFinished(0) && time.elapsed() < 120000);
        QVERIFY(other.state() == QProcess::NotRunning || other.waitForFinished(300000));
        QVERIFY2(other.exitStatus() == QProcess::NormalExit && other.exitCode() == 0,
                 other.readAllStandardError().constData());
        int saved = 0;
        for (const QByteArray &line : other.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> words = line.trimmed().split(' ');
            if (words.size() == 2) {
                tell(QString::fromUtf8(words.at(1)), words.at(0).toInt());
                ++saved;
            }
        }
        QCOMPARE(saved, billsEach);
        QCOMPARE(zdtest::fileIdentity(wal), walFile);
    }
    QCOMPARE(save(), QString());
    t.db().SetConnected(false);
    TDatabase after;
    after.Open(t.connectionString());
    QMap<QString, int> stored;
    QSqlQuery q = after.OpenQuery(u"select Code, Id from putin"_s);
    int rows = 0;
    for (; q.next(); ++rows)
        stored.insert(q.value(0).toString(), q.value(1).toInt());
    QCOMPARE(tellings, told.size());
    QCOMPARE(rows, tellings);
    QCOMPARE(stored, told);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], kSavingProgram) == 0)
        return runSavingProgram(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    TestWhBillConcurrency test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_whbillconcurrency.moc"
