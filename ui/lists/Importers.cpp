#include "ui/lists/Importers.h"

#include "core/AppPaths.h"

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

} // namespace

std::unique_ptr<IRecordImport> NewWareImport()
{
    return std::make_unique<TRecordImport<TWareSet>>(
        QStringList{u"LookId"_s, u"Code"_s, u"Name"_s, u"PartNo"_s, u"Brand"_s, u"Package"_s,
                    u"Barcode"_s, u"Unit"_s, u"S08"_s, u"S09"_s, u"S10"_s, u"F01"_s, u"F02"_s,
                    u"F03"_s, u"F04"_s, u"F05"_s, u"Note"_s, u"ClassId"_s});
}

std::unique_ptr<IRecordImport> NewEmployeeImport()
{
    return std::make_unique<TRecordImport<TEmployeeSet>>(
        QStringList{u"Name"_s, u"Sex"_s, u"Tel"_s, u"Addr"_s, u"Note"_s});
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
    return run(NewWareImport(), u"ware.xls"_s, 1114);
}

bool RunEmployeeImport()
{
    return run(NewEmployeeImport(), u"employee.xls"_s, 1099);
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
    return std::make_unique<TRecordImport<TClientSet>>(
        partyFields + QStringList{u"TaxId"_s, u"Lawman"_s, u"DistName"_s}, district);
}

bool RunClientImport()
{
    return run(NewClientImport(), u"client.xls"_s, 116);
}

bool RunClientListImport()
{
    return run(NewClientListImport(), u"client.xls"_s, 116);
}

bool RunSupplierImport()
{
    return run(NewSupplierImport(), u"supplier.xls"_s, 1116);
}
