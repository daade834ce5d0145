/*
 * Defines the stock-in kind for the document store: the warehouse settings shared through
 * WhBillDef, six references to master tables and one stored head column, BatchNo. The definition
 * is built once, on the first call, and kept in a function-local static.
 */
#include "warehouse/PutinBill2.h"

#include "warehouse/WhBillStoreImpl.h"

using namespace Qt::StringLiterals;

template <> const TDocDef<RPutin> &TDocStore<RPutin>::Def()
{
    static const TDocDef<RPutin> def = [] {
        TDocDef<RPutin> d;
        WhBillDef(d, BillKindPutin);
        // The "warehouse" reference is the one WhLockStock reads to find which stock rows to lock.
        d.refs = {
            {u"HouseId"_s, u"warehouse"_s, u"h"_s, u"HouseName"_s, &RPutin::HouseId,
             &RPutin::HouseName, true},
            {u"SignId"_s, u"putinsign"_s, u"sg"_s, u"SignName"_s, &RPutin::SignId,
             &RPutin::SignName, false},
            {u"TypeId"_s, u"putintype"_s, u"ty"_s, u"TypeName"_s, &RPutin::TypeId,
             &RPutin::TypeName, true},
            {u"SupplierId"_s, u"supplier"_s, u"u"_s, u"SupplierName"_s, &RPutin::SupplierId,
             &RPutin::SupplierName, true},
            {u"DeptId"_s, u"departments"_s, u"dp"_s, u"DeptName"_s, &RPutin::DeptId,
             &RPutin::DeptName, true},
            {u"HandmanId"_s, u"employee"_s, u"e"_s, u"HandmanName"_s, &RPutin::HandmanId,
             &RPutin::HandmanName, true},
        };
        d.head = {DocColumn<RPutin>(u"BatchNo"_s, &RPutin::BatchNo, TFieldType::WideString)};
        return d;
    }();
    return def;
}

// These explicit instantiations back the extern declarations in WhBillStore.h.
template struct TDocDef<RPutin>;
template class TDocStore<RPutin>;
