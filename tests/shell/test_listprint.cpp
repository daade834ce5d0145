// Every master-data list prints from its 打印 on a new database: the chooser offers the ready
// template to a clerk who may print but not design, and its preview shows the company, the
// title, the grid's captions and the rows the grid shows.

#include "core/Company.h"
#include "core/Operator.h"
#include "core/masterdata/ClientSet.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/WareSet.h"
#include "finance/FinanceReports.h"
#include "finance/ui/FinanceLists.h"
#include "purchasing/PurchaseReports.h"
#include "purchasing/ui/PurchaseLists.h"
#include "report/ReportEngine.h"
#include "sales/SalesReports.h"
#include "sales/ui/SalesLists.h"
#include "shell/admin/InfoListFrm.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/WhenModal.h"
#include "ui/lists/Grids.h"
#include "ui/lists/ListReports.h"
#include "ui/lists/Lists.h"
#include "ui/report/ProjRep.h"
#include "ui/report/ReportPreviewFrm.h"
#include "ui/report/ReporterFrm.h"
#include "warehouse/WhReports.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Stores one record of the set's kind named `name`.
template <class Set> void seed(const QString &name)
{
    typename Set::Record r{};
    if constexpr (std::is_same_v<Set, TWareSet>)
        r = EmptyWare();
    if constexpr (requires { r.Rate; })
        r.Rate = 1;
    r.Name = name;
    QVERIFY(Set::Save(r));
}

// Runs `print` and answers the chooser with 预览; the texts of the first page.
QStringList printedTexts(const std::function<void()> &print, int &group, QStringList &titles,
                         bool &canDesign)
{
    QStringList texts;
    zdtest::WhenModal<TReporterFrm> chooser([&](TReporterFrm *f) {
        group = f->GroupId();
        auto *list = f->findChild<QListWidget *>(u"ListBox1"_s);
        for (int i = 0; i < list->count(); ++i)
            titles << list->item(i)->text();
        canDesign = f->findChild<QAction *>(u"tbDesign1"_s)->isEnabled();
        zdtest::WhenModal<TReportPreviewFrm> preview([&](TReportPreviewFrm *p) {
            for (const TPagePrim &prim : p->Pages().first().prims)
                texts << prim.text;
        });
        f->Button4Click();
    });
    print();
    return texts;
}

void trigger(QWidget *w, const QString &action)
{
    auto *a = w->findChild<QAction *>(action);
    QVERIFY2(a, qPrintable(action));
    a->trigger();
}

// The window's 打印 after an optional search text.
std::function<void()> windowPrint(std::function<TInfoListFrm *()> open, QString action,
                                  QString search = {})
{
    return [=] {
        std::unique_ptr<TInfoListFrm> frm(open());
        if (!search.isEmpty()) {
            frm->ComboBox1()->setCurrentIndex(frm->ComboBox1()->findData(u"Name"_s));
            frm->Edit1()->setText(search);
        }
        trigger(frm.get(), action);
    };
}

template <class List> std::function<void()> listPrint()
{
    return [] {
        List list;
        list.Refresh();
        list.Print();
    };
}

} // namespace

using TPrint = std::function<void()>;
Q_DECLARE_METATYPE(TPrint)

class TestListPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void initTestCase()
    {
        InstallReportPrinting();
        RegisterWarehouseReports();
        RegisterPurchaseReports();
        RegisterSalesReports();
        RegisterFinanceReports();
        RegisterListReports();
        AppCompany().CompanyName = u"示例公司"_s;
    }
    void init()
    {
        // A clerk who may print, not design.
        CurrentOperator().LoginId = u"clerk"_s;
        CurrentOperator().Rights = u",10002,"_s;
    }
    void cleanup() { ResetCurrentOperator(); }

    void printsTheRowsShown_data();
    void printsTheRowsShown();
};

