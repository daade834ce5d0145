#pragma once

// The category and district trees: outline rows (position SlfId, parent position PrtId)
// shown as a tree, selected and edited there, and renumbered into rows for saving.

#include "core/masterdata/TreeSets.h"

#include <QHash>
#include <QTreeWidget>
#include <functional>
#include <unordered_map>

// What the two trees share; the kind states its texts and its shape.
template <class R> class TOutlineTree : public QTreeWidget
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
    // Adds the stored rows under root (nullptr: at the top).
    void LoadNodes(QTreeWidgetItem *root);
    // The system roots with the stored tree below them.
    virtual void LoadTree() = 0;
    virtual void Reload() = 0;
    QTreeWidgetItem *FindParentNode(int prtId) const;

    bool SelectCode(const QString &code);
    bool SelectId(int id);
    // The selected node's record; with no selection only the Id is written, -1.
    void GetRecord(R &r) const;
    // The selected node's own record (nullptr with no selection).
    R *SelectedRecord();
    R *NodeRecord(QTreeWidgetItem *node);
    // A copy of the node's record, its Path built from the names down to it.
    void GetNodeRecord(QTreeWidgetItem *node, R &r);
    static void NodePath(QTreeWidgetItem *node, QString &path);
    QTreeWidgetItem *AddNode();
    virtual bool CanCollapse(QTreeWidgetItem *node);
    // Numbers every node by its place in node order; false (with a warning) at a blank name.
    bool Renumber(QList<R> &records);
    bool SaveTree();

protected:
    // Kind texts and rules.
    virtual QString NewName() const = 0;
    virtual QString BlankNameWarning() const = 0;
    virtual bool Shown(const R &r) const = 0;
    virtual int StoredImage() const = 0;
    virtual int OpenAllRows(QList<R> &rows) = 0;
    virtual bool SaveAll(QList<R> &records) = 0;
    virtual void NodesLoaded(QTreeWidgetItem *root) = 0;

    QTreeWidgetItem *addNode(QTreeWidgetItem *parent, const R &r, int image, int selectedImage);
    QTreeWidgetItem *systemRoot(QTreeWidgetItem *parent, const QString &code, const QString &name,
                                int image, int selectedImage);
    QList<QTreeWidgetItem *> nodesInOrder() const;

private:
    std::unordered_map<QTreeWidgetItem *, R> m_records;
    QHash<int, QTreeWidgetItem *> m_bySlfId; // the first node of each position
    QTreeWidgetItem *m_loadRoot = nullptr;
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
    bool SaveAll(QList<RWareCata> &records) override { return TWareCataSet::SaveAll(records); }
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
    bool SaveAll(QList<RDistrict> &records) override { return TDistrictSet::SaveAll(records); }
    void NodesLoaded(QTreeWidgetItem *root) override;
};
