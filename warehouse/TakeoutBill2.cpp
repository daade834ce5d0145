/*
 * Defines the stock-out kind for the document store, the same way as stock-in but with a client
 * reference in place of the supplier. MakeFromPutin turns a loaded stock-in record into a new
 * stock-out record that a save can insert.
 */
#include "warehouse/TakeoutBill2.h"

#include "warehouse/WhBillStoreImpl.h"

using namespace Qt::StringLiterals;

template <> const TDocDef<RTakeout> &TDocStore<RTakeout>::Def()
{
    static const TDocDef<RTakeout> def = [] {
        TDocDef<RTakeout> d;
        // Sets up the kind, the line columns with their ware join, the stock locks and the Fund
        // total.
        WhBillDef(d, BillKindTakeout);
        d.refs = {
            {u"HouseId"_s, u"warehouse"_s, u"h"_s, u"HouseName"_s, &RTakeout::HouseId,
             &RTakeout::HouseName, true},
            {u"SignId"_s, u"takeoutsign"_s, u"sg"_s, u"SignName"_s, &RTakeout::SignId,
             &RTakeout::SignName, false},
            {u"TypeId"_s, u"takeoutype"_s, u"ty"_s, u"TypeName"_s, &RTakeout::TypeId,
             &RTakeout::TypeName, true},
            {u"ClientId"_s, u"client"_s, u"u"_s, u"ClientName"_s, &RTakeout::ClientId,
             &RTakeout::ClientName, true},
            {u"DeptId"_s, u"departments"_s, u"dp"_s, u"DeptName"_s, &RTakeout::DeptId,
             &RTakeout::DeptName, true},
            {u"HandmanId"_s, u"employee"_s, u"e"_s, u"HandmanName"_s, &RTakeout::HandmanId,
             &RTakeout::HandmanName, true},
        };
        d.head = {DocColumn<RTakeout>(u"BatchNo"_s, &RTakeout::BatchNo, TFieldType::WideString)};
        return d;
    }();
    return def;
}

// These explicit instantiations back the extern declarations in WhBillStore.h.
template struct TDocDef<RTakeout>;
template class TDocStore<RTakeout>;

void TTakeoutBill2::MakeFromPutin(const RPutin &source, RTakeout &bill, TDatabase *db)
{
    // docstore::dbOf resolves the database that supplies the server time for both dates below.
    TDatabase &d = docstore::dbOf(db);
    // Id 0 marks the bill as new, so WhLockStock reads no stored lines for it, and the codes are
    // cleared.
    bill.Id = 0;
    bill.Code.clear();
    bill.UserCode.clear();
    bill.BizDate = d.ServerNow();
    bill.HouseId = source.HouseId;
    bill.HouseName = source.HouseName;
    bill.DeptId = source.DeptId;
    bill.DeptName = source.DeptName;
    bill.TypeId = QVariant();
    bill.TypeName.clear();
    bill.HandmanId = source.HandmanId;
    bill.HandmanName = source.HandmanName;
    bill.SignId = source.SignId;
    bill.SignName = source.SignName;
    bill.BatchNo = source.BatchNo;
    bill.Fund = source.Fund;
    // A stock-in's supplier has no place on a stock-out, so the client starts at 0.
    bill.ClientId = 0;
    bill.BillTime = d.ServerNow();
    bill.Billman = docstore::loginId();
    // With no checker and a null check time, the copy starts unchecked whatever state the source
    // was in.
    bill.Checkman.clear();
    bill.CheckTime = Null();
    bill.Note.clear();
    // Copies every line with its ware display columns, so the new bill can be shown without
    // reloading.
    bill.Lines = source.Lines;
    // A stock-in's price is no stock-out price the clerk chose: the stock-out's rule gives it.
    for (RTakeoutdl &l : bill.Lines) {
        // Zeroed ids keep a line from pointing at the stock-in's rows, so each is written as a new
        // line of the new bill.
        l.dlId = 0;
        l.MastId = 0;
        l.RulePrice = 1;
    }
}
