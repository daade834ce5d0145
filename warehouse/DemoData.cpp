/*
 * Seeds a fresh database. The fixed master rows go in as raw inserts in one transaction. The
 * demonstration bills are then built in memory by makeBill and saved through each kind's bill
 * store by save, under the operator "sa". The previous operator is put back afterwards, also when
 * an exception passes through. Bill dates are counted back from the given day, so the set always
 * sits in the months just before it.
 */
#include "warehouse/DemoData.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/schema/SchemaInstaller.h"
#include "warehouse/MoveBill2.h"
#include "warehouse/PutinBill2.h"
#include "warehouse/RegulateBill2.h"
#include "warehouse/TakeoutBill2.h"

#include <type_traits>

namespace {

// Ids are fixed because the bills below refer to these rows by number: wares 1 to 6, warehouses 1
// and 2, suppliers and clients 1 and 2, employees 1 to 4, departments 1 to 3.
const char *const kMasterData[] = {
    "insert into departments(Id, Name, Mgr, Tel) values (1, '采购部', '王磊', '021-62501001')",
    "insert into departments(Id, Name, Mgr, Tel) values (2, '销售部', '刘芳', '021-62501002')",
    "insert into departments(Id, Name, Mgr, Tel) values (3, '仓储部', '陈刚', '021-62501003')",
    "insert into employee(Id, Name, Sex, Tel) values (1, '王磊', '男', '13800010001')",
    "insert into employee(Id, Name, Sex, Tel) values (2, '刘芳', '女', '13800010002')",
    "insert into employee(Id, Name, Sex, Tel) values (3, '陈刚', '男', '13800010003')",
    "insert into employee(Id, Name, Sex, Tel) values (4, '赵敏', '女', '13800010004')",
    "insert into warehouse(Id, Name, Mgr, Tel) values (1, '总仓', '陈刚', '021-62501003')",
    "insert into warehouse(Id, Name, Mgr, Tel) values (2, '门市仓', '赵敏', '021-62501004')",
    // Coded as the category tree numbers its nodes (its order number, after the parent's
    // code), so that choosing a category shows the wares under it.
    "insert into wareclass(Id, Code, Name, SlfId, PrtId) values (1, '1.', '五金工具', 1, 0)",
    "insert into wareclass(Id, Code, Name, SlfId, PrtId) values (2, '1.2.', '手动工具', 2, 1)",
    "insert into wareclass(Id, Code, Name, SlfId, PrtId) values (3, '3.', '电工器材', 3, 0)",
    "insert into wareclass(Id, Code, Name, SlfId, PrtId) values (4, '4.', '劳保用品', 4, 0)",
    "insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Brand, Unit, InPrice, OutPrice, "
    "CostId, Location) values (1, 2, 'WJ001', '内六角扳手套装', 'NLJBS', '9件套', '世达', '套', "
    "45, 68, 1, 'A-01')",
    "insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Brand, Unit, InPrice, OutPrice, "
    "CostId, Location) values (2, 1, 'WJ002', '十字螺丝刀', 'SZLSD', 'PH2x150', '长城', '把', "
    "6.5, 12, 1, 'A-02')",
    "insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Brand, Unit, InPrice, OutPrice, "
    "CostId, Location) values (3, 3, 'DG001', '电线', 'DX', 'BV2.5', '熊猫', '卷', 168, 215, 1, "
    "'B-01')",
    "insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Brand, Unit, InPrice, OutPrice, "
    "CostId, Location) values (4, 3, 'DG002', '五孔插座', 'WKCZ', '86型', '公牛', '个', 8.8, 15, "
    "1, 'B-02')",
    "insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Brand, Unit, InPrice, OutPrice, "
    "CostId, Location) values (5, 4, 'LB001', '劳保手套', 'LBST', '加厚', '星宇', '双', 2.2, 4, 1, "
    "'C-01')",
    "insert into ware(Id, ClassId, Code, Name, LookId, PartNo, Brand, Unit, InPrice, OutPrice, "
    "CostId, Location) values (6, 4, 'LB002', '安全帽', 'AQM', 'ABS', '代尔塔', '顶', 25, 39, 1, "
    "'C-02')",
    "insert into supplier(Id, Name, LookId, Linkman, Tel, Addr) values (1, '上海恒通五金有限公司', "
    "'SHHT', '孙立', '021-58880001', '上海市浦东新区川沙路100号')",
    "insert into supplier(Id, Name, LookId, Linkman, Tel, Addr) values (2, '宁波明光电器厂', "
    "'NBMG', '周强', '0574-87770002', '宁波市江北区工业路8号')",
    "insert into client(Id, Name, LookId, Linkman, Tel, Addr) values (1, '苏州华建装饰工程公司', "
    "'SZHJ', '吴静', '0512-65550001', '苏州市姑苏区人民路200号')",
    "insert into client(Id, Name, LookId, Linkman, Tel, Addr) values (2, '杭州安居物业管理公司', "
    "'HZAJ', '郑伟', '0571-86660002', '杭州市西湖区文三路50号')",
    "insert into putintype(Id, Name, Corp, Dept) values (1, '采购入库', 1, 1)",
    "insert into putintype(Id, Name, Corp, Dept) values (2, '退料入库', 0, 1)",
    "insert into takeoutype(Id, Name, Corp, Dept) values (1, '销售出库', 1, 1)",
    "insert into takeoutype(Id, Name, Corp, Dept) values (2, '领用出库', 0, 1)",
    // The choices the purchasing and settlement documents require.
    "insert into buplantype(Id, Name, Note) values (1, '月度采购计划', '')",
    "insert into buplantype(Id, Name, Note) values (2, '临时采购计划', '')",
    "insert into buordertype(Id, Name, Note) values (1, '普通采购', '')",
    "insert into buordertype(Id, Name, Note) values (2, '紧急采购', '')",
    "insert into fn_bank(Id, Name, Note) values (1, '现金', '')",
    "insert into fn_bank(Id, Name, Note) values (2, '工商银行基本户', '')",
    "insert into shouldout_item(Id, Name, Note) values (1, '货款', '')",
    "insert into shouldout_item(Id, Name, Note) values (2, '运费', '')",
    "insert into shouldin_item(Id, Name, Note) values (1, '货款', '')",
    "insert into shouldin_item(Id, Name, Note) values (2, '服务费', '')",
    "insert into outlay_item(Id, Name, Note) values (1, '办公费', '')",
    "insert into outlay_item(Id, Name, Note) values (2, '差旅费', '')",
    "insert into outlay_item(Id, Name, Note) values (3, '运输费', '')",
};

// One demonstration line: ware id, quantity and unit price; its amount is derived from the last
// two.
struct Line
{
    int ware;
    double qty;
    double price;
};

// The head's warehouse, people and counterpart are left for the caller. Each line amount is
// qty*price and the bill total is their sum. For example, lines {1,20,45} and {2,100,6.5} give 900
// + 650 = 1550.
template <class R> R makeBill(const QDate &day, const QList<Line> &lines, const QString &note)
{
    R b;
    b.BizDate = day;
    b.Billman = CurrentOperator().LoginId;
    b.Note = note;
    double fund = 0;
    for (const Line &l : lines) {
        // The line type is taken from the bill's Lines container, so one template serves all four
        // bill kinds.
        typename decltype(R::Lines)::value_type line;
        line.WareId = l.ware;
        line.Qty = l.qty;
        line.Price = l.price;
        line.Fund = l.qty * l.price;
        // A stocktake line holds a book and a counted quantity. For an opening count the book is 0
        // and the count is the whole quantity, so the difference equals qty.
        if constexpr (std::is_same_v<R, RRegulate>) {
            line.BookQty = 0.0;
            line.ReguQty = l.qty;
        }
        fund += l.qty * l.price;
        b.Lines << line;
    }
    b.Fund = fund;
    return b;
}

// The bill is saved through the kind's store, which numbers and stamps it. A failed save becomes
// an EDatabaseError carrying the store's message, which ends the whole demonstration set.
template <class Store> void save(TDatabase &db, typename Store::Bill bill, bool checked)
{
    QString msg;
    if (!Store::Save(bill, msg, {}, nullptr, &db))
        throw EDatabaseError(msg);
    // ToggleCheck is reached only after a successful save; unchecked bills are left for the user.
    if (checked)
        Store::ToggleCheck(bill, &db);
}

} // namespace

