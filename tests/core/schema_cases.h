/*
 * A static table of SchemaCase rows, one per table and grouped by business area. Writes use named
 * placeholders such as :Name, and a placeholder need not match its column. For example, syscols
 * binds F02 and F06 to :Id and :S, report binds GrpId to :GroupId, and the operator update binds
 * Houses to :Changeds. Most writes are inserts, but the schemaversion and backup writes are
 * updates and the slplanfrm and slplanfrmdl writes are deletes. Reads select their row by 77 in a
 * key or foreign-key column, written as '77' where the column holds text, as in LoginId, Title,
 * Version and lastcode's keys.
 */
#pragma once

// One representative write and one read per table, in the words of the stores that own
// the table: the write names every column the store writes, the read every column that
// the stores and queries read. Referenced tables come before the tables that refer to
// them, and every row refers to rows with the key 77 (see test_schema.cpp).
//
// A write of "" means the table is only read (or only emptied) by the program; the
// test then fills it with its own insert ("own") first.

struct SchemaCase
{
    // Written in lower case in every row except Company. The statements may spell the name
    // differently, as in the Ware, Client and Supplier inserts, so these rows rely on unquoted
    // table names matching regardless of case.
    const char *table;
    // Empty in most rows. When a write is also given, own is an update that sets a column the read
    // needs but the write leaves out: BuymanId of wareclass, SupplierId of buqualifrm, and Houses
    // and Menus of operator. Otherwise it inserts the row with key 77, plus Name '77' where the
    // table has one; buytype and saletype also get Sign -1.
    const char *own;   // the test's own insert, for tables that the program never writes
    // Empty for tables that the program only reads. stockbalance has neither own nor write, so its
    // row must come from the triggers on the bill and carry tables. Some values are written into
    // the statement itself and are not placeholders: buplanfrmdl always writes ComIs as 0.
    const char *write; // the store's statement
    // A read that joins another table needs the joined row as well. The takeoutdl read joins
    // takeout and keeps only rows with Cost=0, while the buappcom, buordercom and slordercom reads
    // filter on the com row itself. The count(*) reads paired with the delete writes always yield
    // one row, even on an empty table. The schemaversion and backup writes are updates that add no
    // row, so those reads, and the unfiltered Company read, return what the table already holds.
    const char *read;  // must return one row
};

