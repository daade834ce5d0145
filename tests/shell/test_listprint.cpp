// Every master-data list prints from its 打印 on a new database: the chooser offers the ready
// template to a clerk who may print but not design, and its preview shows the company, the
// title, the grid's captions and the rows the grid shows.

#include "core/Company.h"
#include "core/DisplaySettings.h"
#include "core/Operator.h"
#include "core/Uncaptioned.h"
#include "core/masterdata/ClientSet.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/WareSet.h"
#include "finance/FinanceReports.h"
#include "finance/ui/FinanceLists.h"
#include "purchasing/PurchaseReports.h"
#include "purchasing/ui/PurchaseLists.h"
#include "report/ReportEngine.h"
#include "report/ReportTemplates.h"
#include "report/ReportText.h"
#include "sales/SalesReports.h"
#include "sales/ui/SalesLists.h"
#include "shell/admin/InfoListFrm.h"
#include "shell/admin/OptionEdtFrm.h"
#include "tests/shell/ModalDriver.h"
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
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>
#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Stores one record of the set's kind named `name`.
template <class Set> void seed(const QString &name)
{
    // Value-initialised so that any field the code below leaves alone starts empty or zero rather
    // than undefined.
    typename Set::Record r{};
    // A ware starts from EmptyWare() instead of the value-initialised record, so the ware row is
    // built the same way as seedWares builds its rows.
    if constexpr (std::is_same_v<Set, TWareSet>)
        r = EmptyWare();
    // The requires-expression is checked at compile time. Only records that have a Rate member get
    // Rate = 1; for the others the assignment is never compiled.
    if constexpr (requires { r.Rate; })
        r.Rate = 1;
    r.Name = name;
    // A failing QVERIFY inside this helper records the failure and returns from seed only. The
    // calling test keeps running, and its later checks report what went missing.
    QVERIFY(Set::Save(r));
}

// Runs `print` and answers the chooser with 预览; the texts of the first page.
QStringList printedTexts(const std::function<void()> &print, int &group, QStringList &titles,
                         bool &canDesign)
{
    // The chooser's group id, its template titles and whether its design button is enabled come
    // back through the reference parameters. The returned list holds the first preview page's
    // texts in primitive order, empty texts included.
    QStringList texts;
    // The handler is armed before `print()` runs at the end, so it is in place when the chooser
    // opens during that call. It reads the chooser's state before pressing anything.
    zdtest::WhenModal<TReporterFrm> chooser([&](TReporterFrm *f) {
        group = f->GroupId();
        auto *list = f->findChild<QListWidget *>(u"ListBox1"_s);
        for (int i = 0; i < list->count(); ++i)
            titles << list->item(i)->text();
        // The design action's enabled state is what the operator's rights allow. init() gives a
        // clerk's rights, and printsTheRowsShown expects this to be false.
        canDesign = f->findChild<QAction *>(u"tbDesign1"_s)->isEnabled();
        // The preview handler is armed inside the chooser handler and before Button4Click, so it
        // is ready when pressing 预览 opens the preview window.
        zdtest::WhenModal<TReportPreviewFrm> preview([&](TReportPreviewFrm *p) {
            // Only the first page is read. Rows that spilled onto a second page would not be in
            // the result.
            for (const TPagePrim &prim : p->Pages().first().prims)
                texts << prim.text;
        });
        f->Button4Click();
    });
    print();
    return texts;
}

// Looks up a QAction child by object name and fires it as a click on the window's toolbar would.
void trigger(QWidget *w, const QString &action)
{
    auto *a = w->findChild<QAction *>(action);
    // The action name is the failure message. On a missing action the helper returns here and
    // never dereferences the null pointer.
    QVERIFY2(a, qPrintable(action));
    a->trigger();
}

// Runs `print` and answers the chooser with 预览; the pages previewed.
TReportPages previewedPages(const std::function<void()> &print)
{
    // Unlike printedTexts, this copies every page and reads nothing from the chooser; it only
    // presses 预览 in it.
    TReportPages pages;
    zdtest::WhenModal<TReporterFrm> chooser([&](TReporterFrm *f) {
        zdtest::WhenModal<TReportPreviewFrm> preview(
            [&](TReportPreviewFrm *p) { pages = p->Pages(); });
        f->Button4Click();
    });
    print();
    return pages;
}

// Flattens all pages in order into their non-empty text primitives. Lines, frames and blank cells
// are dropped, so callers compare only what a reader sees.
QList<TPagePrim> textsOf(const TReportPages &pages)
{
    QList<TPagePrim> texts;
    for (const TReportPage &page : pages)
        for (const TPagePrim &p : page.prims)
            if (p.kind == TPagePrim::Text && !p.text.isEmpty())
                texts << p;
    return texts;
}

