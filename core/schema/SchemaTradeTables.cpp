/*
 * Builds the table descriptions for purchasing, sales and settlement by appending SchemaTable
 * chains to a list the caller owns, one function per area. Three helpers give the shared shapes: a
 * header with an Id key and a unique Code of width 20, a line table with a dlId key and a MastId
 * pointing at its header, and the ware columns added in place to a line table. Within a chain,
 * indexed(), ref(), unique() and defaultsTo() follow the column they qualify, as the file
 * comment's indexed-but-unreferenced link columns show. The code only describes tables and touches
 * no database.
 */
#include "core/schema/SchemaModel.h"

// Purchasing, sales and settlement documents.
//
// A line's link to the line it was made from (PlandlId, AppdlId, OrdlId, BuydlId,
// SaledlId) and a settling line's link to a receipt or sale are indexed but carry no
// foreign key: a source document's save deletes and inserts its lines again, a
// quality check outlives a deleted receipt line, and payments do not hold a receipt.
// The read-only tables that mark lines as terminated are keyed by the line's dlId.
// An order or sale line's RulePrice is 1 when its price came from the sales price rule (it
// follows the bill's client), 0 when the clerk typed it.

namespace {

// Returned by value, so each call starts a fresh table that the caller's chain extends before it
// is copied into the list; every document here therefore has Id, then Code 20 unique, as its first
// two columns.
SchemaTable document(const char *name)
{
    SchemaTable t(name);
    t.key("Id").text("Code", 20).unique();
    return t;
}

// MastId is the one line column given a foreign key to its header; for example, buydl's MastId
// refers to buy, while its links to source lines stay plain indexed integers.
SchemaTable lines(const char *name, const char *master)
{
    SchemaTable t(name);
    t.key("dlId").integer("MastId").ref(master);
    return t;
}

// Takes the table by reference and returns it, so the caller's chain goes on adding to the same
// object. A temporary from lines() cannot bind to this non-const reference, which is why each line
// table with ware columns is first held in a named local t and only then appended.
SchemaTable &lineWare(SchemaTable &t)
{
    return t.integer("WareId")
        .ref("ware")
        .text("WareColor", 50)
        .text("WareSize", 50)
        .text("WareProp", 50);
}

// Name is always 30 wide and only the note width varies: 250 for the purchase order and plan
// types, 50 for the three settlement item lists.
SchemaTable dictionary(const char *name, int noteWidth)
{
    SchemaTable t(name);
    t.key("Id").text("Name", 30).text("Note", noteWidth);
    return t;
}

} // namespace

