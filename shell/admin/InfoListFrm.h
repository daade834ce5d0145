#pragma once

// The master-data list windows: a grid over one list of IViewList with a toolbar of the
// list's operations; the ware, client and supplier windows add a search box, and the ware
// and client windows a tree of categories or districts.

#include "ui/TWinFrm.h"

#include <functional>
#include <memory>

class IViewList;
class QComboBox;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QToolBar;
class TDBGrid;
class TDataSet;
class TDistTree;
class TEdit;
class TWareList;
class TWarecataTree;
class TClientList;
class TSupplierList;

class TInfoListFrm : public TWinFrm
{
    Q_OBJECT

public:
    enum Op { Add, Edit, Delete, Refresh, Import, Export, Print, Sort, Settings, Exit };
    struct ToolDef
    {
        const char *name;
        QString caption;
        Op op;
    };

    TInfoListFrm(std::unique_ptr<IViewList> list, const QString &caption, int layoutId,
                 QWidget *owner = nullptr);
    ~TInfoListFrm() override;

    static TInfoListFrm *ShowDepts();
    static TInfoListFrm *ShowHouses();
    static TInfoListFrm *ShowEmployees();

    IViewList *List() const { return m_list.get(); }
    TDBGrid *DBGrid1() const { return m_grid; }
    QComboBox *ComboBox1() const { return m_searchField; }
    QLineEdit *Edit1() const { return m_search; }

    // Closes and reopens the rows when they are open.
    virtual void Reopen();
    // The search filter: the text anywhere in the chosen field.
    void Edit1Change(const QString &text);

protected:
    void buildTools(const QList<ToolDef> &tools);
    void runOp(Op op);
    // The search box over the fields, one of them selected.
    void addSearch(const QStringList &fields, int selected);
    // The page area: the grid's page, and pages that windows add beside it.
    QStackedWidget *pages() const { return m_pages; }
    QWidget *listPage() const { return m_listPage; }
    // Puts a widget left of the grid (a tree).
    void addSide(QWidget *side);
    virtual void importRows();
    // "设置" drops the grid's column choice, layout save and exports instead of its whole menu.
    void useSettingsMenu();

private:
    static TInfoListFrm *showList(std::unique_ptr<IViewList> list, const QString &caption,
                                  int layoutId);

    std::unique_ptr<IViewList> m_list;
    TDBGrid *m_grid;
    QToolBar *m_tools;
    QStackedWidget *m_pages;
    QWidget *m_listPage;
    QWidget *m_searchBar;
    QComboBox *m_searchField = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_settingsButton = nullptr;
    QMenu *m_settingsMenu = nullptr;
};

class TWareListFrm : public TInfoListFrm
{
    Q_OBJECT

public:
    TWareListFrm(std::unique_ptr<TWareList> list, QWidget *owner = nullptr);

    TWareList *WareList() const { return m_wareList; }
    TWarecataTree *TreeView1() const { return m_tree; }
    TEdit *edtOldCata1() const { return m_oldCata; }
    TEdit *edtNewCata1() const { return m_newCata; }

    void Reopen() override;
    void MoveClick();    // "移动"
    void Button3Click(); // the move's "确定"
    void Button4Click(); // the move's "取消"

protected:
    void importRows() override;

private:
    TWareList *m_wareList;
    TWarecataTree *m_tree;
    QWidget *m_movePage;
    TEdit *m_oldCata;
    TEdit *m_newCata;
};

class TClientListFrm : public TInfoListFrm
{
    Q_OBJECT

public:
    explicit TClientListFrm(QWidget *owner = nullptr);
    ~TClientListFrm() override;

    TClientList *ClientList() const { return m_clientList; }
    TDistTree *TreeView1() const { return m_tree; }

    void AddClick();
    void ImportClick();
    // The search field chosen in the client windows of this run (tests reset it).
    static int &RememberedSearchField();

protected:
    void importRows() override { ImportClick(); }

private:
    TClientList *m_clientList;
    TDistTree *m_tree;
};

class TSupplierListFrm : public TInfoListFrm
{
    Q_OBJECT

public:
    explicit TSupplierListFrm(QWidget *owner = nullptr);

    TSupplierList *SupplierList() const { return m_supplierList; }

private:
    TSupplierList *m_supplierList;
};

// Registers the list windows with the facade.
void RegisterListWindows();
