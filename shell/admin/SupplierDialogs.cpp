/*
 * Two modal dialogs for the supplier card: one edits a stored document's details and the other
 * edits one supplied-ware row. Each one fills its controls from a record and, on OK, copies the
 * controls back into a copy of that record. It then hands the copy to OnSave and closes only when
 * OnSave returns true. The document dialog lets only a new document choose a file. It then checks
 * that the file can be read and shortens the file's name to fit the table. The edit widths come
 * from the schema's column widths.
 */
#include "shell/admin/SupplierDialogs.h"

#include "core/ChosenPath.h"
#include "core/DisplaySettings.h"
#include "core/FileNames.h"
#include "core/Operator.h"
#include "core/schema/SchemaModel.h"
#include "ui/CharacterLimit.h"
#include "ui/DialogButtons.h"
#include "ui/FileDialogs.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdEdit.h"
#include "ui/TzdMemo.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The characters the document table keeps of a name.
int docNameWidth()
{
    // The same width limits the name edit and shortens a chosen file's name, so the two always
    // agree.
    return SchemaTextWidth(u"supplierdocs"_s, u"DocName"_s);
}

} // namespace

// --- document dialog --------------------------------------------------------------------

TSupDocsEditorFrm::TSupDocsEditorFrm(QWidget *owner) : QDialog(owner), TFormBase(this)
{
    setObjectName(u"SupDocsEditorFrm"_s);
    setWindowTitle(u"供应商文档"_s);
    resize(460, 400);
    auto *client = new QWidget;
    auto *grid = new QGridLayout(client);
    m_label = new QLabel(u"请选择一个文件"_s);
    m_label->setObjectName(u"Label1"_s);
    m_choose = MakeDialogButton(client, u"Button1"_s, u"选择..."_s);
    m_file = new QLabel;
    m_file->setObjectName(u"lblFile1"_s);
    const auto line = [](const QString &name) {
        auto *e = new QLineEdit;
        e->setObjectName(name);
        return e;
    };
    m_name = line(u"Edit1"_s);
    // The document name is limited to the DocName column's width. The other text edits use the
    // widths of their own columns.
    LimitToCharacters(m_name, docNameWidth());
    m_date = new TzdDateTimePicker;
    m_date->setObjectName(u"Edit2"_s);
    m_handman = line(u"Edit3"_s);
    m_handman->setMaxLength(SchemaTextWidth(u"supplierdocs"_s, u"Handman"_s));
    m_notes = new TzdMemo;
    m_notes->setObjectName(u"Memo1"_s);
    m_billman = line(u"Edit4"_s);
    m_billman->setMaxLength(SchemaTextWidth(u"supplierdocs"_s, u"Billman"_s));
    m_billTime = line(u"Edit5"_s);
    grid->addWidget(m_label, 0, 0, 1, 2);
    grid->addWidget(m_choose, 0, 3);
    grid->addWidget(m_file, 1, 0, 1, 4);
    grid->addWidget(new QLabel(u"文档名称"_s), 2, 0);
    grid->addWidget(m_name, 2, 1, 1, 3);
    grid->addWidget(new QLabel(u"获取日期"_s), 3, 0);
    grid->addWidget(m_date, 3, 1);
    grid->addWidget(new QLabel(u"经手人"_s), 3, 2);
    grid->addWidget(m_handman, 3, 3);
    grid->addWidget(new QLabel(u"备注"_s), 4, 0, Qt::AlignTop);
    grid->addWidget(m_notes, 4, 1, 1, 3);
    grid->addWidget(new QLabel(u"编制人"_s), 5, 0);
    grid->addWidget(m_billman, 5, 1);
    grid->addWidget(new QLabel(u"编制时间"_s), 5, 2);
    grid->addWidget(m_billTime, 5, 3);
    auto *ok = MakeDialogButton(this, u"Button2"_s, u"确定"_s);
    auto *cancel = MakeDialogButton(this, u"Button3"_s, u"取消"_s);
    LayoutDialog(this, client, {ok, cancel});
    connect(m_choose, &QPushButton::clicked, this, &TSupDocsEditorFrm::Button1Click);
    connect(ok, &QPushButton::clicked, this, &TSupDocsEditorFrm::Button2Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // These are the defaults for a fresh dialog: today's date, the current operator and the
    // current time. SetDoc overwrites all three with the record's values.
    m_date->SetAsDate(QDate::currentDate());
    m_billman->setText(CurrentOperator().LoginId);
    m_billTime->setText(QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s));
}

