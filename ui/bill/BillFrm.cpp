/*
 * Provides the common bill window that every bill kind builds on: a tool bar of actions, a header
 * group of controls, the lines grid with its buttons inside a pane area, and a footer with the
 * maker and checker stamps. A kind describes itself through TBillKind, adds header controls with
 * the Add methods and calls InitBill with its lines dataset. Bills are loaded, created, saved,
 * checked and deleted through m_store; each display happens inside a TQuiet scope, so that the
 * program's own writes do not count as typing. SetBillState then sets the actions, the title and
 * whether the bill can be edited. EditCtrlChanged turns a browsed bill into a modified one, and
 * m_touched decides whether closing asks to save.
 */
#include "ui/bill/BillFrm.h"

#include "core/DataSet.h"
#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/GridLayoutStore.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "core/Variants.h"
#include "core/docs/ListStep.h"
#include "core/schema/SchemaModel.h"
#include "ui/PaneArea.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdEdit.h"
#include "ui/TzdPopupMenu.h"
#include "ui/bill/BillFinderFrm.h"
#include "ui/bill/LinePickerFrm.h"
#include "ui/lists/Grids.h"
#include "ui/lists/LookupCombo.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One tool-bar action: its object name, by which the code finds it with findChild, and its
// caption.
struct TActionDef
{
    const char *name;
    const char *caption;
};
// The order of creation only; the tool bar's order and the handlers are set in buildActions.
const TActionDef kActions[] = {{"NewAction1", "新建"},
                               {"CopyAction1", "复制"},
                               {"SaveAction1", "保存"},
                               {"CancelAction1", "取消"},
                               {"DropAction1", "删除"},
                               {"HelpAction1", "帮助"},
                               {"PrintAction1", "打印"},
                               {"FindAction1", "查找"},
                               {"PriorAction1", "上一单"},
                               {"NextAction1", "下一单"},
                               {"ExitAction1", "退出"},
                               {"CheckAction1", "审核"},
                               {"UnchkAction1", "反审"},
                               {"DetailsAddAction1", "增加明细"},
                               {"DetailsDeleteAction1", "删除该行"},
                               {"DetailsPropAction1", "属性"}};

// The columns every bill line shows from its ware.
const QStringList kWareColumns{u"WareId"_s,      u"WareCode"_s,    u"WareName"_s, u"WarePartNo"_s,
                               u"WareBrand"_s,   u"WarePackage"_s, u"WareUnit"_s, u"WareLocation"_s,
                               u"WareInPrice"_s, u"WareOutPrice"_s};

// Whether a required control holds a value: a combo with an item chosen, a line edit with
// non-blank text, or a group with one radio button checked (none checked gives false). Any other
// control counts as filled.
bool selected(QWidget *w)
{
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentIndex() >= 0;
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return !edit->text().trimmed().isEmpty();
    // A group of radio buttons: one of them chosen.
    const QList<QRadioButton *> radios = w->findChildren<QRadioButton *>();
    if (!radios.isEmpty())
        return std::any_of(radios.begin(), radios.end(),
                           [](const QRadioButton *r) { return r->isChecked(); });
    return true;
}

} // namespace

// Saves m_quiet and sets it; the destructor restores the saved value, so nested scopes keep the
// window quiet until the outermost one ends.
TBillFrm::TQuiet::TQuiet(TBillFrm *f) : frm(f), was(f->m_quiet)
{
    frm->m_quiet = true;
}

TBillFrm::TQuiet::~TQuiet()
{
    frm->m_quiet = was;
}

