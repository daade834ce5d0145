/*
 * Builds a line picker and runs its search, picking and showing. The constructor lays out a
 * splitter holding the top row (source caption, 高级搜索, menu button), the search row (field combo
 * and value box, or a single quick-search box with a filter button) and a bottom hint row. One of
 * the InitPicker overloads then places the kind's tree and grids, restores the saved choices and
 * connects the signals; it must run exactly once. Editing the search row calls ApplyFilter, which
 * passes a field index and value to the kind's applyFilter. Enter or a double click goes through
 * PickCurrent to the kind's pickCurrent. Whether the picker sits docked in the owner's TPaneArea
 * or is a window of its own decides how showing, hiding, Esc and focus behave.
 */
#include "ui/bill/LinePickerFrm.h"

#include "core/DataSet.h"
#include "core/KeyValue.h"
#include "core/SettingsKeys.h"
#include "ui/PaneArea.h"
#include "ui/TzdDBGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TLinePickerFrm::TLinePickerFrm(QWidget *owner, const QString &name, const TPickerKeys &keys)
    : TModalWindow(owner), m_keys(keys)
{
    setObjectName(name);
    setWindowTitle(u"选择"_s);
    // panes stays nullptr when the keys ask for no pane or no pane area is found for the owner.
    // m_docked keeps that answer for every later show and hide.
    TPaneArea *panes = m_keys.pane ? TPaneArea::Of(owner) : nullptr;
    m_docked = panes != nullptr;
    if (panes) {
        // A part of its owner's window: no window of its own, no F1 of its own (the
        // window's answers for it).
        setWindowFlags(Qt::Widget);
        // Only shortcuts created directly on this widget up to here are removed, which can only be
        // those the base constructor made.
        for (QShortcut *help : findChildren<QShortcut *>(Qt::FindDirectChildrenOnly))
            delete help;
    }
    resize(752, 469);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    m_splitter = new QSplitter(this);
    m_splitter->setObjectName(u"Splitter1"_s);
    box->addWidget(m_splitter, 1);

    auto *panel1 = new QWidget(m_splitter);
    panel1->setObjectName(u"Panel1"_s);
    auto *p1 = new QVBoxLayout(panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    auto *top = m_top = new QHBoxLayout;
    m_source = new QRadioButton(panel1);
    m_source->setObjectName(u"RadioButton1"_s);
    m_searchRow = new QCheckBox(u"高级搜索"_s, panel1);
    m_searchRow->setObjectName(u"CheckBox1"_s);
    m_menu = new QPushButton(u"其它 ▼"_s, panel1);
    m_menu->setObjectName(u"btnMenu1"_s);
    top->addWidget(m_source);
    top->addStretch();
    top->addWidget(m_searchRow);
    top->addWidget(m_menu);
    p1->addLayout(top);

    // The search row's parent panel is also where placeBody and AddPage put grids, below this row.
    // That code finds the panel through m_panel2->parentWidget().
    m_panel2 = new QWidget(panel1);
    m_panel2->setObjectName(u"Panel2"_s);
    auto *p2 = new QHBoxLayout(m_panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    m_item = new QComboBox(m_panel2);
    m_item->setObjectName(u"cmbItem1"_s);
    m_value = new QLineEdit(m_panel2);
    m_value->setObjectName(u"edtValue1"_s);
    auto *itemLabel = new QLabel(u"搜索(&L)"_s, m_panel2);
    itemLabel->setBuddy(m_item);
    auto *valueLabel = new QLabel(u"值为(F3)"_s, m_panel2);
    valueLabel->setBuddy(m_value);
    p2->addWidget(itemLabel);
    p2->addWidget(m_item);
    p2->addWidget(valueLabel);
    p2->addWidget(m_value, 1);
    if (!m_keys.quickSearch.isEmpty()) {
        // One box over every text column: no field to choose, the row always there.
        m_keys.searchAlways = true;
        itemLabel->hide();
        m_item->hide();
        valueLabel->setText(m_keys.quickSearch);
        m_filter = new QPushButton(u"..."_s, m_panel2);
        m_filter->setObjectName(u"btnFilter1"_s);
        m_filter->setFixedWidth(24);
        p2->addWidget(m_filter);
        connect(m_filter, &QPushButton::clicked, this, [this] {
            // m_grid may still be null here, because a paged picker sets its grid only once a page
            // is shown.
            if (m_grid)
                m_grid->FilterClick();
        });
    }
    p1->addWidget(m_panel2);
    m_splitter->addWidget(panel1);

    auto *panel3 = new QWidget(this);
    panel3->setObjectName(u"Panel3"_s);
    auto *p3 = m_bottom = new QHBoxLayout(panel3);
    p3->setContentsMargins(4, 0, 4, 0);
    p3->addWidget(new QLabel(u"提示: 在表格中用上下键移动记录,回车或双击选入"_s, panel3), 1);
    if (m_keys.autoHide) {
        m_autoHide = new QCheckBox(u"自动隐藏"_s, panel3);
        m_autoHide->setObjectName(u"CheckBox2"_s);
        p3->addWidget(m_autoHide);
    }
    if (panes) {
        m_hide = new QPushButton(u"隐藏"_s, panel3);
        m_hide->setObjectName(u"btnHide1"_s);
        p3->addWidget(m_hide);
        connect(m_hide, &QPushButton::clicked, this, &TLinePickerFrm::HidePicker);
    }
    box->addWidget(panel3);

    // The value box's Down and Enter keys are handled in eventFilter before the box sees them.
    m_value->installEventFilter(this);
    auto *f3 = new QAction(this);
    f3->setShortcut(Qt::Key_F3);
    // In a pane, from within it: a window may hold several.
    f3->setShortcutContext(panes ? Qt::WidgetWithChildrenShortcut : Qt::WindowShortcut);
    // selectAll makes the next typed text replace the old search instead of appending to it.
    connect(f3, &QAction::triggered, this, [this] {
        focusSearch();
        m_value->selectAll();
    });
    addAction(f3);
    if (panes)
        panes->AddPane(this);
}

void TLinePickerFrm::focusSearch()
{
    // setChecked does not emit clicked, so the row is opened here by calling the click handler
    // directly.
    if (!m_searchRow->isChecked()) {
        m_searchRow->setChecked(true);
        CheckBox1Click();
    }
    m_value->setFocus();
}

TLinePickerFrm::~TLinePickerFrm()
{
    // Detaching the combo and value box first means no change to them during teardown can reach
    // ApplyFilter and, through it, the kind's applyFilter, whose derived part is already
    // destroyed.
    for (QObject *sender : {static_cast<QObject *>(m_item), static_cast<QObject *>(m_value)})
        disconnect(sender, nullptr, this, nullptr);
    // The widgets saveChoices reads still exist at this point, because child widgets are deleted
    // later by the base destructors.
    saveChoices();
}

void TLinePickerFrm::saveChoices()
{
    // The window goes whatever happens to the settings.
    try {
        TKeyValue2 &kv = AppKeyValue2();
        if (m_keys.searchItem)
            kv.SetInt(m_keys.searchItem, m_item->currentIndex());
        if (m_keys.searchRow)
            kv.SetBool(m_keys.searchRow, m_searchRow->isChecked());
        if (m_keys.autoHide && m_autoHide)
            kv.SetBool(m_keys.autoHide, m_autoHide->isChecked());
    } catch (...) {
    }
}

// The tree goes at the left of the splitter, 169 pixels wide. With the default width of 752, the
// splitter sizes come to 169 and 583. The body goes under the search row with stretch 1, so it
// takes the spare height.
void TLinePickerFrm::placeBody(QWidget *tree, QWidget *body)
{
    if (tree) {
        tree->setParent(m_splitter);
        m_splitter->insertWidget(0, tree);
        tree->resize(169, tree->height());
        m_splitter->setSizes({169, width() - 169});
    }
    // The cast holds because the constructor gave this panel a QVBoxLayout.
    auto *p1 = static_cast<QVBoxLayout *>(m_panel2->parentWidget()->layout());
    body->setParent(m_panel2->parentWidget());
    p1->addWidget(body, 1);
}

// Must run after the search items are in m_item, or every stored index would be out of range. The
// signals are connected only after the stored values are restored, so the restore itself triggers
// no filtering. A second call would connect everything twice.
void TLinePickerFrm::initChoices()
{
    TKeyValue2 &kv = AppKeyValue2();
    if (m_keys.searchItem) {
        // An index the list does not have leaves no field chosen.
        const int stored = kv.GetInt(m_keys.searchItem);
        // For example, a stored 5 with three items gives -1; ApplyFilter then passes an empty
        // value.
        m_item->setCurrentIndex(stored >= 0 && stored < m_item->count() ? stored : -1);
    }
    m_value->clear();
    m_searchRow->setChecked(m_keys.searchAlways ||
                            (m_keys.searchRow && kv.GetBool(m_keys.searchRow)));
    m_searchRow->setVisible(!m_keys.searchAlways);
    m_panel2->setVisible(m_searchRow->isChecked());
    if (m_autoHide)
        m_autoHide->setChecked(kv.GetBool(m_keys.autoHide));

    connect(m_item, &QComboBox::currentIndexChanged, this, &TLinePickerFrm::ApplyFilter);
    connect(m_value, &QLineEdit::textChanged, this, &TLinePickerFrm::ApplyFilter);
    connect(m_searchRow, &QCheckBox::clicked, this, &TLinePickerFrm::CheckBox1Click);
    connect(m_menu, &QPushButton::clicked, this, [this] {
        if (m_grid)
            m_grid->PopupButtonClick(m_menu);
    });
}

// The first overload is for a single-grid picker. Index 0 is set before initChoices so a picker
// without a stored key starts on the first field. ApplyFilter is called explicitly at the end
// because the restore ran before the signals were connected.
void TLinePickerFrm::InitPicker(QWidget *tree, TzdDBGrid *grid, const QString &source,
                                const QStringList &searchItems)
{
    m_grid = grid;
    placeBody(tree, grid);
    hookGrid(grid);
    // Page 0 is the constructor's own radio button, so ChoosePage(0) works alongside pages added
    // by AddPage.
    m_pages << TPage{m_source, grid, searchItems};
    connect(m_source, &QRadioButton::clicked, this, [this] { ChoosePage(0); });
    m_item->addItems(searchItems);
    m_item->setCurrentIndex(0);
    initChoices();
    m_source->setText(source);
    m_source->setChecked(true);
    ApplyFilter();
}

// The second overload is for a paged picker. m_pages stays empty here, so ChoosePage ignores every
// index and m_grid stays null until SetCurrentGrid is called.
void TLinePickerFrm::InitPicker(QWidget *tree, QWidget *body, const QList<QRadioButton *> &sources)
{
    placeBody(tree, body);
    // The sources' own buttons stand where the one source's caption would.
    const int at = m_top->indexOf(m_source);
    m_source->hide();
    m_source->setObjectName(QString()); // the pages' buttons carry the names
    for (int i = 0; i < sources.size(); ++i) {
        sources.at(i)->setParent(m_source->parentWidget());
        // With m_source at index 0, the buttons land at 0, 1, 2 and so on, in order, and the
        // hidden m_source moves after them.
        m_top->insertWidget(at + i, sources.at(i));
    }
    initChoices();
}

// The field index is kept when the new list is long enough and falls back to 0 otherwise. An empty
// list leaves the combo at -1. Blocking the combo's signals means only the single ApplyFilter
// below runs.
void TLinePickerFrm::SetCurrentGrid(TzdDBGrid *grid, const QStringList &searchItems)
{
    m_grid = grid;
    const int item = m_item->currentIndex();
    {
        const QSignalBlocker block(m_item);
        m_item->clear();
        m_item->addItems(searchItems);
        m_item->setCurrentIndex(item >= 0 && item < m_item->count() ? item : 0);
    }
    ApplyFilter();
}

// Assigning OnKeyDown replaces any handler the grid already had.
void TLinePickerFrm::hookGrid(TzdDBGrid *grid)
{
    grid->HideUncaptionedColumns();
    // A double click picks: it never opens a cell of the rows offered, which would take the
    // keys typed for the line picked.
    grid->SetReadOnly(true);
    connect(grid, &QAbstractItemView::doubleClicked, this, &TLinePickerFrm::PickCurrent);
    // Enter picks; a printable character typed in the grid starts a search with it.
    grid->OnKeyDown = [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            PickCurrent();
            e->accept();
            return;
        }
        // Ctrl and Alt combinations stay with the grid.
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return;
        const QString typed = e->text();
        // Arrow keys give empty text, so they still move through the rows. A typed "a" instead
        // opens the search containing "a".
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return;
        focusSearch();
        // Setting the text replaces any earlier search, and textChanged runs ApplyFilter. Moving
        // the cursor to the end lets further keys append to the search.
        m_value->setText(typed);
        m_value->end(false);
        e->accept();
    };
}

QCheckBox *TLinePickerFrm::AddTreeToggle(QWidget *tree, const QString &name, const QString &caption,
                                         int position)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(name);
    m_top->insertWidget(position, box);
    // CategoryTreeShown is one setting shared by every picker that adds this toggle.
    box->setChecked(AppKeyValue2().GetBool(SettingsKey::CategoryTreeShown));
    tree->setVisible(box->isChecked());
    connect(box, &QCheckBox::clicked, this, [tree](bool shown) {
        tree->setVisible(shown);
        AppKeyValue2().SetBool(SettingsKey::CategoryTreeShown, shown);
    });
    return box;
}

