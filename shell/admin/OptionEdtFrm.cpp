/*
 * Edits company options on four tabs: bill prices and stock rules, decimals, pick lists, and field
 * captions. The constructor reads each control from AppKeyValue2, TKeyValue, TPickList and the
 * label set. While the dialog is open, pick-list text is buffered in each list item's data and
 * captions in m_labels as the user moves between entries. On OK, CloseQuery calls save, which
 * first flushes the visible list and caption table, then writes everything in one transaction and
 * reloads settings. Cancel discards all edits.
 */
#include "shell/admin/OptionEdtFrm.h"

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/Factory.h"
#include "core/GridLayoutStore.h"
#include "core/KeyValue.h"
#include "core/PickList.h"
#include "ui/TzdEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Names a widget and returns it with its own type, so it can be created and named in a single
// expression.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The combo index is the value that gets stored, so the order of the five entries fixes what each
// stored number means.
QComboBox *priceCombo(const char *name, const QString &first, const QString &last)
{
    auto *c = named(new QComboBox, name);
    c->addItems({first, u"引用货品资料上的出库参考价"_s, u"引用库存单价"_s,
                 u"引用货品资料上的入库参考价"_s, last});
    return c;
}

// Caption keys shown under the ware node; namedNow compares the same keys.
const QStringList kWareKeys = {
    u"WareS01"_s, u"WareS02"_s, u"WareS03"_s,        u"WareS04"_s,       u"WareS05"_s,
    u"WareS06"_s, u"WareS07"_s, u"WareS08"_s,        u"WareS09"_s,       u"WareS10"_s,
    u"WareS11"_s, u"WareS12"_s, u"WareF01"_s,        u"WareF02"_s,       u"WareF03"_s,
    u"WareF04"_s, u"WareF05"_s, u"WareColorLabel"_s, u"WareSizeLabel"_s, u"WarePropLabel"_s};
const QStringList kClientKeys = {
    u"Client"_s,       u"Clientname"_s,  u"ClientLookId"_s, u"ClientLinkman"_s, u"ClientTel"_s,
    u"ClientFax"_s,    u"ClientAddr"_s,  u"ClientZip"_s,    u"ClientUrl"_s,     u"ClientEmail"_s,
    u"ClientLawman"_s, u"ClientTaxId"_s, u"ClientBank"_s,   u"ClientBankId"_s,  u"ClientNote"_s};

// The fields of the ware's spare captions named now that were unnamed before: the lists'
// WareS08 and the ware set's S08 of key WareS08.
QStringList namedNow(const TLabels &before, const TLabels &now)
{
    QStringList fields;
    for (const QString &key : kWareKeys) {
        const QString was = before.GetLabel(key), is = now.GetLabel(key);
        // A caption counts as unnamed when it is blank, is a placeholder, or equals its own key in
        // any case. For example, "wares08" before and "Colour" now yields "WareS08" and "S08";
        // key.mid(4) strips the "Ware" prefix.
        const auto unnamed = [&key](const QString &caption) {
            return caption.trimmed().isEmpty() || IsPlaceholderCaption(caption) ||
                   caption.compare(key, Qt::CaseInsensitive) == 0;
        };
        if (unnamed(was) && !unnamed(is))
            fields << key << key.mid(4);
    }
    return fields;
}

} // namespace

