/*
 * Builds a modal dialog that lists the rows of a data set in a read-only grid. It has a "功能"
 * button that drops the grid's own popup menu, an OK button that closes with mrOk, and a help
 * button. SetDataSet binds the grid and gives it tag and layout 2310. It then sizes the columns to
 * their content when no layout is stored, and widens the window to fit them. Printing goes through
 * the static PrintHook, which does nothing while unset.
 */
#include "warehouse/ui/StockNotEnoughDlgFrm.h"

#include "core/GridLayoutStore.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdPopupMenu.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

std::function<void(TDataSet *, int)> TStockNotEnoughDlgFrm::PrintHook;

TStockNotEnoughDlgFrm::TStockNotEnoughDlgFrm(QWidget *owner) : TModalWindow(owner)
{
    setObjectName(u"StockNotEnoughDlgFrm"_s);
    setWindowTitle(u"提示"_s);
    resize(593, 416);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(u"操作将产生以下负库存："_s, this);
    label->setObjectName(u"Label1"_s);
    layout->addWidget(label);
    m_grid = new TzdDBGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetReadOnly(true);
    layout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    m_more = new QPushButton(u"功能 ▼"_s, this);
    m_more->setObjectName(u"Button3"_s);
    buttons->addWidget(m_more);
    buttons->addStretch(1);
    m_ok = new QPushButton(u"确定"_s, this);
    m_ok->setObjectName(u"Button1"_s);
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    m_help = new QPushButton(u"帮助"_s, this);
    m_help->setObjectName(u"Button2"_s);
    buttons->addWidget(m_help);
    layout->addLayout(buttons);

    // "打印" and a separator go at the top of the grid's menu.
    m_grid->PopupMenuZd()->AddItem(u"-"_s, true);
    QAction *print = m_grid->PopupMenuZd()->AddItem(u"打印"_s, true, [this] { printClick(); });
    print->setObjectName(u"PrintItem"_s);

    connect(m_ok, &QPushButton::clicked, this, [this] { CloseWith(mrOk); });
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    connect(m_more, &QPushButton::clicked, this, &TStockNotEnoughDlgFrm::Button3Click);
}

// The order matters: fitColumns reads the model's rows, so the set must be bound first, and
// fitWidth sums the widths that are in place at the end. fitWidth runs even when a stored layout
// set those widths.
void TStockNotEnoughDlgFrm::SetDataSet(TDataSet *dataSet)
{
    m_grid->SetDataSet(dataSet);
    m_grid->SetTag(2310);
    m_grid->SetLayoutId(2310);
    // The widths a ware's longest values would ask push the short ones (a unit) and the
    // stock figure out of sight: the rows are few and known now, so each column is as wide
    // as its caption and values, unless the company saved a layout of its own.
    if (TGridLayoutStore::Load(2310).isEmpty())
        fitColumns();
    fitWidth();
}

void TStockNotEnoughDlgFrm::fitColumns()
{
    const QFontMetrics m = m_grid->fontMetrics();
    // The allowance added to each cell's text is the focus frame's horizontal margin plus one, on
    // both sides, plus 8 pixels. For a margin metric of 2 that is 2*(2+1)+8 = 14.
    const int margin = 2 * (m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 8;
    const QAbstractItemModel *model = m_grid->model();
    for (int i = 0; i < m_grid->ColumnCount(); ++i) {
        const TColumnEh &c = m_grid->Column(i);
        // Hidden columns and columns with no model column (logical < 0) keep the width they have.
        if (!c.visible || c.logical < 0)
            continue;
        // Starts from the header's hint for the caption plus 6 pixels, then grows to the widest
        // cell text of any row, so a column of short values stays as wide as its caption.
        int width = m_grid->horizontalHeader()->sectionSizeHint(c.logical) + 6;
        for (int row = 0; row < model->rowCount(); ++row)
            width = qMax(width,
                         m.horizontalAdvance(model->index(row, c.logical).data().toString()) + margin);
        m_grid->SetColumnWidth(i, width);
    }
}

void TStockNotEnoughDlgFrm::fitWidth()
{
    QHeaderView *columns = m_grid->horizontalHeader();
    // Counts the frame on both sides, the row header and a vertical scrollbar's hinted width,
    // whether or not a scrollbar shows.
    int grid = 2 * m_grid->frameWidth() + m_grid->verticalHeader()->sizeHint().width() +
               m_grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < columns->count(); ++c)
        if (!columns->isSectionHidden(c))
            grid += columns->sectionSize(c);
    const QMargins around = layout()->contentsMargins();
    const int wanted = grid + around.left() + around.right();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    // With a valid screen, the limit is 40 pixels short of its available width: a wanted 1300 on a
    // 1280-wide screen gives 1240. Without one, the limit is the wanted width itself, so nothing
    // is clamped.
    const int most = screen.isValid() ? screen.width() - 40 : wanted;
    // The window only grows: one already wider than needed keeps its width, and its height never
    // changes here.
    if (wanted > width())
        resize(qMin(wanted, most), height());
}

void TStockNotEnoughDlgFrm::Execute(TDataSet *dataSet)
{
    // The dialog lives on the stack and is destroyed when Execute returns after the modal loop.
    TStockNotEnoughDlgFrm dlg;
    dlg.SetDataSet(dataSet);
    dlg.ShowModal();
}

QPoint TStockNotEnoughDlgFrm::MenuPoint() const
{
    return m_more->mapToGlobal(QPoint(0, m_more->height()));
}

void TStockNotEnoughDlgFrm::Button3Click()
{
    m_grid->PopupMenuZd()->popup(MenuPoint());
}

void TStockNotEnoughDlgFrm::printClick()
{
    // Passes the data set bound to the grid and report group 2108.
    if (PrintHook)
        PrintHook(m_grid->DataSet(), 2108);
}
