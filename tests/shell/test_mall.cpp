/*
 * Drives the Tmall facade through registered openers instead of real windows. Each test registers
 * lambdas per bill kind or window, logs in an operator with a comma-wrapped rights string, and
 * checks which opener the facade calls, which messages ScriptedMessages captures and whether
 * EAbort is thrown. init and cleanup both clear the openers and reset the application settings, so
 * no registration leaks from one test into the next. cleanup also restores the company dialog
 * factory. AfterLogin is tested twice: with a fake company dialog, and over a schema database for
 * the start pages.
 */
#include "core/AppSettings.h"
#include "core/Company.h"
#include "core/Errors.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/Rights.h"
#include "core/SettingsKeys.h"
#include "sales/SalesBills.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "ui/Mall.h"
#include "warehouse/WhKinds.h"

#include <QApplication>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Expected text of the refusal message. openBillDispatch fills %1 with the right's number followed
// by its RightCaption.
const QString kRightsMessage =
    QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t");

// The operator is reset first, so nothing from an earlier login survives. Only the login id and
// the rights string are set afterwards.
void loginAs(const QString &loginId, const QString &rights)
{
    ResetCurrentOperator();
    CurrentOperator().LoginId = loginId;
    CurrentOperator().Rights = rights;
}

// A company dialog that records its opening and is cancelled.
class FakeCompanyDialog : public ICompanyDialog
{
public:
    // Counts Execute calls across instances. It is static because the factory makes a new fake for
    // each dialog and the test reads the count after the fake is gone. afterLogin zeroes it for
    // every row.
    static inline int opened = 0;
    // Keeps the last value passed to SetOkEnabled, for afterLogin to check when the dialog opened.
    static inline bool okEnabled = false;
    void SetOkEnabled(bool enabled) override { okEnabled = enabled; }
    void SetValues(const Values &) override {}
    Values GetValues() const override { return {}; }
    bool Execute() override
    {
        ++opened;
        // Returning false makes the dialog read as cancelled.
        return false;
    }
};

} // namespace

