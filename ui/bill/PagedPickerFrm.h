#pragma once

// A line picker of several sources (pages) chosen by radio buttons beside the ware
// category tree. A page makes its grid and rows the first time it is shown and keeps them
// while the picker lives; its own controls stand in the picker's top row, beside the radio
// buttons, so that every page's grid has the whole height of the pane; the tree and the search row filter the page that is shown, and
// a pick hands that page's current row to the bill window.

#include "core/masterdata/Records.h"
#include "ui/bill/LinePickerFrm.h"

#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;
class QStackedWidget;
class TWareList;
class TWarecataTree;

class TPickerPage
{
public:
    virtual ~TPickerPage() = default;
    // Makes the page's panel (its grid) and fills its rows; the page's own controls go
    // into `bar`, a row of the widget `bar->parentWidget()`.
    virtual QWidget *Build(QWidget *parent, QHBoxLayout *bar) = 0;
    virtual TzdDBGrid *Grid() const = 0;
    // The tree's category code (empty: none chosen) and the text searched in every text
    // column.
    virtual void ApplyFilter(const QString &cataCode, const QString &value) = 0;
    // Hands the current row over; true when the bill window took it. Not called on an
    // empty grid.
    virtual bool Pick() = 0;
    // The built page's rows read again when they change with the owner's saves.
    virtual void Reread() {}
};

class TPagedPickerFrm : public TLinePickerFrm
{
    Q_OBJECT

public:
    ~TPagedPickerFrm() override;

    TWarecataTree *TreeView1() const { return m_tree; }
    QRadioButton *Radio(int page) const;
    int CurrentPage() const { return m_current; }
    // The page whose radio button is checked.
    int CheckedPage() const;
    // Brings the page to the front, building it the first time.
    void ShowPage(int page);
    // The same, a built page's rows read again first: the picker shown again offers what
    // is open now.
    void ShowPageAfresh(int page);
    // Whether the page was built (shown once).
    bool Built(int page) const;
    void Reread() override;

protected:
    TPagedPickerFrm(QWidget *owner, const QString &name,
                    const QString &search = QStringLiteral("搜索(&L)"));
    // Before InitPages; `radioName` is the radio button's object name.
    void AddPage(std::unique_ptr<TPickerPage> page, const QString &caption,
                 const QString &radioName);
    // Shows the first page at once unless `buildLater` (the first Open shows it).
    void InitPages(bool buildLater = false);
    template <class P> P &PageAs(int page) const
    {
        return static_cast<P &>(*m_pages.at(page).page);
    }

    void applyFilter(int searchItem, const QString &value) override;
    bool pickCurrent() override;

private:
    struct TPageSlot
    {
        std::unique_ptr<TPickerPage> page;
        QRadioButton *radio = nullptr;
        QWidget *panel = nullptr;
        QWidget *bar = nullptr; // the page's controls, shown with it
    };
    TWarecataTree *m_tree;
    QStackedWidget *m_stack;
    std::vector<TPageSlot> m_pages;
    int m_current = -1;
};

// Every ware (其他…): the ware list in layout 1101.
class TWarePage : public TPickerPage
{
public:
    TWarePage();
    ~TWarePage() override;
    std::function<bool(const RWare &)> OnPick;

    QWidget *Build(QWidget *parent, QHBoxLayout *bar) override;
    TzdDBGrid *Grid() const override { return m_grid; }
    void ApplyFilter(const QString &cataCode, const QString &value) override;
    bool Pick() override;
    TWareList &Wares() const { return *m_wares; }

private:
    std::unique_ptr<TWareList> m_wares;
    TzdDBGrid *m_grid = nullptr;
};
