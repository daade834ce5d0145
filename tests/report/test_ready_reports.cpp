// The ready templates print each kind's documents: laid out over data shaped as its window
// hands it over, every page shows the company and title above the header, the header's
// number, date and partner, each line's figures, the totals in their format and the amount
// in capitals; no value is cut or shrunk to unreadable size.

#include "core/Messages.h"
#include "finance/FinanceBills.h"
#include "finance/FinanceReports.h"
#include "purchasing/InvBill2.h"
#include "purchasing/OrderLineSets.h"
#include "purchasing/PlanLineSets.h"
#include "purchasing/PurchaseKinds.h"
#include "purchasing/PurchaseLineSets.h"
#include "purchasing/PurchaseReports.h"
#include "report/DefaultReports.h"
#include "report/Rep.h"
#include "report/RepSet.h"
#include "report/ReportData.h"
#include "report/ReportText.h"
#include "sales/SaleQueries.h"
#include "sales/SalesBills.h"
#include "sales/SalesLineSets.h"
#include "sales/SalesQueries.h"
#include "sales/SalesReports.h"
#include "tests/report/ReportGolden.h"
#include "tests/support/TestDb.h"
#include "warehouse/InOutLists.h"
#include "warehouse/MoveLists.h"
#include "warehouse/WhBilldlSet.h"
#include "warehouse/WhKinds.h"
#include "warehouse/WhReports.h"

#include <QRegularExpression>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

// The field names of a data set of the program.
using Names = std::function<QStringList()>;
Q_DECLARE_METATYPE(Names)

namespace {

// How a window hands a document to the printer.
enum class Shape {
    Bill,   // the document's row of its list as d0, the lines as d1
    Form,   // text variables, the lines as d0
    Record, // the document's row of its list as d0, no lines
    Lines   // a list: its rows as d0
};

template <class Set> Names namesOf()
{
    return [] {
        Set set;
        QStringList names;
        for (const TField *f : set.Fields())
            names << f->FieldName();
        return names;
    };
}

const QString kCode = u"DOC-0001"_s;
const QString kDate = u"2026-12-01"_s;
const QString kPartner = u"甲乙贸易有限公司"_s;
const QString kDept = u"售后服务部"_s;
const QString kMaker = u"张三"_s;
const double kTotal = 1963.5;

// The document's header values, by field or variable name.
QVariant headerValue(const QString &name, bool asText)
{
    static const QHash<QString, QVariant> values{{u"code"_s, kCode},
                                                 {u"bizdate"_s, kDate},
                                                 {u"invdate"_s, kDate},
                                                 {u"supplier"_s, kPartner},
                                                 {u"suppliername"_s, kPartner},
                                                 {u"clientname"_s, kPartner},
                                                 {u"dept"_s, kDept},
                                                 {u"deptname"_s, kDept},
                                                 {u"totalfund"_s, kTotal},
                                                 {u"totalfundcalc"_s, kTotal},
                                                 {u"fund"_s, kTotal},
                                                 {u"transcosts"_s, 12.5},
                                                 {u"sign"_s, 1},
                                                 {u"signname"_s, u"增加"_s},
                                                 {u"billman"_s, kMaker},
                                                 {u"checkman"_s, u"李四"_s}};
    // Windows that print variables hand over texts as they show them, amounts
    // unformatted and directions as their words.
    if (asText && name.compare("Sign"_L1, Qt::CaseInsensitive) == 0)
        return u"增加"_s;
    const QVariant v = values.value(name.toLower());
    return asText && v.isValid() ? QVariant(v.toString()) : v;
}

struct Line
{
    QString code, name, model;
    int qty;
    double price, fund, discount;
};

const QList<Line> kLines{
    {u"A-1001"_s, u"不锈钢六角螺栓加长型"_s, u"M8×40"_s, 12, 32.67, 392.0, 0.95},
    {u"B-2002"_s, u"镀锌平垫圈"_s, u"Φ8"_s, 1500, 1.0477, 1571.5, 0.95}};

QVariant lineValue(const Line &l, const QString &name)
{
    const QString n = name.toLower();
    if (n == "wares01"_L1 || n == "warecode"_L1)
        return l.code;
    if (n == "wares02"_L1 || n == "warename"_L1)
        return l.name;
    if (n == "wares04"_L1 || n == "warepartno"_L1)
        return l.model;
    // A sales line left in the ware's own unit names none of its own.
    if (n == "wareunit"_L1 || n == "wares12"_L1)
        return u"个"_s;
    if (n == "qty"_L1)
        return l.qty;
    // A stocktake's book and counted quantities.
    if (n == "bookqty"_L1)
        return 2 * l.qty;
    if (n == "reguqty"_L1)
        return 3 * l.qty;
    if (n == "price"_L1)
        return l.price;
    if (n == "fund"_L1 || n == "dlpayfund"_L1)
        return l.fund;
    if (n == "discount"_L1)
        return l.discount;
    if (n.endsWith("date"_L1)) // 到货日期 and the like
        return QDate(2025, 3, 15);
    return {};
}

TReportTable headerTable(const QStringList &names)
{
    TReportTable t(names);
    QVariantList row;
    for (const QString &n : names)
        row << headerValue(n, false);
    t.AddRow(row);
    return t;
}

TReportTable lineTable(const QStringList &names)
{
    TReportTable t(names);
    for (const Line &l : kLines) {
        QVariantList row;
        for (const QString &n : names)
            row << lineValue(l, n);
        t.AddRow(row);
    }
    return t;
}

// The printed document, one text per text primitive.
struct Printed
{
    TReportPages pages;
    QList<TPagePrim> texts;