// Appends the purchase chain in the order a purchase moves: plan, application, inquiry, order,
// receipt (buy), then quality check and invoice. Later lines carry the dlId of earlier ones
// (PlandlId, AppdlId, OrdlId, BuydlId) as indexed integers.
void AddPurchasingTables(QList<SchemaTable> &tables)
{
    // Seeded with the database and never written by the program.
    tables << SchemaTable("buytype").key("Id").text("Name", 20).integer("Sign");
    // Order and plan types are plain dictionaries; unlike buytype they have no Sign, and
    // SeedStatements writes no rows for them.
    tables << dictionary("buordertype", 250);
    tables << dictionary("buplantype", 250);

    // Keyed by its own Id rather than by the supplier and ware pair, so the same pair may appear
    // in more than one row.
    tables << SchemaTable("suppwares")
                  .key("Id")
                  .integer("SupplierId")
                  .ref("supplier")
                  .integer("WareId")
                  .ref("ware")
                  .real("Price")
                  .real("TaxPrice")
                  .text("Notes", 250);

    // TimeLimit is a second date beside BizDate, and only BizDate is indexed.
    tables << document("buplanfrm")
                  .text("PlanName", 50)
                  .text("BatchNo", 50)
                  .date("BizDate")
                  .indexed()
                  .integer("DeptId")
                  .ref("departments")
                  .integer("TypeId")
                  .ref("buplantype")
                  .date("TimeLimit")
                  .billStamp()
                  .text("Note", 250);
    {
        // ComIs defaults to 0, so a plan line inserted without it gets 0.
        SchemaTable t = lines("buplanfrmdl", "buplanfrm");
        lineWare(t)
            .real("Qty")
            .real("Price")
            .real("Fund")
            .text("dlNote", 250)
            .integer("ComIs")
            .defaultsTo("0");
        tables << t;
    }
    // Holds only the key column, so a plan line is marked by the presence of its row, and a line
    // can be marked once.
    tables << SchemaTable("buplancom").key("PlandlId");

    tables << document("buappfrm")
                  .text("AppName", 50)
                  .text("AppCode", 50)
                  .date("BizDate")
                  .indexed()
                  .integer("DeptId")
                  .ref("departments")
                  .date("TimeLimit")
                  .integer("AppmanId")
                  .ref("employee")
                  .billStamp()
                  .text("Note", 250);
    {
        // The application line names its buyer per line (BuymanId), whereas order and receipt keep
        // the buyer on the header; PlandlId ties it back to a plan line.
        SchemaTable t = lines("buappfrmdl", "buappfrm");
        lineWare(t)
            .real("Qty")
            .real("Price")
            .real("Fund")
            .real("PrePrice")
            .text("Purpose", 50)
            .date("Deadline")
            .text("dlNote", 250)
            .integer("BuymanId")
            .ref("employee")
            .integer("PlandlId")
            .indexed();
        tables << t;
    }
    tables << SchemaTable("buappcom").key("AppdlId");

    tables << document("buinquiryfrm")
                  .text("OldCode", 50)
                  .integer("SupplierId")
                  .ref("supplier")
                  .integer("BuymanId")
                  .ref("employee")
                  .date("BizDate")
                  .indexed()
                  .integer("DeptId")
                  .ref("departments")
                  .integer("TaxRate")
                  .date("TimeLimit")
                  .real("TotalFund")
                  .billStamp()
                  .text("Note", 250);
    {
        // Inquiry lines can come from either a plan line or an application line, so both link
        // columns are kept and indexed.
        SchemaTable t = lines("buinquiryfrmdl", "buinquiryfrm");
        lineWare(t)
            .real("Qty")
            .real("Price")
            .real("Fund")
            .text("dlNote", 250)
            .integer("PlandlId")
            .indexed()
            .integer("AppdlId")
            .indexed();
        tables << t;
    }

    // TypeId refers to buordertype, which starts empty, unlike buy's TypeId whose buytype rows are
    // seeded.
    tables << document("buorderfrm")
                  .text("OldCode", 50)
                  .integer("SupplierId")
                  .ref("supplier")
                  .integer("BuymanId")
                  .ref("employee")
                  .date("BizDate")
                  .indexed()
                  .integer("DeptId")
                  .ref("departments")
                  .integer("TaxRate")
                  .date("TimeLimit")
                  .integer("TypeId")
                  .ref("buordertype")
                  .real("TotalFund")
                  .text("Paymethod", 50)
                  .billStamp()
                  .text("Note", 250);
    {
        SchemaTable t = lines("buorderfrmdl", "buorderfrm");
        // Order lines add Discount, which inquiry lines lack.
        lineWare(t)
            .real("Qty")
            .real("Price")
            .real("Discount")
            .real("Fund")
            .text("dlNote", 250)
            .integer("PlandlId")
            .indexed()
            .integer("AppdlId")
            .indexed();
        tables << t;
    }
    // Marks order lines as terminated, keyed like buplancom and buappcom by the line's dlId.
    tables << SchemaTable("buordercom").key("OrdlId");

    // TypeId refers to buytype, where SeedStatements puts receipt as Id 1 with Sign 1 and its
    // return as Id 2 with Sign -1.
    tables << document("buy")
                  .text("OldCode", 50)
                  .integer("SupplierId")
                  .ref("supplier")
                  .integer("BuymanId")
                  .ref("employee")
                  .date("BizDate")
                  .indexed()
                  .integer("DeptId")
                  .ref("departments")
                  .integer("TypeId")
                  .ref("buytype")
                  .integer("TaxRate")
                  .real("TotalFund")
                  .billStamp()
                  .text("Note", 250);
    {
        SchemaTable t = lines("buydl", "buy");
        // Receipt lines keep all three source links, so a receipt line can be traced to an order,
        // an application or a plan line; Tax is stored per line beside Price and Fund.
        lineWare(t)
            .real("Qty")
            .real("Price")
            .real("Tax")
            .real("Fund")
            .text("dlNote", 250)
            .integer("OrdlId")
            .indexed()
            .integer("PlandlId")
            .indexed()
            .integer("AppdlId")
            .indexed();
        tables << t;
    }

    // The list query filters by a supplier of the check's header, which no statement
    // writes; the column is kept so that the query runs.
    tables << document("buqualifrm")
                  .text("UserCode", 50)
                  .date("BizDate")
                  .indexed()
                  .real("TotalFund")
                  .integer("HandmanId")
                  .ref("employee")
                  .integer("SupplierId")
                  .ref("supplier")
                  .text("Notes", 250)
                  .billStamp();
    // Built directly from lines() since it needs no ware columns; the check line reaches its
    // receipt line only through BuydlId.
    tables << lines("buqualifrmdl", "buqualifrm")
                  .integer("BuydlId")
                  .indexed()
                  .text("Quatxt", 250)
                  .real("UnQty")
                  .text("Trtmnt", 250)
                  .text("dlNote", 250);

    tables << document("buinvfrm")
                  .text("InvCode", 50)
                  .text("InvNo", 50)
                  .integer("SupplierId")
                  .ref("supplier")
                  .date("InvDate")
                  .indexed()
                  .real("TotalFund")
                  .integer("HandmanId")
                  .ref("employee")
                  .billStamp()
                  .text("Note", 250);
    // Invoice lines have no ware or amount columns of their own and point at receipt lines through
    // BuydlId.
    tables << lines("buinvfrmdl", "buinvfrm").integer("BuydlId").indexed().text("dlNote", 250);
}

