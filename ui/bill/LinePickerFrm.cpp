#include "ui/bill/LinePickerFrm.h"

#include "core/DataSet.h"
#include "core/KeyValue.h"
#include "core/SettingsKeys.h"
#include "ui/TzdDBGrid.h"
#include "ui/bill/BillFrm.h"
#include "ui/bill/BillScheme.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int kHeight = 500;
// The least a picker shrinks to so as not to cover the cell typed in: a few rows of its
// grid and its tree beside them.
constexpr int kLeastWidth = 420;
constexpr int kLeastHeight = 240;
} // namespace

TLinePickerFrm::TLinePickerFrm(QWidget *owner, const QString &name, const TPickerKeys &keys)
    : TModalWindow(owner), m_keys(keys)
{
    setObjectName(name);
    setWindowTitle(u"选择"_s);
    // Beside its bill and above it: the window manager keeps a window that is transient for
    // the bill in front of it, also while the bill has the keyboard after a pick.
    if (m_keys.beside) {
        SetFormStyle(TFormStyle::fsStayOnTop);
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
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
    box->addWidget(panel3);

    m_value->installEventFilter(this);
    auto *f3 = new QAction(this);
    f3->setShortcut(Qt::Key_F3);
    f3->setShortcutContext(Qt::WindowShortcut);
    connect(f3, &QAction::triggered, this, [this] {
        focusSearch();
        m_value->selectAll();
    });
    addAction(f3);
}

void TLinePickerFrm::focusSearch()
{
    if (!m_searchRow->isChecked()) {
        m_searchRow->setChecked(true);
        CheckBox1Click();
    }
    m_value->setFocus();
}

TLinePickerFrm::~TLinePickerFrm()
{
    for (QObject *sender : {static_cast<QObject *>(m_item), static_cast<QObject *>(m_value)})
        disconnect(sender, nullptr, this, nullptr);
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

void TLinePickerFrm::placeBody(QWidget *tree, QWidget *body)
{
    if (tree) {
        tree->setParent(m_splitter);
        m_splitter->insertWidget(0, tree);
        tree->resize(169, tree->height());
        m_splitter->setSizes({169, width() - 169});
    }
    auto *p1 = static_cast<QVBoxLayout *>(m_panel2->parentWidget()->layout());
    body->setParent(m_panel2->parentWidget());
    p1->addWidget(body, 1);
}

void TLinePickerFrm::initChoices()
{
    TKeyValue2 &kv = AppKeyValue2();
    if (m_keys.searchItem) {
        // An index the list does not have leaves no field chosen.
        const int stored = kv.GetInt(m_keys.searchItem);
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

void TLinePickerFrm::InitPicker(QWidget *tree, TzdDBGrid *grid, const QString &source,
                                const QStringList &searchItems)
{
    m_grid = grid;
    placeBody(tree, grid);
    hookGrid(grid);
    m_pages << TPage{m_source, grid, searchItems};
    connect(m_source, &QRadioButton::clicked, this, [this] { ChoosePage(0); });
    m_item->addItems(searchItems);
    m_item->setCurrentIndex(0);
    initChoices();
    m_source->setText(source);
    m_source->setChecked(true);
    ApplyFilter();
}

void TLinePickerFrm::InitPicker(QWidget *tree, QWidget *body, const QList<QRadioButton *> &sources)
{
    placeBody(tree, body);
    // The sources' own buttons stand where the one source's caption would.
    const int at = m_top->indexOf(m_source);
    m_source->hide();
    m_source->setObjectName(QString()); // the pages' buttons carry the names
    for (int i = 0; i < sources.size(); ++i) {
        sources.at(i)->setParent(m_source->parentWidget());
        m_top->insertWidget(at + i, sources.at(i));
    }
    initChoices();
}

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

void TLinePickerFrm::hookGrid(TzdDBGrid *grid)
{
    grid->HideUncaptionedColumns();
    connect(grid, &QAbstractItemView::doubleClicked, this, &TLinePickerFrm::PickCurrent);
    // Enter picks; a printable character typed in the grid starts a search with it.
    grid->OnKeyDown = [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            PickCurrent();
            e->accept();
            return;
        }
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return;
        const QString typed = e->text();
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return;
        focusSearch();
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
    m_top->insertWidget(m_top->indexOf(m_source) + int(m_pages.size()), button);
    grid->setParent(m_panel2->parentWidget());
    static_cast<QVBoxLayout *>(m_panel2->parentWidget()->layout())->addWidget(grid, 1);
    grid->hide();
    hookGrid(grid);
    const int page = int(m_pages.size());
    m_pages << TPage{button, grid, searchItems};
    connect(button, &QRadioButton::clicked, this, [this, page] { ChoosePage(page); });
}

void TLinePickerFrm::ChoosePage(int page)
{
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
    applyFilter(item, item >= 0 ? m_value->text() : QString());
}

void TLinePickerFrm::ClearSearch()
{
    {
        const QSignalBlocker quiet(m_value);
        m_value->clear();
    }
    ApplyFilter();
}

void TLinePickerFrm::CheckBox1Click()
{
    m_panel2->setVisible(m_searchRow->isChecked());
    if (!m_searchRow->isChecked())
        m_value->clear();
}

void TLinePickerFrm::PickCurrent()
{
    TDataSet *rows = m_grid ? m_grid->DataSet() : nullptr;
    if (!rows || !rows->Active() || rows->IsEmpty())
        return;
    // A line taken gives the keyboard to the bill; the picker stays shown above it for the
    // next pick unless it hides.
    const bool taken = pickCurrent();
    if (m_autoHide && m_autoHide->isChecked() && (taken || m_keys.hideWhatever))
        hide();
    else
        KeepTypingInSight();
}

void TLinePickerFrm::ShowPicker()
{
    show();
    raise();
    activateWindow();
    focusEntry();
}

void TLinePickerFrm::focusEntry()
{
    if (m_panel2->isVisible())
        m_value->setFocus(Qt::ActiveWindowFocusReason);
    else if (m_grid)
        m_grid->setFocus(Qt::ActiveWindowFocusReason);
    else
        setFocus();
}

void TLinePickerFrm::showEvent(QShowEvent *event)
{
    if (!m_keys.beside) {
        TModalWindow::showEvent(event);
        return;
    }
    TaFrm::showEvent(event);
    if (event->spontaneous())
        return;
    resize(width(), kHeight);
    m_placedFrame = frameMarginsNow();
    place();
}

QMargins TLinePickerFrm::frameMarginsNow() const
{
    const QRect f = frameGeometry(), g = geometry();
    return {std::max(g.left() - f.left(), 0), std::max(g.top() - f.top(), 0),
            std::max(f.right() - g.right(), 0), std::max(f.bottom() - g.bottom(), 0)};
}

void TLinePickerFrm::place()
{
    // Low on the screen, its frame the kind's gap above the bottom, beside its bill window,
    // unless it would cover where the clerk types after a pick; wholly on the screen.
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *on = owner && owner->isVisible() ? owner->screen() : screen();
    const QRect area = on ? on->availableGeometry() : QRect(0, 0, 1280, 800);
    const QMargins frame = frameMarginsNow();
    // Narrowed to make way before: back to its own width.
    if (width() != m_placedSize.width() || m_ownWidth <= 0)
        m_ownWidth = width();
    QRect wanted(frameGeometry().topLeft(), QSize(m_ownWidth, kHeight).grownBy(frame));
    if (owner)
        wanted.moveLeft(owner->frameGeometry().x() + 150);
    wanted.moveBottom(area.bottom() - m_keys.bottomGap);
    auto *bill = qobject_cast<TBillFrm *>(owner);
    const bool billShown = bill && bill->isVisible() && !bill->isMinimized();
    const QSize least = QSize(kLeastWidth, kLeastHeight)
                            .expandedTo(minimumSizeHint())
                            .expandedTo(minimumSize())
                            .grownBy(frame);
    const QRect at = PickerPlace(wanted, billShown ? bill->TypingCells() : QRect(),
                                 billShown ? bill->frameGeometry() : QRect(), area, least);
    m_placedSize = at.size().shrunkBy(frame);
    resize(m_placedSize);
    move(at.topLeft());
}

void TLinePickerFrm::KeepTypingInSight()
{
    if (!isVisible() || !m_keys.beside || isMaximized() || isMinimized())
        return;
    auto *bill = qobject_cast<TBillFrm *>(parentWidget() ? parentWidget()->window() : nullptr);
    const QRect typing = bill && bill->isVisible() ? bill->TypingCells() : QRect();
    if (!typing.isEmpty() && frameGeometry().intersects(typing))
        place();
}

void TLinePickerFrm::placeAgainFramed()
{
    // The window manager reports its frame some time after the window was shown: until the
    // picker comes to the front, placed without it (or with part of it), it goes where it
    // belongs once the frame is known.
    if (!m_placedFrame || !isVisible() || !m_keys.beside || isMaximized())
        return;
    if (const QMargins frame = frameMarginsNow(); frame != *m_placedFrame) {
        m_placedFrame = frame;
        place();
    }
}

void TLinePickerFrm::hideEvent(QHideEvent *event)
{
    TModalWindow::hideEvent(event);
    if (event->spontaneous() || !m_keys.beside)
        return; // minimised: the search is still the clerk's
    ClearSearch();
}

bool TLinePickerFrm::event(QEvent *event)
{
    const bool done = TModalWindow::event(event);
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        placeAgainFramed();
    if (event->type() == QEvent::WindowActivate) {
        placeAgainFramed();
        m_placedFrame.reset(); // from here on where it stands is the clerk's
        focusEntry();
    }
    return done;
}

bool TLinePickerFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_value || event->type() != QEvent::KeyPress)
        return TModalWindow::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    const bool rows =
        m_grid && m_grid->DataSet() && m_grid->DataSet()->Active() && !m_grid->DataSet()->IsEmpty();
    if (key == Qt::Key_Down && rows) {
        m_grid->setFocus();
        return true;
    }
    // Enter picks as the hint says, from the search too; with nothing to pick it keeps
    // the text for typing over.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (rows && m_keys.beside)
            PickCurrent();
        else
            m_value->selectAll();
        return true;
    }
    return TModalWindow::eventFilter(watched, event);
}
