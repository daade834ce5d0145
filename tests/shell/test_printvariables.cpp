// Every bill kind that prints, side by side: what its window hands the print, what the
// template designer offers of it, and what the ready templates read.

#include "core/Operator.h"
#include "finance/FinanceReports.h"
#include "finance/ui/FinanceBillFrms.h"
#include "purchasing/PurchaseReports.h"
#include "purchasing/ui/InvBillFrms.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "report/DefaultReports.h"
#include "report/Rep.h"
#include "sales/SalesReports.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SalesBillFrms.h"
#include "tests/shell/BillMasters.h"
#include "tests/shell/ShownBills.h"
#include "tests/support/Children.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "ui/report/ReportDesignerFrm.h"
#include "ui/report/ReporterFrm.h"
#include "warehouse/WhReports.h"
#include "warehouse/ui/WhBillFrms.h"

#include <QAction>
#include <QListWidget>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

using shelltest::checkedShown;
using shelltest::TMakeFrm;

// What one press of 打印 showed: the variables handed to the print, the designer's
// variables (caption by name, in its order) and data set fields ("d0.Code"), the variables
// each ready template asked for while it was laid out and the fields its texts name.
struct TPrinted
{
    // Names that TRep::VariableNames reports, read before the designer is built over the same
    // report.
    QStringList handed;
    // Kept as a list, not a map, so a name offered twice shows as two entries and fails the
    // once-only check in the test.
    QList<std::pair<QString, QString>> offered;
    // Children of every top-level tree item other than "u", each written as that item's text, a
    // dot and the stored name.
    QStringList offeredFields;
    // Every name the engine's OnGetValue was called with while any template was prepared, with
    // duplicates.
    QStringList asked;
    // Fields that fieldsNamed finds in each prepared layout, appended template after template.
    QStringList read;
    // Count of ListBox1 entries; it stays 0 when no chooser came up, which the test's templates >
    // 0 check then reports.
    int templates = 0;
};

// The data set fields the texts of a layout name: "[d0.Code]", "[SUM(d1.Fund)]".
QStringList fieldsNamed(const TReportDoc &doc)
{
    // A "d" plus digits, a dot, an optional double quote, then word characters: "[SUM(d1.Fund)]"
    // gives "d1.Fund", and d0."Code" gives "d0.Code" because the quote falls outside both groups.
    static const QRegularExpression field(u"\\b(d\\d+)\\.\"?(\\w+)"_s);
    QStringList out;
    // One text can name several fields; all are appended in order and duplicates are kept.
    for (const TReportBand &band : doc.bands)
        for (const TReportObject &o : band.objects)
            for (const auto &m : field.globalMatch(o.text))
                out << m.captured(1) + u'.' + m.captured(2);
    return out;
}

// Triggers the bill's print and fills a TPrinted while the template chooser is modal.
TPrinted print(TBillFrm *frm)
{
    TPrinted out;
    // Everything is read inside this handler, which runs once a TReporterFrm goes modal, so the
    // chooser and its TRep still exist; out is filled through the captured reference.
    zdtest::WhenModal<TReporterFrm> chooser([&out](TReporterFrm *f) {
        TRep &rep = *f->Reper();
        out.handed = rep.VariableNames();
        {
            // The designer lives only in this block, so it is gone before templates are loaded
            // into rep below.
            TReportDesignerFrm designer(rep, f);
            const auto *tree = designer.findChild<QTreeWidget *>(u"FieldTree"_s);
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *top = tree->topLevelItem(i);
                for (int j = 0; j < top->childCount(); ++j) {
                    const QTreeWidgetItem *item = top->child(j);
                    const QString name = item->data(0, Qt::UserRole).toString();
                    // Only the top-level item "u" holds variables; every other top-level item is
                    // taken as a data set.
                    if (top->text(0) == "u"_L1)
                        out.offered.append({name, item->text(0)});
                    else
                        out.offeredFields << top->text(0) + u'.' + name;
                }
            }
        }
        const auto *list = f->findChild<QListWidget *>(u"ListBox1"_s);
        out.templates = list->count();
        for (int i = 0; i < list->count(); ++i) {
            // The template id sits in the item's UserRole data.
            rep.LoadTemplate(list->item(i)->data(Qt::UserRole).toInt());
            TReportEngine &engine = rep.Report();
            // The engine's handler is kept, wrapped so each name is recorded and still resolved by
            // it, then restored after Prepare, so the next template wraps the original handler
            // rather than this wrapper.
            const auto read = engine.OnGetValue;
            engine.OnGetValue = [&out, read](const QString &name, QVariant &value) {
                out.asked << name;
                read(name, value);
            };
            engine.Prepare();
            out.read << fieldsNamed(engine.Report);
            engine.OnGetValue = read;
        }
    });
    // The chooser handler runs during this trigger, before it returns.
    frm->findChild<QAction *>(u"PrintAction1"_s)->trigger();
    if (!chooser.seen())
        qWarning("no template chooser came up");
    return out;
}

} // namespace

// Lets TMakeFrm serve as a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(TMakeFrm)

class TestPrintVariables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Registers the report kinds of all four modules once, before any bill prints.
    void initTestCase()
    {
        RegisterWarehouseReports();
        RegisterPurchaseReports();
        RegisterSalesReports();
        RegisterFinanceReports();
    }
    void init()
    {
        CurrentOperator().LoginId = u"sa"_s;
        // The trailing comment says these two codes grant print and design.
        CurrentOperator().Rights = u"10002,10003,"_s; // print and design
    }
    void cleanup()
    {
        // Bill windows left by the row are deleted before the operator is reset.
        zdtest::deleteWindows<TBillFrm>();
        ResetCurrentOperator();
    }

    void designerOffersWhatThePrintIsHanded_data();
    void designerOffersWhatThePrintIsHanded();
};