// The chooser is a static that tests can replace. The default opens a file dialog, and an empty
// result is read as cancelled.
std::function<QString(QWidget *)> &TSupDocsEditorFrm::FileChooser()
{
    static std::function<QString(QWidget *)> choose = [](QWidget *owner) {
        return AskOpenFileName(owner);
    };
    return choose;
}

// exec's result is dropped. The caller learns of a save only through onSave.
void TSupDocsEditorFrm::Execute(QWidget *owner, const RSupplierDoc &doc,
                                const std::function<bool(RSupplierDoc &)> &onSave)
{
    TSupDocsEditorFrm frm(owner);
    frm.OnSave = onSave;
    frm.SetDoc(doc);
    frm.exec();
}

// A dlId of 0 or less means a new document. For a stored one, the file label shows the stored name
// rather than a path.
void TSupDocsEditorFrm::SetDoc(const RSupplierDoc &doc)
{
    m_doc = doc;
    // A stored document's file cannot be replaced.
    const bool fresh = doc.dlId <= 0;
    m_label->setEnabled(fresh);
    m_choose->setEnabled(fresh);
    m_file->setEnabled(fresh);
    m_file->setText(doc.DocName);
    m_name->setText(doc.DocName);
    m_date->SetAsDate(doc.BizDate);
    m_handman->setText(doc.Handman);
    m_notes->setPlainText(doc.dlNotes);
    m_billman->setText(doc.Billman);
    m_billTime->setText(doc.BillTime.toString(u"yyyy-MM-dd hh:mm:ss"_s));
}

// The chooser is checked for being set before it is called. For example, picking "C:/d/report.pdf"
// shows "C:\d\report.pdf" on Windows and fills the name from "report.pdf".
void TSupDocsEditorFrm::Button1Click()
{
    const QString path = FileChooser() ? FileChooser()(this) : QString();
    if (path.isEmpty())
        return;
    m_file->setText(QDir::toNativeSeparators(path));
    // A long file name is cut to what the document table keeps, its extension kept.
    m_name->setText(ShortenFileName(QFileInfo(path).fileName(), docNameWidth()));
}

// Starts from the loaded record so that fields without a control, such as dlId and SupplierId,
// pass through unchanged.
void TSupDocsEditorFrm::Button2Click()
{
    RSupplierDoc doc = m_doc;
    doc.DocName = m_name->text();
    // The native separators shown in the label are turned back into '/' before the path is checked
    // or stored.
    doc.DocFrom = QDir::fromNativeSeparators(m_file->text());
    // A stored document keeps its file; a new one needs one that can be read.
    if (m_doc.dlId <= 0 &&
        !PathServes(doc.DocFrom, TPathUse::ReadFile, u"要保存的文档文件"_s, m_choose))
        return;
    // The date and the text fields are read only once a new document's file has passed the check.
    doc.BizDate = m_date->GetAsDate();
    doc.Handman = m_handman->text();
    doc.dlNotes = m_notes->toPlainText();
    doc.Billman = m_billman->text();
    // The edit's text is parsed in the same format SetDoc wrote. If the text does not parse, the
    // loaded BillTime is kept.
    doc.BillTime = QDateTime::fromString(m_billTime->text(), u"yyyy-MM-dd hh:mm:ss"_s);
    if (!doc.BillTime.isValid())
        doc.BillTime = m_doc.BillTime;
    // When OnSave is missing or returns false, the dialog stays open with what was typed.
    if (OnSave && OnSave(doc))
        accept();
}

