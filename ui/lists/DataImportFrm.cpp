/*
 * Drives a four-page import wizard on a stacked widget: choose a workbook, pick one of its sheets
 * and preview it, map each offerable target field to a sheet column, then review the rows and
 * commit. Button3Click reads every sheet into m_sheets. The sheet selected in the combo box is
 * what Sheet(), the preview, the mapping page and Button9Click all read. Target fields and the
 * rows to fill come from the IRecordImport given to SetImport; the later handlers return early
 * without it.
 */
#include "ui/lists/DataImportFrm.h"

#include "core/ChosenPath.h"
#include "core/ClientDataSet.h"
#include "core/Messages.h"
#include "core/Uncaptioned.h"
#include "core/exchange/DataExport.h"
#include "core/exchange/RecordImport.h"
#include "ui/CursorGuard.h"
#include "ui/FileDialogs.h"
#include "ui/HelpFiles.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/Grids.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The page's layout is always a QVBoxLayout, and row() and the page builders cast to that type.
QWidget *page(const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    new QVBoxLayout(w);
    return w;
}

void addLabel(QWidget *page, const QString &text)
{
    page->layout()->addWidget(new QLabel(text, page));
}

QHBoxLayout *row(QWidget *page)
{
    auto *r = new QHBoxLayout;
    static_cast<QVBoxLayout *>(page->layout())->addLayout(r);
    return r;
}