// How a text passes its box by the engine's own measure; empty when it shows whole.
QString overflow(const TPagePrim &p)
{
    // The usable width is the box minus the padding on its left and right. For example, a box 30
    // mm wide with padding p leaves 30 − 2p mm for the text.
    const double room = p.rect.width() - 2 * kTextPaddingMm;
    // A wrapping text is measured as laid out at the box's width, so extra lines show up as
    // height. A single-line text is measured by its full unbroken width and that line's height.
    const QSizeF size = p.wordWrap ? TextSize(p.text, p.font, p.rect.width(), true, p.breakWords)
                                   : QSizeF(TextWidth(p.text, p.font),
                                            TextHeight(p.text, p.font, p.rect.width(), false));
    // The 0.01 mm slack keeps floating-point rounding from reporting a text that fits exactly as
    // cut.
    if (size.width() <= room + 0.01 && size.height() <= p.rect.height() + 0.01)
        return {};
    // The message gives the text with its needed and available size, both in millimetres to one
    // decimal, for use as a QVERIFY2 message.
    return u"\"%1\" needs %2 x %3 mm in %4 x %5"_s.arg(p.text)
        .arg(size.width(), 0, 'f', 1)
        .arg(size.height(), 0, 'f', 1)
        .arg(room, 0, 'f', 1)
        .arg(p.rect.height(), 0, 'f', 1);
}

// Codes that share all but their last character: a print that truncated them would make the rows
// indistinguishable.
const QStringList kWareCodes{u"HW-001"_s, u"HW-002"_s, u"HW-003"_s};
const QStringList kWareNames{u"十字螺丝刀套装加长型磁性批头甲款"_s,
                             u"十字螺丝刀套装加长型磁性批头乙款"_s,
                             u"十字螺丝刀套装加长型磁性批头丙款"_s};
// The same telephone number is given to the seeded client and supplier, so both the client and
// supplier rows check it.
const QString kTel = u"021-64851231"_s;

// Wares whose codes differ only at their end, with long names and a 规格 of one word.
void seedWares()
{
    // Each pass saves one ware. Index i picks the code and name and makes LookId and Barcode
    // differ per row.
    for (int i = 0; i < kWareCodes.size(); ++i) {
        RWare w = EmptyWare();
        w.Code = kWareCodes[i];
        w.Name = kWareNames[i];
        w.LookId = u"LSD%1"_s.arg(i);
        // Every ware gets the same PartNo, so this column never has all-distinct values across the
        // three rows.
        w.PartNo = u"PH2x150"_s;
        w.Brand = u"世达"_s;
        w.Package = u"吸塑卡装"_s;
        w.Barcode = u"690123456789%1"_s.arg(i);
        w.Unit = u"套"_s;
        // Spare field S08 has no label on a new database. Its value 红色 is what the tests expect to
        // print only once S08 is named.
        w.S08 = u"红色"_s;
        w.Location = u"A-01-03"_s;
        QVERIFY(TWareSet::Save(w));
    }
}

void seedClients()
{
    RClient c{};
    // A long Chinese company name with no break opportunity between its characters;
    // printsEveryValueWhole expects each value listed there to print whole.
    c.Name = u"上海浦东新区张江高科技园区精密五金制品有限公司"_s;
    c.LookId = u"SHJM"_s;
    c.Linkman = u"王建国"_s;
    c.Tel = kTel;
    c.Fax = u"021-64851232"_s;
    c.Addr = u"上海市浦东新区张江路1238弄5号楼"_s;
    c.Zip = u"201203"_s;
    c.Url = u"www.shjm-hardware.com.cn"_s;
    c.Email = u"purchase@shjm-hardware.com.cn"_s;
    c.TaxId = u"91310115MA1H7XYZ3K"_s;
    c.Bank = u"中国工商银行上海张江支行"_s;
    c.BankId = u"1001234509876543210"_s;
    QVERIFY(TClientSet::Save(c));
}

void seedSuppliers()
{
    // The supplier mirrors the client but has a mobile number and what it supplies; the mobile
    // number is the column expected to remain in hiddenTel.
    RSupplier s{};
    s.Name = u"宁波北仑精工紧固件制造有限公司"_s;
    s.LookId = u"NBJG"_s;
    s.Linkman = u"李明"_s;
    s.Mobile = u"13912345678"_s;
    s.Tel = kTel;
    s.Fax = u"0574-86881234"_s;
    s.Addr = u"浙江省宁波市北仑区新碶街道明州路88号"_s;
    s.Url = u"www.nbjg-fastener.com"_s;
    s.Email = u"sales@nbjg-fastener.com"_s;
    s.BankId = u"3301040160001234567"_s;
    s.Supplies = u"螺丝、螺母、垫片"_s;
    QVERIFY(TSupplierSet::Save(s));
}

// A value of `size` characters without a break opportunity: Latin letters and digits, or
// Chinese.
QString longText(int size, bool chinese = false)
{
    const QString pattern =
        chinese ? u"浙江精密五金紧固件制造股份公司"_s : u"ABCDEFGHJKLMNPQRSTUVWXYZ0123456789"_s;
    QString text;
    while (text.size() < size)
        text += pattern;
    return text.left(size);
}

// Lengths are given beside each constant; both are used wherever a field is meant to hold a long
// web or mail address.
const QString kLongUrl = u"www.zhejiangjingmijingujianzhizaogufen.com.cn"_s; // 45
const QString kLongEmail = u"purchasing.department@zjjmjgjzzgf.com.cn"_s;    // 40