TBillFrm::TBillFrm(QWidget *owner, const QString &name, const TBillKind &kind)
    : TaFrm(owner), m_kind(kind)
{
    setObjectName(name);
    // The window is destroyed once it closes, so closeEvent is the last chance to keep unsaved
    // typing.
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormStyle(TFormStyle::fsStayOnTop);
    if (QWidget *main = owner ? owner->window() : nullptr)
        move(main->x() + 20, main->y() + 50);
    resize(820, 560);
    auto *box = new QVBoxLayout(this);
    // Must come before the line buttons below, which look their actions up by name.
    buildActions();
    box->addWidget(m_toolBar);

    m_header = new QGroupBox(this);
    m_header->setObjectName(u"GroupBox1"_s);
    m_headerGrid = new QGridLayout(m_header);
    auto *no = new QLabel(u"NO."_s, m_header);
    m_code = new QLabel(m_header);
    m_code->setObjectName(u"txtCode1"_s);
    m_headerGrid->addWidget(no, 0, 4);
    m_headerGrid->addWidget(m_code, 0, 5);
    m_userCode = AddEdit(u"edtUserCode1"_s, u"单号"_s, 1, 4);
    m_bizDate = new TzdDateTimePicker(m_header);
    m_bizDate->setObjectName(u"edtBizDate1"_s);
    m_headerGrid->addWidget(new QLabel(u"日期"_s, m_header), 2, 4);
    m_headerGrid->addWidget(m_bizDate, 2, 5);
    connect(m_bizDate, &QDateTimeEdit::dateTimeChanged, this, &TBillFrm::EditCtrlChanged);
    m_note = AddEdit(u"edtNote1"_s, u"备注"_s, 4, 0);
    m_headerGrid->addWidget(m_note, 4, 1, 1, 5);
    box->addWidget(m_header);

    // The lines with their buttons above the panes (the line picker) the clerk shows.
    auto *lines = new QWidget(this);
    auto *linesBox = new QVBoxLayout(lines);
    linesBox->setContentsMargins(0, 0, 0, 0);
    // The lines widget is handed to the pane area rather than to the box, which takes the pane
    // area instead.
    m_panes = new TPaneArea(lines, this);
    box->addWidget(m_panes, 1);

    m_panel2 = new QWidget(lines);
    m_panel2->setObjectName(u"Panel2"_s);
    auto *p2 = new QVBoxLayout(m_panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    m_pnlBill = new QWidget(m_panel2);
    m_pnlBill->setObjectName(u"pnlBill1"_s);
    p2->addWidget(m_pnlBill, 1);
    linesBox->addWidget(m_panel2, 1);

    auto *panel3 = m_panel3 = new QWidget(lines);
    panel3->setObjectName(u"Panel3"_s);
    auto *p3 = new QHBoxLayout(panel3);
    p3->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, panel3);
        b->setObjectName(name);
        p3->addWidget(b);
        return b;
    };
    QPushButton *add = button(u"btnAddLine1"_s, u"增加明细"_s);
    QPushButton *del = button(u"btnDelLine1"_s, u"删除该行"_s);
    // The buttons trigger the actions instead of calling the handlers, so the commit of open
    // editors and the enabled check in buildActions apply to them too.
    connect(add, &QPushButton::clicked, findChild<QAction *>(u"DetailsAddAction1"_s),
            &QAction::trigger);
    connect(del, &QPushButton::clicked, findChild<QAction *>(u"DetailsDeleteAction1"_s),
            &QAction::trigger);
    // The buttons look as their actions are: grey on a checked bill.
    for (auto [b, name] :
         {std::pair{add, u"DetailsAddAction1"_s}, {del, u"DetailsDeleteAction1"_s}}) {
        QAction *a = findChild<QAction *>(name);
        b->setEnabled(a->isEnabled());
        connect(a, &QAction::enabledChanged, b, &QWidget::setEnabled);
    }
    QPushButton *infos = button(u"btnWareInfos1"_s, u"相关▼"_s);
    connect(infos, &QPushButton::clicked, this, [this, infos] { m_grid->PopupButtonClick(infos); });
    // The generate button exists only for kinds that ask for it; editors are committed first, and
    // its enabled state is checked again because the commit may change the bill's state.
    if (m_kind.generate) {
        m_generate = button(m_kind.generateName, m_kind.generateText);
        connect(m_generate, &QPushButton::clicked, this, [this] {
            if (CommitOpenEditors(this) && m_generate->isEnabled())
                generateBill();
        });
    }
    p3->addStretch();
    linesBox->addWidget(panel3);

    m_panel1 = new QWidget(this);
    m_panel1->setObjectName(u"Panel1"_s);
    auto *p1 = new QHBoxLayout(m_panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    // Each stamp is a caption label followed by a stretching value label, named so that
    // DisplayStamps can fill it.
    auto stamp = [&](const QString &name, const QString &caption) {
        p1->addWidget(new QLabel(caption, m_panel1));
        auto *l = new QLabel(m_panel1);
        l->setObjectName(name);
        p1->addWidget(l, 1);
        return l;
    };
    m_billman = stamp(u"txtBillman1"_s, u"制单人:"_s);
    m_billTime = stamp(u"txtBillTime1"_s, u"制单时间:"_s);
    m_checkman = stamp(u"txtCheckman1"_s, u"审核人:"_s);
    m_checkTime = stamp(u"txtCheckTime1"_s, u"审核时间:"_s);
    box->addWidget(m_panel1);
}

TBillFrm::~TBillFrm() = default;

