/*
 * Implements the outline trees. TOutlineView holds the drag-to-move logic shared by both kinds.
 * TOutlineTree<R> maps each tree node to its record and indexes the first node of each SlfId,
 * while each kind supplies its rows, images and system roots. Loading hangs each stored row under
 * the node whose SlfId equals its PrtId, falling back to the load root, so parents must come
 * before their children in the rows. Saving renumbers every node in tree order, writes the rows
 * against the stamp taken at load, and on success copies the written rows back into the nodes.
 */
#include "ui/lists/Trees.h"

#include "core/Messages.h"
#include "ui/ImageList.h"
#include "ui/TPubFrm.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

using namespace Qt::StringLiterals;

namespace {

// Gives an empty icon when PubFrm() returns null.
QIcon imageOf(int index)
{
    return PubFrm() ? PubFrm()->ImageList1().Icon(index) : QIcon();
}

// Id and SlfId of -1 set system roots apart from stored rows: NodeId reports -1 for them, and the
// district tree refuses to collapse them.
template <class R> R systemRecord(const QString &code, const QString &name)
{
    R r{};
    r.Id = -1;
    r.Code = code;
    r.Name = name;
    r.Path = name;
    r.SlfId = -1;
    r.PrtId = 0;
    return r;
}

} // namespace

void TOutlineView::SetDragMoves(bool on)
{
    setDragEnabled(on);
    setAcceptDrops(on);
    viewport()->setAcceptDrops(on);
    setDropIndicatorShown(on);
    setDragDropMode(on ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
}

// A null target means empty space, which is allowed only for a node that is not already at the
// top. The ancestor walk refuses drops into the node's own subtree: with A>B>C, dragging A onto C
// reaches C's parent B and then A, so it is refused.
bool TOutlineView::CanDropOn(QTreeWidgetItem *source, QTreeWidgetItem *target)
{
    if (!source)
        return false;
    if (!target)
        return source->parent() != nullptr;
    if (target == source || target == source->parent())
        return false;
    for (QTreeWidgetItem *n = target->parent(); n; n = n->parent())
        if (n == source)
            return false;
    return true;
}

// Taking a node out of the tree does not delete it, so its entry in the record map, keyed by the
// item pointer, still matches. SlfId and PrtId are not touched here; positions change only when
// Renumber runs at save.
void TOutlineView::MoveNode(QTreeWidgetItem *source, QTreeWidgetItem *target)
{
    if (!CanDropOn(source, target))
        return;
    QTreeWidgetItem *parent = source->parent();
    QTreeWidgetItem *taken = parent ? parent->takeChild(parent->indexOfChild(source))
                                    : takeTopLevelItem(indexOfTopLevelItem(source));
    if (target) {
        target->addChild(taken);
        target->setExpanded(true);
    } else {
        addTopLevelItem(taken);
    }
    setCurrentItem(taken);
    if (OnNodeMoved)
        OnNodeMoved();
}

// The dragged node is taken to be the current item.
void TOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    // Only a node of this tree, and only where it may go.
    if (event->source() == this && CanDropOn(currentItem(), itemAt(event->position().toPoint())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TOutlineView::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    // Moved here rather than by the view, which would also place it between nodes.
    MoveNode(currentItem(), itemAt(event->position().toPoint()));
    // The node has already been moved by MoveNode, so the drop reports no action for the drag's
    // source side to act on.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

template <class R> TOutlineTree<R>::TOutlineTree(QWidget *parent) : TOutlineView(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(NoEditTriggers);
    // A refused collapse is undone at once by expanding the node again.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *node) {
        if (!CanCollapse(node))
            node->setExpanded(true);
    });
}

// Both containers are keyed by item pointers that clear() deletes, so all three are emptied
// together.
template <class R> void TOutlineTree<R>::ClearNodes()
{
    m_bySlfId.clear();
    clear();
    m_records.clear();
}

template <class R>
QTreeWidgetItem *TOutlineTree<R>::addNode(QTreeWidgetItem *parent, const R &r, int image,
                                          int selectedImage)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    node->setText(0, r.Name);
    QIcon icon = imageOf(image);
    if (selectedImage != image)
        icon.addPixmap(imageOf(selectedImage).pixmap(16), QIcon::Selected);
    node->setIcon(0, icon);
    // Only the first node with a given SlfId is indexed, so rows that share a position all hang
    // their children under that first node.
    m_records.emplace(node, r);
    if (!m_bySlfId.contains(r.SlfId))
        m_bySlfId.insert(r.SlfId, node);
    return node;
}

