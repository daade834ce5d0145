#include "core/Errors.h"
#include "tests/support/TestDb.h"
#include "tests/warehouse/WhFixture.h"

#include <QSet>
#include <QtTest>
#include <atomic>
#include <chrono>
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

QTEST_GUILESS_MAIN(TestWhBillConcurrency)
#include "test_whbillconcurrency.moc"
