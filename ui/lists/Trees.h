#pragma once

// The category and district trees: outline rows (position SlfId, parent position PrtId)
// shown as a tree, selected and edited there, and renumbered into rows for saving.

#include "core/masterdata/TreeSets.h"

#include <QHash>
#include <QTreeWidget>
#include <functional>
#include <unordered_map>

// The trees seen without their record type, as the tree editors and pickers see them.
class TOutlineView : public QTreeWidget
{
public:
    explicit TOutlineView(QWidget *parent = nullptr) : QTreeWidget(parent) {}

    virtual void LoadTree() = 0;
    virtual void Reload() = 0;
    // Adds the stored rows under root (nullptr: at the top).
    virtual void LoadNodes(QTreeWidgetItem *root) = 0;
    virtual bool SelectId(int id) = 0;
    virtual bool SelectCode(const QString &code) = 0;
    virtual QTreeWidgetItem *AddNode() = 0;
    virtual bool SaveTree() = 0;

    // The node's own record, field by field; a node without one answers -1 / empty.
    virtual int NodeId(QTreeWidgetItem *node) const = 0;
    virtual QString NodeNote(QTreeWidgetItem *node) const = 0;
    virtual bool HasRecord(QTreeWidgetItem *node) const = 0;
    // Renames the node and its record.
    virtual void SetNodeName(QTreeWidgetItem *node, const QString &name) = 0;
    virtual void SetNodeNote(QTreeWidgetItem *node, const QString &note) = 0;
    // Removes the node with its subtree.
    virtual void DeleteNode(QTreeWidgetItem *node) = 0;
    // The node texts from the top down to the node: \A\A1\.
    static void NodePath(QTreeWidgetItem *node, QString &path);

    // Moving a node by dragging: onto another node it becomes its last child, onto empty
    // space a top node. Refused onto itself, its own parent and its own subtree.
    void SetDragMoves(bool on);
    static bool CanDropOn(QTreeWidgetItem *source, QTreeWidgetItem *target);
    void MoveNode(QTreeWidgetItem *source, QTreeWidgetItem *target);
    std::function<void()> OnNodeMoved;

protected:
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// What the two trees share; the kind states its texts and its shape.
template <class R> class TOutlineTree : public TOutlineView
{
public:
    using Record = R;

    explicit TOutlineTree(QWidget *parent = nullptr);
    ~TOutlineTree() override
    {
        // Clearing moves the selection; the window owning the slots is half gone by now.
        blockSignals(true);
        ClearNodes();
    }

    void ClearNodes();
    void LoadNodes(QTreeWidgetItem *root) override;
    QTreeWidgetItem *FindParentNode(int prtId) const;

    bool SelectCode(const QString &code) override;
    bool SelectId(int id) override;
    // The selected node's record; with no selection only the Id is written, -1.
    void GetRecord(R &r) const;
    // The selected node's own record (nullptr with no selection).
    R *SelectedRecord();
    R *NodeRecord(QTreeWidgetItem *node);
    // A copy of the node's record, its Path built from the names down to it.
    void GetNodeRecord(QTreeWidgetItem *node, R &r);
    QTreeWidgetItem *AddNode() override;
    virtual bool CanCollapse(QTreeWidgetItem *node);
    // Numbers every node by its place in node order; false (with a warning) at a blank name.
    bool Renumber(QList<R> &records);
    // Refused, with a warning, when another user saved the tree since it was loaded.
    bool SaveTree() override;

    int NodeId(QTreeWidgetItem *node) const override;
    QString NodeNote(QTreeWidgetItem *node) const override;
    bool HasRecord(QTreeWidgetItem *node) const override { return m_records.count(node) > 0; }
    void SetNodeName(QTreeWidgetItem *node, const QString &name) override;
    void SetNodeNote(QTreeWidgetItem *node, const QString &note) override;
    void DeleteNode(QTreeWidgetItem *node) override;

protected:
    // Kind texts and rules.
    virtual QString NewName() const = 0;
    virtual QString BlankNameWarning() const = 0;
    virtual bool Shown(const R &r) const = 0;
    virtual int StoredImage() const = 0;
    virtual int OpenAllRows(QList<R> &rows) = 0;
    virtual bool SaveAll(QList<R> &records, const QString &loadedStamp) = 0;
    virtual QString StaleWarning() const = 0;
    virtual void NodesLoaded(QTreeWidgetItem *root) = 0;

    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const R &r, int image, int selectedImage);
    QTreeWidgetItem *systemRoot(QTreeWidgetItem *parent, const QString &code, const QString &name,
                                int image, int selectedImage);
    QList<QTreeWidgetItem *> nodesInOrder() const;

private:
    std::unordered_map<QTreeWidgetItem *, R> m_records;
    QHash<int, QTreeWidgetItem *> m_bySlfId; // the first node of each position
    QTreeWidgetItem *m_loadRoot = nullptr;
    QString m_stamp; // the stored rows when loaded or last saved
};

class TWarecataTree : public TOutlineTree<RWareCata>
{
    Q_OBJECT

public:
    explicit TWarecataTree(QWidget *parent = nullptr);

    bool PlainMode() const { return m_plain; }
    void LoadTree() override;
    void Reload() override;
    bool CanCollapse(QTreeWidgetItem *node) override;

    std::function<void(const RWareCata &)> OnCataChange;

protected:
    // A right click selects the node under the mouse before its menu shows.
    void mousePressEvent(QMouseEvent *event) override;
    QString NewName() const override { return QStringLiteral("新的分类"); }
    QString BlankNameWarning() const override
    {
        return QStringLiteral("\r\n分类名称不能是空白,必须填写.\t");
    }
    bool Shown(const RWareCata &r) const override { return !r.Name.isEmpty(); }
    int StoredImage() const override;
    int OpenAllRows(QList<RWareCata> &rows) override;
    bool SaveAll(QList<RWareCata> &records, const QString &loadedStamp) override
    {
        return TWareCataSet::SaveAll(records, loadedStamp);
    }
    QString StaleWarning() const override
    {
        return QStringLiteral("\r\n分类已被其他用户修改, 请取消后重新打开再修改.\t");
    }
    void NodesLoaded(QTreeWidgetItem *root) override;

private:
    bool m_plain = false;
};

class TDistTree : public TOutlineTree<RDistrict>
{
    Q_OBJECT

public:
    explicit TDistTree(QWidget *parent = nullptr);

    void LoadTree() override;
    void Reload() override { LoadTree(); }
    bool CanCollapse(QTreeWidgetItem *node) override;

protected:
    QString NewName() const override { return QStringLiteral("新的区域"); }
    QString BlankNameWarning() const override
    {
        return QStringLiteral("\r\n区域名称不能是空白,必须填写.\t");
    }
    bool Shown(const RDistrict &) const override { return true; }
    int StoredImage() const override;
    int OpenAllRows(QList<RDistrict> &rows) override;
    bool SaveAll(QList<RDistrict> &records, const QString &loadedStamp) override
    {
        return TDistrictSet::SaveAll(records, loadedStamp);
    }
    QString StaleWarning() const override
    {
        return QStringLiteral("\r\n区域已被其他用户修改, 请取消后重新打开再修改.\t");
    }
    void NodesLoaded(QTreeWidgetItem *root) override;
};