// Records whose every text is as long as its column holds.
void seedLongWares()
{
    RWare w = EmptyWare();
    w.Code = longText(30);
    w.Name = longText(30, true);
    w.LookId = longText(30);
    w.PartNo = longText(60);
    w.Brand = longText(30, true);
    w.Package = longText(30, true);
    // The literal has 31 digits; left(30) keeps the barcode at the 30 characters the field is
    // filled to.
    w.Barcode = u"6901234567890123456789012345678"_s.left(30);
    w.Unit = longText(30, true);
    w.S08 = longText(50);
    w.S09 = longText(50, true);
    w.S10 = longText(50, true);
    w.S11 = longText(50);
    // Note and Location take the mail and web addresses, so the ware list also prints long dotted
    // strings.
    w.Note = kLongEmail;
    w.Location = kLongUrl;
    QVERIFY(TWareSet::Save(w));
}

// The wares with every spare field named (prices among them) and filled: the widest list
// of 货物资料 a company has.
void seedNamedLongWares()
{
    // Pointers to the global ware labels paired with the names to give them. Naming S08–S11 and
    // F01–F05 makes those spare columns captioned, so they show in the grid and must print.
    const std::pair<QString *, QString> names[] = {
        {&LblWareS08, u"颜色"_s},   {&LblWareS09, u"材质"_s},     {&LblWareS10, u"产地"_s},
        {&LblWareS11, u"等级"_s},   {&LblWareF01, u"参考进价"_s}, {&LblWareF02, u"批发价"_s},
        {&LblWareF03, u"零售价"_s}, {&LblWareF04, u"最低售价"_s}, {&LblWareF05, u"会员价"_s}};
    for (const auto &[label, name] : names)
        *label = name;
    // The long ware comes first. The second ware below has a short code and name but carries the
    // prices, which the long ware leaves at zero.
    seedLongWares();
    RWare w = EmptyWare();
    w.Code = u"W-2"_s;
    w.Name = u"螺母"_s;
    w.F01 = 12345.67;
    w.F02 = 23456.78;
    w.F03 = 34567.89;
    // A small price beside the five-digit ones gives the price columns values of different widths.
    w.F04 = 4.5;
    w.F05 = 56789.01;
    QVERIFY(TWareSet::Save(w));
}

// The texts clients and suppliers share, as long as their columns hold.
template <class R> void fillLongPartner(R &r)
{
    // Works for both RClient and RSupplier because both records have these members; only the
    // fields they share are set here.
    r.Name = longText(50, true);
    r.LookId = longText(20);
    r.TaxId = longText(30);
    r.Lawman = longText(20, true);
    r.Bank = longText(50, true);
    r.BankId = longText(30);
    r.Linkman = longText(30, true);
    r.Tel = longText(50);
    r.Fax = longText(50);
    r.Addr = longText(50, true);
    // The zip is a plain six-digit value, not a long one.
    r.Zip = u"201203"_s;
    r.Url = kLongUrl;
    r.Email = kLongEmail;
    r.Note = longText(80, true);
}

void seedLongClients()
{
    RClient c{};
    fillLongPartner(c);
    QVERIFY(TClientSet::Save(c));
}

void seedLongSuppliers()
{
    RSupplier s{};
    fillLongPartner(s);
    // Fields that exist only on suppliers, filled to the lengths given here after the shared ones.
    s.AccName = longText(30, true);
    s.Mobile = longText(50);
    s.Supplies = longText(50, true);
    s.Credits = longText(30, true);
    QVERIFY(TSupplierSet::Save(s));
}

// Two such suppliers without a look-up code: the first text column names neither.
void seedLongSuppliersWithoutLookId()
{
    for (const QString &end : {u"甲"_s, u"乙"_s}) {
        RSupplier s{};
        fillLongPartner(s);
        // 49 identical characters plus 甲 or 乙 keep the names at 50 characters yet distinct, so
        // Name can still identify the rows.
        s.Name = longText(49, true) + end;
        // This clears the look-up code fillLongPartner set. That column then has no values, and
        // the test's rule for the identifying column must pass over it.
        s.LookId.clear();
        s.AccName = longText(30, true);
        s.Mobile = longText(50);
        s.Supplies = longText(50, true);
        s.Credits = longText(30, true);
        QVERIFY(TSupplierSet::Save(s));
    }
}

void seedLongEmployees()
{
    REmployee e{};
    // One employee with long name, telephone and address, and the mail address as its note.
    e.Name = longText(30, true);
    e.Sex = u"男"_s;
    e.Tel = longText(30);
    e.Addr = longText(50, true);
    e.Note = kLongEmail;
    QVERIFY(TEmployeeSet::Save(e));
}

TInfoListFrm *openWares()
{
    // Each call builds a new window; the caller owns it. printFrom and windowPrint hold it in a
    // unique_ptr.
    return new TWareListFrm(std::make_unique<TWareList4Ck>());
}
TInfoListFrm *openClients()
{
    return new TClientListFrm;
}
TInfoListFrm *openSuppliers()
{
    return new TSupplierListFrm;
}

// The list window's 打印 after `arrange` had its way with the grid.
std::function<void()> printFrom(std::function<TInfoListFrm *()> open, QString action,
                                std::function<void(TzdDBGrid *)> arrange = {})
{
    // Captures `open`, `action` and `arrange` by value, so the returned function stays valid after
    // printFrom returns and can be stored in a test data row.
    return [=] {
        std::unique_ptr<TInfoListFrm> frm(open());
        // Runs before the print action, so hidden or moved columns, or a reader of the grid, see
        // the grid as the print will.
        if (arrange)
            arrange(frm->DBGrid1());
        // The window is destroyed when the lambda ends, after the whole chooser and preview
        // sequence inside the trigger has run.
        trigger(frm.get(), action);
    };
}

