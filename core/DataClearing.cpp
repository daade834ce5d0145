#include "core/DataClearing.h"

#include "core/Database.h"

#include <initializer_list>

namespace {

void run(TDatabase &db, std::initializer_list<const char *> statements)
{
    for (const char *sql : statements)
        db.Execute(QLatin1String(sql));
}

void purchase(TDatabase &db)
{
    run(db, {"delete from paymentdl",    "delete from payment",      "delete from buinvfrmdl",
             "delete from buinvfrm",     "delete from buqualifrmdl", "delete from buqualifrm",
             "delete from buydl",        "delete from buy",          "delete from buordercom",
             "delete from buorderfrmdl", "delete from buorderfrm",   "delete from buinquiryfrmdl",
             "delete from buinquiryfrm", "delete from buappcom",     "delete from buappfrmdl",
             "delete from buappfrm",     "delete from buplancom",    "delete from buplanfrmdl",
             "delete from buplanfrm",    "delete from shouldout"});
}

void sales(TDatabase &db)
{
    // Sales invoices and the terminated sales-order lines belong to the sales documents
    // too; left behind, they would keep their wares and clients from being deleted.
    run(db, {"delete from outlay", "delete from receiptdl", "delete from receipt",
             "delete from slinvfrmdl", "delete from slinvfrm", "delete from saledl",
             "delete from sale", "delete from slordercom", "delete from slorderfrmdl",
             "delete from slorderfrm", "delete from slquotfrmdl", "delete from slquotfrm",
             "delete from slplanfrmdl", "delete from slplanfrm", "delete from shouldin"});
}

void warehouse(TDatabase &db)
{
    // The kept balances go with the bills: the triggers alone would leave their rows
    // behind, at zero or at a residue. The numbers start again with the bookkeeping.
    run(db, {"delete from carrydl", "delete from carry", "delete from putindl", "delete from putin",
             "delete from takeoutdl", "delete from takeout", "delete from movedl",
             "delete from move", "delete from regulatedl", "delete from regulate",
             "delete from stockbalance", "delete from lastcode"});
}

void masterData(TDatabase &db)
{
    // References from the rows that stay go first: operators and categories keep no
    // employee, suppliers no price list of the deleted wares.
    run(db, {"update operator set EmployeeId=null", "update wareclass set BuymanId=null",
             "delete from suppwares", "delete from outlay_item", "delete from fn_bank",
             "delete from employee", "delete from client", "delete from ware",
             "delete from departments", "delete from wareclass"});
}

template <typename F> bool inTransaction(TDatabase &db, F step)
{
    Transaction tx(db);
    step(db);
    tx.commit();
    return true;
}

} // namespace

bool ClearPurchaseData(TDatabase &db)
{
    return inTransaction(db, purchase);
}
bool ClearSalesData(TDatabase &db)
{
    return inTransaction(db, sales);
}
bool ClearWarehouseData(TDatabase &db)
{
    return inTransaction(db, warehouse);
}

bool ClearBusinessData(TDatabase &db)
{
    return inTransaction(db, [](TDatabase &d) {
        sales(d);
        purchase(d);
        warehouse(d);
    });
}

bool ClearAllData(TDatabase &db)
{
    return inTransaction(db, [](TDatabase &d) {
        sales(d);
        purchase(d);
        warehouse(d);
        masterData(d);
    });
}

bool ClearPurchaseData()
{
    return ClearPurchaseData(AppDatabase());
}
bool ClearSalesData()
{
    return ClearSalesData(AppDatabase());
}
bool ClearWarehouseData()
{
    return ClearWarehouseData(AppDatabase());
}
bool ClearBusinessData()
{
    return ClearBusinessData(AppDatabase());
}
bool ClearAllData()
{
    return ClearAllData(AppDatabase());
}
