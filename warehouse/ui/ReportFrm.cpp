/*
 * Provides the frames of the warehouse report windows: a title banner, a stay-on-top table window
 * with a read-only grid and a status row, and a report window that adds a criteria panel with
 * query and function buttons. A subclass supplies ReportSet, CriteriaSet and query. Find runs
 * query under a batch guard and records the set as queried. switchKind rebinds the grid, and
 * bindGrid then applies the figure rights, loads the layout, widens figure columns and sets the
 * footer sums. Long computations report through ShowProgress. Print sends the report and its
 * criteria row to the current kind's print group.
 */
#include "warehouse/ui/ReportFrm.h"

#include "core/DataSet.h"
#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "core/Rights.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdPopupMenu.h"
#include "ui/WindowStacking.h"
#include "ui/lists/LookupEdit.h"
#include "ui/report/ProjRep.h"
#include "warehouse/ui/WarePropFrm.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

bool isMoney(const QString &name)
{
    // A field counts as money by name: Fund or Price anywhere in it, or exactly Balance.
    return name.contains("Fund"_L1) || name.contains("Price"_L1) || name == "Balance"_L1;
}

bool isQuantity(const QString &name)
{
    // The money test comes first, so StockFund counts as money even though it starts with Stock.
    // InQty and StockQty count as quantities.
    return !isMoney(name) && (name.contains("Qty"_L1) || name.startsWith("Stock"_L1));
}

QLabel *boldTitle(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(u"LblTitle1"_s);
    QFont font(u"宋体"_s, 9);
    font.setBold(true);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

TTitle1Fra::TTitle1Fra(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"Title1Fra1"_s);
    setFixedHeight(49);
    resize(637, 49);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *image = new QLabel(this);
    image->setObjectName(u"Image1"_s);
    image->setFixedSize(48, 48);
    m_title = boldTitle(this);
    auto *shape = new QFrame(this);
    shape->setObjectName(u"Shape1"_s);
    shape->setFixedHeight(1);
    shape->setStyleSheet(u"background: gray"_s);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(image);
    row->addWidget(m_title, 1);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addLayout(row, 1);
    col->addWidget(shape);
}

void TTitle1Fra::SetTitle(const QString &title)
{
    m_title->setText(title);
}