TOptionEdtFrm::TOptionEdtFrm(QWidget *owner) : TADlgFrm(owner)
{
    setObjectName(u"OptionEdtFrm"_s);
    setWindowTitle(u"选项"_s);
    OkBtn1()->setText(u"确定"_s);
    HelpBtn1()->hide();
    auto *main = new QVBoxLayout(ClientArea());
    auto *tabs = named(new QTabWidget, "TabControl1");
    main->addWidget(tabs, 1);
    main->addWidget(new QLabel(u"部份设置需在下次启动后生效！"_s));

    TKeyValue2 &kv2 = AppKeyValue2();
    auto *ck = named(new QWidget, "pnlCkOther1");
    auto *ckForm = new QFormLayout(ck);
    m_priceIn = priceCombo("cmbPriceInType1", u"手动输入"_s, u"通过入库金额及数量计算"_s);
    m_priceOut = priceCombo("cmbTakeoutPriceType1", u"手动输入"_s, u"通过出库金额及数量计算"_s);
    m_priceMove = priceCombo("cmbMoveoutPriceType1", u"手动填入"_s, u"通过调拨金额及数量计算"_s);
    m_priceRegulate =
        priceCombo("cmbRegulatePriceType1", u"手动填入"_s, u"通过盘点金额及数量计算"_s);
    m_batchNo = named(new TzdEdit, "edtBatchNo1");
    m_allowRepeat = named(new QCheckBox(u"允许同一张单据上有重复的货物"_s), "cbAllowRepeat1");
    m_minusStock = named(new QComboBox, "cbMinusStock1");
    m_minusStock->addItems({u"不关心"_s, u"当出现负库存后提醒"_s, u"不允许负库存"_s});
    ckForm->addRow(new QLabel(u"在编制单据时对单价的选项"_s));
    ckForm->addRow(u"入库单价"_s, m_priceIn);
    ckForm->addRow(u"出库单价"_s, m_priceOut);
    ckForm->addRow(u"调拨单价"_s, m_priceMove);
    ckForm->addRow(u"盘点单价"_s, m_priceRegulate);
    ckForm->addRow(new QLabel(u"出入库单据"_s));
    ckForm->addRow(u"批号"_s, m_batchNo);
    ckForm->addRow(m_allowRepeat);
    ckForm->addRow(u"负库存控制"_s, m_minusStock);
    m_priceIn->setCurrentIndex(kv2.GetInt(2008));
    m_priceOut->setCurrentIndex(kv2.GetInt(2009));
    m_priceMove->setCurrentIndex(kv2.GetInt(2018));
    m_priceRegulate->setCurrentIndex(kv2.GetInt(2019));
    m_minusStock->setCurrentIndex(kv2.GetInt(2015));
    m_batchNo->setText(LblBatchNo);
    m_allowRepeat->setChecked(kv2.GetBool(2040));
    tabs->addTab(ck, u"仓库选项"_s);

    auto *dec = named(new QWidget, "pnlDecimal1");
    auto *decForm = new QFormLayout(dec);
    m_qtyDecimals = named(new QSpinBox, "Edit1");
    m_priceDecimals = named(new QSpinBox, "Edit2");
    for (QSpinBox *s : {m_qtyDecimals, m_priceDecimals})
        s->setRange(0, 100);
    m_qtyDecimals->setValue(TKeyValue::GetInt(6, 0));
    m_priceDecimals->setValue(TKeyValue::GetInt(7, 0));
    decForm->addRow(u"数量"_s, m_qtyDecimals);
    decForm->addRow(u"单价"_s, m_priceDecimals);
    tabs->addTab(dec, u"小数位"_s);

    auto *lists = named(new QWidget, "pnlItemList1");
    auto *listRow = new QHBoxLayout(lists);
    m_lists = named(new QListWidget, "ListBox1");
    m_listText = named(new QPlainTextEdit, "Memo1");
    listRow->addWidget(m_lists);
    listRow->addWidget(m_listText, 1);
    // Each pair gives a list's caption and its TPickList key. The key goes in UserRole and the
    // list text in UserRole + 1, which buffers edits until save.
    const QList<std::pair<QString, int>> pickLists = {{u"计量单位"_s, 0}, {u"特殊字符"_s, 1},
                                                      {LblWareS02, 2002}, {LblWareS04, 2003},
                                                      {LblWareS05, 2004}, {LblWareS06, 2005}};
    for (const auto &[caption, key] : pickLists) {
        auto *item = new QListWidgetItem(caption, m_lists);
        item->setData(Qt::UserRole, key);
        item->setData(Qt::UserRole + 1, TPickList::GetList(key));
    }
    connect(m_lists, &QListWidget::currentRowChanged, this, [this](int row) {
        // The memo's text goes back to the list it showed before another is shown.
        if (m_shownList >= 0)
            m_lists->item(m_shownList)->setData(Qt::UserRole + 1, m_listText->toPlainText());
        m_shownList = row;
        m_listText->setPlainText(row >= 0 ? m_lists->item(row)->data(Qt::UserRole + 1).toString()
                                          : QString());
    });
    // Set after the connect so the handler fills the memo. m_shownList is still -1 here, so
    // nothing is written back.
    m_lists->setCurrentRow(0);
    tabs->addTab(lists, u"下拉选项"_s);

    auto *labels = named(new QWidget, "pnlLabels1");
    auto *labelRow = new QHBoxLayout(labels);
    m_labelTree = named(new QTreeWidget, "TreeView1");
    m_labelTree->setHeaderHidden(true);
    m_labelEditor = named(new QTableWidget(0, 2), "ValueListEditor1");
    m_labelEditor->setHorizontalHeaderLabels({u"名称"_s, u"标签"_s});
    m_labelEditor->verticalHeader()->hide();
    m_labelEditor->horizontalHeader()->setStretchLastSection(true);
    labelRow->addWidget(m_labelTree);
    labelRow->addWidget(m_labelEditor, 1);
    auto *wareNode = new QTreeWidgetItem(m_labelTree, {u"货品资料"_s});
    // The node carries its key list, which showLabels lays out as rows.
    wareNode->setData(0, Qt::UserRole, kWareKeys);
    auto *clientNode = new QTreeWidgetItem(m_labelTree, {LblClient});
    clientNode->setData(0, Qt::UserRole, kClientKeys);
    connect(m_labelTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { showLabels(node); });
    // Set after the connect so showLabels runs for the ware node; its storeLabels call finds no
    // rows yet.
    m_labelTree->setCurrentItem(wareNode);
    tabs->addTab(labels, u"标签定义"_s);
    resize(560, 420);
}