    bool has(const QString &part) const
    {
        for (const TPagePrim &p : texts)
            if (p.text.contains(part))
                return true;
        return false;
    }
    double top(const QString &part) const
    {
        for (const TPagePrim &p : texts)
            if (p.text.contains(part))
                return p.rect.top();
        return -1;
    }
};

Printed print(int group, Shape shape, const Names &head, const Names &lines)
{
    TRepSet set;
    if (set.OpenGroup(group) != 1)
        return {};
    TRep stored;
    stored.LoadTemplate(set.IdField()->AsInteger());
    TReportEngine engine;
    engine.Report = stored.Report().Report;
    TReportTable header = head ? headerTable(head()) : TReportTable();
    TReportTable rows = lines ? lineTable(lines()) : TReportTable();
    switch (shape) {
    case Shape::Bill:
        engine.AddDataSet(u"d0"_s, &header);
        engine.AddDataSet(u"d1"_s, &rows);
        break;
    case Shape::Record:
        engine.AddDataSet(u"d0"_s, &header);
        break;
    case Shape::Form:
    case Shape::Lines:
        engine.AddDataSet(u"d0"_s, &rows);
        break;
    }
    engine.OnGetValue = [shape](const QString &name, QVariant &value) {
        if (name == "u_Company"_L1)
            value = u"测试公司"_s;
        else if (shape == Shape::Form)
            value = headerValue(name, true);
    };
    Printed out;
    out.pages = engine.Prepare();
    for (const TReportPage &page : out.pages)
        for (const TPagePrim &p : page.prims)
            if (p.kind == TPagePrim::Text)
                out.texts << p;
    return out;
}

} // namespace

class TestReadyReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void initTestCase()
    {
        RegisterWarehouseReports();
        RegisterPurchaseReports();
        RegisterSalesReports();
        RegisterFinanceReports();
    }
    void eachKindPrintsItsDocument_data();
    void eachKindPrintsItsDocument();
    void familiesKeepTheirLayout_data();
    void familiesKeepTheirLayout();
};