void InstallDemoData(TDatabase &db, const QDate &today)
{
    {
        // Commit is reached only if every insert ran; the bills below rely on these rows existing.
        Transaction tx(db);
        for (const char *sql : kMasterData)
            db.Execute(QString::fromUtf8(sql));
        tx.commit();
    }
    // The bills are made and checked as "sa" would make them.
    TOperator &op = CurrentOperator();
    // The current operator is shared state. A copy is kept so it can be restored both after
    // success and in the catch block, which rethrows.
    const TOperator previous = op;
    op.LoginId = QStringLiteral("sa");
    try {
        // day(90) is the date 90 days before today.
        auto day = [&today](int daysBack) { return today.addDays(-daysBack); };

        // The opening stock of both warehouses.
        for (int house : {1, 2}) {
            auto b = makeBill<RRegulate>(
                day(90), {{1, 20, 45}, {2, 100, 6.5}, {3, 30, 168}, {4, 200, 8.8}, {5, 500, 2.2}},
                QStringLiteral("期初盘点"));
            b.HouseId = house;
            b.HandmanId = 3;
            save<TRegulateBill2>(db, b, true);
        }

        // Stock-ins from department 1, type 1 and handled by employee 1. SignId is set to 1, and
        // the line lists multiply quantities and amounts by it.
        auto putin = [&](int back, int house, int supplier, const QList<Line> &lines,
                         bool checked) {
            auto b = makeBill<RPutin>(day(back), lines, QStringLiteral("演示数据"));
            b.HouseId = house;
            b.DeptId = 1;
            b.TypeId = 1;
            b.SupplierId = supplier;
            b.HandmanId = 1;
            b.SignId = 1;
            save<TPutinBill2>(db, b, checked);
        };
        // The latest bill of each kind is saved unchecked, so the demonstration shows both states.
        putin(75, 1, 1, {{1, 10, 44}, {2, 50, 6.3}, {6, 40, 25}}, true);
        putin(40, 1, 2, {{3, 20, 165}, {4, 100, 8.6}}, true);
        putin(5, 2, 1, {{5, 300, 2.1}, {6, 20, 24.5}}, false);

        auto takeout = [&](int back, int house, int client, const QList<Line> &lines,
                           bool checked) {
            auto b = makeBill<RTakeout>(day(back), lines, QStringLiteral("演示数据"));
            b.HouseId = house;
            b.DeptId = 2;
            b.TypeId = 1;
            b.ClientId = client;
            b.HandmanId = 2;
            b.SignId = 1;
            save<TTakeoutBill2>(db, b, checked);
        };
        // The first sale, for example, is 5 of ware 1 at 68 and 8 of ware 3 at 215, a fund of 340
        // + 1720 = 2060.
        takeout(60, 1, 1, {{1, 5, 68}, {3, 8, 215}}, true);
        takeout(20, 2, 2, {{4, 60, 15}, {5, 120, 4}}, true);
        takeout(2, 1, 2, {{2, 30, 12}, {6, 10, 39}}, false);

        // A transfer has no counterpart, type or sign; OutId and InId alone give its direction.
        auto move = [&](int back, int from, int to, const QList<Line> &lines, bool checked) {
            auto b = makeBill<RMove>(day(back), lines, QStringLiteral("补充门市库存"));
            b.OutId = from;
            b.InId = to;
            b.HandmanId = 3;
            save<TMoveBill2>(db, b, checked);
        };
        // Stock moves at purchase price from warehouse 1 to warehouse 2.
        move(30, 1, 2, {{1, 4, 45}, {3, 5, 168}}, true);
        move(3, 1, 2, {{6, 10, 25}}, false);

        // A monthly count of ware 5 in warehouse 2. Its book is 500 opening minus 120 sold 20 days
        // back, so 380; the count finds 374. makeBill set BookQty 0 and ReguQty -6, so both are
        // overwritten below. Qty stays -6 and the fund is -6 * 2.2 = -13.2.
        auto regulate = makeBill<RRegulate>(day(10), {{5, -6, 2.2}}, QStringLiteral("月度盘点"));
        regulate.HouseId = 2;
        regulate.HandmanId = 4;
        regulate.Lines[0].BookQty = 380.0;
        regulate.Lines[0].ReguQty = 374.0;
        save<TRegulateBill2>(db, regulate, false);
    } catch (...) {
        op = previous;
        throw;
    }
    op = previous;
}

// The schema goes first because the demonstration inserts need its tables; both steps use the same
// connection.
void InstallSchemaWithDemoData(TDatabase &db, const QDate &today)
{
    InstallSchema(db);
    InstallDemoData(db, today);
}