class TestMall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // as the warehouse's and the sales' registrations do at start-up
        WhKinds();
        SalesKind(BillKindQuot);
    }
    void init()
    {
        // Clearing here as well as in cleanup means each test starts with no opener registered,
        // even after a test that failed midway.
        Tmall::ClearOpeners();
        ResetAppSettings();
    }
    void cleanup()
    {
        Tmall::ClearOpeners();
        ResetAppSettings();
        // Drops the fake factory that afterLogin installs.
        SetCompanyDialogFactory({});
    }

    // Every kind reaches its own opener with owner and id; the rights of the kinds that
    // have one are checked by the facade.
    void openBillDispatch_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("right");
        // Expected right for each kind, indexed by kind 0 to 20. Zero means the kind opens with no
        // rights check. For example, kind 9 needs 1054 and kind 14 needs 59.
        const int rights[] = {0, 0, 0, 0,  0, 0, 0,    0,    0,    1054, 16,
                              0, 0, 0, 59, 0, 0, 2034, 2035, 2036, 2019};
        // Kind 13 gets no row; kindsWithoutWindowOpenNothing covers it.
        for (int kind = 0; kind <= 20; ++kind) {
            if (kind != 13)
                QTest::addRow("kind%d", kind) << kind << rights[kind];
        }
    }
    void openBillDispatch()
    {
        QFETCH(int, kind);
        QFETCH(int, right);
        // The table must match BillRight before the rights check is exercised.
        QCOMPARE(Tmall::BillRight(kind), right);
        QList<int> calls;
        QWidget owner;
        for (int k = 0; k <= 20; ++k)
            Tmall::RegisterBillOpener(k, [&calls, &owner, k](QWidget *o, int id) {
                if (o == &owner)
                    calls << k * 1000 + id;
                return true;
            });
        // The rights ",1," hold none of the nonzero rights in the table, so every checked kind
        // must refuse first.
        loginAs(QStringLiteral("bob"), QStringLiteral(",1,"));
        zdtest::ScriptedMessages messages;
        bool aborted = false;
        try {
            // OpenBill returns 0 when it opens. A refusal arrives as EAbort instead.
            QCOMPARE(Tmall::OpenBill(kind, &owner, 7), 0);
        } catch (const EAbort &) {
            aborted = true;
        }
        if (right) {
            // Without the right: one message with its number, and no window.
            QVERIFY(aborted);
            QCOMPARE(messages.shown(), QStringList{kRightsMessage.arg(
                                           u"%1 %2"_s.arg(right).arg(RightCaption(right)))});
            QVERIFY(calls.isEmpty());
            // Granting exactly the needed right, wrapped in commas, lets the second call through.
            CurrentOperator().Rights = QStringLiteral(",%1,").arg(right);
            QCOMPARE(Tmall::OpenBill(kind, &owner, 7), 0);
        }
        // Exactly one call, from this kind's own opener with id 7, whichever path was taken.
        QCOMPARE(calls, QList<int>{kind * 1000 + 7});
        // The refusal is the only message; the allowed call adds none.
        QCOMPARE(messages.count(), right ? 1 : 0);
    }

    void kindsWithoutWindowOpenNothing()
    {
        int calls = 0;
        // Openers are registered for 13 and 21 as well, to prove the facade ignores them.
        Tmall::RegisterBillOpener(13, [&](QWidget *, int) { return ++calls, true; });
        Tmall::RegisterBillOpener(21, [&](QWidget *, int) { return ++calls, true; });
        zdtest::ScriptedMessages messages;
        // A negative kind, 255, 13 and 21 all return 0. None of them calls an opener, and no
        // exception escapes.
        for (int kind : {13, 21, -1, 255})
            QCOMPARE(Tmall::OpenBill(kind, nullptr, 1), 0);
        QCOMPARE(calls, 0);
        // The registration for 13 left no opener behind.
        QVERIFY(!Tmall::HasBillOpener(13));
    }

    // An opener that is not registered yet opens nothing and asks for no right.
    void unregisteredOpenersDoNothing()
    {
        // An empty rights string fails any rights check, so zero messages proves that no check was
        // made.
        loginAs(QStringLiteral("bob"), QString());
        zdtest::ScriptedMessages messages;
        QCOMPARE(Tmall::OpenBill(17, nullptr, -1), 0);
        // Open returns false when no window opener is registered.
        QVERIFY(!Tmall::Open(TMallWindow::PutinSum));
        Tmall::ShowClients();
        QCOMPARE(messages.count(), 0);
        // Nothing opened, so no busy cursor may be left over.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void windowRights_data()
    {
        // Paired windows share a right. PutinSum and PutinDetail share 2032, TakeoutSum and
        // TakeoutDetail share 2033, and the three detail windows share 2023. Backup and Upgrade
        // need RightSa.
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("right");
        QTest::addRow("wares") << int(TMallWindow::Wares) << 1014;
        QTest::addRow("clients") << int(TMallWindow::Clients) << 10;
        QTest::addRow("depts") << int(TMallWindow::Depts) << 1012;
        QTest::addRow("houses") << int(TMallWindow::Houses) << 2013;
        QTest::addRow("employees") << int(TMallWindow::Employees) << 1011;
        QTest::addRow("suppliers") << int(TMallWindow::Suppliers) << 1010;
        QTest::addRow("putinSum") << int(TMallWindow::PutinSum) << 2032;
        QTest::addRow("putinDetail") << int(TMallWindow::PutinDetail) << 2032;
        QTest::addRow("takeoutSum") << int(TMallWindow::TakeoutSum) << 2033;
        QTest::addRow("takeoutDetail") << int(TMallWindow::TakeoutDetail) << 2033;
        QTest::addRow("moveSum") << int(TMallWindow::MoveSum) << 0;
        QTest::addRow("stockH") << int(TMallWindow::StockH) << 0;
        QTest::addRow("houseTotal") << int(TMallWindow::HouseTotal) << 0;
        QTest::addRow("houseDetail") << int(TMallWindow::HouseDetail) << 2023;
        QTest::addRow("wareDetail") << int(TMallWindow::WareDetail) << 2023;
        QTest::addRow("deptDetail") << int(TMallWindow::DeptDetail) << 2023;
        QTest::addRow("wareCatas") << int(TMallWindow::WareCatas) << 0;
        QTest::addRow("options") << int(TMallWindow::Options) << 1008;
        QTest::addRow("operators") << int(TMallWindow::Operators) << 100001;
        QTest::addRow("houseRights") << int(TMallWindow::HouseRights) << 2030;
        QTest::addRow("tools") << int(TMallWindow::Tools) << 10007;
        QTest::addRow("iotypes") << int(TMallWindow::IotypeList) << 2015;
        QTest::addRow("carrier") << int(TMallWindow::Carrier) << 2020;
        QTest::addRow("backup") << int(TMallWindow::Backup) << RightSa;
        QTest::addRow("upgrade") << int(TMallWindow::Upgrade) << RightSa;
    }
    void windowRights()
    {
        QFETCH(int, window);
        QFETCH(int, right);
        const auto w = TMallWindow(window);
        // The table is checked against WindowRight before any opening.
        QCOMPARE(Tmall::WindowRight(w), right);
        int calls = 0;
        Tmall::RegisterWindowOpener(w, [&](const TOpenRequest &) { return ++calls, true; });
        // bob with empty rights holds no right, so every window that has a right is refused.
        loginAs(QStringLiteral("bob"), QString());
        zdtest::ScriptedMessages messages;
        bool aborted = false;
        try {
            Tmall::Open(w);
        } catch (const EAbort &) {
            aborted = true;
        }
        // A refused window throws EAbort, never reaches its opener and shows exactly one message.
        // A window with no right opens once in silence.
        QCOMPARE(aborted, right != RightNone);
        QCOMPARE(calls, right != RightNone ? 0 : 1);
        QCOMPARE(messages.count(), right != RightNone ? 1 : 0);
        // "sa" holds every right and alone passes the system-user check.
        loginAs(QStringLiteral("sa"), QString());
        // Open returns true because the registered opener returns true.
        QVERIFY(Tmall::Open(w));
        // The count grows by one either way: to 1 where bob was refused, to 2 where bob had
        // already opened the window.
        QCOMPARE(calls, right != RightNone ? 1 : 2);
        // sa adds no message, so the count stays where bob left it.
        QCOMPARE(messages.count(), right != RightNone ? 1 : 0);
    }

    void openersGetTheirArguments()
    {
        // The whole request is copied, so owner and listClass can be checked after the call.
        TOpenRequest seen;
        Tmall::RegisterWindowOpener(TMallWindow::Wares, [&](const TOpenRequest &r) {
            seen = r;
            return true;
        });
        // This opener reports false, and EditWareCatas must pass that result on.
        Tmall::RegisterWindowOpener(TMallWindow::WareCatas,
                                    [](const TOpenRequest &) { return false; });
        loginAs(QStringLiteral("sa"), QString());
        QWidget owner;
        // The list class text travels to the opener unchanged, inside the request.
        Tmall::ShowWares(&owner, QStringLiteral("TWareList4Ck"));
        QCOMPARE(seen.owner, &owner);
        QCOMPARE(seen.listClass, QStringLiteral("TWareList4Ck"));
        // The tree editors hand their result back.
        QVERIFY(!Tmall::EditWareCatas());
        QVERIFY(!Tmall::EditDistricts()); // none registered
    }

    // The busy cursor is up while a window is built and gone afterwards, also when the
    // opener fails or aborts.
    void cursorRestored_data()
    {
        QTest::addColumn<int>("failure"); // 0 none, 1 error, 2 silent abort
        QTest::addRow("ok") << 0;
        QTest::addRow("error") << 1;
        QTest::addRow("abort") << 2;
    }
    void cursorRestored()
    {
        QFETCH(int, failure);
        loginAs(QStringLiteral("sa"), QString());
        std::optional<Qt::CursorShape> billCursor;
        std::optional<Qt::CursorShape> reportCursor;
        // Shared failure step, run inside each opener after the cursor shape is captured. Failure
        // 1 throws a database error; failure 2 calls Abort.
        auto fail = [failure] {
            if (failure == 1)
                throw EDatabaseError(QStringLiteral("boom"));
            if (failure == 2)
                Abort();
        };
        // The shape is read inside the opener, because the override cursor is gone once OpenBill
        // returns. Bill openers are expected under the busy cursor.
        Tmall::RegisterBillOpener(17, [&](QWidget *, int) {
            billCursor = QGuiApplication::overrideCursor()->shape();
            fail();
            return true;
        });
        // Report windows such as StockAll are expected under the wait cursor instead.
        Tmall::RegisterWindowOpener(TMallWindow::StockAll, [&](const TOpenRequest &) {
            reportCursor = QGuiApplication::overrideCursor()->shape();
            fail();
            return true;
        });
        bool threw = false;
        try {
            // catch (...) takes both the database error and the abort, so threw is true for either
            // failing row.
            Tmall::OpenBill(17, nullptr, -1);
        } catch (...) {
            threw = true;
        }
        QCOMPARE(threw, failure != 0);
        QVERIFY(!QGuiApplication::overrideCursor());
        try {
            // Any exception from the report path is swallowed; only the cursor state afterwards is
            // checked.
            Tmall::ShowStockAll(nullptr);
        } catch (...) {
        }
        QVERIFY(!QGuiApplication::overrideCursor());
        // Both shapes are recorded even on failing rows, because fail runs only after the capture.
        QCOMPARE(billCursor, std::optional(Qt::BusyCursor));
        QCOMPARE(reportCursor, std::optional(Qt::WaitCursor));
    }

    // The company dialog after login: only with right 10000 and a name not yet entered.
    void afterLogin_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("opens");
        // A two-character name counts as not entered, like an empty one; the longer name does not.
        QTest::addRow("short name") << ",10000," << QStringLiteral("公司") << true;
        QTest::addRow("empty name") << ",10000," << QString() << true;
        QTest::addRow("name entered") << ",10000," << QStringLiteral("泽达商贸") << false;
        // Without right 10000 the dialog never opens, even with no name at all.
        QTest::addRow("no right") << ",1,2," << QString() << false;
    }
    void afterLogin()
    {
        QFETCH(QString, rights);
        QFETCH(QString, company);
        QFETCH(bool, opens);
        // Zeroed for each row, since the static count outlives the fakes.
        FakeCompanyDialog::opened = 0;
        // Each call makes a fresh fake, which is why its observable state lives in static members.
        SetCompanyDialogFactory([] { return std::make_unique<FakeCompanyDialog>(); });
        loginAs(QStringLiteral("bob"), rights);
        AppCompany().CompanyName = company;
        zdtest::ScriptedMessages messages;
        // Constructing a Tmall makes it the one AppMall returns.
        Tmall mall;
        QCOMPARE(AppMall(), &mall);
        mall.AfterLogin();
        QCOMPARE(FakeCompanyDialog::opened, opens ? 1 : 0);
        // When the dialog opened, the fake must have been told to enable OK.
        if (opens)
            QVERIFY(FakeCompanyDialog::okEnabled);
        // Opening or skipping the dialog may show no message.
        QCOMPARE(messages.count(), 0);
    }

    // The welcome page and the daily tip follow the login when their check boxes say so.
    void startPages_data()
    {
        QTest::addColumn<bool>("welcome");
        QTest::addColumn<bool>("tip");
        QTest::addColumn<QStringList>("opened");
        QTest::addRow("both ticked") << true << true << QStringList{"welcome", "tip"};
        QTest::addRow("welcome only") << true << false << QStringList{"welcome"};
        QTest::addRow("tip only") << false << true << QStringList{"tip"};
        QTest::addRow("neither") << false << false << QStringList{};
    }
    void startPages()
    {
        QFETCH(bool, welcome);
        QFETCH(bool, tip);
        QFETCH(QStringList, opened);
        // A fresh sqlite database with the schema, which holds the start-prompt settings.
        zdtest::TestDb db(QStringLiteral("sqlite"), zdtest::TestDb::WithSchema);
        // A new database has both ticked.
        QVERIFY(VariantToBool(TKeyValue::GetValue(SettingsKey::StartPrompt)));
        QVERIFY(AppKeyValue2().DailyTipPrompt());
        // Both settings are written before AfterLogin reads them.
        TKeyValue::SetValue(SettingsKey::StartPrompt, welcome);
        AppKeyValue2().SetDailyTipPrompt(tip);
        loginAs(QStringLiteral("sa"), QString());
        // sa passes any rights check, and a longer company name is set, as in the afterLogin row
        // where the dialog stays closed.
        AppCompany().CompanyName = QStringLiteral("泽达商贸");
        QStringList seen;
        Tmall::RegisterWindowOpener(TMallWindow::Welcome, [&](const TOpenRequest &) {
            seen << QStringLiteral("welcome");
            return true;
        });
        Tmall::RegisterWindowOpener(TMallWindow::Tips, [&](const TOpenRequest &) {
            seen << QStringLiteral("tip");
            return true;
        });
        zdtest::ScriptedMessages messages;
        Tmall mall;
        mall.AfterLogin();
        // The order is checked as well: welcome before tip.
        QCOMPARE(seen, opened);
        QCOMPARE(messages.count(), 0);
    }
};

QTEST_MAIN(TestMall)
#include "test_mall.moc"