TTblFrm::TTblFrm(QWidget *owner) : TaFrm(owner)
{
    // The window deletes itself when closed, and its child widgets go with it.
    setAttribute(Qt::WA_DeleteOnClose);
    SetFormStyle(TFormStyle::fsStayOnTop);
    setWindowTitle(u"TblFrm"_s);
    resize(750, 550);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    m_banner = new QWidget(this);
    m_banner->setObjectName(u"Image1"_s);
    m_banner->setFixedHeight(49);
    m_title = boldTitle(m_banner);
    (new QHBoxLayout(m_banner))->addWidget(m_title);

    m_grid = new TzdDBGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetReadOnly(true);
    m_grid->SetRowSelect(true);

    m_status = new QWidget(this);
    m_status->setObjectName(u"StatusPanel1"_s);
    m_status->setFixedHeight(18);
    m_bar = new QProgressBar(m_status);
    m_bar->setObjectName(u"ProgressBar1"_s);
    m_bar->setTextVisible(false);
    m_bar->hide();
    auto *statusRow = new QHBoxLayout(m_status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first, so the bar sits at the right and widgets inserted at 0 line up at
    // the left.
    statusRow->addStretch(1);
    statusRow->addWidget(m_bar);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(m_banner);
    col->addWidget(m_grid, 1);
    col->addWidget(m_status);
}

void TTblFrm::showEvent(QShowEvent *event)
{
    TaFrm::showEvent(event);
    // This applies only to shows the program asks for, not to those the window system sends, for
    // example on restoring from minimised.
    if (!event->spontaneous())
        MaximiseInWorkArea(this);
}

TWhReportFrm::TWhReportFrm(QWidget *owner, const TReportKind &kind) : TTblFrm(owner), m_kind(kind)
{
    setGeometry(20, 20, 760, 560);
    setWindowTitle(kind.caption);
    // The plain banner gives way to TTitle1Fra, which is inserted above it along with the panel.
    // The column then reads: title frame, panel, hidden banner, grid, status.
    m_banner->hide();
    m_title->setText(kind.title);
    m_titleFra = new TTitle1Fra(this);
    m_titleFra->SetTitle(kind.title);
    m_panel = new QWidget(this);
    m_panel->setObjectName(u"Panel1"_s);
    auto *panelRow = new QHBoxLayout(m_panel);
    panelRow->addStretch(1);
    // The query time goes to the status row: in the criteria row it took their room.
    m_time = new QLabel(m_status);
    m_time->setObjectName(u"FTimeLabel"_s);
    static_cast<QHBoxLayout *>(m_status->layout())->insertWidget(0, m_time);
    auto *find = new QPushButton(u"查询"_s, m_panel);
    find->setObjectName(u"btnFind1"_s);
    connect(find, &QPushButton::clicked, this, &TWhReportFrm::Find);
    panelRow->addWidget(find);
    m_button2 = new QPushButton(u"功能▼"_s, m_panel);
    m_button2->setObjectName(u"Button2"_s);
    connect(m_button2, &QPushButton::clicked, this,
            [this] { m_grid->PopupButtonClick(m_button2); });
    panelRow->addWidget(m_button2);
    auto *col = static_cast<QVBoxLayout *>(layout());
    col->insertWidget(0, m_titleFra);
    col->insertWidget(1, m_panel);

    m_grid->SetMultiSelect(kind.multiSelect);
    m_grid->SetTag(kind.layout);
    addTopItem(u"Action1"_s, u"打印..."_s, [this] { Print(); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { OpenRow(); });
}

void TWhReportFrm::switchKind(const TReportKind &kind)
{
    // Only group and layout change. The caption, title and other flags stay as the window was made
    // with.
    m_kind.group = kind.group;
    m_kind.layout = kind.layout;
    m_grid->SetTag(kind.layout);
    bindGrid();
}

QLabel *TWhReportFrm::addCriterion(const QString &label, QWidget *control)
{
    auto *row = static_cast<QHBoxLayout *>(m_panel->layout());
    // Example: on the first call the count is 3, so at is 0. With a label, the label goes to 0 and
    // the control to 1, so the next call sees a count of 5 and gets at 2.
    const int at = row->count() - 3; // before the stretch and the buttons
    // An empty label adds the control alone and returns nullptr. Otherwise the label becomes the
    // control's buddy.
    QLabel *made = label.isEmpty() ? nullptr : new QLabel(label, m_panel);
    if (made) {
        made->setBuddy(control);
        row->insertWidget(at, made);
    }
    row->insertWidget(at + (made ? 1 : 0), control);
    return made;
}

void TWareCriteriaEdits::Clear() const
{
    for (QLineEdit *e : {code, name, partNo, lookId})
        e->clear();
    cata->Clear();
}

void TWareCriteriaEdits::PickCata() const
{
    RWareCata held;
    // The category shown now is the dialog's starting point. The callback keeps only the edit
    // pointer, and its result goes back to PickClass.
    cata->GetWareCata(held);
    TEdit *edit = cata;
    TClassWareDlgFrm::PickClass(held.Code,
                                [edit](const RWareCata &c) { return edit->WareCataPicked(c); });
}

TWareCriteriaEdits TWhReportFrm::addWareCriteria()
{
    TWareCriteriaEdits w;
    w.cata = new TEdit(m_panel);
    w.cata->setObjectName(u"edtWareClass1"_s);
    w.cata->setReadOnly(true);
    addCriterion(u"分类"_s, w.cata);
    auto *pick = new QPushButton(u"..."_s, m_panel);
    pick->setObjectName(u"btnWareClass1"_s);
    pick->setMaximumWidth(28); // as beside the other pickers' edits
    // The copy of w taken here has only cata set, which is the one member PickCata reads. code,
    // name, partNo and lookId are assigned later.
    connect(pick, &QPushButton::clicked, this, [w] { w.PickCata(); });
    addCriterion({}, pick);
    auto edit = [this](const QString &name, const QString &label, const QString &labelName) {
        auto *e = new QLineEdit(m_panel);
        e->setObjectName(name);
        e->setMaximumWidth(110);
        if (QLabel *l = addCriterion(label, e); l && !labelName.isEmpty())
            l->setObjectName(labelName);
        return e;
    };
    w.code = edit(u"edtWareCode1"_s, u"货号"_s, {});
    w.name = edit(u"edtWareName1"_s, LblWareS02, u"lblWareName1"_s);
    w.partNo = edit(u"edtWarePartNo1"_s, LblWareS04, u"lblWarePartNo1"_s);
    w.lookId = edit(u"edtWareLookId1"_s, u"助查码"_s, {});
    return w;
}

QAction *TWhReportFrm::addTopItem(const QString &name, const QString &caption,
                                  std::function<void()> fn)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, std::move(fn));
    TzdPopupMenu *menu = m_grid->PopupMenuZd();
    // The first item also adds a separator at 0. Each action goes in at m_topItems, ahead of the
    // separator, so top items stand above it in the order they were added.
    if (m_topItems == 0)
        menu->AddSeparator(0)->setData(1);
    menu->AddActionItem(action, m_topItems)->setData(1);
    ++m_topItems;
    return action;
}

