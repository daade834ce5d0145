/*
 * Builds a two-page export wizard and the grid's direct exports. The first page moves data-set
 * fields between an available list and a chosen list, and each item carries its field index in
 * Qt::UserRole. The second page picks a format from formatChoices() and a target path. Next on the
 * last page runs finish(), which checks the input through CloseQuery(), writes the file with
 * WriteXlsx or ExportToFile, closes the wizard and offers to open the result. The save dialog and
 * opening the file go through the ExportDesktop() hooks, which fall back to the desktop defaults
 * when empty.
 */
#include "ui/lists/DataExporterFrm.h"

#include "core/ChosenPath.h"
#include "core/DataSet.h"
#include "core/Messages.h"
#include "core/Uncaptioned.h"
#include "ui/DesktopOpen.h"
#include "ui/FileDialogs.h"
#include "ui/GridHooks.h"
#include "ui/TzdDBGrid.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One radio choice of the wizard: the caption on the button, the save-dialog filter, the suffix
// given to the file name, and the format passed to ExportToFile. When xlsx is set, finish() calls
// WriteXlsx instead and never reads format.
struct TFormatChoice
{
    QString caption, filter, suffix;
    TExportFormat format;
    bool xlsx = false;
};

const QList<TFormatChoice> &formatChoices()
{
    // Row order is the radio button id: the constructor gives button i the id i, and
    // RadioGroup1Click and finish() index this list with that id.
    static const QList<TFormatChoice> choices = {
        {u"文本文件 (*.txt)"_s, u"文本文件(*.txt)"_s, u"txt"_s, TExportFormat::Text},
        {u"Microsoft Excel电子表格 (*.xls)"_s, u"Microsoft Excel 电子表格 (*.xls)"_s, u"xls"_s,
         TExportFormat::Excel},
        {u"网页 (*.html)"_s, u"网页文件(*.htm *.html)"_s, u"html"_s, TExportFormat::Html},
        {u"CSV文件 (*.csv)"_s, u"CSV文件(*.csv)"_s, u"csv"_s, TExportFormat::Csv},
        {u"Microsoft Excel工作簿 (*.xlsx)"_s, u"Microsoft Excel 工作簿 (*.xlsx)"_s, u"xlsx"_s,
         TExportFormat::Text, true}};
    return choices;
}

void openFile(const QString &path)
{
    // An empty std::function hook falls through to the desktop default, so behaviour changes only
    // where a hook has been set.
    if (ExportDesktop().open)
        ExportDesktop().open(path);
    else
        OpenWithDesktop(QUrl::fromLocalFile(path));
}

QString saveFileName(QWidget *parent, const QString &filter, const QString &suffix)
{
    if (ExportDesktop().saveFileName)
        return ExportDesktop().saveFileName(parent, filter, suffix);
    return AskSaveFileName(parent, QString(), QString(), filter, suffix);
}

// True only when the user answers Ok; Cancel counts as no.
bool askOpen(const QString &text)
{
    return ShowMessage({MsgKind::Question, MsgButtons::OkCancel, text, {}}) == MsgAnswer::Ok;
}

} // namespace

// One instance for the whole program, created on first use; hooks set on it stay in effect for
// every later export.
TExportDesktop &ExportDesktop()
{
    static TExportDesktop desktop;
    return desktop;
}

