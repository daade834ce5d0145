#include "core/schema/SchemaModel.h"

// The warehouse bills and the carry-forward. Lines refer to their bill without a
// cascade: the stores delete a bill's lines themselves before the bill. A line's RulePrice
// is 1 when its price came from the kind's price rule (it follows the bill's warehouse and
// date), 0 when the clerk typed it.

// The stock of a few wares (the save's check) reads their lines through this index alone:
// it leads with the ware and holds the bill, quantity, price and amount.
const QStringList kStockColumns{QStringLiteral("WareId"), QStringLiteral("MastId"),
                                QStringLiteral("Qty"), QStringLiteral("Price"),
                                QStringLiteral("Fund")};

void AddWarehouseTables(QList<SchemaTable> &tables)
{
    tables << SchemaTable("putin")
                  .key("Id")
                  .text("Code", 20)
                  .unique()
                  .text("UserCode", 30)
                  .date("BizDate")
                  .indexed()
                  .integer("HouseId")
                  .ref("warehouse")
                  .integer("SignId")
                  .ref("putinsign")
                  .integer("TypeId")
                  .ref("putintype")
                  .integer("SupplierId")
                  .ref("supplier")
                  .integer("DeptId")
                  .ref("departments")
                  .integer("HandmanId")
                  .ref("employee")
                  .text("BatchNo", 30)
                  .real("Fund")
                  .billStamp()
                  .text("Note", 50);

    tables << SchemaTable("putindl")
                  .indexOn("stock", kStockColumns)
                  .key("dlId")
                  .integer("MastId")
                  .ref("putin")
                  .integer("WareId")
                  .ref("ware")
                  .real("Qty")
                  .real("Price")
                  .real("Fund")
                  .text("dlNote", 50)
                  .integer("RulePrice")
                  .defaultsTo("0");

    tables << SchemaTable("takeout")
                  .key("Id")
                  .text("Code", 20)
                  .unique()
                  .text("UserCode", 30)
                  .date("BizDate")
                  .indexed()
                  .integer("HouseId")
                  .ref("warehouse")
                  .integer("SignId")
                  .ref("takeoutsign")
                  .integer("TypeId")
                  .ref("takeoutype")
                  .integer("ClientId")
                  .ref("client")
                  .integer("DeptId")
                  .ref("departments")
                  .integer("HandmanId")
                  .ref("employee")
                  .text("BatchNo", 30)
                  .real("Fund")
                  .billStamp()
                  .text("Note", 50);

    // Cost is read by the movement queries and never written by the store.
    tables << SchemaTable("takeoutdl")
                  .indexOn("stock", kStockColumns)
                  .key("dlId")
                  .integer("MastId")
                  .ref("takeout")
                  .integer("WareId")
                  .ref("ware")
                  .real("Qty")
                  .real("Price")
                  .real("Fund")
                  .text("dlNote", 200)
                  .real("Cost")
                  .defaultsTo("0")
                  .integer("RulePrice")
                  .defaultsTo("0");

    tables << SchemaTable("move")
                  .key("Id")
                  .text("Code", 20)
                  .unique()
                  .text("UserCode", 30)
                  .date("BizDate")
                  .indexed()
                  .integer("InId")
                  .ref("warehouse")
                  .integer("OutId")
                  .ref("warehouse")
                  .integer("HandmanId")
                  .ref("employee")
                  .real("Fund")
                  .billStamp()
                  .text("Note", 50);

    tables << SchemaTable("movedl")
                  .indexOn("stock", kStockColumns)
                  .key("dlId")
                  .integer("MastId")
                  .ref("move")
                  .integer("WareId")
                  .ref("ware")
                  .real("Qty")
                  .real("Price")
                  .real("Fund")
                  .text("dlNote", 250)
                  .integer("RulePrice")
                  .defaultsTo("0");

    tables << SchemaTable("regulate")
                  .key("Id")
                  .text("Code", 20)
                  .unique()
                  .text("UserCode", 30)
                  .date("BizDate")
                  .indexed()
                  .integer("HouseId")
                  .ref("warehouse")
                  .integer("HandmanId")
                  .ref("employee")
                  .real("Fund")
                  .billStamp()
                  .text("Note", 50);

    tables << SchemaTable("regulatedl")
                  .indexOn("stock", kStockColumns)
                  .key("dlId")
                  .integer("MastId")
                  .ref("regulate")
                  .integer("WareId")
                  .ref("ware")
                  .real("BookQty")
                  .real("ReguQty")
                  .real("Qty")
                  .real("Price")
                  .real("Fund")
                  .text("dlNote", 50)
                  .integer("RulePrice")
                  .defaultsTo("0");

    tables << SchemaTable("carry").key("Id").date("EndDate");

    // dlId is given by the engine: it orders the carry rows of one date.
    tables << SchemaTable("carrydl")
                  .identity("dlId")
                  .integer("MastId")
                  .ref("carry")
                  .integer("HouseId")
                  .ref("warehouse")
                  .integer("WareId")
                  .ref("ware")
                  .real("Qty")
                  .real("Price")
                  .real("Fund");
    // The highest number of a month that a table gave and the carry-forward deleted with
    // its bill (Head: prefix and yymm): the numbering goes on above it (DocNumbering.h).
    tables << SchemaTable("lastcode")
                  .text("TableName", 30)
                  .text("Head", 20)
                  .text("Code", 20)
                  .uniqueOn("key", {QStringLiteral("TableName"), QStringLiteral("Head")});
    // The stock of every (warehouse, ware) as the movements leave it, kept by triggers
    // (StockBalances.h); a movement without a warehouse or ware counts under 0. Lines and
    // TransferLines count the movements behind it, so a pair whose lines are all gone is
    // told from one whose lines net to nothing.
    tables << SchemaTable("stockbalance")
                  .integer("HouseId")
                  .integer("WareId")
                  .real("Qty")
                  .real("Fund")
                  .integer("Lines")
                  .integer("TransferLines")
                  .uniqueOn("key", {QStringLiteral("HouseId"), QStringLiteral("WareId")});
}