void TBillFrm::buildActions()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(u"ToolBar1"_s);
    auto act = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    // Each action becomes a child of the window, which is what lets the findChild lookups in this
    // class find it by name.
    for (const TActionDef &d : kActions) {
        auto *a = new QAction(QString::fromUtf8(d.caption), this);
        a->setObjectName(QLatin1String(d.name));
        addAction(a);
    }
    const std::pair<const char *, void (TBillFrm::*)()> handlers[] = {
        {"NewAction1", &TBillFrm::NewAction1Execute},
        {"CopyAction1", &TBillFrm::CopyAction1Execute},
        {"SaveAction1", &TBillFrm::SaveAction1Execute},
        {"CancelAction1", &TBillFrm::CancelAction1Execute},
        {"DropAction1", &TBillFrm::DropAction1Execute},
        {"PrintAction1", &TBillFrm::PrintAction1Execute},
        {"FindAction1", &TBillFrm::FindAction1Execute},
        {"PriorAction1", &TBillFrm::PriorAction1Execute},
        {"NextAction1", &TBillFrm::NextAction1Execute},
        {"CheckAction1", &TBillFrm::CheckAction1Execute},
        {"UnchkAction1", &TBillFrm::UnchkAction1Execute},
        {"DetailsAddAction1", &TBillFrm::DetailsAddAction1Execute},
        {"DetailsDeleteAction1", &TBillFrm::DetailsDeleteAction1Execute},
        {"DetailsPropAction1", &TBillFrm::DetailsPropAction1Execute}};
    // The tool-bar buttons take no focus: what is typed in a cell is handed over first, and
    // an action that the typing disabled (审核 of a bill now modified) does not run.
    for (const auto &[name, handler] : handlers)
        connect(act(name), &QAction::triggered, this, [this, a = act(name), handler = handler] {
            // A failed commit of a cell editor drops the action altogether.
            if (CommitOpenEditors(this) && a->isEnabled())
                (this->*handler)();
        });
    // Exit only closes the window; closeEvent decides whether it may close and asks about saving.
    connect(act("ExitAction1"), &QAction::triggered, this, &QWidget::close);
    connect(act("HelpAction1"), &QAction::triggered, this, [this] { ShowHelp(); });
    for (const char *name : {"HelpAction1", "DropAction1", "CopyAction1", "NewAction1",
                             "CancelAction1", "SaveAction1", "CheckAction1", "PrintAction1",
                             "FindAction1", "PriorAction1", "NextAction1", "ExitAction1"})
        m_toolBar->addAction(act(name));
    // Hidden, not removed: SetBillState still enables or disables it, and it also needs
    // m_kind.copy to be enabled.
    act("CopyAction1")->setVisible(m_kind.copy);
    // "设置" drops the line grid's menu; a kind without lines has none to show.
    auto *settings = new QToolButton(m_toolBar);
    settings->setObjectName(u"ToolButton3"_s);
    settings->setText(u"设置"_s);
    m_toolBar->insertWidget(act("DropAction1"), settings);
    connect(settings, &QToolButton::clicked, this, [this, settings] {
        // m_grid exists only after InitBill with lines, so the button does nothing for a kind
        // without lines.
        if (m_grid)
            m_grid->PopupButtonClick(settings);
    });
}

// Unlike AddEdit, the label takes an object name too; a change of the chosen item counts as typing
// through EditCtrlChanged.
TComboBox *TBillFrm::AddCombo(const QString &name, const QString &label, const QString &caption,
                              int row, int column)
{
    auto *l = new QLabel(caption, m_header);
    l->setObjectName(label);
    auto *c = new TComboBox(m_header);
    c->setObjectName(name);
    // Stretching as the edits beside them do: a short list would leave the combo narrow.
    c->setSizePolicy(QSizePolicy::Expanding, c->sizePolicy().verticalPolicy());
    l->setBuddy(c);
    m_headerGrid->addWidget(l, row, column);
    m_headerGrid->addWidget(c, row, column + 1);
    connect(c, &QComboBox::currentIndexChanged, this, &TBillFrm::EditCtrlChanged);
    return c;
}

TzdEdit *TBillFrm::AddEdit(const QString &name, const QString &caption, int row, int column)
{
    auto *l = new QLabel(caption, m_header);
    auto *e = new TzdEdit(m_header);
    e->setObjectName(name);
    l->setBuddy(e);
    m_headerGrid->addWidget(l, row, column);
    m_headerGrid->addWidget(e, row, column + 1);
    connect(e, &QLineEdit::textChanged, this, &TBillFrm::EditCtrlChanged);
    return e;
}

// Caps each header edit, including the line edit inside an editable combo, at its column's text
// width in m_headerTable. The column comes from m_columns, else from the control's name: for
// example "edtNote1" gives "Note". A width of zero or less leaves the edit as it is.
void TBillFrm::limitHeaderTexts()
{
    static const QRegularExpression named(u"^(?:edt|cmb)(\\w+)1$"_s);
    for (QLineEdit *e : m_header->findChildren<QLineEdit *>()) {
        auto *combo = qobject_cast<QComboBox *>(e->parentWidget());
        QWidget *control = combo ? static_cast<QWidget *>(combo) : e;
        QString column = m_columns.value(control);
        if (column.isEmpty())
            column = named.match(control->objectName()).captured(1);
        // Number edits have no text column: they stop at their figure instead. Setting the
        // same length again would move the cursor.
        const int width = column.isEmpty() ? 0 : SchemaTextWidth(m_headerTable, column);
        if (width > 0 && e->maxLength() != width)
            e->setMaxLength(width);
    }
}

// Checking or unchecking the date's box counts as a change as well as a new date.
TzdDateTimePicker *TBillFrm::AddDate(const QString &name, const QString &caption, int row,
                                     int column)
{
    auto *l = new QLabel(caption, m_header);
    auto *d = new TzdDateTimePicker(m_header);
    d->setObjectName(name);
    d->SetShowCheckbox(true);
    l->setBuddy(d);
    m_headerGrid->addWidget(l, row, column);
    m_headerGrid->addWidget(d, row, column + 1);
    connect(d, &QDateTimeEdit::dateTimeChanged, this, &TBillFrm::EditCtrlChanged);
    connect(d, &TzdDateTimePicker::CheckedChanged, this, &TBillFrm::EditCtrlChanged);
    return d;
}