// The window's 打印 after an optional search text.
std::function<void()> windowPrint(std::function<TInfoListFrm *()> open, QString action,
                                  QString search = {})
{
    return [=] {
        std::unique_ptr<TInfoListFrm> frm(open());
        // With a search text, the field picker is set to the item whose data is "Name" before the
        // text goes into the search box, so the search applies to names.
        if (!search.isEmpty()) {
            frm->ComboBox1()->setCurrentIndex(frm->ComboBox1()->findData(u"Name"_s));
            frm->Edit1()->setText(search);
        }
        trigger(frm.get(), action);
    };
}

template <class List> std::function<void()> listPrint()
{
    // A list object made on the stack. Refresh is called before Print so the list holds its rows
    // when it prints.
    return [] {
        List list;
        list.Refresh();
        list.Print();
    };
}

} // namespace

using TPrint = std::function<void()>;
// Registers std::function<void()> with Qt's meta-type system so QTest::addColumn and QFETCH can
// carry it in a QVariant. The std::function<void()> columns below use this same type.
Q_DECLARE_METATYPE(TPrint)
using TArrange = std::function<void(TzdDBGrid *)>;
// Needed for the same reason for the grid-arranging functions stored in test data.
Q_DECLARE_METATYPE(TArrange)

class TestListPrint : public QObject
{
    Q_OBJECT

private slots:
    // Global data rows: Qt Test runs every test function once for each row added here.
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Runs once, before any test. The company name set here is the text printsTheRowsShown expects
    // on every printed page.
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
        // Set before each test because namedFieldShowsOverAnOlderLayout widens the rights, and
        // cleanup resets the operator after each test.
        CurrentOperator().Rights = u",10002,"_s;
    }
    void cleanup()
    {
        // Resets the operator and the display settings so that a test's changes do not carry into
        // the next test.
        ResetCurrentOperator();
        ResetDisplaySettings();
    }

    void printsTheRowsShown_data();
    void printsTheRowsShown();
    void printsEveryValueWhole_data();
    void printsEveryValueWhole();
    void printsEveryColumnWhole_data();
    void printsEveryColumnWhole();
    void namedFieldShowsOverAnOlderLayout();
    void printsAsTheGridShows_data();
    void printsAsTheGridShows();
    void designedTemplatePrintsAsDesigned();
};

void TestListPrint::printsTheRowsShown_data()
{
    // Same type as TPrint, so the Q_DECLARE_METATYPE above covers this column too.
    QTest::addColumn<std::function<void()>>("seedRows");
    QTest::addColumn<TPrint>("print");
    QTest::addColumn<int>("group");
    QTest::addColumn<QStringList>("shown"); // title, a caption and the rows printed
    QTest::addColumn<QString>("filtered");  // a row the search hides

    // A generic lambda, so seed<…> for any set can be passed in. It returns a seeder that saves
    // two records named 甲一 and 乙二.
    const auto two = [](auto seedOne) {
        return std::function<void()>([seedOne] {
            seedOne(u"甲一"_s);
            seedOne(u"乙二"_s);
        });
    };
    // Each row gives the seeder, how to print, the report group the chooser must show, texts that
    // must print and, for searched lists, one that must not.
    QTest::newRow("部门") << two(seed<TDeptSet>)
                          << windowPrint(&TInfoListFrm::ShowDepts, u"ToolButton5"_s) << 1030
                          << QStringList{u"部门"_s, u"名称"_s, u"甲一"_s, u"乙二"_s} << QString();
    QTest::newRow("仓库") << two(seed<THouseSet>)
                          << windowPrint(&TInfoListFrm::ShowHouses, u"ToolButton5"_s) << 2320
                          << QStringList{u"仓库"_s, u"甲一"_s, u"乙二"_s} << QString();
    QTest::newRow("职员") << two(seed<TEmployeeSet>)
                          << windowPrint(&TInfoListFrm::ShowEmployees, u"ToolButton5"_s) << 1029
                          << QStringList{u"职员"_s, u"姓名"_s, u"甲一"_s, u"乙二"_s} << QString();
    // The search 甲 keeps 甲一 and drops 乙二, so 乙二 is this row's filtered text.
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
    // Both 应收项目 and 费用项目 expect group 57 and the title 收支项目.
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
    // `t` is used only by namedFieldShowsOverAnOlderLayout among these tests, which runs SQL
    // through it; here only the fresh database it opens matters.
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
    // The starting values make a chooser that never opened fail. Group 0 matches no expected
    // group, and canDesign stays true.
    bool canDesign = true;
    const QStringList texts = printedTexts(print, printedGroup, titles, canDesign);
    QCOMPARE(printedGroup, group);
    // Exactly one template, the ready one: a new database has no others in the group.
    QCOMPARE(titles, QStringList{u"默认样式"_s});
    QVERIFY(!canDesign);
    // The failure message joins every text found with '|', so a mismatch shows what did print.
    QVERIFY2(texts.contains(u"示例公司"_s), qPrintable(texts.join(u'|')));
    for (const QString &text : shown)
        QVERIFY2(texts.contains(text), qPrintable(text + u": "_s + texts.join(u'|')));
    if (!filtered.isEmpty())
        QVERIFY2(!texts.contains(filtered), qPrintable(texts.join(u'|')));
    QVERIFY(!texts.contains(u"合计"_s)); // a card list sums nothing
}