// Copies each row's key and caption into m_labels; it must run before the table is refilled or
// saved, or the edits are lost.
void TOptionEdtFrm::storeLabels()
{
    for (int row = 0; row < m_labelEditor->rowCount(); ++row)
        m_labels.SetLabel(m_labelEditor->item(row, 0)->text(), m_labelEditor->item(row, 1)->text());
}

// Stores the previous node's edits first, then rebuilds the table. A null node leaves the table
// empty.
void TOptionEdtFrm::showLabels(QTreeWidgetItem *node)
{
    storeLabels();
    m_labelEditor->setRowCount(0);
    if (!node)
        return;
    for (const QString &key : node->data(0, Qt::UserRole).toStringList()) {
        const int row = m_labelEditor->rowCount();
        m_labelEditor->insertRow(row);
        auto *name = new QTableWidgetItem(key);
        // The key column is read-only, so storeLabels writes captions back under their true keys.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_labelEditor->setItem(row, 0, name);
        m_labelEditor->setItem(row, 1, new QTableWidgetItem(m_labels.GetLabel(key)));
    }
}

bool TOptionEdtFrm::CloseQuery(int result)
{
    // Only OK saves; the dialog closes either way.
    if (result == Accepted)
        save();
    return true;
}

void TOptionEdtFrm::save()
{
    storeLabels();
    // The row-change handler writes the memo back only on a switch, so the list still on screen is
    // flushed here.
    if (m_shownList >= 0)
        m_lists->item(m_shownList)->setData(Qt::UserRole + 1, m_listText->toPlainText());
    TKeyValue2 &kv2 = AppKeyValue2();
    {
        // LoadSettings runs after this block, once the transaction has committed and gone out of
        // scope.
        Transaction tx(AppDatabase());
        // The fields are computed against a freshly constructed TLabels, not against the captions
        // read when the dialog opened.
        TGridLayoutStore::ShowEverywhere(namedNow(TLabels(), m_labels));
        m_labels.Save();
        for (int i = 0; i < m_lists->count(); ++i)
            TPickList::SetList(m_lists->item(i)->data(Qt::UserRole).toInt(),
                               m_lists->item(i)->data(Qt::UserRole + 1).toString());
        TKeyValue::SetValue(6, m_qtyDecimals->value());
        TKeyValue::SetValue(7, m_priceDecimals->value());
        // The batch-number caption goes to TKeyValue, not to kv2.
        TKeyValue::SetValue(2014, m_batchNo->text());
        kv2.SetInt(2008, m_priceIn->currentIndex());
        kv2.SetInt(2009, m_priceOut->currentIndex());
        kv2.SetInt(2018, m_priceMove->currentIndex());
        kv2.SetInt(2019, m_priceRegulate->currentIndex());
        kv2.SetInt(2015, m_minusStock->currentIndex());
        kv2.SetBool(2040, m_allowRepeat->isChecked());
        tx.commit();
    }
    TFactory::LoadSettings();
}

bool TOptionEdtFrm::Execute(QWidget *owner)
{
    TOptionEdtFrm frm(owner);
    // True only when OK closed the dialog, which is also when save ran.
    return frm.exec() == Accepted;
}