// The button takes its own grid cell, for example the cell right of the control, where
// pickButtonBeside looks for it.
QPushButton *TBillFrm::AddPickButton(const QString &name, int row, int column,
                                     const std::function<void()> &pick)
{
    auto *b = new QPushButton(u"..."_s, m_header);
    b->setObjectName(name);
    b->setMaximumWidth(28);
    m_headerGrid->addWidget(b, row, column);
    connect(b, &QPushButton::clicked, this, pick);
    return b;
}

// The control must already sit in the header grid: it moves with the button into a new widget that
// takes the control's old cell and span. That new parent is what tells pickButtonBeside to search
// the shared cell.
QPushButton *TBillFrm::AddPickButtonTo(QWidget *control, const QString &name,
                                       const std::function<void()> &pick)
{
    int row = 0, column = 0, rows = 0, columns = 0;
    m_headerGrid->getItemPosition(m_headerGrid->indexOf(control), &row, &column, &rows, &columns);
    auto *cell = new QWidget(m_header);
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    m_headerGrid->removeWidget(control);
    control->setParent(cell);
    line->addWidget(control, 1);
    auto *b = new QPushButton(u"..."_s, cell);
    b->setObjectName(name);
    b->setMaximumWidth(28);
    line->addWidget(b);
    m_headerGrid->addWidget(cell, row, column, rows, columns);
    connect(b, &QPushButton::clicked, this, pick);
    return b;
}

// A linear search among the header's labels by buddy; nullptr when no label names the control.
QLabel *TBillFrm::LabelOf(QWidget *control) const
{
    for (QLabel *l : m_header->findChildren<QLabel *>())
        if (l->buddy() == control)
            return l;
    return nullptr;
}

// A null lines dataset marks a kind without lines: the panes and the property action are hidden
// and m_grid stays null, which the rest of the class checks for.
void TBillFrm::InitBill(TDataSet *lines)
{
    m_lines = lines;
    if (!m_kind.userCode) {
        LabelOf(m_userCode)->hide();
        m_userCode->hide();
    }
    if (!lines) {
        m_panes->hide();
        findChild<QAction *>(u"DetailsPropAction1"_s)->setVisible(false);
        return;
    }
    m_grid = new TzdBillGrid(m_pnlBill);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_panes->SetMainFocus(m_grid);
    auto *l = new QVBoxLayout(m_pnlBill);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_grid);
    m_grid->SetDataSet(lines);
    // The grid's layout id is the kind's own when positive, else its report group, and the report
    // group's saved layout serves when the grid's own is empty.
    const int layout = m_kind.layoutId > 0 ? m_kind.layoutId : m_kind.reportGroup;
    m_grid->SetTag(layout);
    QString style = TGridLayoutStore::Load(layout);
    // A company's style saved before the grid had its own id.
    if (style.isEmpty() && layout != m_kind.reportGroup)
        style = TGridLayoutStore::Load(m_kind.reportGroup);
    m_grid->ApplyLayoutText(style);
    // The ware columns and the kind's own are read-only, plus Price under price rule 4 or Fund
    // otherwise. Price is made editable again when the kind lists Fund: for example rule 4 with
    // Fund listed leaves Fund read-only and Price open.
    QStringList readOnly = kWareColumns + m_kind.readOnly;
    readOnly << (m_kind.priceRule == 4 ? u"Price"_s : u"Fund"_s);
    if (m_kind.readOnly.contains(u"Fund"_s))
        readOnly.removeAll(u"Price"_s);
    for (const QString &f : readOnly)
        m_grid->SetColumnReadOnly(f, true);
    for (const QString &f : m_kind.sums)
        m_grid->SetFooterSum(f);
    TzdPopupMenu *menu = m_grid->PopupMenuZd();
    auto act = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    if (lines->FindField(u"WareId"_s)) {
        menu->AddItem(QStringLiteral("-"), true);
        menu->AddItem(u"货物属性"_s, true, [act] { act("DetailsPropAction1")->trigger(); });
    } else {
        act("DetailsPropAction1")->setVisible(false); // lines without a ware
    }
    menu->AddItem(QStringLiteral("-"), true);
    // The actions themselves: the items are greyed with the buttons on a checked bill.
    menu->AddActionItem(act("DetailsDeleteAction1"), 0);
    menu->AddActionItem(act("DetailsAddAction1"), 0);
    // A line's entry cell waits for the window only while the user stays on it.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (m_grid->SelectedIndex() != m_grid->FindColumn(m_kind.entryField))
            m_entryPending = false;
    });
    // Enter past the last cell adds a line where the bill takes lines.
    connect(m_grid, &TzdBillGrid::OnNewRow, this, [this] { DetailsAddAction1Execute(); });
    // A change in the lines' editing state counts as typing unless the window is writing them
    // itself.
    lines->OnStateChange = [this](TDataSet &) {
        if (!m_quiet)
            EditCtrlChanged();
    };
}