void TestPrintVariables::designerOffersWhatThePrintIsHanded_data()
{
    // own lists variables the kind must hand its print beyond u_Company and u_Operator; an empty
    // list checks only those two and the caption and field rules.
    QTest::addColumn<TMakeFrm>("make");
    QTest::addColumn<QStringList>("own");
    // Some of the kind's own variables, as a clerk looks for them.
    const QStringList supplier{u"Supplier"_s, u"SupplierTel"_s, u"SupplierBankId"_s};
    QTest::newRow("stock-in") << checkedShown<TPutinBillFrm>() << QStringList();
    QTest::newRow("stock-out") << checkedShown<TTakeoutBillFrm>() << QStringList();
    QTest::newRow("transfer") << checkedShown<TMoveBillFrm>() << QStringList();
    QTest::newRow("stocktake") << checkedShown<TRegulateBillFrm>() << QStringList();
    QTest::newRow("purchase plan")
        << checkedShown<TbuPlanBillFrm>() << QStringList{u"PlanName"_s, u"Dept"_s, u"BatchNo"_s};
    QTest::newRow("purchase application")
        << checkedShown<TAppBillFrm>() << QStringList{u"AppName"_s, u"AppmanName"_s, u"AppCode"_s};
    QTest::newRow("inquiry") << checkedShown<TInquiryBillFrm>()
                             << supplier + QStringList{u"TotalFund"_s, u"Buyman"_s};
    QTest::newRow("purchase order") << checkedShown<TbuOrderBillFrm>()
                                    << supplier + QStringList{u"TotalFund"_s, u"Paymethod"_s};
    QTest::newRow("receipt") << checkedShown<TBuyBillFrm>()
                             << supplier + QStringList{u"TotalFund"_s, u"Dept"_s};
    QTest::newRow("quality check")
        << checkedShown<TbuQualiBillFrm>() << QStringList{u"TotalFund"_s, u"HandmanName"_s};
    QTest::newRow("purchase invoice")
        << checkedShown<TbuInvBillFrm>() << supplier + QStringList{u"TotalFund"_s, u"InvNo"_s};
    QTest::newRow("payment") << checkedShown<TPayBillFrm>()
                             << supplier + QStringList{u"TotalFund"_s, u"Dept"_s, u"Handman"_s};
    QTest::newRow("sales receipt") << checkedShown<TReceiptBillFrm>() << QStringList();
    QTest::newRow("other payable") << checkedShown<TShldoutBillFrm>()
                                   << supplier + QStringList{u"Fund"_s, u"Item"_s, u"Dept"_s};
    QTest::newRow("other receivable") << checkedShown<TShldinBillFrm>() << QStringList();
    QTest::newRow("expense") << checkedShown<TOutlayBillFrm>() << QStringList();
    QTest::newRow("quotation") << checkedShown<TQuotationBillFrm>() << QStringList();
    QTest::newRow("sales order") << checkedShown<TOrderBillFrm>() << QStringList();
    QTest::newRow("sale") << checkedShown<TSaleBillFrm>() << QStringList();
    QTest::newRow("sales invoice") << checkedShown<TSlInvBillFrm>() << QStringList();
}

// The designer offers every variable the window hands its print, each once under a Chinese
// caption; every variable a ready template reads is among them.
void TestPrintVariables::designerOffersWhatThePrintIsHanded()
{
    QFETCH(TMakeFrm, make);
    QFETCH(QStringList, own);
    ZD_FRESH_SCHEMA_DB(t);
    shelltest::addBillMasters(t.db());
    // Default templates are stored in the fresh database so the chooser has some to list.
    RefreshDefaultReports(t.db());
    zdtest::ScriptedMessages messages;
    TBillFrm *frm = make();
    frm->show();

    const TPrinted printed = print(frm);
    // On failure the messages shown so far, joined, explain why no template was listed.
    QVERIFY2(printed.templates > 0, qPrintable(messages.shown().join(u" | "_s)));
    // The company's variables go with every print, and the kind's own with its bills.
    for (const QString &name : own + QStringList{u"u_Company"_s, u"u_Operator"_s})
        QVERIFY2(printed.handed.contains(name), qPrintable(name));

    // A caption passes if it holds at least one Han character.
    static const QRegularExpression chinese(u"\\p{Han}"_s);
    QStringList wrong;
    for (const QString &name : printed.handed) {
        QStringList captions;
        for (const auto &[offeredName, caption] : printed.offered)
            if (offeredName == name)
                captions << caption;
        // A name offered under two captions, or under one with no Han character, is listed as
        // "name: [captions]".
        if (captions.size() != 1 || !captions.first().contains(chinese))
            wrong << u"%1: [%2]"_s.arg(name, captions.join(u", "_s));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u"; "_s)));
    // With each handed name offered once, equal sizes leave no offered name that was never handed.
    QCOMPARE(printed.offered.size(), printed.handed.size());

    QStringList unoffered;
    for (const QString &name : printed.asked)
        if (!printed.handed.contains(name) && !unoffered.contains(name))
            unoffered << name;
    // Read fields are matched case-insensitively, so "d0.code" in a text still counts as the
    // offered "d0.Code".
    for (const QString &name : printed.read)
        if (!printed.offeredFields.contains(name, Qt::CaseInsensitive) && !unoffered.contains(name))
            unoffered << name;
    QVERIFY2(unoffered.isEmpty(), qPrintable(unoffered.join(u", "_s)));
}

QTEST_MAIN(TestPrintVariables)
#include "test_printvariables.moc"