// Appends quotation, order, sale, invoice and the sales plan, with order and sale lines the ones
// that carry RulePrice.
void AddSalesTables(QList<SchemaTable> &tables)
{
    // Seeded with the database; the program only reads them (order types are deleted).
    tables << SchemaTable("saletype").key("Id").text("Name", 20).integer("Sign");
    // No Sign column: SeedStatements gives this table the single type 1.
    tables << SchemaTable("slorderfrmtype").key("Id").text("Name", 20);

    tables << document("slquotfrm")
                  .text("OldCode", 50)
                  .date("BizDate")
                  .indexed()
                  .integer("ClientId")
                  .ref("client")
                  .integer("SalemanId")
                  .ref("employee")
                  .integer("DeptId")
                  .ref("departments")
                  .real("TotalFund")
                  .date("TimeLimit")
                  .billStamp()
                  .text("Note", 250);
    {
        SchemaTable t = lines("slquotfrmdl", "slquotfrm");
        // Quotation lines have a unit name and rate but no RulePrice, so only order and sale lines
        // record where a price came from.
        lineWare(t)
            .real("UnitRate")
            .text("UnitName", 30)
            .real("Qty")
            .real("Price")
            .real("Fund")
            .text("dlNote", 250);
        tables << t;
    }

    tables << document("slorderfrm")
                  .text("OldCode", 50)
                  .date("BizDate")
                  .indexed()
                  .integer("ClientId")
                  .ref("client")
                  .integer("SalemanId")
                  .ref("employee")
                  .integer("DeptId")
                  .ref("departments")
                  .integer("TypeId")
                  .ref("slorderfrmtype")
                  .real("TotalFund")
                  .date("TimeLimit")
                  .billStamp()
                  .text("Note", 250);
    {
        SchemaTable t = lines("slorderfrmdl", "slorderfrm");
        // RulePrice defaults to 0, the value meaning typed, so a line inserted without it counts
        // as typed; step 9 of SchemaSteps adds this column to databases that lack it.
        lineWare(t)
            .text("UnitName", 30)
            .real("UnitRate")
            .real("Qty")
            .real("Price")
            .real("Discount")
            .real("Fund")
            .text("dlNote", 250)
            .integer("RulePrice")
            .defaultsTo("0");
        tables << t;
    }
    tables << SchemaTable("slordercom").key("OrdlId");

    // DiscountFund sits on the header beside the per-line Discount, with transport fields
    // Conveyancer, Transcosts and Transcode.
    tables << document("sale")
                  .text("OldCode", 50)
                  .date("BizDate")
                  .indexed()
                  .integer("ClientId")
                  .ref("client")
                  .integer("SalemanId")
                  .ref("employee")
                  .integer("DeptId")
                  .ref("departments")
                  .integer("TypeId")
                  .ref("saletype")
                  .real("DiscountFund")
                  .real("TotalFund")
                  .text("Conveyancer", 50)
                  .real("Transcosts")
                  .text("Transcode", 50)
                  .billStamp()
                  .text("Note", 250);
    {
        SchemaTable t = lines("saledl", "sale");
        // Sale lines also keep CostPrice, InnerPrice and an integer ProfitRate next to the selling
        // price, and OrdlId back to an order line; RulePrice defaults to 0 as on order lines.
        lineWare(t)
            .text("UnitName", 30)
            .real("UnitRate")
            .real("Qty")
            .real("Price")
            .real("Discount")
            .real("Fund")
            .text("dlNote", 250)
            .integer("OrdlId")
            .indexed()
            .real("CostPrice")
            .real("InnerPrice")
            .integer("ProfitRate")
            .integer("RulePrice")
            .defaultsTo("0");
        tables << t;
    }

    tables << document("slinvfrm")
                  .text("InvCode", 50)
                  .text("InvNo", 50)
                  .integer("ClientId")
                  .ref("client")
                  .date("InvDate")
                  .indexed()
                  .real("TotalFund")
                  .integer("HandmanId")
                  .ref("employee")
                  .billStamp()
                  .text("Note", 250);
    // Sales invoice lines point at sale lines through SaledlId, mirroring buinvfrmdl's BuydlId.
    tables << lines("slinvfrmdl", "slinvfrm").integer("SaledlId").indexed().text("dlNote", 250);

    // Only emptied by the data clearing; laid out like the other sales documents.
    tables << document("slplanfrm")
                  .text("OldCode", 50)
                  .date("BizDate")
                  .indexed()
                  .integer("ClientId")
                  .ref("client")
                  .integer("SalemanId")
                  .ref("employee")
                  .integer("DeptId")
                  .ref("departments")
                  .real("TotalFund")
                  .billStamp()
                  .text("Note", 250);
    {
        SchemaTable t = lines("slplanfrmdl", "slplanfrm");
        // Plan lines keep only ware, quantity, price, amount and note, with no link to other
        // lines.
        lineWare(t).real("Qty").real("Price").real("Fund").text("dlNote", 250);
        tables << t;
    }
}