void TLinePickerFrm::AddPage(const QString &name, const QString &source, TzdDBGrid *grid,
                             const QStringList &searchItems)
{
    auto *button = new QRadioButton(source, m_source->parentWidget());
    button->setObjectName(name);
    // Each new button goes after the buttons already there. With m_source at index 0 and one page,
    // the first added button lands at 1 and the next at 2.
    m_top->insertWidget(m_top->indexOf(m_source) + int(m_pages.size()), button);
    grid->setParent(m_panel2->parentWidget());
    static_cast<QVBoxLayout *>(m_panel2->parentWidget()->layout())->addWidget(grid, 1);
    grid->hide();
    hookGrid(grid);
    const int page = int(m_pages.size());
    m_pages << TPage{button, grid, searchItems};
    // The page index is captured by value, fixed at the slot this page took.
    connect(button, &QRadioButton::clicked, this, [this, page] { ChoosePage(page); });
}

void TLinePickerFrm::ChoosePage(int page)
{
    // An out-of-range index is ignored; this covers every index in a paged picker, whose m_pages
    // is empty.
    if (page < 0 || page >= m_pages.size())
        return;
    const TPage &p = m_pages.at(page);
    m_page = page;
    p.button->setChecked(true);
    for (const TPage &other : std::as_const(m_pages))
        other.grid->setVisible(other.grid == p.grid);
    m_grid = p.grid;
    const QString item = m_item->currentText();
    {
        const QSignalBlocker quiet(m_item);
        m_item->clear();
        m_item->addItems(p.items);
        // The field is kept by caption, not by index. For example, "名称" at index 2 before and
        // index 0 in the new list gives 0; a caption the new list lacks gives 0.
        const int kept = int(p.items.indexOf(item));
        m_item->setCurrentIndex(kept >= 0 ? kept : 0);
    }
    pageChosen(page);
    ApplyFilter();
}