// Long codes, names and telephone numbers: every printed text fits its box by the engine's
// own measure, at the full size, and each of them prints whole.
void TestListPrint::printsEveryValueWhole_data()
{
    // Each row gives a seeder, a print function and the values that must appear unbroken among the
    // printed texts.
    QTest::addColumn<std::function<void()>>("seedRows");
    QTest::addColumn<TPrint>("print");
    QTest::addColumn<QStringList>("whole");
    QTest::newRow("wares") << std::function<void()>(seedWares) << printFrom(openWares, u"Action6"_s)
                           << kWareCodes + kWareNames + QStringList{u"PH2x150"_s};
    QTest::newRow("clients") << std::function<void()>(seedClients)
                             << printFrom(openClients, u"Action8"_s)
                             << QStringList{kTel, u"021-64851232"_s, u"王建国"_s};
    QTest::newRow("suppliers") << std::function<void()>(seedSuppliers)
                               << printFrom(openSuppliers, u"Action6"_s)
                               << QStringList{kTel, u"13912345678"_s, u"李明"_s};
    // The ware grid's print expects the codes and PartNo but not the names.
    QTest::newRow("wareGrid") << std::function<void()>(seedWares) << TPrint([] {
        TWareGrid grid;
        grid.PrintClick();
    }) << kWareCodes + QStringList{u"PH2x150"_s};
}

void TestListPrint::printsEveryValueWhole()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(std::function<void()>, seedRows);
    QFETCH(TPrint, print);
    QFETCH(QStringList, whole);
    seedRows();
    zdtest::ScriptedMessages msgs;
    // Every non-empty text on every page is checked, not just the expected values.
    const QList<TPagePrim> texts = textsOf(previewedPages(print));
    QStringList printed;
    for (const TPagePrim &p : texts) {
        printed << p.text;
        const QString cut = overflow(p);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        // A text made to fit by shrinking its font below 9 points fails here, even when overflow()
        // found it fitting.
        QVERIFY2(p.font.size >= 9, qPrintable(u"%1 at %2pt"_s.arg(p.text).arg(p.font.size)));
    }
    for (const QString &value : whole)
        QVERIFY2(printed.contains(value), qPrintable(value + u": "_s + printed.join(u'|')));
}

// Texts as long as their columns hold, e-mail and web addresses without a break opportunity:
// every column the grid shows prints, each page under its captions, and every value prints
// whole by the engine's own measure, at full size. Columns that do not fit one page go to
// parts printed one after the other: each later part repeats the column that names the rows
// (the first text column whose values are all there and differ: a code or a name, not an
// empty look-up code), so that its rows can be matched; no heading breaks a line of its own
// (a Chinese heading one character a line), and the parts are about as wide as one another.
void TestListPrint::printsEveryColumnWhole_data()
{
    // inParts is true when the grid's columns cannot fit on one page and must print as several
    // parts.
    QTest::addColumn<std::function<void()>>("seedRows");
    QTest::addColumn<std::function<TInfoListFrm *()>>("open");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("inParts"); // too wide for one page
    // Its headings whole need more than a page's width.
    QTest::newRow("wares") << std::function<void()>(seedLongWares) << std::function(openWares)
                           << u"Action6"_s << true;
    QTest::newRow("wares named") << std::function<void()>(seedNamedLongWares)
                                 << std::function(openWares) << u"Action6"_s << true;
    QTest::newRow("clients") << std::function<void()>(seedLongClients) << std::function(openClients)
                             << u"Action8"_s << false;
    QTest::newRow("suppliers") << std::function<void()>(seedLongSuppliers)
                               << std::function(openSuppliers) << u"Action6"_s << true;
    QTest::newRow("suppliers without look-up codes")
        << std::function<void()>(seedLongSuppliersWithoutLookId) << std::function(openSuppliers)
        << u"Action6"_s << true;
    QTest::newRow("employees") << std::function<void()>(seedLongEmployees)
                               << std::function<TInfoListFrm *()>(&TInfoListFrm::ShowEmployees)
                               << u"ToolButton5"_s << false;
}

