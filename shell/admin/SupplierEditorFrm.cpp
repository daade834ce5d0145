/*
 * Edits one supplier in a modal window. A tab bar switches three stacked pages: the general
 * fields, the supplier's documents and the wares it supplies. The general edits are driven by the
 * supplierEdits table, both when a supplier is filled in and when it is saved. A New, Changed or
 * Browse state decides which buttons are enabled and whether the document and ware tabs exist.
 * Documents go through TSupplierDocsSet and TSupDocsEditorFrm. Wares are added through a picker
 * and an inline price row. A picked ware left waiting in m_picked must be ended by endPicked
 * before a save, a cancel, a new supplier, a picker pick or a close goes ahead.
 */
#include "shell/admin/SupplierEditorFrm.h"

#include "core/DisplaySettings.h"
#include "core/Errors.h"
#include "core/Field.h"
#include "core/FileNames.h"
#include "core/KeyValue.h"
#include "core/Messages.h"
#include "core/Operator.h"
#include "core/PickList.h"
#include "core/Rights.h"
#include "core/masterdata/Kinds.h"
#include "core/masterdata/SupplierDocsSet.h"
#include "core/masterdata/SupplierSet.h"
#include "core/schema/SchemaModel.h"
#include "purchasing/SuppwareSet.h"
#include "shell/admin/Tell.h"
#include "ui/DesktopOpen.h"
#include "ui/DialogButtons.h"
#include "ui/PaneArea.h"
#include "ui/TzdEdit.h"
#include "ui/TzdMemo.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/Grids.h"
#include "ui/lists/Lists.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Joins an edit's objectName and label to the RSupplier text member it reads and writes.
struct TSupplierEditDef
{
    const char *name;
    QString label;
    QString RSupplier::*member;
};

// The order is the layout order, two edits to a grid row. Filling, saving and width lookup all
// walk this same list.
const QList<TSupplierEditDef> &supplierEdits()
{
    static const QList<TSupplierEditDef> edits = {
        {"edtName1", u"单位名称*"_s, &RSupplier::Name},
        {"edtLookId1", u"助查码"_s, &RSupplier::LookId},
        {"edtLinkman1", u"联系人"_s, &RSupplier::Linkman},
        {"edtMobile1", u"手机号码"_s, &RSupplier::Mobile},
        {"edtTel1", u"联系电话"_s, &RSupplier::Tel},
        {"edtFax1", u"传真号码"_s, &RSupplier::Fax},
        {"edtAddr1", u"联系地址"_s, &RSupplier::Addr},
        {"edtZip1", u"邮编"_s, &RSupplier::Zip},
        {"edtUrl1", u"网址"_s, &RSupplier::Url},
        {"edtEmail1", u"电子邮件"_s, &RSupplier::Email},
        {"edtSupplies1", u"供应内容"_s, &RSupplier::Supplies},
        {"edtBank1", u"开户银行"_s, &RSupplier::Bank},
        {"edtAccName1", u"开户名称"_s, &RSupplier::AccName},
        {"edtBankId1", u"银行帐号"_s, &RSupplier::BankId},
        {"edtTaxId1", u"税号"_s, &RSupplier::TaxId}};
    return edits;
}

// The stored width of the supplier column an edit writes.
int supplierWidth(QString RSupplier::*member)
{
    // Asks the supplier store for the width of the column that this setter writes.
    return StoredTextWidth<RSupplier>(
        SupplierKind(), [member](RSupplier &r, const QVariant &v) { r.*member = v.toString(); });
}

// A stored name may hold folders (or "..") of whoever stored it: only its last part is
// used on this disk.
QString plainFileName(const QString &stored)
{
    // Backslashes are turned into '/' first so the last part is found on any platform.
    // "C:\docs\a.pdf" gives "a.pdf", while "x/.." gives ".." and an empty name gives "", both of
    // which become "document".
    QString name = QFileInfo(QString(stored).replace(u'\\', u'/')).fileName();
    if (name.isEmpty() || name == u"."_s || name == u".."_s)
        name = u"document"_s;
    return name;
}

// Private to this user and removed when the program ends.
QString documentFolder()
{
    // The folder is created on the first call and removed when the static is destroyed. If it is
    // invalid, every call throws.
    static QTemporaryDir dir;
    if (!dir.isValid())
        throw EDatabaseError(u"无法创建临时文件夹."_s);
    return dir.path();
}

} // namespace

