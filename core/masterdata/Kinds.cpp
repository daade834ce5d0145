/*
 * Builds each master-data kind description once, on its first call, as a function-local static,
 * and defines the cascading deletes that two kinds use. A description names the table, the fields
 * with their record members, labels, visibility and widths, the list and by-Id statements, and the
 * save and delete rules. The set templates create their fields from it, and the save and delete
 * rules build their SQL from it. The anonymous-namespace helpers hold the shapes that several
 * kinds repeat: Id-and-Name tables, the stock-in and stock-out types with their Null flag columns,
 * and the category trees.
 */
#include "core/masterdata/Kinds.h"

#include "core/masterdata/DictionaryKind.h"

using namespace Qt::StringLiterals;

namespace {

// Short names for the field types and for Fld's visible argument, so that each field reads as one
// row of a table.
constexpr auto Int = TFieldType::Integer;
constexpr auto Text = TFieldType::WideString;
constexpr auto Memo = TFieldType::WideMemo;
constexpr auto Float = TFieldType::Float;
constexpr auto Bool = TFieldType::Boolean;
constexpr auto Date = TFieldType::Date;
constexpr auto Stamp = TFieldType::DateTime;
constexpr bool Hidden = false;
constexpr bool Shown = true;

// An Id-and-Name kind over a table (types, directions, costing methods).
template <class R>
TMasterKind<R> idNameKind(const QString &table, const QString &nameLabel, bool nameVisible,
                          int nameSize, const QString &openAll)
{
    // Only the Name column's label, visibility and width vary here; IdNameKind builds the rest of
    // the description from these and the given list statement.
    TDictionaryLabels l;
    l.name = nameLabel;
    l.nameVisible = nameVisible;
    l.nameSize = nameSize;
    return IdNameKind<R>(table, l, openAll);
}

// The stock-in and stock-out types: the two flag columns are written as Null.
template <class R> TMasterKind<R> inoutTypeKind(const QString &table)
{
    auto k =
        idNameKind<R>(table, u"类别"_s, Shown, 30, u"select * from %1 order by Id"_s.arg(table));
    // The flag columns have no record member (std::monostate), so WriteFields skips them and no
    // record value reaches them. InSet keeps them out of the stored columns, so the fixed list
    // below adds each name just once.
    k.fields << Fld<R>(u"Corp"_s, std::monostate{}, Bool, u"必须填入对方单位"_s, Hidden, -1, InSet)
             << Fld<R>(u"Dept"_s, std::monostate{}, Bool, u"必须填入相关部门"_s, Hidden, -1, InSet);
    // Every save appends these two parameters, so both columns are stored as Null whatever the row
    // showed.
    k.fixed = {DBParam(u"Corp"_s, Null()), DBParam(u"Dept"_s, Null())};
    return k;
}

// A tree kind (ware categories, districts).
template <class R> TMasterKind<R> treeKind(const QString &table)
{
    TMasterKind<R> k;
    k.table = table;
    k.id = &R::Id;
    // Path is InSet, so it is listed and shown but not stored; the list statement fills it with
    // the plain Name.
    k.fields = {Fld<R>(u"Id"_s, &R::Id, Int, {}, Hidden, -1, InSet),
                Fld<R>(u"Code"_s, &R::Code, Text, u"编码"_s, Shown, 50),
                Fld<R>(u"Name"_s, &R::Name, Text, u"类别名称"_s, Shown, 30),
                Fld<R>(u"Note"_s, &R::Note, Text, u"备注"_s, Shown, 50),
                Fld<R>(u"Path"_s, &R::Path, Text, u"类别全称"_s, Shown, 250, InSet),
                Fld<R>(u"SlfId"_s, &R::SlfId, Int, {}, Hidden),
                Fld<R>(u"PrtId"_s, &R::PrtId, Int, {}, Hidden)};
    // There is no openById, so SaveRow mirrors a saved category with the Path the record already
    // holds instead of reading it back.
    k.openAll =
        u"select Id, Code, Name, Note, SlfId, PrtId, Name as Path from %1 order by SlfId"_s.arg(
            table);
    return k;
}

} // namespace