void TLinePickerFrm::ApplyFilter()
{
    if (!m_keys.quickSearch.isEmpty()) {
        applyFilter(-1, m_value->text());
        return;
    }
    const int item = m_item->currentIndex();
    // With no field chosen, the value is dropped, so the kind filters by its tree alone.
    applyFilter(item, item >= 0 ? m_value->text() : QString());
}

void TLinePickerFrm::ClearSearch()
{
    {
        // Blocking the signals keeps clear from running ApplyFilter, so exactly one filter pass
        // follows, even when the text was already empty.
        const QSignalBlocker quiet(m_value);
        m_value->clear();
    }
    ApplyFilter();
}

void TLinePickerFrm::CheckBox1Click()
{
    m_panel2->setVisible(m_searchRow->isChecked());
    // Clearing runs ApplyFilter through textChanged only when there was text, so a closed row
    // leaves no search behind.
    if (!m_searchRow->isChecked())
        m_value->clear();
}

void TLinePickerFrm::PickCurrent()
{
    TDataSet *rows = m_grid ? m_grid->DataSet() : nullptr;
    // These checks are why pickCurrent is never reached on a missing, closed or empty grid.
    if (!rows || !rows->Active() || rows->IsEmpty())
        return;
    // A line taken puts the keys into its entry cell; the pane stays shown under the lines
    // for the next pick unless it hides.
    const bool taken = pickCurrent();
    if (m_autoHide && m_autoHide->isChecked() && (taken || m_keys.hideWhatever))
        HidePicker();
}

