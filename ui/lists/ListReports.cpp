/*
 * Registers a ready list report for each shared master-data set and for the ware grid. Each
 * report's id is the first layout id its list kind or grid uses, for example 28 for TClientList
 * and 2114 for TWareGrid's tag.
 */
#include "ui/lists/ListReports.h"

#include "core/masterdata/ClientSet.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/WareSet.h"
#include "report/DefaultReports.h"

using namespace Qt::StringLiterals;

void RegisterListReports()
{
    AddRecordListReport<TWareSet>(1027, u"货物资料"_s);
    AddRecordListReport<TWareSet>(2114, u"货物"_s); // the ware grid of the pickers
    AddRecordListReport<TClientSet>(28, u"客户资料"_s);
    AddRecordListReport<TSupplierSet>(1028, u"供应商资料"_s);
    AddRecordListReport<TEmployeeSet>(1029, u"职员"_s);
    AddRecordListReport<TDeptSet>(1030, u"部门"_s);
    AddRecordListReport<THouseSet>(2320, u"仓库"_s);
    AddRecordListReport<TUnitSet>(58, u"计量单位"_s);
    AddRecordListReport<TBankSet>(1045, u"银行帐户"_s);
}
