#include "core/schema/SchemaModel.h"

// Settings, administration and master data.

void AddSettingsTables(QList<SchemaTable> &tables)
{
    // [Value] holds integers, flags or text: kept as text, read back by conversion.
    tables << SchemaTable("keyvalue")
                  .key("KeyId")
                  .memo("Value")
                  .memo("Vstr")
                  .integer("Vint")
                  .real("Vfloat")
                  .flag("Vbool");

    tables << SchemaTable("options").key("Key").memo("Label").memo("List");

    tables << SchemaTable("Company")
                  .key("Id")
                  .memo("CompanyName")
                  .memo("Manager")
                  .memo("Tel")
                  .memo("Fax")
                  .memo("Address")
                  .memo("Zip")
                  .memo("Profile")
                  .flag("Updated");

    // Grid layouts by layout id.
    tables << SchemaTable("syscols").key("F02").memo("F06");

    tables << SchemaTable("report").key("Id").integer("GrpId").indexed().memo("Title").blob(
        "Fr3File");

    // One row: the number of the last schema step the database has had (SchemaSteps.h)
    // and the revision of the ready rows it was last brought up to.
    tables << SchemaTable("schemaversion").integer("Version").text("Ready", 64);

    // The ready templates as shipped, one per report group: the row given to it and the
    // digest of the content shipped, so a template the company has since designed is told
    // from one still as shipped.
    tables << SchemaTable("readyreport").key("GrpId").integer("ReportId").text("Digest", 64);

    // One row, never inserted or deleted by the program: it comes with the database.
    tables << SchemaTable("backup").integer("TypeId").memo("BackDir");

    tables << SchemaTable("upgrade").key("Id").text("Version", 50).memo("SqlText");

    tables << SchemaTable("link")
                  .identity("Id")
                  .integer("GroupId")
                  .memo("Title")
                  .memo("lpFile")
                  .memo("lpParameters")
                  .memo("Note");
}

void AddMasterDataTables(QList<SchemaTable> &tables)
{
    tables << SchemaTable("employee")
                  .key("Id")
                  .text("Name", 30)
                  .text("Sex", 2)
                  .text("Tel", 30)
                  .text("Addr", 50)
                  .memo("Note");

    tables << SchemaTable("departments")
                  .key("Id")
                  .text("Name", 20)
                  .text("Mgr", 30)
                  .text("Tel", 50)
                  .text("Addr", 50)
                  .text("Note", 50);

    tables << SchemaTable("fn_bank").key("Id").text("Name", 30).text("Note", 50);

    tables << SchemaTable("unit").key("Id").text("Name", 30).real("Rate").text("NoteX", 50);

    tables << SchemaTable("warehouse")
                  .key("Id")
                  .text("Name", 20)
                  .text("Mgr", 30)
                  .text("Tel", 50)
                  .text("Note", 50);

    // Fixed rows: costing methods 0 to 3, directions 1 and -1.
    tables << SchemaTable("costing").key("Id").text("Name", 30);
    tables << SchemaTable("putinsign").key("Id").text("Name", 20);
    tables << SchemaTable("takeoutsign").key("Id").text("Name", 20);

    tables << SchemaTable("putintype").key("Id").text("Name", 30).flag("Corp").flag("Dept");
    tables << SchemaTable("takeoutype").key("Id").text("Name", 30).flag("Corp").flag("Dept");

    // The tree links a node to its parent by SlfId/PrtId, which the tree save renumbers
    // row by row, so the parent link is no foreign key.
    tables << SchemaTable("wareclass")
                  .key("Id")
                  .text("Code", 50)
                  .text("Name", 30)
                  .text("Note", 50)
                  .integer("SlfId")
                  .integer("PrtId")
                  .integer("BuymanId")
                  .ref("employee", SchemaOnDelete::SetNull);

    tables << SchemaTable("ware")
                  .key("Id")
                  .integer("ClassId")
                  .ref("wareclass")
                  .text("Code", 30)
                  .text("Name", 30)
                  .text("LookId", 30)
                  .text("PartNo", 200)
                  .text("Brand", 30)
                  .text("Package", 30)
                  .text("Barcode", 30)
                  .text("Unit", 30)
                  .text("Note", 50)
                  .text("S08", 50)
                  .text("S09", 50)
                  .text("S10", 50)
                  .text("S11", 50)
                  .real("F01")
                  .real("F02")
                  .real("F03")
                  .real("F04")
                  .real("F05")
                  .real("InPrice")
                  .real("OutPrice")
                  .real("MinQty")
                  .real("MaxQty")
                  .text("Location", 50)
                  .integer("CostId")
                  .ref("costing")
                  .real("CostPrice")
                  .real("InnerPrice")
                  .real("SalePrice1")
                  .real("SalePrice2")
                  .real("SalePrice3")
                  .integer("ProfitRate");

    tables << SchemaTable("districts")
                  .key("Id")
                  .text("Code", 50)
                  .text("Name", 30)
                  .text("Note", 50)
                  .integer("SlfId")
                  .integer("PrtId");

    tables << SchemaTable("client")
                  .key("Id")
                  .text("Name", 50)
                  .text("LookId", 20)
                  .text("TaxId", 30)
                  .text("Lawman", 20)
                  .text("Bank", 50)
                  .text("BankId", 30)
                  .text("Linkman", 30)
                  .text("Tel", 50)
                  .text("Fax", 50)
                  .text("Addr", 50)
                  .text("Zip", 6)
                  .text("Url", 50)
                  .text("Email", 50)
                  .memo("Note")
                  .integer("DistrictId")
                  .ref("districts");

    tables << SchemaTable("supplier")
                  .key("Id")
                  .text("Name", 50)
                  .text("LookId", 20)
                  .text("TaxId", 30)
                  .text("Lawman", 20)
                  .text("Bank", 50)
                  .text("AccName", 30)
                  .text("BankId", 30)
                  .text("Linkman", 30)
                  .text("Mobile", 50)
                  .text("Tel", 50)
                  .text("Fax", 50)
                  .text("Addr", 50)
                  .text("Zip", 6)
                  .text("Url", 50)
                  .text("Email", 50)
                  .text("Supplies", 50)
                  .text("Credits", 30)
                  .memo("Note");

    // The supplier delete removes a supplier's documents itself, in its transaction.
    tables << SchemaTable("supplierdocs")
                  .key("dlId")
                  .integer("SupplierId")
                  .ref("supplier")
                  .date("BizDate")
                  .text("Handman", 50)
                  .text("DocName", 50)
                  .blob("DocData")
                  .memo("dlNotes")
                  .text("Billman", 50)
                  .dateTime("BillTime");

    // Deleting an employee clears the operator's link to it (the employee delete says so).
    tables << SchemaTable("operator")
                  .textKey("LoginId", 20)
                  .text("Password", 255)
                  .memo("Name")
                  .memo("Contact")
                  .memo("Note")
                  .memo("Rights")
                  .memo("Houses")
                  .memo("Menus")
                  .integer("EmployeeId")
                  .ref("employee", SchemaOnDelete::SetNull);
}
