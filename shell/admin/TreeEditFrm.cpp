/*
 * Edits and picks the nodes of a ware category or district tree. TTreeEditFrm shows the tree
 * beside a panel for the current node's name and note. Typing, adding, deleting and dragging
 * change only the tree in memory and set m_modified, and 确定 saves the whole tree at once through
 * SaveTree. TTreePickerFrm puts a loaded tree into a choosing dialog whose settings button runs an
 * editor and reloads the tree. pickFromTree and the two kinds join each tree type to its record,
 * editor and picker, which RegisterTreeWindows hands to Tmall.
 */
#include "shell/admin/TreeEditFrm.h"

#include "core/KeyValue.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "core/Rights.h"
#include "core/schema/SchemaModel.h"
#include "ui/DialogButtons.h"
#include "ui/Mall.h"
#include "ui/TzdEdit.h"
#include "ui/TzdMemo.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupEdit.h"
#include "ui/lists/Trees.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString nodePath(QTreeWidgetItem *node)
{
    QString path;
    TOutlineView::NodePath(node, path);
    return path;
}

} // namespace

// --- editor -----------------------------------------------------------------------------

TTreeEditFrm::TTreeEditFrm(const TTreeEditKind &kind, QWidget *owner)
    : TModalWindow(owner), m_kind(kind), m_tree(kind.makeTree())
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    resize(480, 380);

    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->SetDragMoves(true);
    // A node dragged to a new parent counts as a change, so 确定 saves it.
    m_tree->OnNodeMoved = [this] { m_modified = true; };

    m_editPanel = new QWidget;
    m_editPanel->setObjectName(u"pnlEdit1"_s);
    auto *grid = new QGridLayout(m_editPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    m_parent = new TzdEdit;
    m_parent->setObjectName(u"edtParent1"_s);
    m_parent->setReadOnly(true);
    m_name = new TzdEdit;
    m_name->setObjectName(u"edtName1"_s);
    // A width of zero or less leaves the name's length unlimited.
    if (const int width = SchemaTextWidth(kind.table, u"Name"_s); width > 0)
        m_name->setMaxLength(width);
    m_memo = new TzdMemo;
    m_memo->setObjectName(u"edtMemo1"_s);
    m_memo->SetMaxLength(SchemaTextWidth(kind.table, u"Note"_s));
    grid->addWidget(new QLabel(u"上下关系"_s), 0, 0);
    grid->addWidget(m_parent, 1, 0);
    grid->addWidget(new QLabel(kind.nameLabel), 2, 0);
    grid->addWidget(m_name, 3, 0);
    grid->addWidget(new QLabel(u"备注"_s), 4, 0);
    grid->addWidget(m_memo, 5, 0);

    auto *add = MakeDialogButton(this, u"Button1"_s, u"新增"_s);
    m_delete = MakeDialogButton(this, u"btnDelete1"_s, u"删除"_s);
    auto *ok = MakeDialogButton(this, u"Button2"_s, u"确定"_s);
    auto *cancel = MakeDialogButton(this, u"Button3"_s, u"取消"_s);
    auto *hint = new QLabel(u"拖动项目可以调整上下关系"_s);

    auto *edits = new QHBoxLayout;
    edits->addWidget(add);
    edits->addWidget(m_delete);
    edits->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(m_editPanel, 1);
    right->addLayout(edits);
    right->addWidget(hint);
    auto *top = new QHBoxLayout;
    top->addWidget(m_tree, 1);
    top->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addLayout(bottom);

    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { TreeView1Change(node); });
    // Showing a node is not a change: only what the user types is.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &text) {
        QTreeWidgetItem *node = m_tree->currentItem();
        if (node && !m_showing) {
            // The name goes into the node at once, and the path above is read again from the
            // renamed node.
            m_tree->SetNodeName(node, text);
            m_modified = true;
            m_parent->setText(nodePath(node));
        }
    });
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        QTreeWidgetItem *node = m_tree->currentItem();
        if (node && !m_showing) {
            m_tree->SetNodeNote(node, m_memo->toPlainText());
            m_modified = true;
        }
    });
    connect(add, &QPushButton::clicked, this, &TTreeEditFrm::Button1Click);
    connect(m_delete, &QPushButton::clicked, this, &TTreeEditFrm::btnDelete1Click);
    connect(ok, &QPushButton::clicked, this, &TTreeEditFrm::Button2Click);
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });

    m_tree->LoadNodes(nullptr);
    // With no node current yet, the delete button and the edit panel start disabled.
    TreeView1Change(nullptr);
    m_tree->SelectId(AppKeyValue2().GetInt(kind.lastNodeKey));
    // Cleared last, so nothing that loading or selecting the stored node did counts as a user
    // change.
    m_modified = false;
}

