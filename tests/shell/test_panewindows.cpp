// Every window with a pane (the bills' line pickers, the supplier card's ware picker) grows
// for it the first time it shows, and stays wholly within the desktop's work area, its title
// bar included, as the X server and the window manager have it: with the pane shown at once
// after the window was opened, before the window manager framed it, and once it is framed.
// On a desktop with a window manager only (scripts/with-desktop; ZD_SCREEN gives the size).

#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/SettingsKeys.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/WareSet.h"
#include "finance/ui/FinanceBillFrms.h"
#include "purchasing/ui/InvBillFrms.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SalesBillFrms.h"
#include "shell/admin/SupplierEditorFrm.h"
#include "tests/shell/BillMasters.h"
#include "tests/support/Children.h"
#include "tests/support/DesktopStacking.h"
#include "tests/support/PickThenType.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/XInput.h"
#include "ui/PaneArea.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"
#include "warehouse/ui/WhBillFrms.h"

#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

template <class Frm> QWidget *newBill()
{
    auto *frm = new Frm(nullptr);
    frm->NewAction1Execute();
    zdtest::chooseEveryHeaderChoice(frm);
    if (auto *to = frm->template findChild<TComboBox *>(u"lkpHouse2"_s); to && to->count() > 1)
        to->setCurrentIndex(1);
    return frm;
}

void showBillPane(QWidget *w)
{
    static_cast<TBillFrm *>(w)->DetailsAddAction1Execute();
}

QWidget *supplierCard()
{
    RSupplier s;
    TSupplierSet::Load(1, s);
    auto *frm = new TSupplierEditorFrm(nullptr);
    frm->setAttribute(Qt::WA_DeleteOnClose);
    frm->SetSupplier(s);
    return frm;
}

void showCardPane(QWidget *w)
{
    auto *frm = static_cast<TSupplierEditorFrm *>(w);
    frm->TabControl1()->setCurrentIndex(2);
    frm->btnAddSuppware1Click();
}

struct TPaneWindow
{
    const char *tag;
    std::function<QWidget *()> make;
    std::function<void(QWidget *)> showPane;
};

QList<TPaneWindow> paneWindows()
{
    return {
        {"stock-in", newBill<TPutinBillFrm>, showBillPane},
        {"stock-out", newBill<TTakeoutBillFrm>, showBillPane},
        {"transfer", newBill<TMoveBillFrm>, showBillPane},
        {"stocktake", newBill<TRegulateBillFrm>, showBillPane},
        {"purchase plan", newBill<TbuPlanBillFrm>, showBillPane},
        {"purchase application", newBill<TAppBillFrm>, showBillPane},
        {"inquiry", newBill<TInquiryBillFrm>, showBillPane},
        {"purchase order", newBill<TbuOrderBillFrm>, showBillPane},
        {"receipt", newBill<TBuyBillFrm>, showBillPane},
        {"quality check", newBill<TbuQualiBillFrm>, showBillPane},
        {"purchase invoice", newBill<TbuInvBillFrm>, showBillPane},
        {"quotation", newBill<TQuotationBillFrm>, showBillPane},
        {"sales order", newBill<TOrderBillFrm>, showBillPane},
        {"sale", newBill<TSaleBillFrm>, showBillPane},
        {"sales invoice", newBill<TSlInvBillFrm>, showBillPane},
        {"payment", newBill<TPayBillFrm>, showBillPane},
        {"sales receipt", newBill<TReceiptBillFrm>, showBillPane},
        {"supplier card", supplierCard, showCardPane},
    };
}

QString text(const QRect &r)
{
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

Q_DECLARE_METATYPE(TPaneWindow)

class TestPaneWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init()
    {
        CurrentOperator().LoginId = u"sa"_s;
        CurrentOperator().Rights.clear();
    }
    void cleanup()
    {
        // Deleting one window may take others with it.
        QList<QPointer<QWidget>> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w;
        for (const QPointer<QWidget> &w : shown)
            delete w.data();
    }

    void staysInWorkArea_data();
    void staysInWorkArea();
};

void TestPaneWindows::staysInWorkArea_data()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("the frame is the window manager's: scripts/with-desktop");
    QTest::addColumn<TPaneWindow>("window");
    QTest::addColumn<bool>("framed"); // the pane shown once the window manager framed it
    QTest::addColumn<int>("cursor");  // where the pointer is, which the window opens at
    for (const TPaneWindow &w : paneWindows())
        for (bool framed : {false, true}) {
            QTest::addRow("%s, %s", w.tag, framed ? "framed" : "at once") << w << framed << 1;
            // Opened low on the screen, the window grows up.
            QTest::addRow("%s, %s, low", w.tag, framed ? "framed" : "at once") << w << framed << 2;
        }
}

void TestPaneWindows::staysInWorkArea()
{
    QFETCH(TPaneWindow, window);
    QFETCH(bool, framed);
    QFETCH(int, cursor);
    {
        QFETCH_GLOBAL(QString, engine);
        if (engine == u"pg"_s)
            QSKIP("where a window stands is no matter of the engine");
    }
    ZD_FRESH_SCHEMA_DB(t);
    shelltest::addBillMasters(t.db());
    zdtest::ScriptedMessages messages;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QVERIFY(zdtest::xdotool({u"mousemove"_s, u"--sync"_s, QString::number(screen.center().x()),
                             QString::number(screen.height() * cursor / 3)}));
    QWidget *w = window.make();
    const int height = w->height();
    w->show();
    if (framed)
        QTRY_VERIFY_WITH_TIMEOUT(!zdtest::xFramedRect(w).isEmpty() && zdtest::xStill(w), 60000);
    window.showPane(w);
    auto *panes = w->findChild<TPaneArea *>();
    QVERIFY(panes);
    QRect outer;
    const QRect area = zdtest::xWorkArea();
    QVERIFY(!area.isEmpty());
    // Framed and standing still, the window has grown for its pane within the work area.
    const bool within = QTest::qWaitFor(
        [&] {
            outer = zdtest::xFramedRect(w);
            return !outer.isEmpty() && zdtest::xStill(w) && area.contains(outer);
        },
        60000);
    QVERIFY2(within, qPrintable(u"the window framed at %1 is not within the work area %2"_s.arg(
                         text(outer), text(area))));
    QVERIFY2(w->height() > height, qPrintable(u"%1 from %2"_s.arg(w->height()).arg(height)));
    QCOMPARE(messages.unscripted(), false);
}

QTEST_MAIN(TestPaneWindows)
#include "test_panewindows.moc"