TDataExporterFrm::TDataExporterFrm(TDataSet *dataSet, QWidget *owner)
    : TModalWindow(owner), m_dataSet(dataSet)
{
    setObjectName(u"DataExporterFrm"_s);
    setWindowTitle(u"导出..."_s);
    setFixedSize(578, 431);
    auto *main = new QVBoxLayout(this);
    m_pages = new QStackedWidget(this);
    main->addWidget(m_pages, 1);

    // Page 1: the fields.
    auto *p1 = new QWidget;
    p1->setObjectName(u"TabSheet1"_s);
    auto *l1 = new QVBoxLayout(p1);
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(u"可选项"_s, p1));
    m_available = new QListWidget(p1);
    m_available->setObjectName(u"ListBox1"_s);
    left->addWidget(m_available);
    auto *middle = new QVBoxLayout;
    m_add = new QPushButton(u" >"_s, p1);
    m_add->setObjectName(u"AddBtn1"_s);
    m_remove = new QPushButton(u"< "_s, p1);
    m_remove->setObjectName(u"RemoveBtn1"_s);
    m_up = new QPushButton(u"上移"_s, p1);
    m_up->setObjectName(u"upBtn1"_s);
    m_down = new QPushButton(u"下移"_s, p1);
    m_down->setObjectName(u"downBtn1"_s);
    middle->addStretch(1);
    // The move buttons start disabled and are enabled only after an item in the matching list is
    // clicked.
    for (QPushButton *b : {m_add, m_remove, m_up, m_down}) {
        b->setEnabled(false);
        middle->addWidget(b);
    }
    middle->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(u"已选项"_s, p1));
    m_chosen = new QListWidget(p1);
    m_chosen->setObjectName(u"ListBox2"_s);
    right->addWidget(m_chosen);
    lists->addLayout(left);
    lists->addLayout(middle);
    lists->addLayout(right);
    l1->addWidget(new QLabel(u"选择数据列"_s, p1));
    l1->addLayout(lists);
    auto *hint = new QLabel(
        u"请从左边列表框中双击或点击\">\"按纽选择您将要导出的列,上下移动按纽可以调整列的前后位置."_s,
        p1);
    hint->setWordWrap(true);
    l1->addWidget(hint);
    m_pages->addWidget(p1);

    // Page 2: the format and the file.
    auto *p2 = new QWidget;
    p2->setObjectName(u"TabSheet2"_s);
    auto *l2 = new QVBoxLayout(p2);
    auto *group = new QGroupBox(u"输出格式"_s, p2);
    group->setObjectName(u"RadioGroup1"_s);
    auto *gl = new QVBoxLayout(group);
    m_formats = new QButtonGroup(this);
    for (int i = 0; i < formatChoices().size(); ++i) {
        auto *r = new QRadioButton(formatChoices().at(i).caption, group);
        gl->addWidget(r);
        m_formats->addButton(r, i);
    }
    l2->addWidget(group);
    auto *where = new QGroupBox(u"输出位置"_s, p2);
    auto *wl = new QHBoxLayout(where);
    wl->addWidget(new QLabel(u"文件"_s, where));
    m_fileName = new QLineEdit(where);
    m_fileName->setObjectName(u"edtFileName1"_s);
    auto *browse = new QPushButton(u"浏览..."_s, where);
    browse->setObjectName(u"Button2"_s);
    wl->addWidget(m_fileName, 1);
    wl->addWidget(browse);
    l2->addWidget(where);
    l2->addStretch(1);
    m_pages->addWidget(p2);

    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"Button1"_s);
    auto *help = new QPushButton(u"帮助"_s, this);
    help->setObjectName(u"Button6"_s);
    m_prior = new QPushButton(u"上一步(&P)"_s, this);
    m_prior->setObjectName(u"PriBtn1"_s);
    m_prior->setEnabled(false);
    m_next = new QPushButton(u"下一步(&N)"_s, this);
    m_next->setObjectName(u"NxtBtn1"_s);
    buttons->addStretch(1);
    for (QPushButton *b : {cancel, help, m_prior, m_next})
        buttons->addWidget(b);
    main->addLayout(buttons);

    // Only fields that pass IsOfferable are listed. Each item keeps the field's Index(), so
    // finish() finds the field however the items are moved or reordered. A null data set gives an
    // empty list.
    if (m_dataSet)
        for (TField *f : m_dataSet->Fields()) {
            if (!IsOfferable(*f))
                continue;
            auto *item = new QListWidgetItem(f->DisplayLabel(), m_available);
            item->setData(Qt::UserRole, f->Index());
        }

    // Clicking in the available list enables only the add button; clicking in the chosen list
    // enables remove, up and down together.
    connect(m_available, &QListWidget::itemClicked, this, [this] { m_add->setEnabled(true); });
    connect(m_available, &QListWidget::itemDoubleClicked, this, &TDataExporterFrm::AddBtn1Click);
    connect(m_chosen, &QListWidget::itemClicked, this, [this] {
        for (QPushButton *b : {m_remove, m_up, m_down})
            b->setEnabled(true);
    });
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, &TDataExporterFrm::RemoveBtn1Click);
    connect(m_add, &QPushButton::clicked, this, &TDataExporterFrm::AddBtn1Click);
    connect(m_remove, &QPushButton::clicked, this, &TDataExporterFrm::RemoveBtn1Click);
    connect(m_up, &QPushButton::clicked, this, &TDataExporterFrm::upBtn1Click);
    connect(m_down, &QPushButton::clicked, this, &TDataExporterFrm::downBtn1Click);
    connect(m_formats, &QButtonGroup::idClicked, this, &TDataExporterFrm::RadioGroup1Click);
    connect(browse, &QPushButton::clicked, this, &TDataExporterFrm::Button2Click);
    // Cancel closes with mrCancel and runs no checks; only finish() calls CloseQuery.
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    connect(m_prior, &QPushButton::clicked, this, &TDataExporterFrm::PriBtn1Click);
    connect(m_next, &QPushButton::clicked, this, &TDataExporterFrm::NxtBtn1Click);
    m_pages->setCurrentIndex(0);
}