QString TBillFrm::StateCaption() const
{
    return QStringLiteral("%1 - %2").arg(m_kind.title, BillStateWord(m_state));
}

// Sets the actions, the check button, the title and whether the bill can be edited from
// BillActions(state). Save and Cancel share the save flag, Check shares Delete's, and Copy also
// needs the kind to copy.
void TBillFrm::SetBillState(int state)
{
    const TBillActions a = BillActions(state);
    auto act = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    act("SaveAction1")->setEnabled(a.save);
    act("CancelAction1")->setEnabled(a.save);
    act("CopyAction1")->setEnabled(a.copy && m_kind.copy);
    act("PrintAction1")->setEnabled(a.copy);
    act("DropAction1")->setEnabled(a.drop);
    act("CheckAction1")->setEnabled(a.drop);
    act("UnchkAction1")->setEnabled(a.uncheck);
    for (const char *n : {"NewAction1", "PriorAction1", "NextAction1", "FindAction1"})
        act(n)->setEnabled(a.navigate);
    act("DetailsAddAction1")->setEnabled(a.lines);
    act("DetailsDeleteAction1")->setEnabled(a.lines);
    if (m_generate)
        m_generate->setEnabled(a.generate);
    // One toolbar button carries check or uncheck.
    QAction *shown = state == bsChecked ? act("UnchkAction1") : act("CheckAction1");
    QAction *hidden = state == bsChecked ? act("CheckAction1") : act("UnchkAction1");
    // The check and uncheck actions share one place on the tool bar: the one needed is inserted
    // before the other, which is then removed. The swap happens only when the needed one is
    // missing.
    if (!m_toolBar->actions().contains(shown)) {
        m_toolBar->insertAction(hidden, shown);
        m_toolBar->removeAction(hidden);
    }
    // Stored before the title, setEditable and followLineRefusal, which all read m_state.
    m_state = state;
    // A bill shown anew (loaded, new, saved, cancelled) starts untouched; typing sets it.
    if (state != bsModified)
        m_touched = false;
    setWindowTitle(StateCaption());
    setEditable(a.lines);
    followLineRefusal();
}

// Empty means lines may be added, also for a kind without lines. Otherwise the reason for a
// checked or closed bill, or the line-right findings without their first two characters.
QString TBillFrm::LineRefusal() const
{
    if (!m_lines)
        return {};
    if (m_state == bsChecked)
        return QStringLiteral("该单据已审核,不能增加明细.");
    if (m_state == bsClosed)
        return QStringLiteral("没有打开的单据,不能增加明细. 请先新建或打开一张单据.");
    return lineRightFindings().mid(2);
}

// Hides every shown line picker while lines are refused; LineRefusal is not even worked out when
// no picker is shown.
void TBillFrm::followLineRefusal()
{
    const QList<TLinePickerFrm *> pickers = findChildren<TLinePickerFrm *>();
    if (std::none_of(pickers.begin(), pickers.end(),
                     [](const TLinePickerFrm *p) { return !p->isHidden(); }))
        return;
    if (LineRefusal().isEmpty())
        return;
    for (TLinePickerFrm *picker : pickers)
        if (!picker->isHidden())
            picker->HidePicker();
}

// True when lines are refused: the pickers are hidden and the reason is shown.
bool TBillFrm::RefuseLines()
{
    const QString refusal = LineRefusal();
    if (refusal.isEmpty())
        return false;
    followLineRefusal();
    ShowInfo(refusal);
    return true;
}

void TBillFrm::setEditable(bool editable)
{
    // Some kinds add header controls after InitBill: the widths are set when the header
    // becomes editable.
    if (editable)
        limitHeaderTexts();
    m_header->setEnabled(editable);
    // The lines panel stays enabled even on a read-only bill, so its grid can still be scrolled
    // and selected; read-only is set on the grid itself.
    m_panel2->setEnabled(true);
    if (m_grid)
        m_grid->SetReadOnly(!editable);
}

// The finder's OnPick: false keeps the finder open after the message.
bool TBillFrm::LoadBill(int id)
{
    if (!showStored(id)) {
        tellRefusal(QStringLiteral("对不起,找不到单据(%1),请刷新检查.").arg(id), u"\r\n"_s);
        return false;
    }
    return true;
}

bool TBillFrm::showStored(int id)
{
    // The bill is displayed inside a TQuiet scope, so the filling of controls and lines does not
    // turn it into a modified bill; only then is its state set.
    if (!m_store.loadHeld(id))
        return false;
    {
        TQuiet quiet(this);
        m_store.displayHeld();
    }
    SetBillState(ShownBillState(m_store.heldId(), m_store.heldChecked()));
    startPickersAnew();
    return true;
}

// Blanks the window the same quiet way and leaves it closed, with no bill held.
void TBillFrm::ClearBill()
{
    {
        TQuiet quiet(this);
        m_store.displayBlank();
    }
    SetBillState(bsClosed);
    startPickersAnew();
}

void TBillFrm::startPickersAnew()
{
    for (TLinePickerFrm *picker : findChildren<TLinePickerFrm *>()) {
        picker->ClearSearch();
        picker->Reread();
    }
}