TTreeEditFrm::~TTreeEditFrm()
{
    // The editor reopens on the node selected last.
    if (QTreeWidgetItem *node = m_tree->currentItem()) {
        const int id = m_tree->NodeId(node);
        try {
            TKeyValue2 &kv = AppKeyValue2();
            // The setting is written only when the id differs from the stored one.
            if (id != kv.GetInt(m_kind.lastNodeKey))
                kv.SetInt(m_kind.lastNodeKey, id);
        } catch (...) {
            // a setting is not worth an error while the window goes
        }
    }
}

bool TTreeEditFrm::Execute(const TTreeEditKind &kind)
{
    // The right is checked before the window is built.
    CheckRight(kind.right);
    TTreeEditFrm frm(kind);
    // True only when 确定 closed the window, after any changes were saved; cancel or closing gives
    // false.
    return frm.ShowModal() == mrOk;
}

void TTreeEditFrm::TreeView1Change(QTreeWidgetItem *node)
{
    m_delete->setEnabled(node);
    m_editPanel->setEnabled(node);
    // A node without a record leaves the fields showing what they held before.
    if (!node || !m_tree->HasRecord(node))
        return;
    m_showing = true;
    m_parent->setText(nodePath(node));
    m_name->setText(node->text(0));
    m_memo->setPlainText(m_tree->NodeNote(node));
    m_showing = false;
}

void TTreeEditFrm::Button1Click()
{
    QTreeWidgetItem *node = m_tree->AddNode();
    // Making the new node current fills the panel through TreeView1Change; the name is then
    // selected, so typing replaces it.
    m_tree->setCurrentItem(node);
    m_modified = true;
    m_name->selectAll();
    m_name->setFocus();
}

void TTreeEditFrm::btnDelete1Click()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node)
        return;
    // The question names the children when the node has any, since they go with it.
    const QString text = node->childCount() > 0
                             ? u"\r\n确定要删除 %1 及其以下所有子项吗?"_s.arg(node->text(0))
                             : u"\r\n确定要删除 %1 吗?"_s.arg(node->text(0));
    if (ShowMessage({MsgKind::Question, MsgButtons::OkCancel, text, {}}) != MsgAnswer::Ok)
        return;
    m_tree->DeleteNode(node);
    m_modified = true;
    // Whatever node the tree makes current after the delete, or none, refreshes the panel and the
    // delete button.
    TreeView1Change(m_tree->currentItem());
}

void TTreeEditFrm::Button2Click()
{
    // An unchanged tree closes with OK without saving; a failed save keeps the window open.
    if (!m_modified || SaveChanges())
        CloseWith(mrOk);
}

bool TTreeEditFrm::SaveChanges()
{
    const bool saved = m_tree->SaveTree();
    // m_modified stays set after a failed save, so a second 确定 tries again.
    m_modified = !saved;
    return saved;
}

// --- picker -----------------------------------------------------------------------------

TTreePickerFrm::TTreePickerFrm(TOutlineView *tree, const QString &settingsCaption,
                               std::function<bool()> editTree, QWidget *owner)
    : TModalWindow(owner), m_tree(tree), m_editTree(std::move(editTree))
{
    setWindowTitle(u"选择"_s);
    resize(280, 420);
    m_tree->setObjectName(u"TreeView1"_s);
    // The tree becomes a child of the picker window and is destroyed with it.
    m_tree->setParent(this);
    auto *settings = MakeDialogButton(this, u"edtBtn1"_s, settingsCaption);
    auto *ok = MakeDialogButton(this, u"Button1"_s, u"确定"_s);
    auto *cancel = MakeDialogButton(this, u"Button2"_s, u"取消"_s);
    // As the default button, 确定 answers Enter pressed in the tree.
    ok->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(settings);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *all = new QVBoxLayout(this);
    all->addWidget(m_tree, 1);
    all->addLayout(bottom);

    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *node) { TreeView1DblClick(node); });
    connect(settings, &QPushButton::clicked, this, &TTreePickerFrm::edtBtn1Click);
    connect(ok, &QPushButton::clicked, this, &TTreePickerFrm::Button1Click);
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });
}

