#pragma once

// The supplier card: the supplier's details, its stored documents and the wares it supplies
// with their prices; with the document and supplied-ware dialogs and the card's ware picker.

#include "core/masterdata/Records.h"
#include "purchasing/SuppwareSet.h"
#include "ui/FormBase.h"
#include "ui/ModalWindow.h"
#include "ui/bill/LinePickerFrm.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class TDBGrid;
class TDataSet;
class TSupplierDocsSet;
class TSuppwarePickFrm;
class TWareList;
class TWarecataTree;
class TzdDateTimePicker;
class TzdEdit;
class TzdMemo;

class TSupplierEditorFrm : public TModalWindow
{
    Q_OBJECT

public:
    enum State { New = 0, Changed = 1, Browse = 2 };

    explicit TSupplierEditorFrm(QWidget *owner = nullptr);
    ~TSupplierEditorFrm() override;

    // Right 1010 first; the list passes its save and delete.
    static void Execute(QWidget *owner, const RSupplier &supplier,
                        const std::function<bool(int)> &onDelete,
                        const std::function<bool(RSupplier &)> &onSave);

    std::function<bool(RSupplier &)> OnSave;
    std::function<bool(int)> OnDelete;

    void SetSupplier(const RSupplier &r);
    void SetState(int s);
    int State() const { return m_state; }
    int SupplierId() const { return m_id; }
    QTabBar *TabControl1() const { return m_tabs; }
    TSupplierDocsSet *Docs() const { return m_docs.get(); }
    TSuppwareSet *Suppwares() const { return m_wares.get(); }
    TSuppwarePickFrm *Picker() const { return m_picker; }

    void btnSave1Click();
    void btnCancel1Click();
    void btnNewSupplier1Click();
    void btnDelSupplier1Click();
    void btnDocAdd1Click();
    void btnDocEdit1Click();
    void btnDocDelete1Click();
    void btnDocOpen1Click();
    void btnAddSuppware1Click();
    void btnEditSuppware1Click();
    void btnDelSuppware1Click();
    // The picked ware waits in the page's price row, which takes the keys; Enter there
    // stores it.
    bool WarePicked(const RWare &ware);
    // The ware waiting in the price row stored with the prices typed; whether it was.
    bool SavePicked();
    bool SaveSuppware(RSuppware &r);

    // Opens a document file with the application of its type (tests replace it).
    static std::function<void(const QString &path)> &DocumentOpener();

private:
    TzdEdit *edit(const char *name) const;
    void buildBase(QWidget *page);
    struct TPageButton
    {
        const char *name;
        QString caption;
        void (TSupplierEditorFrm::*click)(); // none: pops the grid's menu
    };
    // A tab page: its caption and buttons above a grid over the set.
    TDBGrid *gridPage(QWidget *page, const QString &caption, const QList<TPageButton> &buttons,
                      TDataSet *set, int layoutId, void (TSupplierEditorFrm::*dblClick)());
    QWidget *buildDocs();
    QWidget *buildWares();
    void showPage(int tab);

    int m_id = 0;
    int m_lastId = 0;
    int m_state = New;
    bool m_filling = false;
    std::unique_ptr<TSupplierDocsSet> m_docs;
    std::unique_ptr<TSuppwareSet> m_wares;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QWidget *m_base, *m_docPage, *m_warePage;
    QComboBox *m_credits;
    TzdMemo *m_note;
    TDBGrid *m_docGrid, *m_wareGrid;
    TSuppwarePickFrm *m_picker = nullptr;
    // The price row of a picked ware: the ware, its prices and note, 保存.
    QWidget *m_priceRow;
    QLabel *m_pickedCode, *m_pickedName;
    TzdEdit *m_pickedPrice, *m_pickedTaxPrice;
    QLineEdit *m_pickedNotes;
    RSuppware m_picked;
};

class TSupDocsEditorFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TSupDocsEditorFrm(QWidget *owner = nullptr);

    static void Execute(QWidget *owner, const RSupplierDoc &doc,
                        const std::function<bool(RSupplierDoc &)> &onSave);
    void SetDoc(const RSupplierDoc &doc);
    void Button1Click(); // "选择..."
    void Button2Click(); // "确定"
    // The file chosen with "选择..." (tests replace the file dialog).
    static std::function<QString(QWidget *owner)> &FileChooser();

    std::function<bool(RSupplierDoc &)> OnSave;

private:
    RSupplierDoc m_doc;
    QLabel *m_label, *m_file;
    QPushButton *m_choose;
    QLineEdit *m_name, *m_handman, *m_billman, *m_billTime;
    TzdDateTimePicker *m_date;
    TzdMemo *m_notes;
};

class TSuppwareEditFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TSuppwareEditFrm(QWidget *owner = nullptr);

    static bool Execute(const RSuppware &r, const std::function<bool(RSuppware &)> &onSave);
    void SetSuppware(const RSuppware &r);
    void Button1Click(); // "确定"

    std::function<bool(RSuppware &)> OnSave;

private:
    RSuppware m_record;
    QList<QLineEdit *> m_shown; // Edit1..Edit6
    TzdEdit *m_price, *m_taxPrice;
    QLineEdit *m_notes;
};

// The card's ware picker: a pane of the card under its pages, the wares of a category
// tree with one search; a pick asks the price of the ware supplied.
class TSuppwarePickFrm : public TLinePickerFrm
{
    Q_OBJECT

public:
    explicit TSuppwarePickFrm(QWidget *owner = nullptr);
    ~TSuppwarePickFrm() override;

    // Shows the pane, reading the wares the first time.
    void ShowPicker();
    void AddWare();
    void EditWare();
    void DeleteWare();

    TWareList *WareList() const { return m_list.get(); }
    TDBGrid *DBGrid1() const { return m_grid; }
    TWarecataTree *TreeView1() const { return m_tree; }

    std::function<bool(const RWare &)> OnWarePicked;

protected:
    void applyFilter(int searchItem, const QString &value) override;
    bool pickCurrent() override;

private:
    std::unique_ptr<TWareList> m_list;
    TWarecataTree *m_tree;
    QLabel *m_hint;
    TDBGrid *m_grid;
};

// The card behind the supplier list's "添加" and "修改".
void InstallSupplierEditor();