void TestListPrint::printsEveryColumnWhole()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(std::function<void()>, seedRows);
    QFETCH(std::function<TInfoListFrm *()>, open);
    QFETCH(QString, action);
    QFETCH(bool, inParts);
    seedRows();
    zdtest::ScriptedMessages msgs;
    // What the grid shows a clerk: its captioned columns and their values; the first text
    // column whose values are all there and differ is the one the rows are known by.
    QStringList captions, values;
    QHash<QString, QStringList> valuesOf;
    QString key;
    // Passed to printFrom as its arrange step. It leaves the grid unchanged and only reads it,
    // filling captions, values, valuesOf and key by reference before the print starts.
    const TArrange shown = [&](TzdDBGrid *g) {
        const TDataSet *rows = g->DataSet();
        for (int i = 0; i < g->ColumnCount(); ++i) {
            const TColumnEh &c = g->Column(i);
            const TField *f = rows->FindField(c.fieldName);
            // Columns the clerk cannot see are skipped: hidden ones, ones without a field in the
            // data set, uncaptioned fields and withheld fields.
            if (!c.visible || !f || IsUncaptioned(*f) || f->Withheld())
                continue;
            // A '|' in a grid title becomes a line break, the form the printed heading is expected
            // to carry; the line count at 663 depends on it.
            const QString caption = QString(c.title).replace(u'|', u'\n');
            captions << caption;
            QStringList all;
            for (int r = 0; r < rows->RecordCount(); ++r)
                if (const QString v = rows->DisplayTextAt(r, f); !v.isEmpty()) {
                    values << v;
                    valuesOf[caption] << v;
                    all << v;
                }
            // The identifying column is the first string column with a value on every row, all
            // distinct. In "suppliers without look-up codes" LookId has no values and fails, while
            // the two names ending 甲 and 乙 qualify. With one seeded row, any fully filled string
            // column qualifies.
            const bool text =
                f->DataType() == TFieldType::String || f->DataType() == TFieldType::WideString;
            if (key.isEmpty() && text && all.size() == rows->RecordCount() &&
                QSet<QString>(all.begin(), all.end()).size() == all.size())
                key = caption;
        }
    };
    // The arrange step runs inside this call, before the trigger, so the three checks below see it
    // filled.
    const TReportPages pages = previewedPages(printFrom(open, action, shown));
    QVERIFY(captions.size() > 3);
    QVERIFY(!values.isEmpty());
    QVERIFY(!key.isEmpty());
    QStringList printed;
    // The parts: the captions heading each, left to right, with their boxes.
    QList<QList<TPagePrim>> parts;
    // headingTop starts at −1 on each page, so the first heading on a page always opens a part. A
    // further part begins whenever a heading sits at a different top.
    for (const TReportPage &page : pages) {
        QStringList onPage;
        double headingTop = -1;
        for (const TPagePrim &p : page.prims)
            if (p.kind == TPagePrim::Text && !p.text.isEmpty()) {
                onPage << p.text;
                const QString cut = overflow(p);
                QVERIFY2(cut.isEmpty(), qPrintable(cut));
                QVERIFY2(p.font.size >= 9,
                         qPrintable(u"%1 at %2pt"_s.arg(p.text).arg(p.font.size)));
                // Headings are told apart from cells by being framed, bold and equal to a caption;
                // other texts are only checked for fit and size.
                if (!p.frame || !p.font.bold || !captions.contains(p.text))
                    continue;
                if (std::abs(p.rect.top() - headingTop) > 0.01)
                    parts.append(QList<TPagePrim>());
                headingTop = p.rect.top();
                parts.last() << p;
            }
        // The failure message lists the page's texts when none of them is a caption.
        QVERIFY2(std::any_of(onPage.begin(), onPage.end(),
                             [&](const QString &text) { return captions.contains(text); }),
                 qPrintable(onPage.join(u'|')));
        printed << onPage;
    }
    // Every visible caption and every non-empty value must appear somewhere across all pages.
    for (const QString &text : captions + values)
        QVERIFY2(printed.contains(text), qPrintable(text + u": "_s + printed.join(u'|')));

    // More than one heading row means the columns were split. That must match the row's inParts.
    QCOMPARE(parts.size() > 1, inParts);
    // How many times its page's width a part needs to show every value on one line.
    const auto squeeze = [&](const QList<TPagePrim> &headings) {
        double need = 0, page = 0;
        for (const TPagePrim &h : headings) {
            page += h.rect.width();
            TReportFont cell = h.font;
            cell.bold = false;
            // The heading is measured in its bold font at its widest unbreakable piece; cell
            // values are measured in the same font made regular.
            double widest = UnbreakableWidth(h.text, h.font);
            for (const QString &v : valuesOf.value(h.text))
                widest = qMax(widest, TextWidth(v, cell));
            need += widest + 2 * kTextPaddingMm;
        }
        return qMax(1.0, need / page);
    };
    QStringList heads;
    for (const QList<TPagePrim> &part : parts) {
        QStringList texts;
        for (const TPagePrim &h : part)
            texts << h.text;
        // Each part is described as its captions joined by commas, followed by its squeeze factor,
        // for the failure messages below.
        heads << texts.join(u',') + u" (%1)"_s.arg(squeeze(part), 0, 'f', 2);
    }
    // Every part after the first must start with the identifying column, so its rows can be
    // matched to the first part's.
    for (int i = 1; i < parts.size(); ++i)
        QVERIFY2(parts[i].first().text == key, qPrintable(key + u": "_s + heads.join(u" | "_s)));
    // Every heading prints on as many lines as it has: none breaks a line of its own (a
    // Chinese heading one character a line).
    for (const QList<TPagePrim> &part : parts)
        for (const TPagePrim &h : part) {
            const QFontMetricsF fm(ReportQFont(h.font));
            // Converts the font's line spacing from pixels to millimetres. For example, 19.2
            // pixels at 96 dpi is 19.2 × 25.4 / 96 = 5.08 mm.
            const double lineMm = fm.lineSpacing() * 25.4 / fm.fontDpi();
            const int lines = int(h.text.count(u'\n')) + 1;
            // A box under one line more than the heading's own lines: a two-line heading must be
            // below three line heights. A heading wrapped onto extra lines would fail this bound.
            QVERIFY2(h.rect.height() < (lines + 1) * lineMm,
                     qPrintable(u"%1: %2 mm high, a line %3 mm"_s.arg(h.text)
                                    .arg(h.rect.height())
                                    .arg(lineMm)));
        }
    // The parts are about as wide as one another, each measured as the room its headings
    // need whole, or its figures where they are wider (its texts may wrap).
    QList<double> needs;
    for (const QList<TPagePrim> &part : parts) {
        double need = 0;
        for (const TPagePrim &h : part) {
            TReportFont cell = h.font;
            cell.bold = false;
            // Unlike squeeze, the heading's full width counts here, and only numeric values, since
            // text values may wrap within their column.
            double widest = TextWidth(h.text, h.font);
            for (const QString &v : valuesOf.value(h.text))
                if (bool number = false; (v.toDouble(&number), number))
                    widest = qMax(widest, TextWidth(v, cell));
            need += widest + 2 * kTextPaddingMm;
        }
        needs << need;
    }
    if (parts.size() > 1) {
        const auto [least, most] = std::minmax_element(needs.begin(), needs.end());
        // The narrowest part must need at least half of what the widest needs. For example, 120
        // against 200 passes, while 90 against 200 fails.
        QVERIFY2(*least >= 0.5 * *most, qPrintable(heads.join(u" | "_s)));
    }
}

