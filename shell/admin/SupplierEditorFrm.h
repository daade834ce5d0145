#pragma once

// The supplier card: the supplier's details, its stored documents and the wares it supplies
// with their prices.

#include "core/masterdata/Records.h"
#include "purchasing/SuppwareSet.h"
#include "shell/admin/SupplierDialogs.h"
#include "shell/admin/SuppwarePickFrm.h"
#include "ui/ModalWindow.h"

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
    // stores it. A ware waiting with something typed is not replaced unasked.
    bool WarePicked(const RWare &ware);
    // The ware waiting in the price row stored with the prices typed, for the supplier it
    // was picked for; whether it was.
    bool SavePicked();
    // The row's 取消: the waiting ware is dropped.
    void DropPicked();
    bool SaveSuppware(RSuppware &r);

    // Opens a document file with the application of its type (tests replace it).
    static std::function<void(const QString &path)> &DocumentOpener();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TzdEdit *edit(const char *name) const;
    // The waiting ware belongs to the supplier it was picked for: before the card shows
    // another or closes, the clerk says what becomes of a price typed for it. False: he
    // stays with it.
    bool endPicked();
    bool storePicked();
    void clearPicked();
    void focusNextPick();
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

// The card behind the supplier list's "添加" and "修改".
void InstallSupplierEditor();
