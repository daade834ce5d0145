/*
 * Builds a modal search window: a grid of criteria above, the buttons 查询 and 重置 beside it, a
 * read-only grid of results, and 打开 and 取消 below. A kind adds its criteria through the Add
 * methods, which place() lays out as label and control pairs, and then calls InitFinder.
 * InitFinder takes the dataset over, clears the criteria, binds the dataset to the grid and opens
 * it through the kind's openList. 打开 or a double-click hands the current row's Id to OnPick.
 * Prior, Next and GoTo move the same dataset's cursor for the bill window's browsing.
 */
#include "ui/bill/BillFinderFrm.h"

#include "core/DataSet.h"
#include "core/Field.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Three label and control pairs per grid row; each pair takes two grid columns, so the criteria
// use six columns.
constexpr int kPerRow = 3;
} // namespace

TBillFinderFrm::TBillFinderFrm(QWidget *owner, const QString &name) : TModalWindow(owner)
{
    setObjectName(name);
    setWindowTitle(u"打开"_s);
    resize(760, 520);
    auto *box = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    auto *criteria = new QWidget(this);
    criteria->setObjectName(u"Panel1"_s);
    // Exists from construction on, so a kind's constructor can call the Add methods, which all go
    // through place() into this layout.
    m_criteria = new QGridLayout(criteria);
    m_criteria->setContentsMargins(0, 0, 0, 0);
    top->addWidget(criteria, 1);
    auto *buttons = new QVBoxLayout;
    auto *find = new QPushButton(u"查询"_s, this);
    find->setObjectName(u"btnFind1"_s);
    // As the default button, Enter in a criteria control runs the query.
    find->setDefault(true);
    auto *reset = new QPushButton(u"重置"_s, this);
    reset->setObjectName(u"btnReset1"_s);
    buttons->addWidget(find);
    buttons->addWidget(reset);
    buttons->addStretch();
    top->addLayout(buttons);
    box->addLayout(top);

    m_grid = new TDBGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetReadOnly(true);
    box->addWidget(m_grid, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *ok = new QPushButton(u"打开"_s, this);
    ok->setObjectName(u"btnOk1"_s);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"Button4"_s);
    cancel->setShortcut(Qt::Key_Escape);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    box->addLayout(bottom);

    connect(find, &QPushButton::clicked, this, &TBillFinderFrm::btnFind1Click);
    connect(reset, &QPushButton::clicked, this, &TBillFinderFrm::btnReset1Click);
    connect(ok, &QPushButton::clicked, this, &TBillFinderFrm::btnOk1Click);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TBillFinderFrm::btnOk1Click);
    // Escape (set on the button above) and 取消 both end the modal run with mrCancel.
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });
}

TBillFinderFrm::~TBillFinderFrm()
{
    // m_list is destroyed right after this body, before QWidget's destructor deletes the grid as a
    // child, so the grid is unbound first and never points at a freed dataset.
    m_grid->SetDataSet(nullptr);
}

void TBillFinderFrm::InitFinder(TDataSet *list, int layoutId)
{
    // Order matters: the criteria are cleared before openList(false, 10), which opens from the
    // blank criteria with at most ten rows.
    m_list.reset(list);
    btnReset1Click();
    m_grid->SetDataSet(list);
    m_grid->SetTag(layoutId);
    m_grid->LoadLayout(layoutId);
    m_grid->HideUncaptionedColumns();
    // The newest bills before any query.
    openList(false, 10);
}

void TBillFinderFrm::place(const QString &label, const QString &caption, QWidget *control)
{
    auto *l = new QLabel(caption, this);
    if (!label.isEmpty())
        l->setObjectName(label);
    l->setBuddy(control);
    // Cells fill row by row; for example the fifth control (m_cell 4) goes to row 1, its label to
    // column 2 and the control to column 3.
    const int row = m_cell / kPerRow, column = (m_cell % kPerRow) * 2;
    m_criteria->addWidget(l, row, column);
    m_criteria->addWidget(control, row, column + 1);
    ++m_cell;
}