// Heads come before their lines, and referenced tables before the tables that use them. For
// example, employee precedes buqualifrm, whose read joins employee for HandmanName, and wareclass
// and costing precede ware, whose read joins both. buytype, whose own insert sets Sign -1,
// precedes buy, whose read multiplies TotalFund by that Sign, so a stored 10 reads back as -10. As
// a static array in a header, each source file that includes it gets its own copy.
static const SchemaCase kSchemaCases[] = {
    // settings and administration
    {"keyvalue", "",
     "insert into keyvalue(Vstr, Vint, Vfloat, Vbool, KeyId)values(:Vstr, :Vint, :Vfloat, :Vbool, "
     ":KeyId)",
     "select KeyId, Value, Vstr, Vint, Vfloat, Vbool from keyvalue where KeyId=77"},
    {"options", "", "insert into options(Label, List, Key)values(:Label, :List, :Key)",
     "select Key, Label, List from options where Key=77"},
    {"Company", "",
     "insert into Company(Id,CompanyName,Manager,Tel,Fax,Address,Zip,Profile,Updated) values "
     "(:Id,:CompanyName,:Manager,:Tel,:Fax,:Address,:Zip,:Profile,:Updated)",
     "select Id, CompanyName, Manager, Tel, Fax, Address, Zip, Profile, Updated from Company"},
    {"syscols", "", "insert into syscols (F02,F06) values (:Id, :S)",
     "select F06 from syscols where F02=77"},
    {"report", "", "insert into report(Id,GrpId,Title)values(:Id,:GroupId,:Title)",
     "select Id, GrpId, Title, Fr3File from report where GrpId=77"},
    {"schemaversion", "", "update schemaversion set Ready=:Ready",
     "select Version, Ready from schemaversion"},
    {"readyreport", "",
     "insert into readyreport(GrpId, ReportId, Digest) values (:GrpId, :ReportId, :Digest)",
     "select ReportId, Digest from readyreport where GrpId=77"},
    {"backup", "", "update backup set TypeId=:TypeId, BackDir=:BackDir",
     "select TypeId, BackDir from backup"},
    {"upgrade", "", "insert into upgrade( Id, Version, SqlText )values(:Id,:Version,:SqlText )",
     "select d.*, d.Id AS DeleId from upgrade d where Version='77'"},
    {"link", "",
     "insert into "
     "link(GroupId,Title,lpFile,lpParameters,Note)values(:GroupId,:Title,:lpFile,:lpParameters,:"
     "Note)",
     "select Id,GroupId,Title,lpFile,lpParameters,Note from link where Title='77'"},

    // master data
    {"employee", "",
     "insert into employee(Name,Sex,Tel,Addr,Note,Id)values(:Name,:Sex,:Tel,:Addr,:Note,:Id)",
     "select Id, Name, Sex, Tel, Addr, Note from employee where Id=77"},
    {"departments", "",
     "insert into departments(Name,Mgr,Tel,Addr,Note,Id)values(:Name,:Mgr,:Tel,:Addr,:Note,:Id)",
     "select Id, Name, Mgr, Tel, Addr, Note from departments where Id=77"},
    {"fn_bank", "", "insert into fn_bank(Name,Note,Id)values(:Name,:Note,:Id)",
     "select Id, Name, Note from fn_bank where Id=77"},
    {"unit", "", "insert into unit(Name, Rate, NoteX,Id)values(:Name, :Rate, :NoteX,:Id)",
     "select Id, Name, Rate, NoteX from unit where Id=77"},
    {"warehouse", "",
     "insert into warehouse(Name,Mgr,Tel,Note,Id)values(:Name,:Mgr,:Tel,:Note,:Id)",
     "select Id, Name, Mgr, Tel, Note from warehouse where Id=77"},
    {"costing", "insert into costing(Id, Name) values (77, '77')", "",
     "select Id,Name from costing where Id=77"},
    {"putinsign", "insert into putinsign(Id, Name) values (77, '77')", "",
     "select Id, Name from putinsign where Id=77"},
    {"takeoutsign", "insert into takeoutsign(Id, Name) values (77, '77')", "",
     "select Id, Name from takeoutsign where Id=77"},
    {"putintype", "", "insert into putintype(Id,Name,Corp,Dept)values(:Id,:Name,:Corp,:Dept)",
     "select Id, Name, Corp, Dept from putintype where Id=77"},
    {"takeoutype", "", "insert into takeoutype(Id,Name,Corp,Dept)values(:Id,:Name,:Corp,:Dept)",
     "select Id, Name, Corp, Dept from takeoutype where Id=77"},
    {"wareclass", "update wareclass set BuymanId=77",
     "insert into wareclass(Code, Name, Note, SlfId, PrtId, Id)values(:Code, :Name, :Note, :SlfId, "
     ":PrtId, :Id)",
     "select Id, Code, Name, Note, SlfId, PrtId, BuymanId from wareclass where Id=77"},
    {"ware", "",
     "insert into Ware(ClassId,Code,Name,PartNo,Brand,Package,Barcode,LookId,Unit,Note,S08, S09, "
     "S10, "
     "S11, F01, F02, F03, F04, F05, InPrice, OutPrice, MinQty, MaxQty, Location, CostId, "
     "CostPrice,InnerPrice,SalePrice1,SalePrice2,SalePrice3,ProfitRate,Id)values(:ClassId,:Code,:"
     "Name,"
     ":PartNo,:Brand,:Package,:Barcode,:LookId,:Unit,:Note,:S08, :S09, :S10, :S11, :F01, :F02, "
     ":F03, "
     ":F04, :F05, :InPrice, :OutPrice, :MinQty, :MaxQty, :Location, :CostId, "
     ":CostPrice,:InnerPrice,"
     ":SalePrice1,:SalePrice2,:SalePrice3,:ProfitRate,:Id)",
     "select w.*, c.Code as CataCode, c.Name as CataName, t.Name as CostName from ((ware w left "
     "join "
     "wareclass c on c.Id=w.ClassId) left join costing t on t.Id=w.CostId) where w.Id=77"},
    {"districts", "",
     "insert into districts(Code, Name, Note, SlfId, PrtId, Id)values(:Code, :Name, :Note, :SlfId, "
     ":PrtId, :Id)",
     "select Id, Code, Name, Note, SlfId, PrtId from districts where Id=77"},
    {"client", "",
     "insert into Client(Name,LookId,TaxId, "
     "LawMan,Bank,BankId,Linkman,Tel,Fax,Addr,Zip,Url,Email,Note,"
     "DistrictId,Id)values(:Name,:LookId,:TaxId,:LawMan,:Bank,:BankId,:Linkman,:Tel,:Fax,:Addr,:"
     "Zip,"
     ":Url,:Email,:Note,:DistrictId,:Id)",
     "select c.*, d.Code as DistCode, d.Name as DistName, c.DistrictId as DistId from client c "
     "left "
     "join districts d on d.Id=c.DistrictId where c.Id=77"},
    {"supplier", "",
     "insert into Supplier(Name,LookId,TaxId, LawMan,Bank,AccName,BankId,Linkman, "
     "Mobile,Tel,Fax,Addr,"
     "Zip,Url,Email,Supplies, Credits, Note, Id)values(:Name,:LookId,:TaxId,:LawMan,:Bank,:AccName,"
     ":BankId,:Linkman,:Mobile,:Tel,:Fax,:Addr,:Zip,:Url,:Email,:Supplies, :Credits, :Note,:Id)",
     "select Id, Name, LookId, TaxId, Lawman, Bank, AccName, BankId, Linkman, Mobile, Tel, Fax, "
     "Addr, "
     "Zip, Url, Email, Supplies, Credits, Note from supplier where Id=77"},
    {"supplierdocs", "",
     "insert into supplierdocs(dlId, SupplierId, BizDate, Handman, DocName, DocData, dlNotes, "
     "Billman, "
     "BillTime)values(:dlId,:SupplierId,:BizDate,:Handman,:DocName,:DocData,:dlNotes,:Billman,:"
     "BillTime)",
     "select dlId, BizDate, Handman, DocName, dlNotes, Billman, BillTime, SupplierId, DocData from "
     "supplierdocs where SupplierId=77"},
    {"operator", "update operator set Houses=:Changeds, Menus=:Menus where LoginId=:LoginId",
     "insert into operator(LoginId, Password, Rights, Note, EmployeeId)values(:LoginId, :Password, "
     ":Rights, :Note, :EmployeeId)",
     "select LoginId,Password,Name,Contact,Note,Rights,Houses,Menus,EmployeeId from operator where "
     "LoginId='77'"},

    // warehouse
    {"putin", "",
     "insert into putin(Code,UserCode,BizDate,HouseId,SignId,TypeId,SupplierId, DeptId,HandmanId, "
     "BatchNo, Fund, Billman, BillTime, Note, Id)values(:Code,:UserCode,:BizDate,:HouseId,:SignId,"
     ":TypeId,:SupplierId, :DeptId,:HandmanId, :BatchNo, :Fund, :Billman, :BillTime, :Note, :Id)",
     "select Id, Code, UserCode, BizDate, HouseId, SignId, TypeId, SupplierId, DeptId, HandmanId, "
     "BatchNo, Fund, Billman, BillTime, Checkman, CheckTime, Note from putin where Id=77"},
    {"putindl", "",
     "insert into putindl(MastId, WareId, Qty, Price, Fund, dlNote, "
     "dlId)values(:MastId,:WareId,:Qty,"
     ":Price,:Fund,:dlNote,:dlId)",
     "select dlId, MastId, WareId, Qty, Price, Fund, dlNote from putindl where MastId=77"},
    {"takeout", "",
     "insert into takeout(Code,UserCode,BizDate,HouseId,SignId,TypeId,ClientId, DeptId,HandmanId, "
     "BatchNo, Fund, Billman, BillTime, Note, Id)values(:Code,:UserCode,:BizDate,:HouseId,:SignId,"
     ":TypeId,:ClientId, :DeptId,:HandmanId, :BatchNo, :Fund, :Billman, :BillTime, :Note, :Id)",
     "select Id, Code, UserCode, BizDate, HouseId, SignId, TypeId, ClientId, DeptId, HandmanId, "
     "BatchNo, Fund, Billman, BillTime, Checkman, CheckTime, Note from takeout where Id=77"},
    {"takeoutdl", "",
     "insert into takeoutdl(MastId, WareId, Qty, Price, Fund, dlNote, dlId)values(:MastId,:WareId,"
     ":Qty,:Price,:Fund,:dlNote,:dlId)",
     "select Code as BillCode, UserCode, -1*SignId*Qty as Qty, Price, d.Fund, WareId, BizDate, "
     "MastId, "
     "HouseId, Cost, BillTime, dlNote from takeoutdl d, takeout m where d.MastId=m.Id and Cost=0 "
     "and "
     "d.WareId=77"},
    {"move", "",
     "insert into move(Code,UserCode,BizDate,InId,OutId,HandmanId, Fund, Billman, BillTime, Note, "
     "Id)values(:Code,:UserCode,:BizDate,:InId,:OutId,:HandmanId, :Fund, :Billman, :BillTime, "
     ":Note, :Id)",
     "select Id, Code, UserCode, BizDate, InId, OutId, HandmanId, Fund, Billman, BillTime, "
     "Checkman, "
     "CheckTime, Note from move where Id=77"},
    {"movedl", "",
     "insert into movedl(MastId, WareId, Qty, Price, Fund, dlNote, "
     "dlId)values(:MastId,:WareId,:Qty,"
     ":Price,:Fund,:dlNote,:dlId)",
     "select dlId, MastId, WareId, Qty, Price, Fund, dlNote from movedl where MastId=77"},
    {"regulate", "",
     "insert into regulate(Code,UserCode,BizDate,HouseId,HandmanId, Fund, Billman, BillTime, Note, "
     "Id)values(:Code,:UserCode,:BizDate,:HouseId,:HandmanId, :Fund, :Billman, :BillTime, :Note, "
     ":Id)",
     "select Id, Code, UserCode, BizDate, HouseId, HandmanId, Fund, Billman, BillTime, Checkman, "
     "CheckTime, Note from regulate where Id=77"},
    {"regulatedl", "",
     "insert into regulatedl(MastId, WareId, BookQty, ReguQty, Qty, Price, Fund, dlNote, "
     "dlId)values("
     ":MastId,:WareId,:BookQty,:ReguQty, :Qty,:Price,:Fund,:dlNote,:dlId)",
     "select dlId, MastId, WareId, BookQty, ReguQty, Qty, Price, Fund, dlNote from regulatedl "
     "where "
     "MastId=77"},
    {"carry", "", "insert into carry(Id, EndDate)values(:Id, :EndDate)",
     "select Id, EndDate from carry where Id=77"},
    {"carrydl", "",
     "insert into carrydl (MastId, HouseId, WareId, Qty, Price, Fund)values(:MastId, :HouseId, "
     ":WareId, :Qty, :Price, :Fund)",
     "select dlId, MastId, HouseId, WareId, Qty, Price, Fund from carrydl where MastId=77"},
    // Written only by the triggers of the bill and carry tables above.
    {"stockbalance", "", "",
     "select HouseId, WareId, Qty, Fund, Lines, TransferLines from stockbalance where "
     "HouseId=77 and WareId=77"},
    {"lastcode", "",
     "insert into lastcode(TableName, Head, Code) values (:TableName, :Head, :Code)",
     "select Code from lastcode where TableName='77' and Head='77'"},

    // purchasing
    {"buytype", "insert into buytype(Id, Name, Sign) values (77, '77', -1)", "",
     "select Id, Name, Sign from buytype where Id=77"},
    {"buordertype", "", "insert into buordertype(Name,Note,Id)values(:Name,:Note,:Id)",
     "select Id, Name, Note from buordertype where Id=77"},
    {"buplantype", "", "insert into buplantype(Name,Note,Id)values(:Name,:Note,:Id)",
     "select Id, Name, Note from buplantype where Id=77"},
    {"suppwares", "",
     "insert into suppwares(SupplierId, WareId, Price, TaxPrice, Notes, Id)values(:SupplierId, "
     ":WareId, :Price, :TaxPrice, :Notes, :Id)",
     "select Id, SupplierId, WareId, Price, TaxPrice, Notes from suppwares where Id=77"},
    {"buplanfrm", "",
     "insert into buplanfrm( Code, PlanName, BatchNo, BizDate, DeptId, TypeId,TimeLimit, Billman, "
     "BillTime,Note, "
     "Id)values(:Code,:PlanName,:BatchNo,:BizDate,:DeptId,:TypeId,:TimeLimit,:Billman,"
     ":BillTime,:Note,:Id)",
     "select Id, Code, PlanName, BatchNo, BizDate, DeptId, TypeId, TimeLimit, Billman, BillTime, "
     "Checkman, CheckTime, Note from buplanfrm where Id=77"},
    {"buplanfrmdl", "",
     "insert into buplanfrmdl(MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, Fund, "
     "dlNote, "
     "ComIs, "
     "dlId)values(:MastId,:WareId,:WareColor,:WareSize,:WareProp,:Qty,:Price,:Fund,:dlNote,0,:"
     "dlId)",
     "select dlId, MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, Fund, dlNote, ComIs "
     "from "
     "buplanfrmdl where dlId=77"},
    {"buplancom", "insert into buplancom(PlandlId) values (77)", "",
     "select pc.PlandlId as ComId from buplanfrmdl d left join buplancom pc on pc.PlandlId=d.dlId "
     "where d.dlId=77"},
    {"buappfrm", "",
     "insert into buappfrm( Code, AppName, AppCode, BizDate, DeptId, TimeLimit, AppmanId, Billman, "
     "BillTime,Note, Id)values(:Code,:AppName,:AppCode,:BizDate,:DeptId,:TimeLimit,:AppmanId,"
     ":Billman,:BillTime,:Note,:Id)",
     "select Id, Code, AppName, AppCode, BizDate, DeptId, TimeLimit, AppmanId, Billman, BillTime, "
     "Checkman, CheckTime, Note from buappfrm where Id=77"},
    {"buappfrmdl", "",
     "insert into buappfrmdl(MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, Fund, "
     "PrePrice, Purpose, Deadline, dlNote, BuymanId, PlandlId, "
     "dlId)values(:MastId,:WareId,:WareColor,"
     ":WareSize,:WareProp,:Qty,:Price,:Fund,:PrePrice,:Purpose,:Deadline,:dlNote,:BuymanId,:"
     "PlandlId,"
     ":dlId)",
     "select dlId, MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, Fund, PrePrice, "
     "Purpose, "
     "Deadline, dlNote, BuymanId, PlandlId from buappfrmdl where PlandlId=77"},
    {"buappcom", "insert into buappcom(AppdlId) values (77)", "",
     "select ad.Qty from (buappfrmdl ad left join buappcom ac on ad.dlId=ac.AppdlId) where "
     "ac.AppdlId=77"},
    {"buinquiryfrm", "",
     "insert into buinquiryfrm( Code, OldCode, SupplierId, BuymanId, BizDate, DeptId, TaxRate, "
     "TimeLimit, Billman, BillTime,Note,TotalFund, Id)values(:Code,:OldCode,:SupplierId,:BuymanId,"
     ":BizDate,:DeptId,:TaxRate,:TimeLimit,:Billman,:BillTime,:Note,:TotalFund,:Id)",
     "select Id, Code, OldCode, SupplierId, BuymanId, BizDate, DeptId, TaxRate, TimeLimit, "
     "Billman, "
     "BillTime, Checkman, CheckTime, Note, TotalFund from buinquiryfrm where Id=77"},
    {"buinquiryfrmdl", "",
     "insert into buinquiryfrmdl(MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, Fund, "
     "dlNote, PlandlId, AppdlId, dlId)values(:MastId,:WareId,:WareColor,:WareSize,:WareProp,:Qty,"
     ":Price,:Fund,:dlNote,:PlandlId,:AppdlId,:dlId)",
     "select dlId, MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, Fund, dlNote, "
     "PlandlId, "
     "AppdlId from buinquiryfrmdl where AppdlId=77"},
    {"buorderfrm", "",
     "insert into buorderfrm( Code, OldCode, SupplierId, BuymanId, BizDate, DeptId, TaxRate, "
     "TimeLimit, TypeId, TotalFund, Paymethod, Billman, BillTime,Note, Id)values(:Code,:OldCode,"
     ":SupplierId,:BuymanId,:BizDate,:DeptId,:TaxRate,:TimeLimit,:TypeId,:TotalFund,:Paymethod,"
     ":Billman,:BillTime,:Note,:Id)",
     "select Id, Code, OldCode, SupplierId, BuymanId, BizDate, DeptId, TaxRate, TimeLimit, TypeId, "
     "TotalFund, Paymethod, Billman, BillTime, Checkman, CheckTime, Note from buorderfrm where "
     "Id=77"},
    {"buorderfrmdl", "",
     "insert into buorderfrmdl(MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, "
     "Discount, "
     "Fund, dlNote, PlandlId, AppdlId, dlId)values(:MastId,:WareId,:WareColor,:WareSize,:WareProp,"
     ":Qty,:Price,:Discount,:Fund,:dlNote,:PlandlId,:AppdlId,:dlId)",
     "select dlId, MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, Discount, Fund, "
     "dlNote, "
     "PlandlId, AppdlId from buorderfrmdl where dlId=77"},
    {"buordercom", "insert into buordercom(OrdlId) values (77)", "",
     "select od.Qty from (buorderfrmdl od left join buordercom oc on od.dlId=oc.OrdlId) where "
     "oc.OrdlId=77"},
    {"buy", "",
     "insert into buy( Code, OldCode, SupplierId, BuymanId, BizDate, DeptId, TypeId, TaxRate, "
     "TotalFund, Billman, BillTime,Note, Id)values(:Code,:OldCode,:SupplierId,:BuymanId,:BizDate,"
     ":DeptId,:TypeId,:TaxRate,:TotalFund,:Billman,:BillTime,:Note,:Id)",
     "select m.Id, m.Code, m.OldCode, m.BizDate, m.DeptId, m.SupplierId, m.BuymanId, m.TypeId, "
     "t.Sign*m.TotalFund as TotalFund, m.TaxRate, m.Billman, m.BillTime, m.Checkman, m.CheckTime, "
     "m.Note from buy m left join buytype t on m.TypeId=t.Id where m.Id=77"},
    {"buydl", "",
     "insert into buydl(MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, Tax, Fund, "
     "dlNote, "
     "OrdlId, PlandlId, AppdlId, dlId)values(:MastId,:WareId,:WareColor,:WareSize,:WareProp,:Qty,"
     ":Price,:Tax,:Fund,:dlNote,:OrdlId,:PlandlId,:AppdlId,:dlId)",
     "select dlId, MastId, WareId, WareColor, WareSize, WareProp, Qty, Price, Tax, Fund, dlNote, "
     "OrdlId, PlandlId, AppdlId from buydl where OrdlId=77"},
    {"buqualifrm", "update buqualifrm set SupplierId=77",
     "insert into buqualifrm( Code, UserCode, BizDate, TotalFund, HandmanId,Notes, Billman, "
     "BillTime, "
     "Id)values(:Code,:UserCode,:BizDate,:TotalFund,:HandmanId,:Notes,:Billman,:BillTime,:Id)",
     "select m.*, e.Name as HandmanName from (buqualifrm m left join employee e on "
     "m.HandmanId=e.Id) where m.SupplierId=77 and m.Id=77"},
    {"buqualifrmdl", "",
     "insert into buqualifrmdl(MastId, BuydlId, Quatxt, UnQty, Trtmnt, dlNote, dlId)values(:MastId,"
     ":BuydlId,:Quatxt, :UnQty, :Trtmnt, :dlNote,:dlId)",
     "select dlId, MastId, BuydlId, Quatxt, UnQty, Trtmnt, dlNote from buqualifrmdl where "
     "BuydlId=77"},
    {"buinvfrm", "",
     "insert into buinvfrm( Code, InvCode, InvNo, SupplierId, InvDate, TotalFund, HandmanId,Note, "
     "Billman, BillTime, "
     "Id)values(:Code,:InvCode,:InvNo,:SupplierId,:InvDate,:TotalFund,:HandmanId,"
     ":Note,:Billman,:BillTime,:Id)",
     "select Id, Code, InvCode, InvNo, SupplierId, InvDate, TotalFund, HandmanId, Note, Billman, "
     "BillTime, Checkman, CheckTime from buinvfrm where Id=77"},
    {"buinvfrmdl", "",
     "insert into buinvfrmdl(MastId, BuydlId, dlNote, dlId)values(:MastId,:BuydlId,:dlNote,:dlId)",
     "select dlId, MastId, BuydlId, dlNote from buinvfrmdl where BuydlId=77"},

    // sales
    {"saletype", "insert into saletype(Id, Name, Sign) values (77, '77', -1)", "",
     "select Id, Name, Sign from saletype where Id=77"},
    {"slorderfrmtype", "insert into slorderfrmtype(Id, Name) values (77, '77')", "",
     "select * from slorderfrmtype where Id=77"},
    {"slquotfrm", "",
     "insert into slquotfrm( Code, OldCode, BizDate, ClientId, SalemanId,DeptId, TotalFund, "
     "Billman, "
     "BillTime,Note,TimeLimit,  Id)values(:Code,:OldCode,:BizDate,:ClientId,:SalemanId,:DeptId,"
     ":TotalFund,:Billman,:BillTime,:Note,:TimeLimit, :Id)",
     "select Id, Code, OldCode, BizDate, ClientId, SalemanId, DeptId, TotalFund, TimeLimit, "
     "Billman, "
     "BillTime, Checkman, CheckTime, Note from slquotfrm where Id=77"},
    {"slquotfrmdl", "",
     "insert into slquotfrmdl(MastId, WareId, WareColor, WareSize, WareProp, UnitRate, UnitName, "
     "Qty, "
     "Price, Fund, dlNote, dlId)values(:MastId,:WareId,:WareColor,:WareSize,:WareProp,:UnitRate, "
     ":UnitName,:Qty,:Price,:Fund,:dlNote,:dlId)",
     "select dlId, MastId, WareId, WareColor, WareSize, WareProp, UnitRate, UnitName, Qty, Price, "
     "Fund, dlNote from slquotfrmdl where dlId=77"},
    {"slorderfrm", "",
     "insert into slorderfrm( Code, OldCode, BizDate, ClientId, SalemanId,DeptId,TypeId, "
     "TotalFund, "
     "Billman, BillTime,Note,TimeLimit,  Id)values(:Code,:OldCode,:BizDate,:ClientId,:SalemanId,"
     ":DeptId,:TypeId,:TotalFund,:Billman,:BillTime,:Note,:TimeLimit, :Id)",
     "select Id, Code, OldCode, BizDate, ClientId, SalemanId, DeptId, TypeId, TotalFund, "
     "TimeLimit, "
     "Billman, BillTime, Checkman, CheckTime, Note from slorderfrm where Id=77"},
    {"slorderfrmdl", "",
     "insert into slorderfrmdl(MastId, WareId, WareColor, WareSize, WareProp, "
     "UnitName,UnitRate,Qty, "
     "Price, Discount, Fund, dlNote, dlId)values(:MastId,:WareId,:WareColor,:WareSize,:WareProp,"
     ":UnitName,:UnitRate,:Qty,:Price,:Discount,:Fund,:dlNote,:dlId)",
     "select dlId, MastId, WareId, WareColor, WareSize, WareProp, UnitName, UnitRate, Qty, Price, "
     "Discount, Fund, dlNote from slorderfrmdl where dlId=77"},
    {"slordercom", "insert into slordercom(OrdlId) values (77)", "",
     "select d.dlId, c.OrdlId as ComId from slorderfrmdl d left join slordercom c on "
     "c.OrdlId=d.dlId where c.OrdlId=77"},
    {"sale", "",
     "insert into sale( Code, OldCode, BizDate, ClientId, SalemanId,DeptId,TypeId,DiscountFund, "
     "TotalFund, Billman, BillTime,Note,Conveyancer, Transcosts, Transcode,  "
     "Id)values(:Code,:OldCode,"
     ":BizDate,:ClientId,:SalemanId,:DeptId,:TypeId,:DiscountFund,:TotalFund,:Billman,:BillTime,"
     ":Note,:Conveyancer, :Transcosts, :Transcode, :Id)",
     "select Id, Code, OldCode, BizDate, ClientId, SalemanId, DeptId, TypeId, DiscountFund, "
     "TotalFund, Conveyancer, Transcosts, Transcode, Billman, BillTime, Checkman, CheckTime, Note "
     "from sale where Id=77"},
    {"saledl", "",
     "insert into saledl(MastId, WareId, WareColor, WareSize, WareProp, UnitName,UnitRate, Qty, "
     "Price, "
     "Discount, Fund, dlNote, OrdlId, CostPrice, InnerPrice, ProfitRate, "
     "dlId)values(:MastId,:WareId,"
     ":WareColor,:WareSize,:WareProp,:UnitName,:UnitRate,:Qty,:Price,:Discount,:Fund,:dlNote,:"
     "OrdlId,"
     ":CostPrice, :InnerPrice, :ProfitRate, :dlId)",
     "select dlId, MastId, WareId, WareColor, WareSize, WareProp, UnitName, UnitRate, Qty, Price, "
     "Discount, Fund, dlNote, OrdlId, CostPrice, InnerPrice, ProfitRate from saledl where "
     "OrdlId=77"},
    {"slinvfrm", "",
     "insert into slinvfrm( Code, InvCode, InvNo, ClientId, InvDate, TotalFund, HandmanId,Note, "
     "Billman, BillTime, Id)values(:Code,:InvCode,:InvNo,:ClientId,:InvDate,:TotalFund,:HandmanId,"
     ":Note,:Billman,:BillTime,:Id)",
     "select Id, Code, InvCode, InvNo, ClientId, InvDate, TotalFund, HandmanId, Note, Billman, "
     "BillTime, Checkman, CheckTime from slinvfrm where Id=77"},
    {"slinvfrmdl", "",
     "insert into slinvfrmdl(MastId, SaledlId, dlNote, "
     "dlId)values(:MastId,:SaledlId,:dlNote,:dlId)",
     "select dlId, MastId, SaledlId, dlNote from slinvfrmdl where SaledlId=77"},
    {"slplanfrm", "", "delete from slplanfrm", "select count(*) from slplanfrm"},
    {"slplanfrmdl", "", "delete from slplanfrmdl", "select count(*) from slplanfrmdl"},

    // receivables, payables and expenses
    {"shouldout_item", "", "insert into shouldout_item(Name,Note,Id)values(:Name,:Note,:Id)",
     "select Id, Name, Note from shouldout_item where Id=77"},
    {"shouldin_item", "", "insert into shouldin_item(Name,Note,Id)values(:Name,:Note,:Id)",
     "select Id, Name, Note from shouldin_item where Id=77"},
    {"outlay_item", "", "insert into outlay_item(Id,Name,Note)values(:Id,:Name,:Note)",
     "select Id, Name, Note from outlay_item where Id=77"},
    {"payment", "",
     "insert into payment(Code,BizDate,SupplierId,DeptId,Prefund,OtherFund,BankId,PayFund,DisFund,"
     "Sign,HandmanId,Billman,BillTime,Note,Id)values(:Code,:BizDate,:SupplierId,:DeptId,:Prefund,"
     ":OtherFund,:BankId,:PayFund,:DisFund,:Sign,:HandmanId,:Billman,:BillTime,:Note,:Id)",
     "select Id, Code, BizDate, SupplierId, DeptId, Prefund, OtherFund, BankId, PayFund, DisFund, "
     "Sign, HandmanId, Billman, BillTime, Checkman, CheckTime, Note from payment where Id=77"},
    {"paymentdl", "",
     "insert into paymentdl(MastId, BuyId, BuyCode, dlPayFund, dlDisFund, dlNote, "
     "dlId)values(:MastId,"
     ":BuyId,:BuyCode,:dlPayFund,:dlDisFund,:dlNote,:dlId)",
     "select BuyCode, sum(m.Sign*dlPayFund), sum(m.Sign*dlDisFund) from paymentdl d, payment m "
     "where "
     "d.MastId=m.Id and d.BuyId=77 group by BuyCode"},
    {"shouldout", "",
     "insert into shouldout(Code,BizDate,SupplierId,DeptId,ItemId,Fund,Sign,HandmanId,Billman,"
     "BillTime,Note,Id)values(:Code,:BizDate,:SupplierId,:DeptId,:ItemId,:Fund,:Sign,:HandmanId,"
     ":Billman,:BillTime,:Note,:Id)",
     "select Id, Code, BizDate, SupplierId, DeptId, ItemId, Fund, Sign, HandmanId, Billman, "
     "BillTime, "
     "Checkman, CheckTime, Note from shouldout where Id=77"},
    {"receipt", "",
     "insert into receipt(Code,BizDate,ClientId,Prefund,OtherFund,BankId,PayFund,DisFund,Sign,"
     "HandmanId,DeptId,Billman,BillTime,Note,Id)values(:Code,:BizDate,:ClientId,:Prefund,:"
     "OtherFund,"
     ":BankId,:PayFund,:DisFund,:Sign,:HandmanId,:DeptId,:Billman,:BillTime,:Note,:Id)",
     "select Id, Code, BizDate, ClientId, Prefund, OtherFund, BankId, PayFund, DisFund, Sign, "
     "HandmanId, DeptId, Billman, BillTime, Checkman, CheckTime, Note from receipt where Id=77"},
    {"receiptdl", "",
     "insert into receiptdl( MastId, SaleId, SaleCode, dlPayFund, dlDisFund, dlNote, dlId)values("
     ":MastId,:SaleId,:SaleCode,:dlPayFund,:dlDisFund,:dlNote,:dlId)",
     "select dlId, MastId, SaleId, SaleCode, dlPayFund, dlDisFund, dlNote from receiptdl where "
     "SaleId=77"},
    {"shouldin", "",
     "insert into "
     "shouldin(Code,BizDate,ClientId,ItemId,Fund,Sign,HandmanId,DeptId,Billman,BillTime,"
     "Note,Id)values(:Code,:BizDate,:ClientId,:ItemId,:Fund,:Sign,:HandmanId,:DeptId,:Billman,"
     ":BillTime,:Note,:Id)",
     "select Id, Code, BizDate, ClientId, ItemId, Fund, Sign, HandmanId, DeptId, Billman, "
     "BillTime, "
     "Checkman, CheckTime, Note from shouldin where Id=77"},
    {"outlay", "",
     "insert into outlay(Code,BizDate,Sign,ItemId,BankId,Fund,HandmanId,Billman,BillTime,Note,"
     "ClientId, DeptId, SalemanId, Id)values(:Code,:BizDate,:Sign,:ItemId,:BankId,:Fund,:HandmanId,"
     ":Billman,:BillTime,:Note,:ClientId,:DeptId, :SalemanId, :Id)",
     "select Id, Code, BizDate, Sign, ItemId, BankId, Fund, HandmanId, ClientId, DeptId, "
     "SalemanId, "
     "Billman, BillTime, Checkman, CheckTime, Note from outlay where Id=77"},
};