void TTreePickerFrm::Button1Click()
{
    // The window closes only with a current node and an OnPick that accepts it; otherwise it stays
    // open.
    if (m_tree->currentItem() && OnPick && OnPick())
        CloseWith(mrOk);
}

void TTreePickerFrm::TreeView1DblClick(QTreeWidgetItem *node)
{
    // A node with children only opens or closes.
    if (node && node->childCount() == 0)
        Button1Click();
}

void TTreePickerFrm::edtBtn1Click()
{
    // The tree is reloaded only when the edit function returns true.
    if (m_editTree && m_editTree())
        m_tree->Reload();
}

// --- kinds ------------------------------------------------------------------------------

TTreeEditKind WarecataEditKind()
{
    return {u"WarecataEditFrm"_s, u"分类"_s, u"分类名称"_s,
            Right::Wares,         36,        [] { return new TWarecataTree; },
            u"wareclass"_s};
}

TTreeEditKind DistrictEditKind()
{
    return {u"DistrictEditFrm"_s,         u"区域"_s,     u"区域名称"_s, Right::Clients, 24,
            [] { return new TDistTree; }, u"districts"_s};
}

namespace {

// The picker over a tree loaded by load, its current code selected; the chosen node's
// record, with its path, goes to onPick.
template <class Tree, class R>
void pickFromTree(const QString &name, const QString &settingsCaption, bool (*editTree)(),
                  const QString &currentCode, const std::function<void(Tree *)> &load,
                  const std::function<bool(const R &)> &onPick)
{
    // No delete is needed: the picker's constructor makes the tree its child.
    auto *tree = new Tree;
    TTreePickerFrm frm(tree, settingsCaption, editTree);
    frm.setObjectName(name);
    // The raw tree pointer stays valid for as long as frm lives, which covers ShowModal.
    frm.OnPick = [tree, onPick] {
        R r;
        tree->GetNodeRecord(tree->currentItem(), r);
        return onPick(r);
    };
    // Loading runs after the picker is built, so SelectCode finds the loaded nodes.
    load(tree);
    tree->SelectCode(currentCode);
    frm.ShowModal();
}

} // namespace

void TWarecataPickerFrm::PickClass(const QString &currentCode, bool plain,
                                   const std::function<bool(const RWareCata &)> &onPick)
{
    pickFromTree<TWarecataTree, RWareCata>(
        u"WarecataPickerFrm"_s, u"设置"_s, &Tmall::EditWareCatas, currentCode,
        [plain](TWarecataTree *tree) {
            if (plain)
                tree->LoadNodes(nullptr);
            else
                tree->LoadTree();
        },
        onPick);
}

void TDistPickerFrm::PickDistrict(const QString &currentCode,
                                  const std::function<bool(const RDistrict &)> &onPick)
{
    pickFromTree<TDistTree, RDistrict>(
        u"DistPickerFrm"_s, u"设置..."_s, &Tmall::EditDistricts, currentCode,
        [](TDistTree *tree) { tree->LoadNodes(nullptr); }, onPick);
}

void RegisterTreeWindows()
{
    // The mall opens either editor without a request of its own; the editor's result is returned.
    Tmall::RegisterWindowOpener(TMallWindow::WareCatas,
                                [](const TOpenRequest &) { return TWarecataEditFrm::Execute(); });
    Tmall::RegisterWindowOpener(TMallWindow::Districts,
                                [](const TOpenRequest &) { return TDistrictEditFrm::Execute(); });
    TTreePickers &pickers = TreePickers();
    // Other windows reach the two pickers through these entries.
    pickers.pickWareCata = &TWarecataPickerFrm::PickClass;
    pickers.pickDistrict = &TDistPickerFrm::PickDistrict;
}