// A row is blank when every cell is null, invalid or only whitespace; a row with no cells counts
// as blank.
bool blankRow(const QVariantList &cells)
{
    for (const QVariant &v : cells)
        if (!v.isNull() && v.isValid() && !v.toString().trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

TDataImportFrm::TDataImportFrm(QWidget *owner) : TModalWindow(owner)
{
    setObjectName(u"DataImportFrm"_s);
    setWindowTitle(u"导入"_s);
    resize(640, 460);
    auto *main = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    main->addWidget(m_pages);
    m_pages->addWidget(pageExcel());
    m_pages->addWidget(pageTable());
    m_pages->addWidget(pageFields());
    m_pages->addWidget(pageDone());
    // The line edits are cleared after the pages are built, so the wizard opens with no file and
    // no example until SetExample is called.
    m_example->clear();
    m_file->clear();
    m_pages->setCurrentIndex(0);
}

TDataImportFrm::~TDataImportFrm()
{
    // Both grids are detached first. m_sheetRows is freed with the members, before the base class
    // deletes the child grids, so the preview grid must not keep pointing at it. The rows grid
    // shows the import's data set, which this window does not own.
    m_sheetGrid->SetDataSet(nullptr);
    m_rowsGrid->SetDataSet(nullptr);
}

QPushButton *TDataImportFrm::button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QList<QPushButton *> TDataImportFrm::buttonRow(QWidget *page,
                                               const QList<QPair<QString, QString>> &buttons)
{
    QHBoxLayout *r = row(page);
    r->addStretch(1);
    QList<QPushButton *> out;
    // The buttons follow a stretch, so the row sits at the right edge.
    for (const auto &[name, text] : buttons) {
        out << button(page, name, text);
        r->addWidget(out.last());
    }
    // The last of every row is the page's cancel.
    connect(out.last(), &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });
    return out;
}

QWidget *TDataImportFrm::pageExcel()
{
    QWidget *p = page(u"pnlExcel1"_s);
    addLabel(p, u"欢迎使用数据导入向导。"_s);
    addLabel(p, u"请选择将要导入的 Excel 文件"_s);
    QHBoxLayout *r1 = row(p);
    m_file = new QLineEdit(p);
    m_file->setObjectName(u"edtExcelFile1"_s);
    QPushButton *browse = button(p, u"Button1"_s, u"..."_s);
    r1->addWidget(m_file);
    r1->addWidget(browse);
    addLabel(p, u"您可以参照此 Excel 模版来制作源文件"_s);
    QHBoxLayout *r2 = row(p);
    m_example = new QLineEdit(p);
    m_example->setObjectName(u"edtExample1"_s);
    m_example->setReadOnly(true);
    QPushButton *open = button(p, u"Button2"_s, u"打开"_s);
    r2->addWidget(m_example);
    r2->addWidget(open);
    static_cast<QVBoxLayout *>(p->layout())->addStretch(1);
    const auto b = buttonRow(p, {{u"Button3"_s, u"下一步"_s}, {u"Button4"_s, u"取消"_s}});
    connect(browse, &QPushButton::clicked, this, &TDataImportFrm::Button1Click);
    connect(open, &QPushButton::clicked, this, &TDataImportFrm::Button2Click);
    connect(b.at(0), &QPushButton::clicked, this, &TDataImportFrm::Button3Click);
    return p;
}

QWidget *TDataImportFrm::pageTable()
{
    QWidget *p = page(u"pnlTable1"_s);
    QHBoxLayout *r1 = row(p);
    r1->addWidget(new QLabel(u"请选择一个表名："_s, p));
    m_tables = new QComboBox(p);
    m_tables->setObjectName(u"cmbTables1"_s);
    r1->addWidget(m_tables, 1);
    // Starts with an empty data set so the preview member is never null; cmbTables1Select replaces
    // it for each sheet.
    m_sheetRows = std::make_unique<TZdClientDataSet>();
    m_sheetGrid = new TDBGrid(p);
    m_sheetGrid->setObjectName(u"SourceDBGrid1"_s);
    m_sheetGrid->SetReadOnly(true);
    p->layout()->addWidget(m_sheetGrid);
    addLabel(p, u"提示：以上是将要导入的数据，请检查是否有误。"_s);
    const auto b = buttonRow(p, {{u"PriBtn1"_s, u"上一步(&P)"_s},
                                 {u"NxtBtn1"_s, u"下一步(&N)"_s},
                                 {u"Button5"_s, u"取消"_s}});
    // activated fires only on a user choice, so Button3Click calls cmbTables1Select itself after
    // filling the list.
    connect(m_tables, &QComboBox::activated, this, &TDataImportFrm::cmbTables1Select);
    connect(b.at(0), &QPushButton::clicked, this, [this] { m_pages->setCurrentIndex(0); });
    connect(b.at(1), &QPushButton::clicked, this, &TDataImportFrm::NxtBtn1Click);
    return p;
}

QWidget *TDataImportFrm::pageFields()
{
    QWidget *p = page(u"pnlFields1"_s);
    addLabel(p, u"指定对应关系"_s);
    QHBoxLayout *r1 = row(p);
    m_mapping = new QTableWidget(0, 2, p);
    m_mapping->setObjectName(u"ValueListEditor1"_s);
    m_mapping->setHorizontalHeaderLabels({u"目标字段"_s, u"源字段"_s});
    m_mapping->horizontalHeader()->setStretchLastSection(true);
    r1->addWidget(m_mapping, 1);
    auto *notes = new QVBoxLayout;
    for (const QString &t :
         {u"目标字段"_s, u"是指本系统中该资料的项目名称(中文)"_s, u"源字段"_s,
          u"是指源文件中各列的标题名称"_s, u"请从源字段列表中选择相应的项目来匹配目标字段"_s,
          u"但是有些目标字段是必须的"_s, u"若没有对应的源字段,则将该源字段设为空白即可"_s})
        notes->addWidget(new QLabel(t, p));
    notes->addStretch(1);
    r1->addLayout(notes);
    m_progress1 = new QProgressBar(p);
    m_progress1->setObjectName(u"ProgressBar1"_s);
    p->layout()->addWidget(m_progress1);
    const auto b = buttonRow(
        p, {{u"Button8"_s, u"上一步"_s}, {u"Button9"_s, u"下一步"_s}, {u"Button10"_s, u"取消"_s}});
    connect(b.at(0), &QPushButton::clicked, this, [this] { m_pages->setCurrentIndex(1); });
    connect(b.at(1), &QPushButton::clicked, this, &TDataImportFrm::Button9Click);
    return p;
}

QWidget *TDataImportFrm::pageDone()
{
    QWidget *p = page(u"pnlDone1"_s);
    addLabel(p, u"确认导入以下数据:"_s);
    m_rowsGrid = new TzdDBGrid(p);
    m_rowsGrid->setObjectName(u"DBGrid1"_s);
    m_rowsGrid->SetMultiSelect(true);
    m_rowsGrid->HideUncaptionedColumns();
    // The menu's delete entry runs N2Click on the selected rows.
    m_rowsGrid->PopupMenuZd()->AddItem(u"删除"_s, true, [this] { N2Click(); });
    p->layout()->addWidget(m_rowsGrid);
    m_progress2 = new QProgressBar(p);
    m_progress2->setObjectName(u"ProgressBar2"_s);
    m_progress2->hide();
    p->layout()->addWidget(m_progress2);
    const auto b = buttonRow(
        p, {{u"Button11"_s, u"上一步"_s}, {u"Button6"_s, u"确定"_s}, {u"Button7"_s, u"取消"_s}});
    connect(b.at(0), &QPushButton::clicked, this, &TDataImportFrm::Button11Click);
    connect(b.at(1), &QPushButton::clicked, this, &TDataImportFrm::Button6Click);
    return p;
}

void TDataImportFrm::SetImport(IRecordImport *import)
{
    m_import = import;
    // A null import detaches the review grid.
    m_rowsGrid->SetDataSet(import ? &import->Rows() : nullptr);
}

void TDataImportFrm::SetExample(const QString &path)
{
    m_example->setText(QDir::toNativeSeparators(path));
}

void TDataImportFrm::SetLayoutId(int layoutId)
{
    // Both the grid's tag and its saved layout come from the same id.
    m_rowsGrid->SetTag(layoutId);
    m_rowsGrid->LoadLayout(layoutId);
}

const TSheet *TDataImportFrm::Sheet() const
{
    const int i = m_tables->currentIndex();
    // Null when no sheet is selected (index -1), for instance after reading a workbook with no
    // sheets.
    return i >= 0 && i < m_sheets.size() ? &m_sheets.at(i) : nullptr;
}

void TDataImportFrm::Button1Click()
{
    const QString name = AskOpenFileName(this, QString(), QString(), u"Excel文件(*.xls *.xlsx)"_s);
    if (!name.isEmpty())
        m_file->setText(name);
}

void TDataImportFrm::Button2Click()
{
    OpenDocumentFile(QDir::fromNativeSeparators(m_example->text()));
}

void TDataImportFrm::Button3Click()
{
    const QString name = m_file->text();
    const QString what = u"要导入的Excel文件"_s;
    // A nonblank name of a missing file gets its own message; a blank name goes on to PathServes.
    if (!name.trimmed().isEmpty() && !QFileInfo::exists(name)) {
        ShowMessage(
            {MsgKind::Warning, MsgButtons::Ok, u"\r\n源文件%1不存在,请检查."_s.arg(name), {}});
        m_file->setFocus();
        return;
    }
    if (!PathServes(name, TPathUse::ReadFile, what, m_file))
        return;
    // A file that cannot be read as a workbook raises EInOutError; the wizard then stays on the
    // first page with focus on the file name.
    try {
        m_sheets = ReadWorkbook(name);
    } catch (const EInOutError &) {
        ShowMessage({MsgKind::Warning,
                     MsgButtons::Ok,
                     u"文件 %1 不是 Excel 工作簿, 或者已经损坏.\r\n请选择%2 (*.xls, *.xlsx)."_s.arg(
                         QDir::toNativeSeparators(name), what),
                     {}});
        m_file->setFocus();
        return;
    }
    m_tables->clear();
    for (const TSheet &s : m_sheets)
        m_tables->addItem(s.name);
    // Setting the index from code does not emit activated, so the preview is built explicitly.
    m_tables->setCurrentIndex(m_sheets.isEmpty() ? -1 : 0);
    cmbTables1Select(m_tables->currentIndex());
    m_pages->setCurrentIndex(1);
}

// The argument is ignored; the sheet comes from the combo box's current index.
void TDataImportFrm::cmbTables1Select(int)
{
    // The grid is detached before the assignment destroys the data set it points at.
    m_sheetGrid->SetDataSet(nullptr);
    m_sheetRows = std::make_unique<TZdClientDataSet>();
    const TSheet *sheet = Sheet();
    if (!sheet)
        return;
    for (const QString &c : sheet->columns)
        m_sheetRows->AddFieldDef(TFieldType::WideString, c, c, true, 140);
    m_sheetRows->CreateDataSet();
    const QList<TField *> fields = m_sheetRows->Fields();
    for (const QVariantList &r : sheet->rows) {
        m_sheetRows->Append();
        for (int c = 0; c < fields.size(); ++c)
            fields.at(c)->SetAsString(r.value(c).toString());
        m_sheetRows->Post();
    }
    m_sheetRows->First();
    m_sheetGrid->SetDataSet(m_sheetRows.get());
}

QString TDataImportFrm::SourceOf(int row) const
{
    auto *combo = qobject_cast<QComboBox *>(m_mapping->cellWidget(row, 1));
    return combo ? combo->currentText() : QString();
}

void TDataImportFrm::SetSourceOf(int row, const QString &column)
{
    // A column that is not in the list gives findText -1, so max selects index 0, the blank entry,
    // meaning no source.
    if (auto *combo = qobject_cast<QComboBox *>(m_mapping->cellWidget(row, 1)))
        combo->setCurrentIndex(std::max(0, combo->findText(column)));
}

QList<TField *> TDataImportFrm::targetFields() const
{
    QList<TField *> fields;
    if (m_import)
        for (TField *f : m_import->Fields())
            if (IsOfferable(*f))
                fields << f;
    return fields;
}

void TDataImportFrm::NxtBtn1Click()
{
    if (!m_import)
        return;
    const QList<TField *> fields = targetFields();
    const QStringList columns = Sheet() ? Sheet()->columns : QStringList();
    // Clearing to zero rows first discards the old items and combo boxes, so each visit rebuilds
    // the mapping from scratch.
    m_mapping->setRowCount(0);
    m_mapping->setRowCount(int(fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
        auto *key = new QTableWidgetItem(fields.at(i)->DisplayLabel());
        key->setFlags(Qt::ItemIsEnabled);
        m_mapping->setItem(i, 0, key);
        auto *combo = new QComboBox(m_mapping);
        // Entry 0 is blank so a target can be left unmapped.
        combo->addItem(QString());
        combo->addItems(columns);
        m_mapping->setCellWidget(i, 1, combo);
        // Preselects a sheet column whose title equals the target's caption exactly, for example a
        // field captioned "Price" beside a column titled "Price"; otherwise the blank entry stays.
        if (columns.contains(key->text()))
            combo->setCurrentText(key->text());
    }
    m_pages->setCurrentIndex(2);
}

void TDataImportFrm::Button9Click()
{
    const TSheet *sheet = Sheet();
    if (!m_import || !sheet)
        return;
    const QList<TField *> fields = targetFields();
    // Row i of the mapping table belongs to fields.at(i), because NxtBtn1Click built the rows in
    // the same targetFields() order.
    QList<QPair<TField *, int>> map; // target field, sheet column
    for (int i = 0; i < fields.size(); ++i) {
        const int c = sheet->columns.indexOf(SourceOf(i));
        // Unmapped targets and sources missing from the sheet's columns are skipped; for duplicate
        // column titles, indexOf takes the first.
        if (!SourceOf(i).isEmpty() && c >= 0)
            map.append({fields.at(i), c});
    }
    // Each run reads the sheet afresh: what a failed run appended goes first.
    m_import->Reset();
    TDataSet &rows = m_import->Rows();
    {
        TCursorGuard wait;
        TBatchGuard quiet(rows);
        // Progress counts every sheet row, blank ones included, so it reaches the maximum when the
        // loop ends.
        m_progress1->setRange(0, int(sheet->rows.size()));
        int n = 0;
        for (const QVariantList &cells : sheet->rows) {
            m_progress1->setValue(++n);
            // Blank rows are skipped without appending a record.
            if (blankRow(cells))
                continue;
            rows.Append();
            try {
                for (const auto &[field, c] : map)
                    field->SetAsVariant(cells.value(c));
                rows.Post();
            } catch (...) {
                // The half-filled record is cancelled so the data set does not stay in append
                // state. The error then propagates and the wizard stays on the mapping page.
                rows.Cancel();
                throw;
            }
        }
    }
    // The review starts at the first record.
    rows.First();
    m_progress2->hide();
    m_pages->setCurrentIndex(3);
}

void TDataImportFrm::N2Click()
{
    if (!m_import)
        return;
    const QString text = u"确定要删除所选中的行吗?"_s;
    if (ShowMessage({MsgKind::Warning, MsgButtons::OkCancel, text, {}}) != MsgAnswer::Ok)
        return;
    TDataSet &rows = m_import->Rows();
    QList<TBookmark> selected = m_rowsGrid->SelectedRows();
    // With no multi-selection the current record is deleted; an empty data set gives nothing to
    // delete.
    if (selected.isEmpty() && !rows.IsEmpty())
        selected << rows.Bookmark();
    for (const TBookmark &bm : selected)
        if (rows.GotoBookmark(bm))
            rows.Delete();
}

void TDataImportFrm::Button11Click()
{
    // Going back discards every row read so far, so the next run of Button9Click refills the
    // import from the sheet.
    if (m_import)
        m_import->Reset();
    m_progress1->setValue(0);
    m_pages->setCurrentIndex(2);
}

void TDataImportFrm::Button6Click()
{
    if (!m_import)
        return;
    m_progress2->show();
    QString failure;
    bool ok = false;
    {
        // The wait cursor ends with this scope, before any message shows.
        TCursorGuard wait;
        ok = m_import->Commit(failure);
    }
    if (!ok) {
        // Told after the transaction has ended; the wizard stays on the rows.
        ShowMessage({MsgKind::Warning, MsgButtons::Ok, u"\r\n"_s + failure, {}});
        return;
    }
    // On success the confirmation shows first, then the wizard closes with mrOk.
    ShowMessage({MsgKind::Information, MsgButtons::Ok, u"\r\n恭喜,数据导入成功.\t\t"_s, {}});
    CloseWith(mrOk);
}
