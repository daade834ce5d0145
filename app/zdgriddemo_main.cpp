// A window with a bill grid over made-up lines, for a person to look at the grid:
// two-line titles, sort markers, footer sums, a quick filter and short stock in red.
// With --screenshot FILE it saves a picture of the window and quits.
#include "core/ClientDataSet.h"
#include "ui/TPubFrm.h"
#include "ui/TaFrm.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// An in-memory data set for the demo. Every field is defined before CreateDataSet, and rows can
// only be appended after it.
class TDemoLines : public TZdClientDataSet
{
public:
    TDemoLines()
    {
        // Builds a wide-string field of the given size and sets the column width the grid uses.
        auto text = [this](const char *name, const QString &label, int size, int width) {
            TField *f = AddFieldDef<TWideStringField>(QLatin1String(name), label,
                                                      TFieldType::WideString, true, size);
            f->SetDisplayWidth(width);
            return f;
        };
        // Builds a float field whose display format decides how the grid writes its values, such
        // as "#,##0.00" for the amount.
        auto number = [this](const char *name, const QString &label, const char *format,
                             int width) {
            TField *f =
                AddFieldDef<TFloatField>(QLatin1String(name), label, TFieldType::Float, true);
            f->SetDisplayFormat(QLatin1String(format));
            f->SetDisplayWidth(width);
            return f;
        };
        CodeFld = text("Code", QStringLiteral("货号"), 20, 70);
        NameFld = text("Name", QStringLiteral("品名"), 50, 110);
        SpecFld = text("Spec", QStringLiteral("规格"), 30, 80);
        // These two labels, and only these, carry a '|' with the same first part; they give the
        // grid its two-line titles.
        OrderFld = number("OrderQty", QStringLiteral("数量|订单"), "0.##", 60);
        DoneFld = number("DoneQty", QStringLiteral("数量|已到"), "0.##", 60);
        StockFld = number("Stock", QStringLiteral("库存"), "0.##", 60);
        PriceFld = number("Price", QStringLiteral("单价"), "0.00", 70);
        FundFld = number("Fund", QStringLiteral("金额"), "#,##0.00", 90);
        NoteFld = text("Note", QStringLiteral("备注"), 50, 120);
        CreateDataSet();
    }
    // Each call appends and posts one row. Fund is the ordered quantity times the price, not the
    // received one; for A1001 that is 500 × 0.35 = 175.
    void add(const char *code, const QString &name, const QString &model, double order, double done,
             double stock, double price, const QString &note = QString())
    {
        Append();
        CodeFld->SetAsString(QLatin1String(code));
        NameFld->SetAsString(name);
        SpecFld->SetAsString(model);
        OrderFld->SetAsFloat(order);
        DoneFld->SetAsFloat(done);
        StockFld->SetAsFloat(stock);
        PriceFld->SetAsFloat(price);
        FundFld->SetAsFloat(order * price);
        NoteFld->SetAsString(note);
        Post();
    }
    TField *CodeFld, *NameFld, *SpecFld, *OrderFld, *DoneFld, *StockFld, *PriceFld, *FundFld,
        *NoteFld;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TPubFrm pub;
    TDemoLines lines;
    lines.add("A1001", QStringLiteral("六角螺栓"), QStringLiteral("M8×30"), 500, 320, 1200, 0.35);
    lines.add("A1002", QStringLiteral("平垫圈"), QStringLiteral("Φ8"), 1000, 1000, 86, 0.05,
              QStringLiteral("已到齐"));
    // Stock is negative on this row and on C3001 (−3 and −15), so both are drawn in red.
    lines.add("B2001", QStringLiteral("球阀"), QStringLiteral("DN25"), 20, 5, -3, 48.5,
              QStringLiteral("缺货"));
    lines.add("B2002", QStringLiteral("闸阀"), QStringLiteral("DN50"), 8, 0, 12, 126);
    lines.add("C3001", QStringLiteral("不锈钢管"), QStringLiteral("Φ32×2"), 60, 60, -15, 23.8,
              QStringLiteral("负库存"));
    lines.add("C3002", QStringLiteral("弯头"), QStringLiteral("90° DN32"), 45, 12, 40, 6.2);
    lines.add("D4001", QStringLiteral("密封胶带"), QStringLiteral("20m"), 200, 150, 310, 2.1);