QList<const TField *> TWhReportFrm::SummedFields() const
{
    QList<const TField *> summed;
    for (const TField *f : ReportSet() ? ReportSet()->Fields() : QList<TField *>())
        if (f->Visible() && f->Summed())
            summed << f;
    return summed;
}

void TWhReportFrm::bindGrid()
{
    // Rights are applied first, so fields are withheld before the grid binds the set and loads the
    // layout.
    applyRights();
    m_grid->SetDataSet(ReportSet());
    m_grid->LoadLayout(m_kind.layout);
    // Figures need room for their digits where no layout was stored.
    for (int i = 0; i < m_grid->ColumnCount(); ++i) {
        const TField *f = m_grid->ColumnField(i);
        const bool figure =
            f && (f->DataType() == TFieldType::Float || f->DataType() == TFieldType::Currency);
        // Example: a price column stored at 40 px is widened to 64, while a text column keeps its
        // width.
        if (figure && m_grid->Column(i).width < 64)
            m_grid->SetColumnWidth(i, 64);
    }
    for (const TField *f : SummedFields()) {
        m_grid->SetFooterSum(f->FieldName());
        m_grid->SetFooterFormat(f->FieldName(), u"0.##"_s);
    }
    m_grid->SetFooterRowCount(1);
    m_grid->SetSumListActive(true);
}

// Amounts and prices need right 2025, quantities 2031, as the stock of a ware does.
void TWhReportFrm::applyRights()
{
    // Windows whose kind has figureRights off, such as the bill-list windows, show every figure.
    if (!m_kind.figureRights)
        return;
    const bool qty = HasRight(Right::SeeQty);
    const bool money = HasRight(Right::SeePrice);
    // The criteria go to the printer too: a chosen ware's figures stay behind as well.
    for (TDataSet *set : {ReportSet(), CriteriaSet()})
        for (TField *f : set ? set->Fields() : QList<TField *>()) {
            if ((!qty && isQuantity(f->FieldName())) || (!money && isMoney(f->FieldName())))
                f->Withhold();
        }
}

void TWhReportFrm::Find()
{
    m_bar->show();
    // The guard's destructor runs when Find ends, also when query throws, so the bar and the
    // progress dialog do not stay up.
    struct Hide
    {
        TWhReportFrm *f;
        ~Hide()
        {
            f->m_bar->hide();
            if (f->m_progress)
                f->m_progress->hide();
            f->m_progressShown.Reset();
        }
    } hide{this};
    {
        // The grid follows once, at the end.
        TBatchGuard batch(*ReportSet());
        query();
    }
    // This line is reached only when query returned. From then on the set is in m_queried, which
    // Print and OpenRow depend on.
    m_queried.insert(ReportSet());
}

void TWhReportFrm::ShowProgress(int total, int current)
{
    // total equal to current ends the run: the bar and the dialog are hidden and the throttle is
    // reset for the next run.
    if (total == current) {
        m_bar->setValue(0);
        m_bar->hide();
        if (m_progress)
            m_progress->hide();
        m_progressShown.Reset();
        return;
    }
    // m_progressShown throttles the updates, and a skipped call changes nothing.
    if (!m_progressShown.Due())
        return;
    m_bar->setMaximum(total);
    m_bar->setValue(current);
    m_bar->show();
    // The dialog is made on first use and reused afterwards. It has no cancel button, is modal to
    // this window, and appears at once.
    if (!m_progress) {
        m_progress = new QProgressDialog(this);
        m_progress->setObjectName(u"ProgressDialog"_s);
        m_progress->setWindowTitle(m_kind.title);
        m_progress->setLabelText(u"正在计算,请稍候..."_s);
        m_progress->setCancelButton(nullptr);
        m_progress->setWindowModality(Qt::WindowModal);
        m_progress->setMinimumDuration(0);
    }
    m_progress->setMaximum(total);
    m_progress->setValue(current);
    if (!m_progress->isVisible())
        m_progress->show();
    // Paint the dialog and the window while the computation goes on.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TWhReportFrm::Print()
{
    // The sets stand open but empty until the first query.
    if (!CheckDataSetActive(Queried()))
        return;
    // The report and its criteria row print together under the kind's print group.
    TProjRep::PrintDataSets({ReportSet(), CriteriaSet()}, m_kind.group);
}

TBillShower TWhReportFrm::OpenBillHook;

void TWhReportFrm::openBill(int kind, int id)
{
    // Without a hook, opening a bill does nothing.
    if (OpenBillHook)
        OpenBillHook(kind, this, id);
}

void TWhReportFrm::showTime(double seconds)
{
    // %f gives six decimals, so 1.5 seconds shows as 用时 1.500000 秒.
    m_time->setText(QString::asprintf("用时 %f 秒", seconds));
}