template <class R>
QTreeWidgetItem *TOutlineTree<R>::systemRoot(QTreeWidgetItem *parent, const QString &code,
                                             const QString &name, int image, int selectedImage)
{
    return addNode(parent, systemRecord<R>(code, name), image, selectedImage);
}

// m_loadRoot is set only for the loop, so FindParentNode falls back to root only while loading.
// The stamp covers every row read, including rows that Shown hides. Example: rows (SlfId 1, PrtId
// 0, A) and (2, 1, A1): A finds no node with SlfId 0 and goes under root, and A1 goes under A.
template <class R> void TOutlineTree<R>::LoadNodes(QTreeWidgetItem *root)
{
    m_loadRoot = root;
    QList<R> rows;
    OpenAllRows(rows);
    m_stamp = TreeStamp(rows);
    for (const R &r : rows)
        if (Shown(r))
            addNode(FindParentNode(r.PrtId), r, StoredImage(), StoredImage());
    m_loadRoot = nullptr;
    NodesLoaded(root);
}

template <class R> QTreeWidgetItem *TOutlineTree<R>::FindParentNode(int prtId) const
{
    return m_bySlfId.value(prtId, m_loadRoot);
}

// The iterator walks depth-first with each parent before its children. Renumber relies on this
// order so that a parent's new SlfId and Code exist before its children read them. The const_cast
// is needed because the iterator takes a non-const tree.
template <class R> QList<QTreeWidgetItem *> TOutlineTree<R>::nodesInOrder() const
{
    QList<QTreeWidgetItem *> out;
    for (QTreeWidgetItemIterator it(const_cast<TOutlineTree *>(this)); *it; ++it)
        out << *it;
    return out;
}

template <class R> bool TOutlineTree<R>::SelectCode(const QString &code)
{
    // The first node in tree order with the code wins. System roots carry their Sys codes, so they
    // can be selected by code as well.
    for (QTreeWidgetItem *n : nodesInOrder())
        if (m_records.at(n).Code == code) {
            setCurrentItem(n);
            return true;
        }
    return false;
}

template <class R> bool TOutlineTree<R>::SelectId(int id)
{
    for (QTreeWidgetItem *n : nodesInOrder())
        if (m_records.at(n).Id == id) {
            setCurrentItem(n);
            return true;
        }
    return false;
}

template <class R> R *TOutlineTree<R>::NodeRecord(QTreeWidgetItem *node)
{
    const auto it = m_records.find(node);
    return it == m_records.end() ? nullptr : &it->second;
}

template <class R> R *TOutlineTree<R>::SelectedRecord()
{
    return NodeRecord(currentItem());
}

// With no selection, only Id is written and the other fields of r keep their values.
template <class R> void TOutlineTree<R>::GetRecord(R &r) const
{
    const auto it = m_records.find(currentItem());
    if (it == m_records.end())
        r.Id = -1;
    else
        r = it->second;
}

void TOutlineView::NodePath(QTreeWidgetItem *node, QString &path)
{
    path.clear();
    if (!node)
        return;
    QStringList names;
    for (QTreeWidgetItem *n = node; n; n = n->parent())
        names.prepend(n->text(0));
    path = u"\\"_s;
    for (const QString &n : names)
        path += n + u'\\';
}

// r is left untouched when the node has no record. The path includes the system roots' record
// names: a category A1 under A, loaded under 全部 and 已分类, gets \全部\已分类\A\A1\.
template <class R> void TOutlineTree<R>::GetNodeRecord(QTreeWidgetItem *node, R &r)
{
    const R *own = NodeRecord(node);
    if (!own)
        return;
    r = *own;
    QStringList names;
    for (QTreeWidgetItem *n = node; n; n = n->parent())
        if (const R *rec = NodeRecord(n))
            names.prepend(rec->Name);
    r.Path = u"\\"_s;
    for (const QString &n : names)
        r.Path += n + u'\\';
}

// The new node becomes a child of the current node, or a top node when nothing is current. It gets
// its position and code only when the tree is saved.
template <class R> QTreeWidgetItem *TOutlineTree<R>::AddNode()
{
    R r{};
    r.Name = NewName();
    QTreeWidgetItem *node = addNode(currentItem(), r, StoredImage(), StoredImage());
    return node;
}

