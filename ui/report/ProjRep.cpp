/*
 * Connects the report engine to the program's windows. TProjRep preloads company and operator
 * variables, and its static operations check print rights and then run the modal report chooser
 * over a report group. Free helpers add a document's stamp variables and its supplier variables.
 * InstallReportPrinting fills TRep's hooks with the preview and designer dialogs and with file
 * dialogs built by askFile. It then installs the default-report filler for new databases.
 */
#include "ui/report/ProjRep.h"

#include "core/Company.h"
#include "core/Operator.h"
#include "core/Rights.h"
#include "core/Variants.h"
#include "core/docs/DocRecord.h"
#include "core/masterdata/Records.h"
#include "report/DefaultReports.h"
#include "report/ReportTemplates.h"
#include "ui/FileDialogs.h"
#include "ui/TzdDBGrid.h"
#include "ui/WindowStacking.h"
#include "ui/report/ReportDesignerFrm.h"
#include "ui/report/ReportPreviewFrm.h"
#include "ui/report/ReporterFrm.h"

#include <QFileDialog>

using namespace Qt::StringLiterals;

namespace {

// "Text|*.a|Other|*.*" as the Qt file dialogs write it.
QString qtFilter(const QString &filter)
{
    // Parts are read two at a time, and a trailing caption without a pattern is dropped.
    // Semicolons between patterns become spaces: "Text|*.a;*.b|All|*.*" gives "Text (*.a *.b);;All
    // (*.*)".
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << u"%1 (%2)"_s.arg(parts[i], QString(parts[i + 1]).replace(u';', u' '));
    return out.join(u";;"_s);
}

// Returns the chosen path, or an empty string when the dialog is cancelled or nothing is selected.
// Save mode allows new names and appends suffix when none is typed; open mode takes only existing
// files.
QString askFile(bool save, const QString &filter, const QString &suffix)
{
    const auto dialog = MakeFileDialog(ModalOwner(), {}, {}, qtFilter(filter));
    dialog->setObjectName(save ? u"SaveDialog1"_s : u"OpenDialog1"_s);
    dialog->setDefaultSuffix(suffix);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().first();
}

} // namespace

// Each variable is a name, the caption shown for it, and a value read from the company record and
// the logged-in operator when the report is constructed.
TProjRep::TProjRep()
{
    const TCompany &company = AppCompany();
    AddVariables({{u"u_Company"_s, u"公司名称"_s, company.CompanyName},
                  {u"u_Tel"_s, u"公司电话"_s, company.Tel},
                  {u"u_Fax"_s, u"公司传真"_s, company.Fax},
                  {u"u_Address"_s, u"公司地址"_s, company.Address},
                  {u"u_Zip"_s, u"公司邮编"_s, company.Zip},
                  {u"u_Operator"_s, u"操作员"_s, CurrentOperator().LoginId}});
}

namespace {

// The columns of a master-data list as the clerk sees them: those the grid that shows the
// rows shows, in its order, with its captions and widths; without a grid, the rows' own.
QList<TTemplateColumn> shownColumns(const TDataSet &rows, const TRecordListReport &list)
{
    const QList<TTemplateColumn> all = RecordListColumns(rows, list.labels);
    const TzdDBGrid *grid = TzdDBGrid::Showing(&rows);
    if (!grid)
        return all;
    // Grid widths are in pixels and template widths in millimetres. At 96 dpi one pixel is 25.4/96
    // ≈ 0.265 mm, so a 100-pixel column prints about 26.5 mm wide.
    const double mmPerPixel = 25.4 / grid->logicalDpiX();
    QList<TTemplateColumn> columns;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const TColumnEh &shown = grid->Column(i);
        // Grid columns match list columns by field name, ignoring case. Hidden grid columns and
        // fields the list does not know are skipped, so the result follows the grid's order.
        const auto it = std::find_if(all.begin(), all.end(), [&](const TTemplateColumn &c) {
            return c.field.compare(shown.fieldName, Qt::CaseInsensitive) == 0;
        });
        if (!shown.visible || it == all.end())
            continue;
        TTemplateColumn c = *it;
        // A title the grid shows on two lines ("组|列") prints on two lines too.
        c.label = list.labels.value(c.field, QString(shown.title).replace(u'|', u'\n'));
        c.width = shown.width * mmPerPixel;
        columns << c;
    }
    return columns;
}

} // namespace

void TProjRep::PrintDataSets(const QList<TDataSet *> &dataSets, int groupId)
{
    // The print right is checked before anything is built; designing is offered only with the
    // design right.
    CheckRight(Right::Print);
    TProjRep rep;
    // A master-data list prints as its grid shows it now, with the company's captions,
    // unless the company designed its own layout.
    if (const TRecordListReport *list = RecordListReport(groupId); list && !dataSets.isEmpty())
        rep.ReadyLayout = [title = list->title, columns = shownColumns(*dataSets.first(), *list)](
                              const TReportEngine &engine) {
            return WholeListTemplate(title, columns, engine);
        };
    TReporterFrm frm(ModalOwner());
    frm.SetCanDesign(HasRight(Right::DesignReport));
    rep.AddDataSets(dataSets);
    frm.SetGroupId(groupId);
    frm.SetReper(&rep);
    frm.exec();
}

void TProjRep::ShowReports(TRep *rep, int groupId)
{
    CheckRight(Right::Print);
    TReporterFrm frm(ModalOwner());
    frm.SetCanDesign(HasRight(Right::DesignReport));
    frm.SetGroupId(groupId);
    frm.SetReper(rep);
    frm.exec();
}

void AddStampVariables(TRep &rep, const RDocStamp &b)
{
    rep.AddVariables({{u"Code"_s, u"单号"_s, b.Code},
                      {u"Billman"_s, u"制单人"_s, b.Billman},
                      {u"BillTime"_s, u"制单时间"_s, DateTimeText(b.BillTime)},
                      {u"Checkman"_s, u"审核人"_s, b.Checkman},
                      {u"CheckTime"_s, u"审核时间"_s, DateTimeText(b.CheckTime)}});
}

void AddSupplierVariables(TRep &rep, const RSupplier &s)
{
    rep.AddVariables({{u"Supplier"_s, u"供应商"_s, s.Name},
                      {u"SupplierLinkman"_s, u"供应商联系人"_s, s.Linkman},
                      {u"SupplierTel"_s, u"供应商电话"_s, s.Tel},
                      {u"SupplierFax"_s, u"供应商传真"_s, s.Fax},
                      {u"SupplierAddr"_s, u"供应商地址"_s, s.Addr},
                      {u"SupplierBank"_s, u"供应商开户银行"_s, s.Bank},
                      {u"SupplierAccName"_s, u"供应商开户名称"_s, s.AccName},
                      {u"SupplierBankId"_s, u"供应商银行帐号"_s, s.BankId}});
}

void InstallReportPrinting()
{
    TRep::THooks &hooks = TRep::Hooks();
    hooks.preview = [](TRep &rep) {
        // The report is prepared from its current data and layout and shown modally over the
        // current owner window.
        TReportPreviewFrm preview(rep.Report().Prepare(), ModalOwner());
        preview.exec();
    };
    hooks.design = [](TRep &rep) {
        TReportDesignerFrm designer(rep, ModalOwner());
        designer.exec();
    };
    hooks.openFileName = [](const QString &filter, const QString &suffix) {
        return askFile(false, filter, suffix);
    };
    hooks.saveFileName = [](const QString &filter, const QString &suffix) {
        return askFile(true, filter, suffix);
    };
    // Ends by making new databases receive the templates registered so far.
    InstallDefaultReports();
}