// --- supplied-ware dialog ---------------------------------------------------------------

TSuppwareEditFrm::TSuppwareEditFrm(QWidget *owner) : QDialog(owner), TFormBase(this)
{
    // Six read-only edits, Edit1 to Edit6, show the supplier and five ware texts. Only the two
    // prices and the notes can be edited.
    setObjectName(u"SuppwareEditFrm"_s);
    resize(320, 330);
    auto *client = new QWidget;
    auto *grid = new QGridLayout(client);
    const QStringList labels{u"供应商"_s, LblWareS01, LblWareS02,
                             LblWareS03,  LblWareS04, LblWareS05};
    for (int i = 0; i < labels.size(); ++i) {
        auto *e = new QLineEdit;
        e->setObjectName(u"Edit%1"_s.arg(i + 1));
        e->setReadOnly(true);
        auto *label = new QLabel(labels.at(i));
        // The supplier's label has no object name. The ware labels become WareS01 to WareS05; for
        // example, i = 3 gives "WareS03".
        if (i > 0)
            label->setObjectName(u"WareS%1"_s.arg(i, 2, 10, QChar(u'0')));
        grid->addWidget(label, i, 0);
        grid->addWidget(e, i, 1);
        m_shown << e;
    }
    const auto number = [](const QString &name) {
        auto *e = new TzdEdit;
        e->setObjectName(name);
        e->SetEditType(TEditType::etNumber);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    m_price = number(u"Edit7"_s);
    m_taxPrice = number(u"Edit8"_s);
    m_notes = new QLineEdit;
    m_notes->setObjectName(u"Edit9"_s);
    m_notes->setMaxLength(SchemaTextWidth(u"suppwares"_s, u"Notes"_s));
    grid->addWidget(new QLabel(u"单价"_s), 6, 0);
    grid->addWidget(m_price, 6, 1);
    grid->addWidget(new QLabel(u"含税价"_s), 7, 0);
    grid->addWidget(m_taxPrice, 7, 1);
    grid->addWidget(new QLabel(u"备注"_s), 8, 0);
    grid->addWidget(m_notes, 8, 1);
    auto *ok = MakeDialogButton(this, u"Button1"_s, u"确定"_s);
    auto *cancel = MakeDialogButton(this, u"Button2"_s, u"取消"_s);
    LayoutDialog(this, client, {ok, cancel});
    connect(ok, &QPushButton::clicked, this, &TSuppwareEditFrm::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog opens with no owner. Execute returns true only when OnSave stored the row and the
// dialog was accepted.
bool TSuppwareEditFrm::Execute(const RSuppware &r, const std::function<bool(RSuppware &)> &onSave)
{
    TSuppwareEditFrm frm;
    frm.OnSave = onSave;
    frm.SetSuppware(r);
    // The price is what the clerk types next, after picking the ware.
    frm.m_price->setFocus();
    return frm.exec() == Accepted;
}

void TSuppwareEditFrm::SetSuppware(const RSuppware &r)
{
    m_record = r;
    // The order here matches the edits built in the constructor. Both lists hold six entries, so
    // at(i) stays in range.
    const QStringList shown{r.SuppName, r.WareS01, r.WareS02, r.WareS03, r.WareS04, r.WareS05};
    for (int i = 0; i < shown.size(); ++i)
        m_shown.at(i)->setText(shown.at(i));
    m_price->SetAsVariant(r.Price);
    m_taxPrice->SetAsVariant(r.TaxPrice);
    m_notes->setText(r.Notes);
    setWindowTitle(r.Id > 0 ? u"修改供货信息"_s : u"添加供货信息"_s);
}

// Starts from the loaded row, so its Id, supplier and ware pass through unchanged. Only prices and
// notes come from the controls.
void TSuppwareEditFrm::Button1Click()
{
    RSuppware r = m_record;
    r.Price = m_price->GetAsVariant();
    r.TaxPrice = m_taxPrice->GetAsVariant();
    r.Notes = m_notes->text();
    if (OnSave && OnSave(r))
        accept();
}