void TBillFinderFrm::AddDates(const QString &beginCaption, const QString &endCaption)
{
    m_begin = new TzdDateTimePicker(this);
    m_begin->setObjectName(u"dtpBeginDate1"_s);
    m_end = new TzdDateTimePicker(this);
    m_end->setObjectName(u"dtpEndDate1"_s);
    for (TzdDateTimePicker *d : {m_begin, m_end})
        d->SetShowCheckbox(true);
    place({}, beginCaption, m_begin);
    place({}, endCaption, m_end);
}

TzdDateTimePicker *TBillFinderFrm::AddDate(const QString &name, const QString &caption)
{
    auto *d = new TzdDateTimePicker(this);
    d->setObjectName(name);
    d->SetShowCheckbox(true);
    place({}, caption, d);
    m_dates << d;
    return d;
}

TComboBox *TBillFinderFrm::AddCombo(const QString &name, const QString &label,
                                    const QString &caption)
{
    auto *c = new TComboBox(this);
    c->setObjectName(name);
    place(label, caption, c);
    m_combos << c;
    return c;
}

TzdEdit *TBillFinderFrm::AddEdit(const QString &name, const QString &label, const QString &caption)
{
    auto *e = new TzdEdit(this);
    e->setObjectName(name);
    place(label, caption, e);
    m_edits << e;
    return e;
}

TEdit *TBillFinderFrm::AddPickEdit(const QString &name, const QString &label,
                                   const QString &caption, const std::function<void(TEdit *)> &pick)
{
    auto *holder = new QWidget(this);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto *e = new TEdit(holder);
    e->setObjectName(name);
    e->setReadOnly(true);
    auto *b = new QPushButton(u"..."_s, holder);
    b->setObjectName(u"Button1"_s);
    b->setFixedWidth(28);
    row->addWidget(e, 1);
    row->addWidget(b);
    connect(b, &QPushButton::clicked, this, [e, pick] { pick(e); });
    place(label, caption, holder);
    m_edits << e;
    return e;
}

QVariant TBillFinderFrm::BeginDate() const
{
    // An invalid QVariant when AddDates was never called.
    return m_begin ? m_begin->GetAsDate() : QVariant();
}

QVariant TBillFinderFrm::EndDate() const
{
    return m_end ? m_end->GetAsDate() : QVariant();
}

void TBillFinderFrm::btnFind1Click()
{
    openList(true, -1);
}

void TBillFinderFrm::btnReset1Click()
{
    for (TzdDateTimePicker *d : {m_begin, m_end})
        if (d)
            d->Clear();
    for (TzdDateTimePicker *d : m_dates)
        d->Clear();
    for (TComboBox *c : m_combos)
        c->setCurrentIndex(-1);
    for (TzdEdit *e : m_edits)
        if (auto *held = qobject_cast<TEdit *>(e))
            held->Clear();
        else
            e->clear();
}

void TBillFinderFrm::btnOk1Click()
{
    // Nothing happens on a missing, inactive or empty list or without OnPick; when OnPick returns
    // false the finder stays open.
    if (!m_list || !m_list->Active() || m_list->IsEmpty() || !OnPick)
        return;
    if (OnPick(m_list->FieldByName(u"Id"_s)->AsInteger()))
        CloseWith(mrOk);
}

bool TBillFinderFrm::step(int by, int &id)
{
    if (!m_list || !m_list->Active() || m_list->IsEmpty())
        return false;
    if (by < 0)
        m_list->Prior();
    else
        m_list->Next();
    // The Id is read from wherever the cursor rests after the move.
    id = m_list->FieldByName(u"Id"_s)->AsInteger();
    return true;
}

bool TBillFinderFrm::GoTo(int id)
{
    // False also while the list is missing or not open.
    return m_list && m_list->Active() && m_list->Locate(u"Id"_s, id);
}

bool TBillFinderFrm::Prior(int &id)
{
    return step(-1, id);
}

bool TBillFinderFrm::Next(int &id)
{
    return step(1, id);
}