void TBillFrm::DisplayStamps(const QString &billman, const QVariant &billTime,
                             const QString &checkman, const QVariant &checkTime)
{
    // A null or invalid time shows as an empty label.
    auto text = [](const QVariant &v) {
        return v.isNull() || !v.isValid() ? QString() : DateTimeText(v);
    };
    m_billman->setText(billman);
    m_billTime->setText(text(billTime));
    m_checkman->setText(checkman);
    m_checkTime->setText(text(checkTime));
}

void TBillFrm::EditCtrlChanged()
{
    // A header naming what the operator may not change takes no lines.
    if (!m_quiet)
        followLineRefusal();
    // Only states not above bsBrowse in the enum's order take typing. bsBrowse turns into
    // ChangedBillState's result; the others only set m_touched.
    if (m_quiet || m_state > bsBrowse)
        return;
    // A read-only box is written by the program (a total following the lines), not typed.
    if (auto *edit = qobject_cast<QLineEdit *>(sender()); edit && edit->isReadOnly())
        return;
    if (m_state == bsBrowse)
        SetBillState(ChangedBillState(m_state));
    m_touched = true;
}

void TBillFrm::NewAction1Execute()
{
    // A kind without a right of its own for new bills (0) asks none.
    if (m_kind.newRight > 0 && !CurrentOperator().CheckRight(m_kind.newRight, false))
        return;
    {
        TQuiet quiet(this);
        // false shows a blank new bill, true (in CopyAction1Execute) a copy of the held one.
        m_store.displayNew(false);
    }
    SetBillState(bsNew);
    startPickersAnew();
}

void TBillFrm::CopyAction1Execute()
{
    if (!m_kind.copy)
        return;
    // A kind without a right of its own for new bills (0) asks none.
    if (m_kind.newRight > 0 && !CurrentOperator().CheckRight(m_kind.newRight, false))
        return;
    {
        TQuiet quiet(this);
        m_store.displayNew(true);
    }
    SetBillState(bsNew);
    // Set after SetBillState, which clears it: a copy already counts as typed, so closing it asks
    // to save.
    m_touched = true;
    startPickersAnew();
}

void TBillFrm::CancelAction1Execute()
{
    if (ShowMessage({MsgKind::Question,
                     MsgButtons::OkCancel,
                     QStringLiteral("\r\n确定要取消所做的修改吗?\t\t"),
                     {}}) != MsgAnswer::Ok)
        return;
    // A new bill goes back to the held one as stored now: one deleted meanwhile (删除, then
    // 新建) is gone.
    if (m_state == bsModified ||
        (m_state == bsNew && m_store.heldId() > 0 && m_store.loadHeld(m_store.heldId()))) {
        {
            TQuiet quiet(this);
            m_store.displayHeld();
        }
        SetBillState(ShownBillState(m_store.heldId(), m_store.heldChecked()));
        startPickersAnew();
    } else {
        ClearBill();
    }
}

QString TBillFrm::lineFindings() const
{
    if (!m_lines)
        return {};
    // Repeated wares pass unless the kind asks for unique wares and AllowRepeatWares is off.
    return CheckLineFacts(LineFacts(), m_kind.checkQty, !m_kind.uniqueWares || AllowRepeatWares);
}

// Whether a choice control has anything to choose (a blank entry does not count).
bool TBillFrm::hasChoices(QWidget *control)
{
    // A control that is not a combo always counts; a combo of only blank items does not.
    auto *combo = qobject_cast<QComboBox *>(control);
    if (!combo)
        return true;
    for (int i = 0; i < combo->count(); ++i)
        if (!combo->itemText(i).trimmed().isEmpty())
            return true;
    return false;
}

// The "..." button in the cell right of a header control, through which its choices are made.
QPushButton *TBillFrm::pickButtonBeside(QWidget *control) const
{
    // A control moved by AddPickButtonTo shares its cell's widget with the button. Otherwise the
    // cell right of the control's span is searched: for example a control in column 1 spanning one
    // column has its button in column 2.
    if (control->parentWidget() != m_header) // sharing its cell with the button
        return control->parentWidget()->findChild<QPushButton *>();
    const int index = m_headerGrid->indexOf(control);
    if (index < 0)
        return nullptr;
    int row = 0, column = 0, rows = 0, columns = 0;
    m_headerGrid->getItemPosition(index, &row, &column, &rows, &columns);
    QLayoutItem *beside = m_headerGrid->itemAtPosition(row, column + columns);
    return beside ? qobject_cast<QPushButton *>(beside->widget()) : nullptr;
}