// A layout of 货物资料 saved while the spare field S08 had no name hides it no longer once
// the company names it in 系统设置: the list shows it and prints it.
void TestListPrint::namedFieldShowsOverAnOlderLayout()
{
    ZD_FRESH_SCHEMA_DB(t);
    seedWares();
    // Widened for this test only; init and cleanup restore the clerk's rights for the next test.
    CurrentOperator().Rights = u",10002,10006,"_s;
    zdtest::ScriptedMessages msgs;
    msgs.autoOkInformation(true); // 列样式保存成功.
    // Opens a new window on each call, so each answer reflects the saved layout and labels at that
    // moment. A missing S08 column counts as hidden.
    const auto s08Hidden = [] {
        std::unique_ptr<TInfoListFrm> frm(openWares());
        TzdDBGrid *g = frm->DBGrid1();
        const int column = g->FindColumn(u"S08"_s);
        return column < 0 || g->isColumnHidden(g->Column(column).logical);
    };
    // The precondition: with no label, S08 is not shown.
    QVERIFY(s08Hidden());
    {
        std::unique_ptr<TInfoListFrm> frm(openWares());
        // The block scope closes the window right after the layout is saved.
        frm->DBGrid1()->SaveLayoutClick();
    }
    // As an earlier build saved it: the unnamed column hidden.
    t.db().ExecSQL(u"update syscols set F06=replace(F06, 'S08=True', 'S08=False')"_s);
    // Confirms the saved layout has an S08 entry now set to False; otherwise the rewrite changed
    // nothing and the checks below would prove nothing.
    QVERIFY(zdtest::queryInt(t.db(),
                             u"select count(*) from syscols where F06 like '%S08=False%'"_s) > 0);
    {
        // Answers the settings dialog: the value-list row keyed WareS08 gets 颜色, then the dialog
        // is accepted.
        zdtest::ModalDriver driver([](QDialog *d, int) {
            auto *labels = d->findChild<QTableWidget *>(u"ValueListEditor1"_s);
            for (int row = 0; row < labels->rowCount(); ++row)
                if (labels->item(row, 0)->text() == u"WareS08"_s)
                    labels->item(row, 1)->setText(u"颜色"_s);
            d->accept();
        });
        QVERIFY(TOptionEdtFrm::Execute(nullptr));
    }
    // Accepting the dialog has renamed the global ware label.
    QCOMPARE(LblWareS08, u"颜色"_s);
    // The column now shows although the saved layout still marks it False.
    QVERIFY(!s08Hidden());
    QStringList printed;
    for (const TPagePrim &p : textsOf(previewedPages(printFrom(openWares, u"Action6"_s))))
        printed << p.text;
    // Both the new heading and the seeded value 红色 must print.
    for (const QString &text : {u"颜色"_s, u"红色"_s})
        QVERIFY2(printed.contains(text), qPrintable(text + u": "_s + printed.join(u'|')));
}