void TestListPrint::printsTheRowsShown_data()
{
    QTest::addColumn<std::function<void()>>("seedRows");
    QTest::addColumn<TPrint>("print");
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("shown"); // title, a caption and the rows printed
    QTest::addColumn<QString>("filtered");  // a row the search hides

    const auto two = [](auto seedOne) {
        return std::function<void()>([seedOne] {
            seedOne(u"甲一"_s);
            seedOne(u"乙二"_s);
        });
    };
    QTest::newRow("部门") << two(seed<TDeptSet>)
                          << windowPrint(&TInfoListFrm::ShowDepts, u"ToolButton5"_s) << 1030
                          << QStringList{u"部门"_s, u"名称"_s, u"甲一"_s, u"乙二"_s} << QString();
    QTest::newRow("仓库") << two(seed<THouseSet>)
                          << windowPrint(&TInfoListFrm::ShowHouses, u"ToolButton5"_s) << 2320
                          << QStringList{u"仓库"_s, u"甲一"_s, u"乙二"_s} << QString();
    QTest::newRow("职员") << two(seed<TEmployeeSet>)
                          << windowPrint(&TInfoListFrm::ShowEmployees, u"ToolButton5"_s) << 1029
                          << QStringList{u"职员"_s, u"姓名"_s, u"甲一"_s, u"乙二"_s} << QString();
    QTest::newRow("货物") << two(seed<TWareSet>)
                          << windowPrint(
                                 [] { return new TWareListFrm(std::make_unique<TWareList4Ck>()); },
                                 u"Action6"_s, u"甲"_s)
                          << 1027 << QStringList{u"货物资料"_s, u"甲一"_s} << u"乙二"_s;
    QTest::newRow("客户") << two(seed<TClientSet>)
                          << windowPrint([] { return new TClientListFrm; }, u"Action8"_s, u"甲"_s)
                          << 28 << QStringList{u"客户资料"_s, u"客户名称"_s, u"甲一"_s}
                          << u"乙二"_s;
    QTest::newRow("供应商") << two(seed<TSupplierSet>)
                            << windowPrint([] { return new TSupplierListFrm; }, u"Action6"_s)
                            << 1028
                            << QStringList{u"供应商资料"_s, u"供应商名称"_s, u"甲一"_s, u"乙二"_s}
                            << QString();
    QTest::newRow("货物表格") << two(seed<TWareSet>) << TPrint([] {
        TWareGrid grid;
        grid.PrintClick();
    }) << 2114 << QStringList{u"货物"_s, u"甲一"_s, u"乙二"_s}
                              << QString();
    QTest::newRow("计量单位") << two(seed<TUnitSet>) << listPrint<TUnitList>() << 58
                              << QStringList{u"计量单位"_s, u"甲一"_s} << QString();
    QTest::newRow("银行帐户") << two(seed<TBankSet>) << listPrint<TBankList>() << 1045
                              << QStringList{u"银行帐户"_s, u"帐户名称"_s, u"甲一"_s} << QString();
    QTest::newRow("应付项目") << two(seed<TShldoutItemSet>) << listPrint<TShldoutItemList>() << 1060
                              << QStringList{u"应付项目"_s, u"甲一"_s} << QString();
    QTest::newRow("应收项目") << two(seed<TShldinItemSet>) << listPrint<TShldinItemList>() << 57
                              << QStringList{u"收支项目"_s, u"名称"_s, u"甲一"_s} << QString();
    QTest::newRow("费用项目") << two(seed<TOutlayItemSet>) << listPrint<TOutlayItemList>() << 57
                              << QStringList{u"收支项目"_s, u"乙二"_s} << QString();
    QTest::newRow("采购订单类型") << two(seed<TbuOrderTypeSet>) << listPrint<TbuOrderTypeList>()
                                  << 1069 << QStringList{u"采购订单类型"_s, u"甲一"_s} << QString();
    QTest::newRow("采购计划类型") << two(seed<TbuPlanTypeSet>) << listPrint<TbuPlanTypeList>()
                                  << 1070 << QStringList{u"采购计划类型"_s, u"甲一"_s} << QString();
    QTest::newRow("销售订单类型") << two(seed<TOrderTypeSet>) << listPrint<TslOrderTypeList>() << 64
                                  << QStringList{u"销售订单类型"_s, u"乙二"_s} << QString();
}

void TestListPrint::printsTheRowsShown()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(std::function<void()>, seedRows);
    QFETCH(TPrint, print);
    QFETCH(int, group);
    QFETCH(QStringList, shown);
    QFETCH(QString, filtered);
    seedRows();
    zdtest::ScriptedMessages msgs;
    int printedGroup = 0;
    QStringList titles;
    bool canDesign = true;
    const QStringList texts = printedTexts(print, printedGroup, titles, canDesign);
    QCOMPARE(printedGroup, group);
    QCOMPARE(titles, QStringList{u"默认样式"_s});
    QVERIFY(!canDesign);
    QVERIFY2(texts.contains(u"示例公司"_s), qPrintable(texts.join(u'|')));
    for (const QString &text : shown)
        QVERIFY2(texts.contains(text), qPrintable(text + u": "_s + texts.join(u'|')));
    if (!filtered.isEmpty())
        QVERIFY2(!texts.contains(filtered), qPrintable(texts.join(u'|')));
    QVERIFY(!texts.contains(u"合计"_s)); // a card list sums nothing
}

QTEST_MAIN(TestListPrint)
#include "test_listprint.moc"
