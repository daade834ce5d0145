/*
 * Column chooser dialog. Fill copies the items and builds one grid row per item, with the caption
 * in the first cell and a mark in the second when the item is visible. A click on any cell of a
 * row flips that row's mark. OK reads every mark back into the copied items before accepting.
 * Execute hands the items back only on accept, so Cancel leaves the caller's list as it was.
 */
#include "ui/TxVisibleFrm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// While the dialog is open, this text is the only record of a row's visibility: Button3Click
// compares each second cell with it exactly.
const QString kMark = QStringLiteral("√");
}

TxVisibleFrm::TxVisibleFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("xVisibleFrm"));
    setWindowTitle(QStringLiteral("列选择"));
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setToolTip(QStringLiteral("双击可改变当前值"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 160);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing is off, so a click is the only way to change a mark; which column was clicked does
    // not matter.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) { ToggleRow(row); });

    m_ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    m_ok->setObjectName(QStringLiteral("Button3"));
    m_cancel = new QPushButton(QStringLiteral("取消(&Q)"), this);
    m_cancel->setObjectName(QStringLiteral("Button4"));
    connect(m_ok, &QPushButton::clicked, this, &TxVisibleFrm::Button3Click);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(300, 400);
}

void TxVisibleFrm::Fill(const RColItems &items)
{
    m_items = items;
    m_grid->setRowCount(int(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        auto *caption = new QTableWidgetItem(items.at(i).caption);
        caption->setBackground(palette().button());
        m_grid->setItem(i, 0, caption);
        auto *mark = new QTableWidgetItem(items.at(i).visible ? kMark : QString());
        mark->setTextAlignment(Qt::AlignCenter);
        m_grid->setItem(i, 1, mark);
    }
}

void TxVisibleFrm::ToggleRow(int row)
{
    if (QTableWidgetItem *mark = m_grid->item(row, 1))
        mark->setText(mark->text() == kMark ? QString() : kMark);
}

void TxVisibleFrm::Button3Click()
{
    // Rows and items share indices because Fill made exactly one row per item; only visible
    // changes, and index and caption are kept.
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i].visible = m_grid->item(i, 1)->text() == kMark;
    accept();
}

bool TxVisibleFrm::Execute(RColItems &items, QWidget *parent)
{
    TxVisibleFrm dlg(parent);
    dlg.Fill(items);
    if (dlg.exec() != Accepted)
        return false;
    items = dlg.Items();
    return true;
}