const TMasterKind<REmployee> &EmployeeKind()
{
    // The lambda runs once, on the first call; every later call returns the same object.
    static const TMasterKind<REmployee> k = [] {
        using R = REmployee;
        TMasterKind<R> k;
        k.table = u"employee"_s;
        k.id = &R::Id;
        k.fields = {Fld<R>(u"Id"_s, &R::Id, Int, u"ID"_s, Shown, -1, InSet),
                    Fld<R>(u"Name"_s, &R::Name, Text, u"姓名"_s, Shown, 30),
                    Fld<R>(u"Sex"_s, &R::Sex, Text, u"性别"_s, Shown, 2),
                    Fld<R>(u"Tel"_s, &R::Tel, Text, u"联系电话"_s, Shown, 30),
                    Fld<R>(u"Addr"_s, &R::Addr, Text, u"联系地址"_s, Shown, 50),
                    Fld<R>(u"Note"_s, &R::Note, Memo, u"备注"_s, Hidden)};
        k.openAll = u"select * from employee order by Id"_s;
        k.openById = u"select * from employee where Id=:Id"_s;
        k.deleteOwn = DeleteEmployee;
        return k;
    }();
    return k;
}

const TMasterKind<RDept> &DeptKind()
{
    static const TMasterKind<RDept> k = [] {
        using R = RDept;
        TMasterKind<R> k;
        k.table = u"departments"_s;
        k.id = &R::Id;
        // With NonZero, an Id of -1 takes the update path, and "where Id=-1" touches no row, so
        // Save gives false. The default Positive test would insert a new row instead.
        k.updateWhen = TUpdateTest::NonZero;
        k.fields = {Fld<R>(u"Id"_s, &R::Id, Int, u"ID"_s, Hidden, -1, InSet),
                    Fld<R>(u"Name"_s, &R::Name, Text, u"名称"_s, Shown, 20),
                    Fld<R>(u"Mgr"_s, &R::Mgr, Text, u"负责人"_s, Shown, 30),
                    Fld<R>(u"Tel"_s, &R::Tel, Text, u"电话"_s, Shown, 50),
                    Fld<R>(u"Addr"_s, &R::Addr, Text, u"地址"_s, Shown, 50),
                    Fld<R>(u"Note"_s, &R::Note, Text, u"备注"_s, Shown, 50)};
        k.openAll = u"select * from departments order by Id"_s;
        return k;
    }();
    return k;
}

const TMasterKind<RBank> &BankKind()
{
    static const TMasterKind<RBank> k = [] {
        using R = RBank;
        TMasterKind<R> k;
        k.table = u"fn_bank"_s;
        k.id = &R::Id;
        k.fields = {Fld<R>(u"Id"_s, &R::Id, Int, u"ID"_s, Shown, -1, InSet),
                    Fld<R>(u"Name"_s, &R::Name, Text, u"帐户名称"_s, Shown, 30),
                    Fld<R>(u"Note"_s, &R::Note, Text, u"备注"_s, Shown, 50)};
        k.openAll = u"select * from fn_bank order by Id"_s;
        return k;
    }();
    return k;
}

const TMasterKind<RUnit> &UnitKind()
{
    static const TMasterKind<RUnit> k = [] {
        using R = RUnit;
        TMasterKind<R> k;
        k.table = u"unit"_s;
        k.id = &R::Id;
        k.fields = {Fld<R>(u"Id"_s, &R::Id, Int, u"ID"_s, Shown, -1, InSet),
                    Fld<R>(u"Name"_s, &R::Name, Text, u"名称"_s, Shown, 30),
                    Fld<R>(u"Rate"_s, &R::Rate, Float, u"换算率"_s),
                    Fld<R>(u"NoteX"_s, &R::NoteX, Text, u"备注"_s, Shown, 50)};
        k.openAll = u"select * from unit"_s;
        k.refuseDelete = true; // a unit still in use is refused with the box
        return k;
    }();
    return k;
}