    TaFrm window;
    window.setObjectName(QStringLiteral("GridDemoFrm"));
    window.setWindowTitle(QStringLiteral("表格演示 - 采购订单明细"));
    window.resize(820, 360);
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("快速查找:"), &window));
    auto *search = new TzdEdit(&window);
    search->setObjectName(QStringLiteral("edtSearch1"));
    bar->addWidget(search, 1);
    auto *setup = new QPushButton(QStringLiteral("设置 ▼"), &window);
    bar->addWidget(setup);
    layout->addLayout(bar);

    auto *grid = new TzdBillGrid(&window);
    grid->setObjectName(QStringLiteral("dgLines1"));
    layout->addWidget(grid, 1);
    grid->SetDataSet(&lines);
    // Only OrderQty, Price and Note stay editable.
    for (const char *f : {"Code", "Name", "Spec", "DoneQty", "Stock", "Fund"})
        grid->SetColumnReadOnly(QLatin1String(f), true);
    // Footer sums on the two columns. Over the seven rows, the order sum is 1833 and the Fund sum
    // is 175 + 50 + 970 + 1008 + 1428 + 279 + 420 = 4330.
    grid->SetFooterSum(lines.OrderFld);
    grid->SetFooterSum(lines.FundFld);
    // Runs for every cell, so a row with short stock has red text in all its columns. The
    // selected, focused cell keeps the normal highlight colours. Stock is rounded first: −0.4
    // becomes 0 and stays black, while −0.6 becomes −1 and turns red.
    grid->OnDrawColumnCell = [&lines](const TGridCell &cell, QStyleOptionViewItem &option) {
        if (cell.selected && cell.focused)
            return;
        if (std::lround(lines.ValueAt(cell.row, lines.StockFld).toDouble()) < 0)
            option.palette.setColor(QPalette::Text, Qt::red);
    };
    auto *total = new QLabel(&window);
    total->setObjectName(QStringLiteral("lblTotal1"));
    layout->addWidget(total);
    // The label stays empty until the grid first emits SumListChanged.
    QObject::connect(grid, &TzdDBGrid::SumListChanged, total, [grid, total] {
        total->setText(
            QStringLiteral("合计金额: %1").arg(grid->FooterText(QStringLiteral("Fund"))));
    });
    // The filter runs again on every keystroke in the search box.
    QObject::connect(search, &QLineEdit::textChanged, grid, &TzdDBGrid::FilterByText);
    QObject::connect(setup, &QPushButton::clicked, grid,
                     [grid, setup] { grid->PopupButtonClick(setup); });
    // Title clicks as a user would make them, so the sort markers show. Fund is clicked twice
    // after Code.
    grid->TitleBtnClick(grid->FindColumn(QStringLiteral("Code")));
    grid->TitleBtnClick(grid->FindColumn(QStringLiteral("Fund")));
    grid->TitleBtnClick(grid->FindColumn(QStringLiteral("Fund")));
    // The current cell becomes the first row's ordered quantity.
    lines.First();
    grid->SetSelectedIndex(grid->FindColumn(QStringLiteral("OrderQty")));
    window.show();
    grid->setFocus();

    const QStringList args = app.arguments();
    // The picture is taken only when a file name follows --screenshot; otherwise the window just
    // stays open.
    const qsizetype at = args.indexOf(QStringLiteral("--screenshot"));
    if (at >= 0 && at + 1 < args.size()) {
        const QString file = args.at(at + 1);
        // Fires 800 ms after the event loop starts, giving the window time to paint. The save
        // result is ignored and the program quits either way.
        QTimer::singleShot(800, &window, [&window, file] {
            window.grab().save(file);
            QApplication::quit();
        });
    }
    return app.exec();
}