void TLinePickerFrm::ShowPicker()
{
    // The pane area is looked up again on every call rather than kept from the constructor.
    if (TPaneArea *panes = m_docked ? TPaneArea::Of(this) : nullptr) {
        panes->ShowPane(this);
    } else {
        show();
        raise();
        activateWindow();
    }
    focusEntry();
}

void TLinePickerFrm::HidePicker()
{
    if (TPaneArea *panes = m_docked ? TPaneArea::Of(this) : nullptr)
        panes->HidePane(this);
    else
        hide();
}

void TLinePickerFrm::focusEntry()
{
    // isVisible is false while the picker itself is hidden. In that state the focus goes to the
    // grid even when the search row is open.
    if (m_panel2->isVisible())
        m_value->setFocus(Qt::ActiveWindowFocusReason);
    else if (m_grid)
        m_grid->setFocus(Qt::ActiveWindowFocusReason);
    else
        setFocus();
}

void TLinePickerFrm::showEvent(QShowEvent *event)
{
    // A pane passes over TModalWindow's show handling and calls TaFrm's directly.
    if (!m_keys.pane)
        TModalWindow::showEvent(event);
    else
        TaFrm::showEvent(event);
}

void TLinePickerFrm::hideEvent(QHideEvent *event)
{
    TModalWindow::hideEvent(event);
    // Hidden by the clerk, not with its window (minimised): no search outlives it.
    if (m_keys.pane && (m_docked ? isHidden() : !event->spontaneous()))
        ClearSearch();
}