// --- the card ---------------------------------------------------------------------------

TSupplierEditorFrm::TSupplierEditorFrm(QWidget *owner)
    : TModalWindow(owner), m_docs(std::make_unique<TSupplierDocsSet>()),
      m_wares(std::make_unique<TSuppwareSet>())
{
    // The pages are added in the order base, documents, wares. This order matches the tab indices
    // 0, 1 and 2 that SetState creates, so a tab index is also a page index.
    setObjectName(u"SupplierEditorFrm"_s);
    resize(620, 470);
    m_tabs = new QTabBar;
    m_tabs->setObjectName(u"TabControl1"_s);
    m_pages = new QStackedWidget;
    m_base = new QWidget;
    m_base->setObjectName(u"pnlBase1"_s);
    buildBase(m_base);
    m_docPage = buildDocs();
    m_warePage = buildWares();
    m_pages->addWidget(m_base);
    m_pages->addWidget(m_docPage);
    m_pages->addWidget(m_warePage);
    auto *all = new QVBoxLayout(this);
    all->addWidget(m_tabs);
    // The ware picker shows under the pages.
    all->addWidget(new TPaneArea(m_pages, this), 1);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { showPage(tab); });
    edit("edtName1")->setFocus();
}

// The grids are detached before the unique_ptr members destroy the sets. Child widgets are only
// deleted later, in the QWidget base destructor, so the picker is deleted here by hand while the
// sets still exist.
TSupplierEditorFrm::~TSupplierEditorFrm()
{
    m_docGrid->SetDataSet(nullptr);
    m_wareGrid->SetDataSet(nullptr);
    delete m_picker; // before the sets it may reach
}

// Returns null when no child has that name. Every name this file passes is in supplierEdits.
TzdEdit *TSupplierEditorFrm::edit(const char *name) const
{
    return findChild<TzdEdit *>(QLatin1String(name));
}

void TSupplierEditorFrm::buildBase(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    int row = 0;
    // Changes made while SetSupplier fills the edits are ignored. Only the user's typing moves the
    // card to Changed.
    const auto changed = [this] {
        if (!m_filling)
            SetState(Changed);
    };
    for (const TSupplierEditDef &d : supplierEdits()) {
        auto *e = new TzdEdit;
        e->setObjectName(QLatin1String(d.name));
        e->setMaxLength(supplierWidth(d.member));
        connect(e, &QLineEdit::textChanged, this, changed);
        // Edit n goes to grid row n/2 and column pair (n%2)*2. For example, n = 3 lands in row 1,
        // with its label in column 2 and its edit in column 3.
        grid->addWidget(new QLabel(d.label), row / 2, row % 2 * 2);
        grid->addWidget(e, row / 2, row % 2 * 2 + 1);
        ++row;
    }
    m_credits = new QComboBox;
    m_credits->setObjectName(u"cmbCredits1"_s);
    m_credits->setEditable(true);
    m_credits->lineEdit()->setMaxLength(supplierWidth(&RSupplier::Credits));
    // Pick list 2's text is split into lines. Carriage returns are removed and empty lines are
    // skipped.
    m_credits->addItems(TPickList::GetList(2)
                            .split(u'\n', Qt::SkipEmptyParts)
                            .replaceInStrings(u"\r"_s, QString()));
    connect(m_credits, &QComboBox::currentTextChanged, this, changed);
    grid->addWidget(new QLabel(u"信誉评价"_s), row / 2, row % 2 * 2);
    grid->addWidget(m_credits, row / 2, row % 2 * 2 + 1);
    ++row;
    m_note = new TzdMemo;
    m_note->setObjectName(u"edtNote1"_s);
    connect(m_note, &QPlainTextEdit::textChanged, this, changed);
    // The fifteen edits and the credits combo fill sixteen cells, so row becomes 16 and the note
    // takes grid row (16+1)/2 = 8. The buttons go on row 9.
    const int noteRow = (row + 1) / 2;
    grid->addWidget(new QLabel(u"备注"_s), noteRow, 0, Qt::AlignTop);
    grid->addWidget(m_note, noteRow, 1, 1, 3);
    grid->setRowStretch(noteRow, 1);

    auto *buttons = new QHBoxLayout;
    auto *save = MakeDialogButton(page, u"btnSave1"_s, u"确定"_s);
    auto *cancel = MakeDialogButton(page, u"btnCancel1"_s, u"取消"_s);
    auto *add = MakeDialogButton(page, u"btnNewSupplier1"_s, u"新建"_s);
    auto *del = MakeDialogButton(page, u"btnDelSupplier1"_s, u"删除"_s);
    auto *close = MakeDialogButton(page, u"btnClose1"_s, u"关闭"_s);
    buttons->addStretch();
    for (QPushButton *b : {save, cancel, add, del, close})
        buttons->addWidget(b);
    grid->addLayout(buttons, noteRow + 1, 0, 1, 4);
    connect(save, &QPushButton::clicked, this, &TSupplierEditorFrm::btnSave1Click);
    connect(cancel, &QPushButton::clicked, this, &TSupplierEditorFrm::btnCancel1Click);
    connect(add, &QPushButton::clicked, this, &TSupplierEditorFrm::btnNewSupplier1Click);
    connect(del, &QPushButton::clicked, this, &TSupplierEditorFrm::btnDelSupplier1Click);
    connect(close, &QPushButton::clicked, this, [this] { CloseWith(mrOk); });
}