bool TBillFrm::checkRequired()
{
    QList<TRequiredField> fields;
    QWidget *firstMissing = nullptr;
    // Each required control's label turns red when it is empty and back to the window's text
    // colour when filled.
    for (QWidget *w : requiredControls()) {
        QLabel *label = LabelOf(w);
        const bool ok = selected(w);
        if (!ok && !firstMissing)
            firstMissing = w;
        if (label) {
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, ok ? palette().color(QPalette::WindowText) : Qt::red);
            label->setPalette(p);
        }
        TRequiredField f{label ? label->text() : w->objectName(), ok};
        // An empty field with nothing to choose from tells the clerk which "..." button creates
        // its choices.
        if (!ok && !hasChoices(w))
            if (QPushButton *pick = pickButtonBeside(w))
                f.createdWith = QStringLiteral("它右边的\"%1\"按钮").arg(pick->text());
        fields << f;
    }
    const QString missing = MissingFields(fields);
    if (missing.isEmpty())
        return true;
    ShowInfo(RequiredMessage(missing) + NoChoicesHints(fields));
    // Focus goes to the first empty control in the order of requiredControls.
    firstMissing->setFocus();
    return false;
}

QList<TLineFacts> TBillFrm::LineFacts() const
{
    QList<TLineFacts> facts;
    if (!m_lines)
        return facts;
    // A line still being edited is posted first, so its WareId and Qty are read as typed.
    m_lines->CheckBrowseMode();
    TField *ware = m_lines->FieldByName(u"WareId"_s);
    TField *qty = m_lines->FieldByName(u"Qty"_s);
    for (int row = 0; row < m_lines->RecordCount(); ++row)
        facts << TLineFacts{m_lines->ValueAt(row, ware), m_lines->ValueAt(row, qty)};
    return facts;
}

void TBillFrm::SaveAction1Execute()
{
    // The checks run in this order, and the first one that fails stops the save: required fields,
    // header and line findings, then the kind's confirmation.
    if (!checkRequired())
        return;
    const QString findings = headerFindings() + lineFindings();
    if (!findings.isEmpty()) {
        ShowInfo(findings);
        return;
    }
    if (!confirmSave())
        return;
    QString msg;
    if (m_store.saveBill(msg)) {
        // The stored bill again: its number and line ids, so a second save updates it.
        displayHeldKeepingPlace();
        SetBillState(bsBrowse);
        // What the pickers offer may have been taken by this save.
        startPickersAnew();
        // Stored, with lines the store kept as they stood under an older rule.
        if (!msg.isEmpty())
            ShowMessage({MsgKind::Warning, MsgButtons::Ok, msg, {}});
    } else if (!msg.isEmpty()) {
        ShowMessage({MsgKind::Error,
                     MsgButtons::Ok,
                     QStringLiteral("\r\n对不起,保存操作失败,返回的提示如下:\r\n\r\n%1").arg(msg),
                     {}});
        // Refused for what another clerk changed meanwhile: the pickers offer it as it is now.
        for (TLinePickerFrm *picker : findChildren<TLinePickerFrm *>())
            picker->Reread();
    }
}

void TBillFrm::displayHeldKeepingPlace()
{
    // The line, the cell and the horizontal scroll are read before the reload replaces the lines.
    const int row = m_lines ? m_lines->RecNo() : 0;
    const int column = m_grid ? m_grid->SelectedIndex() : -1;
    const int scrolled = m_grid ? m_grid->horizontalScrollBar()->value() : 0;
    {
        TQuiet quiet(this);
        m_store.displayHeld();
    }
    if (!m_grid || row <= 0 || row > m_lines->RecordCount())
        return;
    // The grid settles on the reloaded rows first; then the line and cell the user was on.
    QTimer::singleShot(0, this, [this, row, column, scrolled] {
        // Checked again at the delayed call, since the lines may have changed in the meantime.
        if (row > m_lines->RecordCount())
            return;
        m_lines->SetRecNo(row);
        if (column >= 0)
            m_grid->SetSelectedIndex(column);
        m_grid->horizontalScrollBar()->setValue(scrolled);
    });
}

void TBillFrm::tellRefusal(const QString &text, const QString &lead) const
{
    // Kinds that ask for it get a warning box with the lead prepended; the others get an
    // information box with the text alone.
    if (m_kind.warnRefusals)
        ShowMessage({MsgKind::Warning, MsgButtons::Ok, lead + text, {}});
    else
        ShowInfo(text);
}

void TBillFrm::DropAction1Execute()
{
    // Only the bill's maker may delete it; then the store may still refuse, and the clerk confirms
    // against the bill's code.
    if (m_store.heldBillman() != CurrentOperator().LoginId) {
        tellRefusal(m_kind.notMaker);
        return;
    }
    QString refusal;
    if (!m_store.canDeleteHeld(refusal)) {
        ShowInfo(refusal);
        return;
    }
    if (ShowMessage({MsgKind::Warning,
                     MsgButtons::OkCancel,
                     QStringLiteral("\r\n您确定要删除该单据%1吗?\t\t").arg(m_store.heldCode()),
                     {}}) != MsgAnswer::Ok)
        return;
    QString msg;
    if (m_store.deleteHeld(msg))
        ClearBill();
    else
        tellRefusal(msg);
}

// The kind's check findings block the check. toggleHeld flips the stored bill, which is then shown
// again quietly as checked.
void TBillFrm::CheckAction1Execute()
{
    const QString refusal = checkFindings();
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    if (m_store.toggleHeld()) {
        {
            TQuiet quiet(this);
            m_store.displayHeld();
        }
        SetBillState(bsChecked);
    }
}