// The columns the grid shows, in its order, with the captions the company gave after the
// database was opened.
void TestListPrint::printsAsTheGridShows_data()
{
    QTest::addColumn<std::function<void()>>("seedRows");
    QTest::addColumn<std::function<void()>>("captions");
    QTest::addColumn<std::function<TInfoListFrm *()>>("open");
    QTest::addColumn<QString>("action");
    QTest::addColumn<TArrange>("arrange");
    QTest::addColumn<QStringList>("headings"); // left to right
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // Returns an arrange step that hides one grid column by field name before printing.
    const auto hide = [](const QString &field) {
        return TArrange(
            [field](TzdDBGrid *g) { g->SetColumnVisible(g->FindColumn(field), false); });
    };
    // The do-nothing caption step for rows that keep the default captions.
    const std::function<void()> none = [] {};
    // Renaming the name column's label must print the new caption and not the default 品名.
    QTest::newRow("renamedName") << std::function<void()>(seedWares)
                                 << std::function<void()>([] { LblWareS02 = u"货品名称"_s; })
                                 << std::function(openWares) << u"Action6"_s << TArrange()
                                 << QStringList{u"货号"_s, u"货品名称"_s}
                                 << QStringList{kWareNames[0]} << QStringList{u"品名"_s};
    // The internal label name vWareS08 must never print as a heading.
    QTest::newRow("companyField") << std::function<void()>(seedWares)
                                  << std::function<void()>([] { LblWareS08 = u"颜色"_s; })
                                  << std::function(openWares) << u"Action6"_s << TArrange()
                                  << QStringList{u"颜色"_s} << QStringList{u"红色"_s}
                                  << QStringList{u"vWareS08"_s};
    QTest::newRow("hiddenPartNo") << std::function<void()>(seedWares) << none
                                  << std::function(openWares) << u"Action6"_s << hide(u"PartNo"_s)
                                  << QStringList{u"货号"_s, u"品名"_s} << QStringList{u"HW-001"_s}
                                  << QStringList{u"规格"_s, u"PH2x150"_s};
    // Moves PartNo's header section to visual position 0, so 规格 must print leftmost.
    QTest::newRow("partNoFirst") << std::function<void()>(seedWares) << none
                                 << std::function(openWares) << u"Action6"_s
                                 << TArrange([](TzdDBGrid *g) {
                                        QHeaderView *h = g->horizontalHeader();
                                        const int logical =
                                            g->Column(g->FindColumn(u"PartNo"_s)).logical;
                                        h->moveSection(h->visualIndex(logical), 0);
                                    })
                                 << QStringList{u"规格"_s, u"货号"_s, u"品名"_s}
                                 << QStringList{u"PH2x150"_s} << QStringList();
    QTest::newRow("hiddenTel") << std::function<void()>(seedSuppliers) << none
                               << std::function(openSuppliers) << u"Action6"_s << hide(u"Tel"_s)
                               << QStringList{u"供应商名称"_s, u"手机"_s}
                               << QStringList{u"13912345678"_s} << QStringList{u"联系电话"_s, kTel};
    // With the client name hidden, the contact and telephone columns remain.
    QTest::newRow("hiddenClientName")
        << std::function<void()>(seedClients) << none << std::function(openClients) << u"Action8"_s
        << hide(u"Name"_s) << QStringList{u"联系人"_s, u"联系电话"_s} << QStringList{kTel}
        << QStringList{u"客户名称"_s};
}

void TestListPrint::printsAsTheGridShows()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(std::function<void()>, seedRows);
    QFETCH(std::function<void()>, captions);
    QFETCH(std::function<TInfoListFrm *()>, open);
    QFETCH(QString, action);
    QFETCH(TArrange, arrange);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    seedRows();
    // The company's captions arrive after the database opened, as at start-up.
    captions();
    zdtest::ScriptedMessages msgs;
    const QList<TPagePrim> texts = textsOf(previewedPages(printFrom(open, action, arrange)));
    QStringList printed;
    for (const TPagePrim &p : texts)
        printed << p.text;
    // Starts at −1 so the first heading passes at any left edge. Each later heading must lie
    // strictly to the right of the one before.
    double left = -1;
    for (const QString &text : headings) {
        // Takes the first primitive with the text, which on a multi-page print is the one on the
        // earliest page.
        const auto it = std::find_if(texts.begin(), texts.end(),
                                     [&](const TPagePrim &p) { return p.text == text; });
        QVERIFY2(it != texts.end(), qPrintable(text + u": "_s + printed.join(u'|')));
        QVERIFY2(it->rect.left() > left, qPrintable(text));
        left = it->rect.left();
    }
    for (const QString &text : present)
        QVERIFY2(printed.contains(text), qPrintable(text + u": "_s + printed.join(u'|')));
    // Hidden columns, replaced captions and raw label names must be absent from every page.
    for (const QString &text : absent)
        QVERIFY2(!printed.contains(text), qPrintable(text + u": "_s + printed.join(u'|')));
}

// The company's own layout of a list is not replaced by the grid's.
void TestListPrint::designedTemplatePrintsAsDesigned()
{
    ZD_FRESH_SCHEMA_DB(t);
    seedWares();
    // A company template with only a title and an empty second argument, so it prints no ware
    // code.
    TReportDoc designed = ListTemplate(u"公司的货物清单"_s, {});
    // Stored under group 1027, the group the ware list's 打印 uses in printsTheRowsShown, replacing
    // the ready template's file.
    AppDatabase().Execute(u"update report set Fr3File=:Fr3File where GrpId=1027"_s, {},
                          {xDBParam(u"Fr3File"_s, SaveReportDoc(designed))});
    zdtest::ScriptedMessages msgs;
    QStringList printed;
    for (const TPagePrim &p : textsOf(previewedPages(printFrom(openWares, u"Action6"_s))))
        printed << p.text;
    QVERIFY2(printed.contains(u"公司的货物清单"_s), qPrintable(printed.join(u'|')));
    // A print that used the grid's columns would show HW-001; its absence shows the designed
    // template was printed as designed.
    QVERIFY2(!printed.contains(kWareCodes[0]), qPrintable(printed.join(u'|')));
}

// Q_OBJECT in a .cpp needs the moc output included after it; QTEST_MAIN supplies main() and runs
// every private slot.
QTEST_MAIN(TestListPrint)
#include "test_listprint.moc"