// Builds a read-only grid bound to set, with its tag and saved layout given by layoutId. A button
// without a click handler opens the grid's popup menu just below itself.
TDBGrid *TSupplierEditorFrm::gridPage(QWidget *page, const QString &caption,
                                      const QList<TPageButton> &buttons, TDataSet *set,
                                      int layoutId, void (TSupplierEditorFrm::*dblClick)())
{
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(caption));
    top->addStretch();
    layout->addLayout(top);
    auto *grid = new TDBGrid(page);
    grid->SetReadOnly(true);
    grid->SetDataSet(set);
    grid->SetTag(layoutId);
    grid->LoadLayout(layoutId);
    layout->addWidget(grid, 1);
    connect(grid, &QAbstractItemView::doubleClicked, this, dblClick);
    for (const TPageButton &b : buttons) {
        QPushButton *button = MakeDialogButton(page, QLatin1String(b.name), b.caption);
        top->addWidget(button);
        if (b.click)
            connect(button, &QPushButton::clicked, this, b.click);
        else // the grid's menu under the button
            connect(button, &QPushButton::clicked, this, [grid, button] {
                grid->PopupMenuZd()->popup(button->mapToGlobal(QPoint(0, button->height())));
            });
    }
    return grid;
}

QWidget *TSupplierEditorFrm::buildDocs()
{
    auto *page = new QWidget;
    page->setObjectName(u"pnlDoc1"_s);
    // DocFrom is only filled by the dialog's chosen file, so the grid never shows it.
    m_docs->DocFromFld()->SetVisible(false); // only the dialog's chosen file, never stored
    m_docGrid = gridPage(page, u"供应商相关文档"_s,
                         {{"Button1", u"高级▼"_s, nullptr},
                          {"btnDocAdd1", u"添加"_s, &TSupplierEditorFrm::btnDocAdd1Click},
                          {"btnDocEdit1", u"修改"_s, &TSupplierEditorFrm::btnDocEdit1Click},
                          {"btnDocDelete1", u"删除"_s, &TSupplierEditorFrm::btnDocDelete1Click},
                          {"btnDocOpen1", u"打开"_s, &TSupplierEditorFrm::btnDocOpen1Click}},
                         m_docs.get(), 1277, &TSupplierEditorFrm::btnDocOpen1Click);
    m_docGrid->setObjectName(u"DocGrid1"_s);
    TzdPopupMenu *popup = m_docGrid->PopupMenuZd();
    // Open, delete and properties are inserted at positions 0, 2 and 4, with a separator after
    // each at 1, 3 and 5.
    int at = 0;
    const auto item = [&](const QString &caption, void (TSupplierEditorFrm::*slot)()) {
        auto *a = new QAction(caption, this);
        connect(a, &QAction::triggered, this, slot);
        popup->AddActionItem(a, at++);
        popup->AddSeparator(at++);
    };
    item(u"打开"_s, &TSupplierEditorFrm::btnDocOpen1Click);
    item(u"删除"_s, &TSupplierEditorFrm::btnDocDelete1Click);
    item(u"属性"_s, &TSupplierEditorFrm::btnDocEdit1Click);
    return page;
}

