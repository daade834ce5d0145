#pragma once

// The category and district editors (the whole tree edited, saved in one piece on OK) and
// the pickers that hand a chosen node to a callback. One window each, the kind says which
// tree, texts and right.

#include "ui/ModalWindow.h"

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidgetItem;
class TOutlineView;
class TzdEdit;
class TzdMemo;

struct TTreeEditKind
{
    QString objectName;
    QString caption;   // "分类" / "区域"
    QString nameLabel; // "分类名称" / "区域名称"
    int right = 0;
    int lastNodeKey = 0; // keyvalue of the node selected when the editor last closed
    std::function<TOutlineView *()> makeTree;
    QString table; // where the tree is kept: the widths of its name and note
};

class TTreeEditFrm : public TModalWindow
{
    Q_OBJECT

public:
    explicit TTreeEditFrm(const TTreeEditKind &kind, QWidget *owner = nullptr);
    ~TTreeEditFrm() override;

    // Right checked first; true when closed with OK (callers reload their trees).
    static bool Execute(const TTreeEditKind &kind);

    bool Modified() const { return m_modified; }
    TOutlineView *TreeView1() const { return m_tree; }
    TzdEdit *edtName1() const { return m_name; }
    TzdMemo *edtMemo1() const { return m_memo; }

    void TreeView1Change(QTreeWidgetItem *node);
    void Button1Click();    // "新增"
    void btnDelete1Click(); // "删除"
    void Button2Click();    // "确定"
    bool SaveChanges();

private:
    TTreeEditKind m_kind;
    TOutlineView *m_tree;
    QWidget *m_editPanel;
    TzdEdit *m_parent;
    TzdEdit *m_name;
    TzdMemo *m_memo;
    QPushButton *m_delete;
    bool m_modified = false;
    bool m_showing = false; // filling the edits from the selected node
};

class TTreePickerFrm : public TModalWindow
{
    Q_OBJECT

public:
    // editTree opens the tree's editor and answers whether it saved.
    TTreePickerFrm(TOutlineView *tree, const QString &settingsCaption,
                   std::function<bool()> editTree, QWidget *owner = nullptr);

    TOutlineView *TreeView1() const { return m_tree; }
    // Takes the selected node's record; true closes the picker with OK.
    std::function<bool()> OnPick;

    void Button1Click(); // "确定"
    void TreeView1DblClick(QTreeWidgetItem *node);
    void edtBtn1Click(); // "设置"

private:
    TOutlineView *m_tree;
    std::function<bool()> m_editTree;
};

TTreeEditKind WarecataEditKind();
TTreeEditKind DistrictEditKind();

struct TWarecataEditFrm
{
    static bool Execute() { return TTreeEditFrm::Execute(WarecataEditKind()); }
};
struct TDistrictEditFrm
{
    static bool Execute() { return TTreeEditFrm::Execute(DistrictEditKind()); }
};

struct RWareCata;
struct RDistrict;
struct TWarecataPickerFrm
{
    // plain: the stored tree alone, without "全部", "已分类" and "未分类".
    static void PickClass(const QString &currentCode, bool plain,
                          const std::function<bool(const RWareCata &)> &onPick);
};
struct TDistPickerFrm
{
    static void PickDistrict(const QString &currentCode,
                             const std::function<bool(const RDistrict &)> &onPick);
};

// The editors with the facade, the pickers behind the lookup edits' "..." buttons.
void RegisterTreeWindows();