bool TLinePickerFrm::event(QEvent *event)
{
    const bool done = TModalWindow::event(event);
    // A window of its own: the keys go to its entry whenever it comes to the front.
    if (!m_docked && event->type() == QEvent::WindowActivate)
        focusEntry();
    return done;
}

void TLinePickerFrm::keyPressEvent(QKeyEvent *event)
{
    // Esc hides the pane; the window's own Esc is not the pane's to take.
    if (m_docked && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        HidePicker();
        return;
    }
    TModalWindow::keyPressEvent(event);
}

bool TLinePickerFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_value || event->type() != QEvent::KeyPress)
        return TModalWindow::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    // These are the same checks as PickCurrent's, so Down and Enter act only when there is a row
    // to reach.
    const bool rows =
        m_grid && m_grid->DataSet() && m_grid->DataSet()->Active() && !m_grid->DataSet()->IsEmpty();
    if (key == Qt::Key_Down && rows) {
        m_grid->setFocus();
        return true;
    }
    // Enter picks as the hint says, from the search too; with nothing to pick it keeps
    // the text for typing over.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (rows && m_keys.pane)
            PickCurrent();
        else
            m_value->selectAll();
        // Returning true keeps Enter from the value box in every case.
        return true;
    }
    return TModalWindow::eventFilter(watched, event);
}