// Appends the item dictionaries first, then payments and charges on the supplier side and receipts
// and charges on the client side, and general outlays.
void AddSettlementTables(QList<SchemaTable> &tables)
{
    // All three item lists share the dictionary shape with a 50-wide note.
    tables << dictionary("shouldout_item", 50);
    tables << dictionary("shouldin_item", 50);
    tables << dictionary("outlay_item", 50);

    // BankId refers to fn_bank; the header holds PayFund and DisFund totals that its lines split
    // per receipt.
    tables << document("payment")
                  .date("BizDate")
                  .indexed()
                  .integer("SupplierId")
                  .ref("supplier")
                  .integer("DeptId")
                  .ref("departments")
                  .real("Prefund")
                  .real("OtherFund")
                  .integer("BankId")
                  .ref("fn_bank")
                  .real("PayFund")
                  .real("DisFund")
                  .integer("Sign")
                  .integer("HandmanId")
                  .ref("employee")
                  .billStamp()
                  .text("Note", 250);
    // BuyCode is 20 wide, the same as every document's Code, so a full receipt code fits; both
    // BuyId and BuyCode are indexed so a payment line can be found from either.
    tables << lines("paymentdl", "payment")
                  .integer("BuyId")
                  .indexed()
                  .text("BuyCode", 20)
                  .indexed()
                  .real("dlPayFund")
                  .real("dlDisFund")
                  .text("dlNote", 250);

    tables << document("shouldout")
                  .date("BizDate")
                  .indexed()
                  .integer("SupplierId")
                  .ref("supplier")
                  .integer("DeptId")
                  .ref("departments")
                  .integer("ItemId")
                  .ref("shouldout_item")
                  .real("Fund")
                  .integer("Sign")
                  .integer("HandmanId")
                  .ref("employee")
                  .billStamp()
                  .text("Note", 250);

    // Same columns as payment with ClientId in place of SupplierId and DeptId moved to the end of
    // the chain.
    tables << document("receipt")
                  .date("BizDate")
                  .indexed()
                  .integer("ClientId")
                  .ref("client")
                  .real("Prefund")
                  .real("OtherFund")
                  .integer("BankId")
                  .ref("fn_bank")
                  .real("PayFund")
                  .real("DisFund")
                  .integer("Sign")
                  .integer("HandmanId")
                  .ref("employee")
                  .integer("DeptId")
                  .ref("departments")
                  .billStamp()
                  .text("Note", 250);
    // Mirrors paymentdl for sales: SaleId and SaleCode, the code again 20 wide to match the sale's
    // Code.
    tables << lines("receiptdl", "receipt")
                  .integer("SaleId")
                  .indexed()
                  .text("SaleCode", 20)
                  .indexed()
                  .real("dlPayFund")
                  .real("dlDisFund")
                  .text("dlNote", 250);

    tables << document("shouldin")
                  .date("BizDate")
                  .indexed()
                  .integer("ClientId")
                  .ref("client")
                  .integer("ItemId")
                  .ref("shouldin_item")
                  .real("Fund")
                  .integer("Sign")
                  .integer("HandmanId")
                  .ref("employee")
                  .integer("DeptId")
                  .ref("departments")
                  .billStamp()
                  .text("Note", 250);

    // References employee twice, through HandmanId and SalemanId, and ties an outlay optionally to
    // a client through ClientId.
    tables << document("outlay")
                  .date("BizDate")
                  .indexed()
                  .integer("Sign")
                  .integer("ItemId")
                  .ref("outlay_item")
                  .integer("BankId")
                  .ref("fn_bank")
                  .real("Fund")
                  .integer("HandmanId")
                  .ref("employee")
                  .integer("ClientId")
                  .ref("client")
                  .integer("DeptId")
                  .ref("departments")
                  .integer("SalemanId")
                  .ref("employee")
                  .billStamp()
                  .text("Note", 250);
}