const TMasterKind<RHouse> &HouseKind()
{
    static const TMasterKind<RHouse> k = [] {
        using R = RHouse;
        TMasterKind<R> k;
        k.table = u"warehouse"_s;
        k.id = &R::Id;
        // The same NonZero rule as for departments applies here: only Id 0 inserts.
        k.updateWhen = TUpdateTest::NonZero;
        k.fields = {Fld<R>(u"Id"_s, &R::Id, Int, u"编码"_s, Hidden, -1, InSet),
                    Fld<R>(u"Name"_s, &R::Name, Text, u"名称"_s, Shown, 20),
                    Fld<R>(u"Mgr"_s, &R::Mgr, Text, u"负责人"_s, Shown, 30),
                    Fld<R>(u"Tel"_s, &R::Tel, Text, u"电话"_s, Shown, 50),
                    Fld<R>(u"Note"_s, &R::Note, Text, u"备注"_s, Shown, 50)};
        k.openAll = u"select * from warehouse order by Id"_s;
        return k;
    }();
    return k;
}

const TMasterKind<RPutinType> &PutinTypeKind()
{
    static const auto k = inoutTypeKind<RPutinType>(u"putintype"_s);
    return k;
}

const TMasterKind<RTakeoutType> &TakeoutTypeKind()
{
    static const auto k = inoutTypeKind<RTakeoutType>(u"takeoutype"_s);
    return k;
}

const TMasterKind<RPutinSign> &PutinSignKind()
{
    // Ordered by Id descending, so direction 1 is listed before -1.
    static const auto k = idNameKind<RPutinSign>(u"putinsign"_s, u"方向"_s, Hidden, 20,
                                                 u"select * from putinsign order by Id desc"_s);
    return k;
}

const TMasterKind<RTakeoutSign> &TakeoutSignKind()
{
    static const auto k = idNameKind<RTakeoutSign>(u"takeoutsign"_s, u"方向"_s, Hidden, 20,
                                                   u"select * from takeoutsign order by Id desc"_s);
    return k;
}

const TMasterKind<RCostType> &CostTypeKind()
{
    // There is no order by and no openById: rows come in whatever order the database returns, and
    // SaveRow mirrors records unchanged.
    static const auto k = idNameKind<RCostType>(u"costing"_s, u"成本核算法"_s, Shown, 30,
                                                u"select Id,Name from costing"_s);
    return k;
}

