#include "ui/lists/Importers.h"

#include "core/AppPaths.h"
#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "core/Uncaptioned.h"
#include "core/exchange/DataExport.h"
#include "core/masterdata/TreeSave.h"

#include "ui/lists/DataImportFrm.h"
#include "ui/lists/Lists.h"
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

bool run(std::unique_ptr<IRecordImport> import, const QString &example, int layoutId)
{
    TDataImportFrm frm;
    frm.SetImport(import.get());
    frm.SetExample(QFileInfo(AppPaths::ProgramFilePath()).absolutePath() + u'/' + example);
    frm.SetLayoutId(layoutId);
    return frm.ShowModal() == TDataImportFrm::mrOk;
}

const QStringList partyFields = {u"LookId"_s, u"Name"_s, u"Linkman"_s, u"Tel"_s,
                                 u"Fax"_s,    u"Addr"_s, u"Zip"_s,     u"Bank"_s,
                                 u"BankId"_s, u"Url"_s,  u"Email"_s,   u"Note"_s};
const QStringList clientListFields = partyFields + QStringList{u"TaxId"_s, u"Lawman"_s,
                                                               u"DistName"_s};
const QStringList wareFields = {u"LookId"_s,  u"Code"_s,    u"Name"_s,    u"PartNo"_s, u"Brand"_s,
                                u"Package"_s, u"Barcode"_s, u"Unit"_s,    u"S08"_s,    u"S09"_s,
                                u"S10"_s,     u"F01"_s,     u"F02"_s,     u"F03"_s,    u"F04"_s,
                                u"F05"_s,     u"Note"_s,    u"CataName"_s};
const QStringList employeeFields = {u"Name"_s, u"Sex"_s, u"Tel"_s, u"Addr"_s, u"Note"_s};

// An empty workbook whose first row holds the captions of the fields an importer maps.
template <class Set> void writeExample(const QString &path, const QStringList &fields)
{
    Set set; // its fields only: no rows are read
    TExportColumns columns;
    // A field the user never captioned is hidden in the lists: the example leaves it out.
    for (const QString &name : fields)
        if (TField *f = set.FindField(name); f && IsOfferable(*f))
            columns << TExportColumn{f->DisplayLabel(), f};
    WriteXlsx(path, columns, set);
}

// A sheet's category or district (code, name or path) as the Id of that node; an empty one
// is none.
bool treeNode(const QString &table, const QString &what, const QString &text, QVariant &id,
              QString &reason)
{
    if (text.trimmed().isEmpty()) {
        id = QVariant();
        return true;
    }
    const int found = FindTreeNode(table, text, what, reason);
    if (found <= 0)
        return false;
    id = found;
    return true;
}

} // namespace

std::unique_ptr<IRecordImport> NewWareImport()
{
    // The category comes as its code, name or path and is stored as its Id. A workbook names
    // no costing method: the ware gets the one a ware without any is costed by (method 0),
    // so that its editor has one chosen.
    auto complete = [](RWare &r, QString &reason) {
        if (r.CostId.isNull())
            r.CostId = 0;
        return treeNode(u"wareclass"_s, u"类别"_s, r.CataName, r.ClassId, reason);
    };
    return std::make_unique<TRecordImport<TWareSet>>(wareFields, complete);
}

std::unique_ptr<IRecordImport> NewEmployeeImport()
{
    return std::make_unique<TRecordImport<TEmployeeSet>>(employeeFields);
}

std::unique_ptr<IRecordImport> NewClientImport()
{
    return std::make_unique<TRecordImport<TClientSet>>(partyFields);
}

std::unique_ptr<IRecordImport> NewSupplierImport()
{
    return std::make_unique<TRecordImport<TSupplierSet>>(partyFields);
}

bool RunWareImport()
{
    return run(NewWareImport(), u"ware.xlsx"_s, 1114);
}

bool RunEmployeeImport()
{
    return run(NewEmployeeImport(), u"employee.xlsx"_s, 1099);
}

std::unique_ptr<IRecordImport> NewClientListImport()
{
    // The district comes as its code, name or path and is stored as its Id.
    auto district = [](RClient &r, QString &reason) {
        return treeNode(u"districts"_s, u"区域"_s, r.DistName, r.DistId, reason);
    };
    return std::make_unique<TRecordImport<TClientSet>>(clientListFields, district);
}

bool RunClientImport()
{
    return run(NewClientImport(), u"client.xlsx"_s, 116);
}

bool RunClientListImport()
{
    return run(NewClientListImport(), u"client.xlsx"_s, 116);
}

bool RunSupplierImport()
{
    return run(NewSupplierImport(), u"supplier.xlsx"_s, 1116);
}

void WriteImportExamples(const QString &folder)
{
    writeExample<TWareSet>(folder + u"/ware.xlsx"_s, wareFields);
    writeExample<TEmployeeSet>(folder + u"/employee.xlsx"_s, employeeFields);
    writeExample<TClientSet>(folder + u"/client.xlsx"_s, clientListFields);
    writeExample<TSupplierSet>(folder + u"/supplier.xlsx"_s, partyFields);
}