// The same toggle in the other direction, back to a browsed bill, without any findings.
void TBillFrm::UnchkAction1Execute()
{
    if (m_store.toggleHeld()) {
        {
            TQuiet quiet(this);
            m_store.displayHeld();
        }
        SetBillState(bsBrowse);
    }
}

void TBillFrm::PrintAction1Execute()
{
    printHeld();
}

// Uses the finder's list only while m_finderOrder is set; otherwise it passes a null list, and the
// store's neighbourId gives the order.
int TBillFrm::stepInOrder(int fromId, int by)
{
    // The finder's list, once a bill was opened from it, is the browsing order; a finder of
    // one search goes on in the store's order past the list's ends.
    return StepOverList(m_finderOrder ? m_finder->List() : nullptr, fromId, by,
                        m_kind.finderPerSearch ? TListEnd::Beyond : TListEnd::Stay,
                        m_kind.finderOnly, m_store.neighbourId);
}

void TBillFrm::walk(int by)
{
    // A bill of the list deleted meanwhile is passed: the list is as the finder left it.
    WalkToLoadable(
        m_store.heldId(), [this, by](int fromId) { return stepInOrder(fromId, by); },
        [this](int id) { return showStored(id); });
}

void TBillFrm::PriorAction1Execute()
{
    walk(-1);
}

void TBillFrm::NextAction1Execute()
{
    walk(1);
}

void TBillFrm::FindAction1Execute()
{
    showFinder();
}

// The finder is made once and kept with its list. Kinds with one finder per search get blank
// criteria each time it opens again.
void TBillFrm::showFinder()
{
    if (!m_finder) {
        m_finder = makeFinder();
        if (!m_finder)
            return;
        m_finder->OnPick = [this](int id) { return LoadBill(id); };
    } else if (m_kind.finderPerSearch) {
        m_finder->btnReset1Click();
    }
    // Cancelled, the finder leaves the browsing where it was: on the bill shown, in the
    // list it was opened from (a finder-only kind keeps to the list even so).
    if (m_finder->ShowModal() == TModalWindow::mrOk) {
        m_finderOrder = true;
    } else if (m_finderOrder || m_kind.finderOnly) {
        const bool onHeld = m_finder->GoTo(m_store.heldId());
        m_finderOrder = onHeld || m_kind.finderOnly;
    }
}

void TBillFrm::DetailsAddAction1Execute()
{
    if (!m_lines)
        return;
    // Enter past the last cell of a bill that takes no lines opens nothing; where the
    // action is offered the clerk is told why.
    if (!LineRefusal().isEmpty()) {
        // Enter past the last cell reaches here even while the action is disabled; then the
        // refusal stays silent.
        if (findChild<QAction *>(u"DetailsAddAction1"_s)->isEnabled())
            RefuseLines();
        return;
    }
    if (mayAddLines())
        pickLines();
}

void TBillFrm::DetailsDeleteAction1Execute()
{
    if (!m_lines)
        return;
    // On an empty list nothing is deleted, yet the bill still counts as changed below.
    if (!m_lines->IsEmpty()) {
        if (!mayDeleteLine())
            return;
        m_lines->Delete();
    }
    if (m_state == bsBrowse)
        SetBillState(bsModified);
    if (m_state < bsBrowse)
        m_touched = true;
}

void TBillFrm::DetailsPropAction1Execute()
{
    TField *ware = m_lines ? m_lines->FindField(u"WareId"_s) : nullptr;
    // Only a line with a positive ware id opens the ware's properties.
    if (ware && !m_lines->IsEmpty() && ware->AsInteger() > 0)
        showLineWare(ware->AsInteger());
}

void TBillFrm::showLineWare(int wareId)
{
    if (WareGridHooks().showWare)
        WareGridHooks().showWare(wareId, -1);
}

void TBillFrm::closeEvent(QCloseEvent *event)
{
    // A cell editor that cannot commit keeps the window open.
    if (!CommitOpenEditors(this)) {
        event->ignore();
        return;
    }
    // Nothing typed since the bill was shown or saved: nothing to lose, nothing to ask.
    const bool saveEnabled = findChild<QAction *>(u"SaveAction1"_s)->isEnabled() && m_touched;
    TCloseAnswer answer = TCloseAnswer::Keep;
    // Yes saves, No discards, and anything else keeps the window.
    if (saveEnabled) {
        switch (ShowMessage({MsgKind::Question,
                             MsgButtons::YesNoCancel,
                             QStringLiteral("\r\n单据已修改,是否保存?\t\t"),
                             {}})) {
        case MsgAnswer::Yes:
            answer = TCloseAnswer::Save;
            break;
        case MsgAnswer::No:
            answer = TCloseAnswer::Discard;
            break;
        default:
            break;
        }
    }
    // The save callback counts as saved when the Save action is disabled afterwards, as
    // SetBillState(bsBrowse) leaves it after a successful save.
    const bool close = BillMayClose(saveEnabled, answer, [this] {
        SaveAction1Execute();
        return !findChild<QAction *>(u"SaveAction1"_s)->isEnabled();
    });
    if (close)
        event->accept();
    else
        event->ignore();
}
