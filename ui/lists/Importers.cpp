#include "ui/lists/Importers.h"

#include "core/AppPaths.h"
#include "core/Field.h"
#include "core/exchange/DataExport.h"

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
const QStringList wareFields = {u"LookId"_s,  u"Code"_s, u"Name"_s, u"PartNo"_s, u"Brand"_s,
                                u"Package"_s, u"Barcode"_s, u"Unit"_s, u"S08"_s,  u"S09"_s,
                                u"S10"_s,     u"F01"_s,  u"F02"_s,  u"F03"_s,    u"F04"_s,
                                u"F05"_s,     u"Note"_s, u"ClassId"_s};
const QStringList employeeFields = {u"Name"_s, u"Sex"_s, u"Tel"_s, u"Addr"_s, u"Note"_s};

// An empty workbook whose first row holds the captions of the fields an importer maps.
template <class Set> void writeExample(const QString &path, const QStringList &fields)
{
    Set set; // its fields only: no rows are read
    TExportColumns columns;
    for (const QString &name : fields)
        if (TField *f = set.FindField(name))
            columns << TExportColumn{f->DisplayLabel(), f};
    WriteXlsx(path, columns, set);
}

} // namespace

std::unique_ptr<IRecordImport> NewWareImport()
{
    return std::make_unique<TRecordImport<TWareSet>>(wareFields);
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
    // The district comes as its name and is stored as the Id of that district.
    auto district = [](RClient &r, QString &reason) {
        if (r.DistName.trimmed().isEmpty())
            return true;
        const QVariant id =
            AppDatabase().FirstValue(u"select Id from districts where Name=:Name"_s,
                                     {{u"Name"_s, r.DistName.trimmed()}});
        if (!id.isValid()) {
            reason = u"找不到区域\"%1\""_s.arg(r.DistName.trimmed());
            return false;
        }
        r.DistId = id.toInt();
        return true;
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