template <class R> bool TOutlineTree<R>::CanCollapse(QTreeWidgetItem *)
{
    return true;
}

// Example: top node A with child A1, then top node B. A gets SlfId 1 and code "1.", A1 gets SlfId
// 2, PrtId 1 and code "1.2.", and B gets SlfId 3 and code "3.". System-root nodes are numbered
// too. Each node's stored record is overwritten as the loop goes, so a blank name stops with the
// earlier nodes already renumbered and the blank node selected.
template <class R> bool TOutlineTree<R>::Renumber(QList<R> &records)
{
    const QList<QTreeWidgetItem *> nodes = nodesInOrder();
    records.resize(nodes.size());
    for (int i = 0; i < nodes.size(); ++i) {
        R &e = records[i];
        e = m_records.at(nodes.at(i));
        e.SlfId = i + 1;
        e.PrtId = 0;
        e.Code = u"%1."_s.arg(e.SlfId);
        if (QTreeWidgetItem *parent = nodes.at(i)->parent()) {
            const R &p = m_records.at(parent);
            e.PrtId = p.SlfId;
            e.Code = p.Code + u"%1."_s.arg(e.SlfId);
        }
        m_records.at(nodes.at(i)) = e;
        if (e.Name.trimmed().isEmpty()) {
            setCurrentItem(nodes.at(i));
            ShowMessage({MsgKind::Warning, MsgButtons::Ok, BlankNameWarning(), {}});
            return false;
        }
    }
    return true;
}

template <class R> bool TOutlineTree<R>::SaveTree()
{
    QList<R> records;
    if (!Renumber(records))
        return false;
    // SaveAll takes the rows by reference, and what it leaves in them is copied back into the
    // nodes by index. This relies on the tree order not having changed in between. A refused save
    // leaves the old stamp in place.
    if (!SaveAll(records, m_stamp)) {
        ShowMessage({MsgKind::Warning, MsgButtons::Ok, StaleWarning(), {}});
        return false;
    }
    // A fresh stamp lets a second save in the same session pass the staleness check.
    m_stamp = TreeStamp(records);
    const QList<QTreeWidgetItem *> nodes = nodesInOrder();
    for (int i = 0; i < nodes.size() && i < records.size(); ++i)
        m_records.at(nodes.at(i)) = records.at(i);
    return true;
}

template <class R> int TOutlineTree<R>::NodeId(QTreeWidgetItem *node) const
{
    const auto it = m_records.find(node);
    return it == m_records.end() ? -1 : it->second.Id;
}

template <class R> QString TOutlineTree<R>::NodeNote(QTreeWidgetItem *node) const
{
    const auto it = m_records.find(node);
    return it == m_records.end() ? QString() : it->second.Note;
}

template <class R> void TOutlineTree<R>::SetNodeName(QTreeWidgetItem *node, const QString &name)
{
    if (R *r = NodeRecord(node)) {
        r->Name = name;
        node->setText(0, name);
    }
}

template <class R> void TOutlineTree<R>::SetNodeNote(QTreeWidgetItem *node, const QString &note)
{
    if (R *r = NodeRecord(node))
        r->Note = note;
}

template <class R> void TOutlineTree<R>::DeleteNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The subtree is gathered breadth-first before anything is deleted, because deleting the node
    // also deletes its children. Every collected node is then dropped from both containers, and
    // the position index is scanned in full for each one.
    QList<QTreeWidgetItem *> subtree{node};
    for (int i = 0; i < subtree.size(); ++i)
        for (int c = 0; c < subtree.at(i)->childCount(); ++c)
            subtree << subtree.at(i)->child(c);
    for (QTreeWidgetItem *n : subtree) {
        m_records.erase(n);
        for (auto it = m_bySlfId.begin(); it != m_bySlfId.end();)
            it = it.value() == n ? m_bySlfId.erase(it) : std::next(it);
    }
    delete node;
}

template class TOutlineTree<RWareCata>;
template class TOutlineTree<RDistrict>;

// --- categories ---------------------------------------------------------------------

TWarecataTree::TWarecataTree(QWidget *parent) : TOutlineTree(parent)
{
    resize(180, height());
    setRootIsDecorated(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // The callback gets the node's record with its full path and is not called when the current
    // node becomes null.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (!OnCataChange || !current)
            return;
        RWareCata c;
        GetNodeRecord(current, c);
        OnCataChange(c);
    });
}