QWidget *TSupplierEditorFrm::buildWares()
{
    auto *page = new QWidget;
    page->setObjectName(u"pnlWare1"_s);
    m_wareGrid =
        gridPage(page, u"供货明细"_s,
                 {{"btnAddSuppware1", u"添加"_s, &TSupplierEditorFrm::btnAddSuppware1Click},
                  {"btnSuppwareMore1", u"高级"_s, nullptr},
                  {"btnDelSuppware1", u"删除"_s, &TSupplierEditorFrm::btnDelSuppware1Click},
                  {"btnEditSuppware1", u"修改"_s, &TSupplierEditorFrm::btnEditSuppware1Click}},
                 m_wares.get(), 1288, &TSupplierEditorFrm::btnEditSuppware1Click);
    m_wareGrid->setObjectName(u"WareGrid1"_s);
    // A picked ware's prices are typed here, in the card that keeps the keys: no window
    // comes up between the pick and the typing.
    m_priceRow = new QWidget(page);
    m_priceRow->setObjectName(u"pnlPrice1"_s);
    auto *row = new QHBoxLayout(m_priceRow);
    row->setContentsMargins(0, 0, 0, 0);
    // The ware under the captions its code and name have everywhere.
    for (auto [caption, value] :
         {std::pair{LblWareS01, &m_pickedCode}, {LblWareS02, &m_pickedName}}) {
        row->addWidget(new QLabel(caption, m_priceRow));
        *value = new QLabel(m_priceRow);
        row->addWidget(*value);
    }
    m_pickedCode->setObjectName(u"lblWareS01"_s);
    m_pickedName->setObjectName(u"lblWareS02"_s);
    row->addStretch(1);
    const auto number = [this](const QString &name) {
        auto *e = new TzdEdit(m_priceRow);
        e->setObjectName(name);
        e->SetEditType(TEditType::etNumber);
        e->setAlignment(Qt::AlignRight);
        // With Enter not moving focus on, returnPressed reaches SavePicked.
        e->SetTabOnEnter(false); // Enter stores the price
        return e;
    };
    m_pickedPrice = number(u"edtPrice1"_s);
    m_pickedTaxPrice = number(u"edtTaxPrice1"_s);
    m_pickedNotes = new QLineEdit(m_priceRow);
    m_pickedNotes->setObjectName(u"edtNotes1"_s);
    m_pickedNotes->setMaxLength(SchemaTextWidth(u"suppwares"_s, u"Notes"_s));
    QPushButton *save = MakeDialogButton(m_priceRow, u"btnSavePrice1"_s, u"保存"_s);
    QPushButton *drop = MakeDialogButton(m_priceRow, u"btnCancelPrice1"_s, u"取消"_s);
    for (auto [caption, box] : {std::pair<QString, QWidget *>{u"单价"_s, m_pickedPrice},
                                {u"含税价"_s, m_pickedTaxPrice},
                                {u"备注"_s, m_pickedNotes}}) {
        auto *label = new QLabel(caption, m_priceRow);
        label->setBuddy(box);
        row->addWidget(label);
        row->addWidget(box);
    }
    row->addWidget(save);
    row->addWidget(drop);
    page->layout()->addWidget(m_priceRow);
    m_priceRow->hide();
    connect(save, &QPushButton::clicked, this, &TSupplierEditorFrm::SavePicked);
    connect(drop, &QPushButton::clicked, this, &TSupplierEditorFrm::DropPicked);
    for (QLineEdit *box : {static_cast<QLineEdit *>(m_pickedPrice),
                           static_cast<QLineEdit *>(m_pickedTaxPrice), m_pickedNotes})
        connect(box, &QLineEdit::returnPressed, this, &TSupplierEditorFrm::SavePicked);
    return page;
}

void TSupplierEditorFrm::Execute(QWidget *owner, const RSupplier &supplier,
                                 const std::function<bool(int)> &onDelete,
                                 const std::function<bool(RSupplier &)> &onSave)
{
    // The right is checked before the window is built, so without it nothing opens.
    CheckRight(Right::Suppliers);
    TSupplierEditorFrm frm(owner);
    frm.SetSupplier(supplier);
    frm.OnDelete = onDelete;
    frm.OnSave = onSave;
    frm.ShowModal();
}