// The wizard lives on the stack, so it is destroyed as soon as ShowModal returns.
void TDataExporterFrm::Execute(TDataSet *dataSet, QWidget *owner)
{
    TDataExporterFrm frm(dataSet, owner);
    frm.ShowModal();
}

int TDataExporterFrm::Page() const
{
    return m_pages->currentIndex();
}

// Captions in the chosen list's order, joined by newlines; an empty chosen list gives an empty
// string.
QString TDataExporterFrm::SelectedFields() const
{
    QStringList out;
    for (int i = 0; i < m_chosen->count(); ++i)
        out << m_chosen->item(i)->text();
    return out.join(u'\n');
}

void TDataExporterFrm::SetSelectedFields(const QString &captions)
{
    // Each nonblank line is trimmed and matched exactly against the available list, and lines that
    // match nothing are ignored. A repeated caption moves only once, because the first match has
    // already left the available list. The chosen order follows the order of the lines.
    for (const QString &c : captions.split(u'\n', Qt::SkipEmptyParts)) {
        const QList<QListWidgetItem *> found =
            m_available->findItems(c.trimmed(), Qt::MatchExactly);
        if (!found.isEmpty())
            m_chosen->addItem(m_available->takeItem(m_available->row(found.first())));
    }
}

void TDataExporterFrm::moveItem(QListWidget *from, QListWidget *to, QPushButton *button)
{
    // Nothing happens when the source list has no current row; otherwise the item goes to the end
    // of the target list.
    const int row = from->currentRow();
    if (row < 0)
        return;
    to->addItem(from->takeItem(row));
    // The selection moves to the item now at the same place (the one before at the end).
    from->setCurrentRow(std::min(row, from->count() - 1));
    // The button is disabled once its source list is empty.
    button->setEnabled(from->count() > 0);
}

void TDataExporterFrm::AddBtn1Click()
{
    moveItem(m_available, m_chosen, m_add);
}

void TDataExporterFrm::RemoveBtn1Click()
{
    moveItem(m_chosen, m_available, m_remove);
}

void TDataExporterFrm::upBtn1Click()
{
    const int row = m_chosen->currentRow();
    // Row 0 cannot move up, and -1 means no current item.
    if (row <= 0)
        return;
    m_chosen->insertItem(row - 1, m_chosen->takeItem(row));
    m_chosen->setCurrentRow(row - 1);
}

void TDataExporterFrm::downBtn1Click()
{
    const int row = m_chosen->currentRow();
    // The last row cannot move down, and -1 means no current item.
    if (row < 0 || row >= m_chosen->count() - 1)
        return;
    m_chosen->insertItem(row + 1, m_chosen->takeItem(row));
    m_chosen->setCurrentRow(row + 1);
}

void TDataExporterFrm::NxtBtn1Click()
{
    // Next on the last page acts as OK: finish() checks the input and may leave the wizard open.
    if (m_pages->currentIndex() == m_pages->count() - 1) {
        finish();
        return;
    }
    m_pages->setCurrentIndex(m_pages->currentIndex() + 1);
    m_prior->setEnabled(true);
    // With two pages, this relabels Next as the confirm button as soon as the format page shows.
    if (m_pages->currentIndex() == m_pages->count() - 1)
        m_next->setText(u"确定(&N)"_s);
}

void TDataExporterFrm::PriBtn1Click()
{
    if (m_pages->currentIndex() == 0)
        return;
    m_pages->setCurrentIndex(m_pages->currentIndex() - 1);
    // Going back always lands before the last page, so Next gets its plain label back.
    m_next->setText(u"下一步(&N)"_s);
    m_prior->setEnabled(m_pages->currentIndex() > 0);
}

void TDataExporterFrm::RadioGroup1Click(int index)
{
    // Receives the id of the clicked radio button; ids outside formatChoices() are ignored.
    if (index < 0 || index >= formatChoices().size())
        return;
    m_formats->button(index)->setChecked(true);
    const TFormatChoice &c = formatChoices().at(index);
    // Filter and suffix feed the browse dialog; until a format is clicked both are empty.
    m_filter = c.filter;
    m_suffix = c.suffix;
    const QString name = m_fileName->text();
    // Only the last suffix of the typed name is replaced. For the CSV choice, "report.txt" becomes
    // "report.csv" and "data.tar.gz" becomes "data.tar.csv". A name without a suffix gets one
    // appended, and a blank name stays blank.
    if (!name.trimmed().isEmpty()) {
        const QFileInfo fi(name);
        const QString base =
            fi.suffix().isEmpty() ? name : name.left(name.size() - fi.suffix().size() - 1);
        m_fileName->setText(base + u'.' + m_suffix);
    }
}

void TDataExporterFrm::Button2Click()
{
    const QString name = saveFileName(this, m_filter, m_suffix);
    // An empty result means the dialog was cancelled, so the typed name is kept.
    if (!name.isEmpty())
        m_fileName->setText(name);
}