void TestReadyReports::eachKindPrintsItsDocument_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("shape");
    QTest::addColumn<Names>("head");
    QTest::addColumn<Names>("lines");
    QTest::addColumn<bool>("partner");
    QTest::addColumn<bool>("capitals");

    auto row = [](const char *name, int group, const QString &title, Shape shape, Names head,
                  Names lines, bool partner, bool capitals) {
        QTest::newRow(name) << group << title << int(shape) << head << lines << partner << capitals;
    };
    row("stock-in", 2004, WhKind(BillKindPutin).caption, Shape::Bill, namesOf<TPutinSet>(),
        namesOf<TPutindlSet>(), true, true);
    row("stock-out", 2005, WhKind(BillKindTakeout).caption, Shape::Bill, namesOf<TTakeoutSet>(),
        namesOf<TTakeoutdlSet>(), true, true);
    row("transfer", 2013, WhKind(BillKindMove).caption, Shape::Bill, namesOf<TMoveSet>(),
        namesOf<TMovedlSet>(), false, true);
    row("stocktake", 2015, WhKind(BillKindRegulate).caption, Shape::Bill, namesOf<TRegulateSet>(),
        namesOf<TRegulatedlSet>(), false, true);
    row("receipt", 1001, PurchaseKind(BillKindBuy).caption, Shape::Form, {}, namesOf<TBuydlSet>(),
        true, true);
    row("quality check", 1072, PurchaseKind(BillKindQua).caption, Shape::Form, {},
        namesOf<TQuadlSet>(), false, true);
    row("plan", 1054, PurchaseKind(BillKindPlan).caption, Shape::Form, {}, namesOf<TPlandlSet>(),
        false, false);
    row("application", 1065, PurchaseKind(BillKindApp).caption, Shape::Form, {},
        namesOf<TAppdlSet>(), false, false);
    row("purchase order", 1048, PurchaseKind(BillKindBuOrder).caption, Shape::Form, {},
        namesOf<TbuOrderdlSet>(), true, true);
    row("inquiry", 1055, PurchaseKind(BillKindInquiry).caption, Shape::Form, {},
        namesOf<TInquirydlSet>(), true, true);
    // The invoices are titled as their windows: 采购发票 and 销售发票, not a bare 发票.
    row("purchase invoice", 1068, u"采购发票"_s, Shape::Form, {}, namesOf<TbuInvdlSet>(), true,
        true);
    row("quotation", 55, SalesKind(BillKindQuot).caption, Shape::Bill, namesOf<TQuotSet>(),
        namesOf<TQuotdlSet>(), true, true);
    row("sales order", 48, SalesKind(BillKindOrder).caption, Shape::Bill, namesOf<TOrderSet>(),
        namesOf<TOrderdlSet>(), true, true);
    row("delivery", 1, SalesKind(BillKindSale).caption, Shape::Bill, namesOf<TSaleSet>(),
        namesOf<TSaledlSet>(), true, true);
    row("sales invoice", 66, u"销售发票"_s, Shape::Bill, namesOf<TSlInvSet>(),
        namesOf<TSlInvdlSet>(), true, true);
    row("payment", 1005, FinanceKind(BillKindPayment).caption, Shape::Form, {},
        namesOf<TPaymentdlSet>(), true, true);
    row("other payable", 1006, FinanceKind(BillKindShldout).caption, Shape::Form, {}, {}, true,
        true);
    row("collection", 5, FinanceKind(BillKindReceipt).caption, Shape::Bill, namesOf<TReceiptSet>(),
        namesOf<TReceiptdlSet>(), true, true);
    row("other receivable", 6, FinanceKind(BillKindShldin).caption, Shape::Record,
        namesOf<TShldinSet>(), {}, true, true);
    row("expense", 59, FinanceKind(BillKindOutlay).caption, Shape::Record, namesOf<TOutlaySet>(),
        {}, false, true);
}