// With m_filling set, the edits' change signals do not mark the card as Changed. SetState(Browse)
// or SetState(New) at the end then decides the buttons and tabs.
void TSupplierEditorFrm::SetSupplier(const RSupplier &r)
{
    // Nothing of the supplier shown before stays: its waiting ware, the picker's search.
    clearPicked();
    if (m_picker)
        m_picker->ClearSearch();
    m_id = r.Id;
    m_filling = true;
    for (const TSupplierEditDef &d : supplierEdits())
        edit(d.name)->setText(r.*d.member);
    m_credits->setEditText(r.Credits);
    m_note->setPlainText(r.Note);
    m_filling = false;
    SetState(Changed);

    // Both sets are opened for this supplier's Id, so the two grids show only its rows.
    m_docs->OpenSupplier(r.Id);
    m_wares->Where()->SupplierIdFld()->SetAsInteger(r.Id);
    m_wares->Query();

    setWindowTitle(r.Name);
    // Only a stored supplier is remembered. A cancel after "新建" can then return to it; for
    // example, after viewing Id 7, a cancel reloads 7.
    SetState(r.Id > 0 ? Browse : New);
    if (r.Id > 0)
        m_lastId = r.Id;
}

// New and delete are enabled only in Browse, and save and cancel only outside it. The tab bar's
// signals are blocked while tabs change, so showPage runs once here. Changed leaves the tab and
// page as they are.
void TSupplierEditorFrm::SetState(int s)
{
    m_state = s;
    findChild<QPushButton *>(u"btnNewSupplier1"_s)->setEnabled(s == Browse);
    findChild<QPushButton *>(u"btnDelSupplier1"_s)->setEnabled(s == Browse);
    findChild<QPushButton *>(u"btnSave1"_s)->setEnabled(s != Browse);
    findChild<QPushButton *>(u"btnCancel1"_s)->setEnabled(s != Browse);
    const QSignalBlocker quiet(m_tabs);
    if (m_tabs->count() == 0)
        m_tabs->addTab(u"常规"_s);
    // A new supplier has no Id for documents or wares, so only the first tab is kept.
    if (s == New) {
        setWindowTitle(u"新建供应商"_s);
        while (m_tabs->count() > 1)
            m_tabs->removeTab(1);
    } else if (s == Browse && m_tabs->count() <= 1) {
        m_tabs->addTab(u"文件"_s);
        m_tabs->addTab(u"供货"_s);
    }
    if (s != Changed) {
        m_tabs->setCurrentIndex(0);
        showPage(0);
    }
}

void TSupplierEditorFrm::showPage(int tab)
{
    // An empty tab bar reports -1, which is raised to the base page.
    m_pages->setCurrentIndex(qMax(tab, 0));
    // The wares picked go to the supplied wares' page only.
    if (m_picker && m_pages->currentWidget() != m_warePage)
        m_picker->hide();
}

// The name must have more than blanks. A waiting ware is ended first. The record is then built
// fresh from the edits with m_id. OnSave may give r an Id, and SetSupplier then moves the card to
// Browse.
void TSupplierEditorFrm::btnSave1Click()
{
    if (edit("edtName1")->text().trimmed().isEmpty()) {
        Tell(u"\r\n请输入单位名称.\t\t"_s);
        edit("edtName1")->setFocus();
        return;
    }
    if (!endPicked())
        return;
    RSupplier r;
    r.Id = m_id;
    for (const TSupplierEditDef &d : supplierEdits())
        r.*d.member = edit(d.name)->text();
    r.Credits = m_credits->currentText();
    r.Note = m_note->toPlainText();
    if (OnSave && OnSave(r))
        SetSupplier(r);
}

// Reloads the last stored supplier. When there is none, or the load fails, the card closes with
// mrCancel.
void TSupplierEditorFrm::btnCancel1Click()
{
    if (!endPicked())
        return;
    RSupplier r;
    if (m_lastId > 0 && TSupplierSet::Load(m_lastId, r))
        SetSupplier(r);
    else
        CloseWith(mrCancel);
}

void TSupplierEditorFrm::btnNewSupplier1Click()
{
    if (!endPicked())
        return;
    SetSupplier(EmptySupplier());
}

// The message names the text now in the name edit. The card closes only when OnDelete reports that
// the delete succeeded.
void TSupplierEditorFrm::btnDelSupplier1Click()
{
    const QString text = u"\r\n确定要删除' %1 '吗?\t"_s.arg(edit("edtName1")->text());
    if (ShowMessage({MsgKind::Warning, MsgButtons::OkCancel, text, {}}) != MsgAnswer::Ok)
        return;
    if (OnDelete && OnDelete(m_id)) {
        clearPicked(); // its supplier's price list went with it
        CloseWith(mrOk);
    }
}