const TMasterKind<RClient> &ClientKind()
{
    static const TMasterKind<RClient> k = [] {
        using R = RClient;
        TMasterKind<R> k;
        k.table = u"client"_s;
        k.id = &R::Id;
        auto dist = Fld<R>(u"DistId"_s, &R::DistId, Int, {}, Hidden);
        // The set field is named DistId while the stored column is DistrictId; the select below
        // aliases c.DistrictId as DistId so that the set reads it under its own name.
        dist.column = u"DistrictId"_s;
        // The tree's "全部" root hands over Id -1: no district, not a dangling reference.
        dist.nullUnlessPositive = true;
        k.fields = {Fld<R>(u"Id"_s, &R::Id, Int, u"ID"_s, Shown, -1, InSet),
                    Fld<R>(u"LookId"_s, &R::LookId, Text, u"助查码"_s, Shown, 20),
                    Fld<R>(u"Name"_s, &R::Name, Text, u"客户名称"_s, Shown, 50),
                    Fld<R>(u"Linkman"_s, &R::Linkman, Text, u"联系人"_s, Shown, 30),
                    Fld<R>(u"Tel"_s, &R::Tel, Text, u"联系电话"_s, Shown, 50),
                    Fld<R>(u"Fax"_s, &R::Fax, Text, u"传真号码"_s, Shown, 50),
                    Fld<R>(u"Addr"_s, &R::Addr, Text, u"联系地址"_s, Shown, 50),
                    Fld<R>(u"Zip"_s, &R::Zip, Text, u"邮编"_s, Shown, 6),
                    Fld<R>(u"Url"_s, &R::Url, Text, u"网址"_s, Shown, 50),
                    Fld<R>(u"Email"_s, &R::Email, Text, u"电子信箱"_s, Shown, 50),
                    Fld<R>(u"Lawman"_s, &R::Lawman, Text, u"法人代表"_s, Shown, 20),
                    Fld<R>(u"TaxId"_s, &R::TaxId, Text, u"税号"_s, Shown, 30),
                    Fld<R>(u"Bank"_s, &R::Bank, Text, u"开户银行"_s, Shown, 50),
                    Fld<R>(u"BankId"_s, &R::BankId, Text, u"银行帐号"_s, Shown, 30),
                    Fld<R>(u"Note"_s, &R::Note, Memo, u"备注"_s, Hidden),
                    dist,
                    Fld<R>(u"DistCode"_s, &R::DistCode, Text, u"区域编码"_s, Hidden, 50, InSet),
                    Fld<R>(u"DistName"_s, &R::DistName, Text, u"区域"_s, Shown, 50, InSet)};
        // The left join keeps clients that have no district; their DistCode and DistName come back
        // Null.
        const QString sel = u"select c.*, d.Code as DistCode, d.Name as DistName, c.DistrictId as "
                            "DistId from client c left join districts d on d.Id=c.DistrictId"_s;
        k.openAll = sel;
        // The where names c.Id because districts also has an Id. SaveRow uses this statement to
        // read back DistCode and DistName after a save, since those two are not stored.
        k.openById = sel + u"  where c.Id=:Id"_s;
        return k;
    }();
    return k;
}

const TMasterKind<RSupplier> &SupplierKind()
{
    static const TMasterKind<RSupplier> k = [] {
        using R = RSupplier;
        TMasterKind<R> k;
        k.table = u"supplier"_s;
        k.id = &R::Id;
        k.fields = {Fld<R>(u"Id"_s, &R::Id, Int, u"ID"_s, Shown, -1, InSet),
                    Fld<R>(u"LookId"_s, &R::LookId, Text, u"助查码"_s, Shown, 20),
                    Fld<R>(u"Name"_s, &R::Name, Text, u"供应商名称"_s, Shown, 50),
                    Fld<R>(u"Linkman"_s, &R::Linkman, Text, u"联系人"_s, Shown, 30),
                    Fld<R>(u"Mobile"_s, &R::Mobile, Text, u"手机"_s, Shown, 50),
                    Fld<R>(u"Tel"_s, &R::Tel, Text, u"联系电话"_s, Shown, 50),
                    Fld<R>(u"Fax"_s, &R::Fax, Text, u"传真号码"_s, Shown, 50),
                    Fld<R>(u"Addr"_s, &R::Addr, Text, u"联系地址"_s, Shown, 50),
                    Fld<R>(u"Zip"_s, &R::Zip, Text, u"邮编"_s, Shown, 6),
                    Fld<R>(u"Url"_s, &R::Url, Text, u"网址"_s, Shown, 50),
                    Fld<R>(u"Email"_s, &R::Email, Text, u"电子信箱"_s, Shown, 50),
                    Fld<R>(u"Lawman"_s, &R::Lawman, Text, u"法人代表"_s, Shown, 20),
                    Fld<R>(u"TaxId"_s, &R::TaxId, Text, u"税号"_s, Shown, 30),
                    Fld<R>(u"Bank"_s, &R::Bank, Text, u"开户银行"_s, Shown, 50),
                    Fld<R>(u"AccName"_s, &R::AccName, Text, u"开户名称"_s, Shown, 30),
                    Fld<R>(u"BankId"_s, &R::BankId, Text, u"银行帐号"_s, Shown, 30),
                    Fld<R>(u"Supplies"_s, &R::Supplies, Text, u"供应内容"_s, Shown, 50),
                    Fld<R>(u"Credits"_s, &R::Credits, Text, u"信誉评价"_s, Shown, 30),
                    Fld<R>(u"Note"_s, &R::Note, Memo, u"备注"_s, Hidden)};
        k.openAll = u"select * from supplier order by Id"_s;
        k.openById = u"select * from supplier where Id=:Id"_s;
        k.deleteOwn = DeleteSupplier;
        return k;
    }();
    return k;
}