bool TDataExporterFrm::CloseQuery()
{
    // The checks run in this order and stop at the first failure: at least one chosen column, a
    // checked format, a nonblank file name, a path that PathServes accepts for writing, and
    // consent to overwrite an existing file. Each refusal shows a warning and returns false.
    auto refuse = [](const QString &text) {
        ShowMessage({MsgKind::Warning, MsgButtons::Ok, text, {}});
        return false;
    };
    if (m_chosen->count() == 0)
        return refuse(u"没有选择任何要导出的列,请返回上一步并选择."_s);
    if (m_formats->checkedId() < 0)
        return refuse(u"必须指定要导出的格式."_s);
    if (m_fileName->text().trimmed().isEmpty()) {
        m_fileName->setFocus();
        return refuse(u"必须指定要导出的文件位置."_s);
    }
    if (!PathServes(m_fileName->text().trimmed(), TPathUse::WriteFile, u"要导出的文件"_s,
                    m_fileName))
        return false;
    // Only an explicit Yes overwrites; No keeps the wizard open.
    if (QFileInfo::exists(m_fileName->text().trimmed()) &&
        ShowMessage({MsgKind::Warning,
                     MsgButtons::YesNo,
                     u"\r\n该文件已经存在,是否继续执行并覆盖文件?"_s,
                     {}}) != MsgAnswer::Yes)
        return false;
    return true;
}

void TDataExporterFrm::finish()
{
    if (!CloseQuery())
        return;
    TExportColumns columns;
    // Columns follow the chosen list's order and captions; each field is found through the index
    // stored in its item at construction.
    for (int i = 0; i < m_chosen->count(); ++i) {
        const int index = m_chosen->item(i)->data(Qt::UserRole).toInt();
        columns.append({m_chosen->item(i)->text(), m_dataSet->Fields().at(index)});
    }
    const QString path = m_fileName->text().trimmed();
    const TFormatChoice &c = formatChoices().at(m_formats->checkedId());
    // The xlsx choice bypasses ExportToFile; every other choice passes its own format.
    if (c.xlsx)
        WriteXlsx(path, columns, *m_dataSet);
    else
        ExportToFile(path, c.format, columns, *m_dataSet);
    // The wizard closes before the question, so the offer to open shows after it. The count
    // reported is the data set's RecordCount.
    CloseWith(mrOk);
    if (askOpen(
            u"\r\n数据导出成功,共 %1条记录,是否现在就打开?    "_s.arg(m_dataSet->RecordCount())))
        openFile(path);
}

TExportColumns VisibleColumns(const TzdDBGrid &grid)
{
    // Keeps the grid's column order and titles, and skips hidden columns and columns with no
    // field.
    TExportColumns out;
    for (int i = 0; i < grid.ColumnCount(); ++i)
        if (grid.Column(i).visible)
            if (TField *f = grid.ColumnField(i))
                out.append({grid.Column(i).title, f});
    return out;
}

namespace {

// Asks where to, writes, and offers to open what was written.
void exportGrid(TzdDBGrid &grid, const QString &filter, const QString &suffix,
                const std::function<void(const QString &)> &write)
{
    // A grid without an active data set gets nothing, not even the save dialog.
    if (!grid.DataSet() || !grid.DataSet()->Active())
        return;
    const QString path = saveFileName(&grid, filter, suffix);
    // An empty path means the dialog was cancelled, and PathServes may also reject the path; in
    // either case nothing is written.
    if (path.isEmpty() || !PathServes(path, TPathUse::WriteFile, u"要导出的文件"_s))
        return;
    write(path);
    if (askOpen(u"\r\n导出成功,是否现在就打开?    "_s))
        openFile(path);
}

} // namespace

void GridExportToExcel(TzdDBGrid &grid)
{
    // The column list is taken when the writer runs, after the path has been chosen.
    exportGrid(grid, u"Microsoft Excel 工作簿 (*.xlsx)"_s, u"xlsx"_s, [&](const QString &path) {
        WriteXlsx(path, VisibleColumns(grid), *grid.DataSet());
    });
}

void GridExportToHtml(TzdDBGrid &grid)
{
    exportGrid(grid, u"网页文件(*.htm *.html)"_s, u"html"_s, [&](const QString &path) {
        ExportToFile(path, TExportFormat::Html, VisibleColumns(grid), *grid.DataSet());
    });
}

void InstallGridExports()
{
    GridExportHooks().toExcel = GridExportToExcel;
    GridExportHooks().toHtml = GridExportToHtml;
    // The wizard hook opens over the grid's data set, owned by the grid's top-level window.
    GridExportHooks().wizard = [](TzdDBGrid &grid) {
        TDataExporterFrm::Execute(grid.DataSet(), grid.window());
    };
}