void TWarecataTree::mousePressEvent(QMouseEvent *event)
{
    // The node under the mouse becomes current before the base handler and the context menu run.
    if (event->button() == Qt::RightButton)
        if (QTreeWidgetItem *node = itemAt(event->position().toPoint()))
            setCurrentItem(node);
    TOutlineTree::mousePressEvent(event);
}

int TWarecataTree::StoredImage() const
{
    return imgCategory;
}

// Rows keep the set's order, which LoadNodes needs so that parents are placed before children.
int TWarecataTree::OpenAllRows(QList<RWareCata> &rows)
{
    TWareCataSet set;
    set.OpenAll();
    for (set.First(); !set.Eof(); set.Next())
        rows << set.AsData();
    return int(rows.size());
}

void TWarecataTree::NodesLoaded(QTreeWidgetItem *root)
{
    // Plain mode means loaded without a root, as Reload does with LoadNodes(nullptr); LoadTree
    // resets it to false through this call. Only the root's first child is opened.
    m_plain = !root;
    setRootIsDecorated(m_plain);
    if (root && root->childCount() > 0)
        root->child(0)->setExpanded(true);
}

void TWarecataTree::LoadTree()
{
    ClearNodes();
    // 全部 is selected before loading. The stored rows go under 已分类, and 未分类 is added after
    // LoadNodes so it comes last.
    QTreeWidgetItem *all = systemRoot(nullptr, SysAll, u"全部"_s, imgAll, imgAll);
    setCurrentItem(all);
    QTreeWidgetItem *classed = systemRoot(all, SysClassed, u"已分类"_s, imgFolder, imgFolderOpen);
    LoadNodes(classed);
    classed->setExpanded(true);
    systemRoot(all, SysNulled, u"未分类"_s, imgFolder, imgFolderOpen);
    all->setExpanded(true);
}

void TWarecataTree::Reload()
{
    const RWareCata *selected = SelectedRecord();
    // The code is copied before ClearNodes, which frees the record the pointer refers to. If no
    // node has the code after reloading, the selection LoadTree made stays.
    const QString code = selected ? selected->Code : QString();
    ClearNodes();
    if (m_plain)
        LoadNodes(nullptr);
    else
        LoadTree();
    SelectCode(code);
}

bool TWarecataTree::CanCollapse(QTreeWidgetItem *node)
{
    if (m_plain)
        return true;
    // With the system roots the root and its two children stay open.
    int level = 0;
    // Example: 全部 is level 0, 已分类 and 未分类 are level 1, and stored categories are level 2 or
    // deeper, so only those collapse.
    for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++level;
    return level > 1;
}

// --- districts ----------------------------------------------------------------------

TDistTree::TDistTree(QWidget *parent) : TOutlineTree(parent) {}

int TDistTree::StoredImage() const
{
    return imgDistrict;
}

int TDistTree::OpenAllRows(QList<RDistrict> &rows)
{
    TDistrictSet set;
    set.OpenAll();
    for (set.First(); !set.Eof(); set.Next())
        rows << set.AsData();
    return int(rows.size());
}

void TDistTree::NodesLoaded(QTreeWidgetItem *root)
{
    // Unlike categories, this tree keeps no plain flag, so Reload always rebuilds with the system
    // roots.
    setRootIsDecorated(!root);
    if (!root && topLevelItemCount() > 0)
        topLevelItem(0)->setExpanded(true);
    if (root && root->childCount() > 0)
        root->child(0)->setExpanded(true);
}

void TDistTree::LoadTree()
{
    ClearNodes();
    QTreeWidgetItem *all = systemRoot(nullptr, SysAll, u"全部"_s, imgAll, imgAll);
    setCurrentItem(all);
    // Stored districts hang directly under 全部, with 未分类 added after them.
    LoadNodes(all);
    systemRoot(all, SysNulled, u"未分类"_s, imgFolder, imgFolderOpen);
    all->setExpanded(true);
}

bool TDistTree::CanCollapse(QTreeWidgetItem *node)
{
    // Nodes whose record Id is not positive, such as the system roots with -1, and nodes without a
    // record open again when collapsed.
    const RDistrict *r = NodeRecord(node);
    return r && r->Id > 0;
}