const TMasterKind<RSupplierDoc> &SupplierDocKind()
{
    static const TMasterKind<RSupplierDoc> k = [] {
        using R = RSupplierDoc;
        TMasterKind<R> k;
        k.table = u"supplierdocs"_s;
        // Save and delete use dlId as both the key column and the parameter name, instead of Id.
        k.key = u"dlId"_s;
        k.id = &R::dlId;
        k.fields = {Fld<R>(u"dlId"_s, &R::dlId, Int, u"dlId"_s, Hidden, -1, InSet),
                    Fld<R>(u"SupplierId"_s, &R::SupplierId, Int, u"SupplierId"_s, Hidden),
                    Fld<R>(u"BizDate"_s, &R::BizDate, Date, u"取得日期"_s),
                    Fld<R>(u"Handman"_s, &R::Handman, Text, u"经手人"_s, Shown, 50),
                    Fld<R>(u"DocName"_s, &R::DocName, Text, u"文档名称"_s, Shown, 50),
                    Fld<R>(u"DocFrom"_s, &R::DocFrom, Text, {}, Shown, 250, InSet),
                    Fld<R>(u"dlNotes"_s, &R::dlNotes, Memo, u"备注"_s),
                    Fld<R>(u"Billman"_s, &R::Billman, Text, u"编制人"_s, Shown, 50),
                    Fld<R>(u"BillTime"_s, &R::BillTime, Stamp, u"编制时间"_s)};
        return k;
    }();
    return k;
}

const TMasterKind<RWareCata> &WareCataKind()
{
    static const auto k = treeKind<RWareCata>(u"wareclass"_s);
    return k;
}

const TMasterKind<RDistrict> &DistrictKind()
{
    static const auto k = treeKind<RDistrict>(u"districts"_s);
    return k;
}

bool DeleteEmployee(int id)
{
    TDatabase &db = AppDatabase();
    Transaction tx(db);
    // Each statement names its parameter after its own column, so p builds a one-entry list under
    // the name it is given.
    const auto p = [id](const QString &name) { return TDBParameters{DBParam(name, id)}; };
    // References first: the database refuses to delete a row still pointed to.
    db.ExecSQL(u"update operator set EmployeeId=null where EmployeeId=:EmployeeId"_s,
               p(u"EmployeeId"_s));
    db.ExecSQL(u"update wareclass set BuymanId=null where BuymanId=:BuymanId"_s, p(u"BuymanId"_s));
    // An Id with no employee row deletes 0 rows, so the result is false.
    if (db.ExecSQL(u"delete from employee where Id=:Id"_s, p(u"Id"_s)) != 1)
        return false; // rolled back: the references stay
    tx.commit();
    return true;
}

bool DeleteSupplier(int id)
{
    TDatabase &db = AppDatabase();
    Transaction tx(db);
    const TDBParameters p{DBParam(u"SupplierId"_s, id)};
    // The supplier's documents and price-list rows are deleted first, for the same reason as the
    // employee's references. Both statements share p because both name :SupplierId.
    db.ExecSQL(u"delete from supplierdocs where SupplierId=:SupplierId"_s, p);
    db.ExecSQL(u"delete from suppwares where SupplierId=:SupplierId"_s, p);
    // An unknown Id deletes no supplier row, so the result is false.
    if (db.ExecSQL(u"delete from supplier where Id=:Id"_s, {DBParam(u"Id"_s, id)}) != 1)
        return false; // rolled back: documents and price rows come back
    tx.commit();
    return true;
}