// The documents tab exists only in Browse, so m_id here is a stored supplier. The dialog's save
// writes straight into m_docs.
void TSupplierEditorFrm::btnDocAdd1Click()
{
    RSupplierDoc doc;
    doc.SupplierId = m_id;
    doc.BizDate = QDate::currentDate();
    doc.Handman = CurrentOperator().LoginId;
    doc.Billman = CurrentOperator().LoginId;
    doc.BillTime = QDateTime::currentDateTime();
    TSupDocsEditorFrm::Execute(this, doc, [this](RSupplierDoc &d) { return m_docs->SaveRow(d); });
}

// Does nothing while the set is closed or empty. The same check guards delete and open.
void TSupplierEditorFrm::btnDocEdit1Click()
{
    if (!m_docs->Active() || m_docs->IsEmpty())
        return;
    RSupplierDoc doc;
    m_docs->GetAsData(doc);
    TSupDocsEditorFrm::Execute(this, doc, [this](RSupplierDoc &d) { return m_docs->SaveRow(d); });
}

void TSupplierEditorFrm::btnDocDelete1Click()
{
    if (!m_docs->Active() || m_docs->IsEmpty())
        return;
    if (ConfirmDelete(m_docs->DocNameFld()->AsString()))
        m_docs->DeleteRow(-1);
}

// A replaceable static. The default hands the file to the desktop's opener.
std::function<void(const QString &)> &TSupplierEditorFrm::DocumentOpener()
{
    static std::function<void(const QString &)> open = [](const QString &path) {
        OpenWithDesktop(QUrl::fromLocalFile(path));
    };
    return open;
}

// The document's bytes are written into the temporary folder and then opened from there.
void TSupplierEditorFrm::btnDocOpen1Click()
{
    if (!m_docs->Active() || m_docs->IsEmpty())
        return;
    QByteArray data;
    if (!TSupplierDocsSet::LoadDocData(m_docs->dlIdFld()->AsInteger(), data))
        return;
    // A name cut before its extension was kept still opens by what the file is.
    const QString path =
        QDir(documentFolder())
            .filePath(FileNameForContent(plainFileName(m_docs->DocNameFld()->AsString()), data));
    QFile file(path);
    // A failed open and a short write both throw. Truncate replaces an earlier copy that has the
    // same name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        throw EDatabaseError(u"无法创建文件 %1."_s.arg(QDir::toNativeSeparators(path)));
    file.close();
    if (DocumentOpener())
        DocumentOpener()(path);
}

// The picker is created once, as a child of the card, and reused for every later add.
void TSupplierEditorFrm::btnAddSuppware1Click()
{
    if (!m_picker) {
        m_picker = new TSuppwarePickFrm(this);
        m_picker->OnWarePicked = [this](const RWare &w) { return WarePicked(w); };
    }
    m_picker->ShowPicker();
}

// A ware picked while another is still waiting ends the waiting one first. A false result tells
// the picker that the pick was not taken. The supplier name and linkman come from the edits as
// they stand now.
bool TSupplierEditorFrm::WarePicked(const RWare &ware)
{
    if (!endPicked())
        return false;
    RSuppware r;
    r.SupplierId = m_id;
    r.SuppName = edit("edtName1")->text();
    r.SuppLinkman = edit("edtLinkman1")->text();
    r.WareId = ware.Id;
    r.WareS01 = ware.Code;
    r.WareS02 = ware.Name;
    r.WareS03 = ware.LookId;
    r.WareS04 = ware.PartNo;
    r.WareS05 = ware.Brand;
    r.WareS06 = ware.Package;
    m_picked = r;
    m_pickedCode->setText(ware.Code);
    m_pickedName->setText(ware.Name);
    m_pickedPrice->clear();
    m_pickedTaxPrice->clear();
    m_pickedNotes->clear();
    m_priceRow->show();
    m_pickedPrice->setFocus(Qt::OtherFocusReason);
    return true;
}

// After a save, focus goes back to where the next ware is picked. The bool result matters only to
// callers that read it.
bool TSupplierEditorFrm::SavePicked()
{
    if (!storePicked())
        return false;
    focusNextPick();
    return true;
}