void TestReadyReports::eachKindPrintsItsDocument()
{
    QFETCH(int, group);
    QFETCH(QString, title);
    QFETCH(int, shape);
    QFETCH(Names, head);
    QFETCH(Names, lines);
    QFETCH(bool, partner);
    QFETCH(bool, capitals);
    ZD_FRESH_SCHEMA_DB(db);
    db.db().Execute(u"delete from report"_s);
    RefreshDefaultReports(db.db());

    const Printed out = print(group, Shape(shape), head, lines);
    QVERIFY2(!out.texts.isEmpty(), "no ready template");
    QVERIFY(out.has(title));

    if (Shape(shape) != Shape::Lines) {
        // The header under the company and the title.
        QVERIFY2(out.has(kCode), "no number");
        QVERIFY2(out.has(kDate), "no date");
        QVERIFY(out.top(u"测试公司"_s) < out.top(title));
        QVERIFY(out.top(title) < out.top(kCode));
        QVERIFY2(out.has(kMaker), "no maker");
        if (partner)
            QVERIFY2(out.has(kPartner), "no partner");
        // The other payable prints its department, as its window shows it.
        if (group == 1006)
            QVERIFY2(out.has(kDept), "no department");
    }
    if (lines) {
        const QStringList fields = lines();
        for (const Line &l : kLines) {
            if (fields.contains(u"WareS01"_s) || fields.contains(u"WareCode"_s)) {
                QVERIFY2(out.has(l.code), qPrintable(l.code));
                QVERIFY2(out.has(l.name), qPrintable(l.name));
            }
            if (fields.contains(u"Qty"_s))
                QVERIFY2(out.has(QString::number(l.qty)), qPrintable(l.code));
            QVERIFY2(out.has(QString::number(l.fund, 'f', 2)), qPrintable(l.code));
        }
        // Discounts are no amounts, a stocktake's book and counted quantities stock levels:
        // they are never added up.
        QVERIFY(!out.has(u"1.90"_s));
        QVERIFY(!out.has(u"3024"_s));
        QVERIFY(!out.has(u"4536"_s));
        // Every line prints its unit, its own or else the ware's.
        if (fields.contains(u"WareUnit"_s) || fields.contains(u"WareS12"_s))
            QVERIFY2(out.has(u"个"_s), "no unit");
        // A line's date prints whole, not broken over two lines of its column.
        if (fields.contains(u"BuyDate"_s))
            QVERIFY2(out.has(u"2025-03-15"_s), "date of the line cut");
    }
    // The total in its display format, also where the window hands it over as a text.
    QVERIFY2(out.has(u"1963.50"_s), "no total");
    for (const TPagePrim &p : out.texts)
        QVERIFY2(!p.text.contains(QRegularExpression(u"1963\\.5(?!0)"_s)), qPrintable(p.text));
    if (capitals)
        QVERIFY2(out.has(u"金额大写: "_s + AmountInCapitals(kTotal)), "no amount in capitals");
    // The freight is an amount: printed with its cents.
    for (const TPagePrim &p : out.texts)
        if (p.text.startsWith(u"运输费用"_s))
            QVERIFY2(p.text.endsWith(u"12.50"_s), qPrintable(p.text));
    // A direction prints as its word.
    QVERIFY(!out.has(u"方向: 1"_s));

    // Nothing is cut at its box, and nothing shrinks below a readable size.
    for (const TPagePrim &p : out.texts) {
        if (p.text.isEmpty())
            continue;
        QVERIFY2(p.font.size >= 6.5, qPrintable(u"%1 at %2pt"_s.arg(p.text).arg(p.font.size)));
        if (!p.wordWrap)
            QVERIFY2(TextWidth(p.text, p.font) <= p.rect.width() - 2 * kTextPaddingMm + 0.05,
                     qPrintable(p.text));
    }
}

// A picture of one document of each family (a bill of d0 and d1, a form of variables and
// d0, a list of d0) catches drift of the ready layouts.
void TestReadyReports::familiesKeepTheirLayout_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("shape");
    QTest::addColumn<Names>("head");
    QTest::addColumn<Names>("lines");
    QTest::newRow("bill") << 2004 << int(Shape::Bill) << namesOf<TPutinSet>()
                          << namesOf<TPutindlSet>();
    QTest::newRow("form") << 1001 << int(Shape::Form) << Names() << namesOf<TBuydlSet>();
    QTest::newRow("list") << 2200 << int(Shape::Lines) << Names() << namesOf<TPutinWareSet>();
}

void TestReadyReports::familiesKeepTheirLayout()
{
    QFETCH_GLOBAL(QString, engine);
    if (engine != "sqlite"_L1)
        QSKIP("the layout does not depend on the engine");
    QFETCH(int, group);
    QFETCH(int, shape);
    QFETCH(Names, head);
    QFETCH(Names, lines);
    zdtest::TestDb db(engine, zdtest::TestDb::WithSchema);
    db.db().Execute(u"delete from report"_s);
    RefreshDefaultReports(db.db());
    const QString today = DateText(QDate::currentDate());
    const QString pages =
        zdtest::dump(print(group, Shape(shape), head, lines).pages).replace(today, u"<today>"_s);
    zdtest::compareGolden(pages, u"ready.%1.pages.txt"_s.arg(QTest::currentDataTag()));
}

QTEST_MAIN(TestReadyReports)
#include "test_ready_reports.moc"
