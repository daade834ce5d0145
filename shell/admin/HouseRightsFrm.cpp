/*
 * Edits which warehouses each operator may make bills for, split into 入库登记 and 出库登记. Each
 * operator's tree item carries its rights text in Qt::UserRole and whether it is limited in
 * kLimitedRole. The grid has one row per warehouse, with the warehouse id in column 0. Selecting
 * an operator paints the grid from that text (showNode), and each radio click or cell toggle
 * rebuilds the text from the grid (storeNode). The tree items therefore hold all edits, and
 * Button1Click saves them together.
 */
#include "shell/admin/HouseRightsFrm.h"

#include "shell/admin/Tell.h"

#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/HouseRightSet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// The mark of a ticked cell; storeNode reads ticks back by comparing cell text with it.
const QString kAllowed = u"√"_s;
// Whether the operator is held to the ticked warehouses, apart from which are ticked.
constexpr int kLimitedRole = Qt::UserRole + 1;

} // namespace

THouseRightsFrm::THouseRightsFrm(QWidget *owner) : QDialog(owner), TFormBase(this)
{
    setObjectName(u"HouseRightsFrm"_s);
    setWindowTitle(u"操作员与仓库权限"_s);
    m_tree = new QTreeWidget;
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    m_unlimited = new QRadioButton(u"不限制"_s);
    m_unlimited->setObjectName(u"RadioButton1"_s);
    m_limited = new QRadioButton(u"只允许编制以下仓库的单据"_s);
    m_limited->setObjectName(u"RadioButton2"_s);
    m_grid = new QTableWidget(0, 3);
    m_grid->setObjectName(u"StringGrid1"_s);
    m_grid->setHorizontalHeaderLabels({QString(), u"入库登记"_s, u"出库登记"_s});
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *ok = new QPushButton(u"确定"_s);
    ok->setObjectName(u"Button1"_s);
    auto *cancel = new QPushButton(u"取消"_s);
    cancel->setObjectName(u"Button2"_s);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"操作员"_s), 0, 0);
    grid->addWidget(m_tree, 1, 0, 3, 1);
    grid->addWidget(m_unlimited, 0, 1);
    grid->addWidget(m_limited, 1, 1);
    grid->addWidget(m_grid, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    resize(560, 380);

    RHouseRights rights;
    THouseRightSet::GetRights(rights);
    for (const RHouseRight &r : rights) {
        auto *node = new QTreeWidgetItem(m_tree, {r.LoginId});
        // A stored empty text means no limit, so an operator with any text starts as limited.
        node->setData(0, Qt::UserRole, r.Houses);
        node->setData(0, kLimitedRole, !r.Houses.isEmpty());
    }
    THouseSet houses;
    houses.OpenAll();
    for (houses.First(); !houses.Eof(); houses.Next()) {
        const RHouse h = houses.AsData();
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        auto *name = new QTableWidgetItem(h.Name);
        // The warehouse id rides on the name cell; columns 1 and 2 start empty and are painted by
        // showNode.
        name->setData(Qt::UserRole, h.Id);
        m_grid->setItem(row, 0, name);
        m_grid->setItem(row, 1, new QTableWidgetItem);
        m_grid->setItem(row, 2, new QTableWidgetItem);
    }

    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { showNode(current); });
    connect(m_grid, &QTableWidget::cellClicked, this, &THouseRightsFrm::ToggleCell);
    connect(m_unlimited, &QRadioButton::clicked, this, &THouseRightsFrm::storeNode);
    connect(m_limited, &QRadioButton::clicked, this, &THouseRightsFrm::storeNode);
    connect(ok, &QPushButton::clicked, this, &THouseRightsFrm::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Selecting the first operator runs showNode through currentItemChanged, so the grid shows
    // that operator's rights at once.
    if (m_tree->topLevelItemCount() > 0)
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

bool THouseRightsFrm::HasOperators() const
{
    return m_tree->topLevelItemCount() > 0;
}

bool THouseRightsFrm::HasHouses() const
{
    return m_grid->rowCount() > 0;
}

bool THouseRightsFrm::Execute(QWidget *owner)
{
    THouseRightsFrm frm(owner);
    // The checks run on the data the constructor loaded; with no warehouse or no operator, the
    // dialog is never shown and false is returned.
    if (!frm.HasHouses()) {
        Tell(u"请先设置仓库."_s);
        return false;
    }
    if (!frm.HasOperators()) {
        Tell(u"请先设置操作员."_s);
        return false;
    }
    return frm.exec() == Accepted;
}

void THouseRightsFrm::showNode(QTreeWidgetItem *node)
{
    // Kept even when null, so that storeNode then has no item to write into.
    m_node = node;
    if (!node)
        return;
    const QString houses = node->data(0, Qt::UserRole).toString();
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const int id = m_grid->item(row, 0)->data(Qt::UserRole).toInt();
        // Kind 1 is column 入库登记 and kind 2 is 出库登记; a cell is ticked when the operator's text
        // contains the Entry for that warehouse and kind.
        for (int kind = 1; kind <= 2; ++kind)
            m_grid->item(row, kind)->setText(
                houses.contains(THouseRightSet::Entry(id, kind)) ? kAllowed : QString());
    }
    const bool limited = node->data(0, kLimitedRole).toBool();
    (limited ? m_limited : m_unlimited)->setChecked(true);
    m_grid->setEnabled(limited);
}

void THouseRightsFrm::storeNode()
{
    m_grid->setEnabled(m_limited->isChecked());
    if (!m_node)
        return;
    QString houses;
    // Unlimited stores an empty text whatever the grid shows; limited joins the Entry of each
    // ticked cell in grid order.
    if (m_limited->isChecked())
        for (int row = 0; row < m_grid->rowCount(); ++row) {
            const int id = m_grid->item(row, 0)->data(Qt::UserRole).toInt();
            for (int kind = 1; kind <= 2; ++kind)
                if (m_grid->item(row, kind)->text() == kAllowed)
                    houses += THouseRightSet::Entry(id, kind);
        }
    m_node->setData(0, Qt::UserRole, houses);
    m_node->setData(0, kLimitedRole, m_limited->isChecked());
}

void THouseRightsFrm::ToggleCell(int row, int column)
{
    // Column 0 holds the warehouse name and is not a right; a disabled grid means the operator is
    // unlimited.
    if (column < 1 || !m_grid->isEnabled())
        return;
    QTableWidgetItem *cell = m_grid->item(row, column);
    cell->setText(cell->text() == kAllowed ? QString() : kAllowed);
    storeNode();
}

void THouseRightsFrm::Button1Click()
{
    RHouseRights rights;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = m_tree->topLevelItem(i);
        // Stored empty, a limit to no warehouse would read as no limit at all.
        if (node->data(0, kLimitedRole).toBool() && node->data(0, Qt::UserRole).toString().isEmpty()) {
            m_tree->setCurrentItem(node);
            Tell(u"请为操作员 %1 勾选允许编制单据的仓库."_s.arg(node->text(0)));
            return;
        }
        rights.append({node->text(0), node->data(0, Qt::UserRole).toString()});
    }
    // Every operator's text in one transaction.
    THouseRightSet::SaveRights(rights);
    accept();
}