void TSupplierEditorFrm::DropPicked()
{
    clearPicked();
    focusNextPick();
}

void TSupplierEditorFrm::focusNextPick()
{
    // Where the picker still shows, the next pick.
    if (m_picker && m_picker->isVisible())
        m_picker->DBGrid1()->setFocus(Qt::OtherFocusReason);
    else
        m_wareGrid->setFocus(Qt::OtherFocusReason);
}

// m_picked's WareId must be above zero for a row to be waiting. When SaveRow fails, the row stays
// shown with what was typed.
bool TSupplierEditorFrm::storePicked()
{
    if (m_picked.WareId <= 0)
        return false;
    RSuppware r = m_picked; // the supplier it was picked for
    r.Price = m_pickedPrice->GetAsVariant();
    r.TaxPrice = m_pickedTaxPrice->GetAsVariant();
    r.Notes = m_pickedNotes->text();
    if (!SaveSuppware(r))
        return false;
    clearPicked();
    return true;
}

// Clears the waiting record and the price row, then hides the row.
void TSupplierEditorFrm::clearPicked()
{
    m_picked = RSuppware{};
    m_pickedCode->clear();
    m_pickedName->clear();
    m_pickedPrice->clear();
    m_pickedTaxPrice->clear();
    m_pickedNotes->clear();
    m_priceRow->hide();
}

// True lets the caller go ahead, false keeps the card where it is. A Yes whose save fails falls
// through to staying, just like Cancel.
bool TSupplierEditorFrm::endPicked()
{
    if (m_picked.WareId <= 0)
        return true;
    // A ware picked but nothing typed for it yet: nothing is lost.
    if (m_pickedPrice->text().isEmpty() && m_pickedTaxPrice->text().isEmpty() &&
        m_pickedNotes->text().isEmpty()) {
        clearPicked();
        return true;
    }
    // Asked outside any save: the answer may store the price first.
    const QString text = u"\r\n供应商' %1 '的供货' %2 '尚未保存,是否保存?\t"_s.arg(
        m_picked.SuppName, m_picked.WareS02);
    switch (ShowMessage({MsgKind::Question, MsgButtons::YesNoCancel, text, {}})) {
    case MsgAnswer::Yes:
        if (storePicked())
            return true;
        break;
    case MsgAnswer::No:
        clearPicked();
        return true;
    default:
        break;
    }
    // He stays with the waiting ware: its row in sight, the keys in its price.
    if (const int tab = m_pages->indexOf(m_warePage); tab < m_tabs->count())
        m_tabs->setCurrentIndex(tab);
    m_pickedPrice->setFocus(Qt::OtherFocusReason);
    return false;
}

// Ignoring the event keeps the window open while the waiting ware is kept.
void TSupplierEditorFrm::closeEvent(QCloseEvent *event)
{
    if (!endPicked()) {
        event->ignore();
        return;
    }
    TModalWindow::closeEvent(event);
}

void TSupplierEditorFrm::btnEditSuppware1Click()
{
    if (!m_wares->Active() || m_wares->IsEmpty())
        return;
    // The dialog's save goes through the same SaveSuppware as the inline price row.
    TSuppwareEditFrm::Execute(m_wares->AsData(), [this](RSuppware &s) { return SaveSuppware(s); });
}

void TSupplierEditorFrm::btnDelSuppware1Click()
{
    if (!m_wares->Active() || m_wares->IsEmpty())
        return;
    if (ShowMessage(
            {MsgKind::Warning, MsgButtons::OkCancel, u"\r\n确定要删除此供货信息吗?\t"_s, {}}) ==
        MsgAnswer::Ok)
        m_wares->DeleteRow();
}

// Both the edit dialog and the price row store through the ware set's SaveRow.
bool TSupplierEditorFrm::SaveSuppware(RSuppware &r)
{
    return m_wares->SaveRow(r);
}

// --- with the supplier list -------------------------------------------------------------

void InstallSupplierEditor()
{
    // The card only reads the list's record r. Saves reach the list through save, using the card's
    // own RSupplier built in btnSave1Click.
    SetRecordEditor<RSupplier>(ListEditors::Supplier,
                               [](RSupplier &r, const TSaveRecord<RSupplier> &save,
                                  const std::function<bool(int)> &onDelete) {
                                   TSupplierEditorFrm::Execute(nullptr, r, onDelete, save);
                               });
}
