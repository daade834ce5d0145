/*
 * Keeps a fixed table of right numbers with captions and builds from it the list the operators
 * editor offers. NamedRights builds its table once, on the first call, and hands out the same list
 * afterwards. OfferedRights lists the first 28 table entries as they stand, then the rights stated
 * by the document kinds, then the rest of the table. A right that is already listed is skipped, so
 * each number is offered at most once. RightCaption rebuilds that whole list on every call and
 * searches it from the front.
 */
#include "core/Rights.h"

#include "core/docs/DocKind.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

const QList<TNamedRight> &NamedRights()
{
    using namespace Right;
    static const QList<TNamedRight> rights = {
        {Houses, u"仓库设置"_s},
        {Wares, u"货品资料设置"_s},
        {Suppliers, u"供货单位资料设置"_s},
        {Clients, u"收货单位资料设置"_s},
        {Employees, u"职员资料设置"_s},
        {Depts, u"部门或外加工户设置"_s},
        {Iotypes, u"出入库类型设置"_s},
        {Options, u"选项与系统设置"_s},
        {HouseRights, u"操作员与仓库权限"_s},
        {2034, u"入库单查阅"_s},
        {2016, u"入库开单"_s},
        {2026, u"入库审核"_s},
        {PutinReports, u"入库报表查阅"_s},
        {2035, u"出库单查阅"_s},
        {2017, u"出库开单"_s},
        {2027, u"出库审核"_s},
        {TakeoutReports, u"出库报表查阅"_s},
        {2018, u"调拨开单"_s},
        {2028, u"调拨审核"_s},
        {2036, u"调拨单查阅"_s},
        {2019, u"盘点开单"_s},
        {2029, u"盘点审核"_s},
        {Carrier, u"库存结转"_s},
        {StockQuery, u"库存查询"_s},
        {Ledger, u"收发明细表"_s},
        {Totals, u"汇总报表"_s},
        {SeeQty, u"允许查看库存数量"_s},
        {SeePrice, u"允许查看库存价格"_s},
        {IncomeItems, u"收入与费用项目设置"_s},
        {PayableItems, u"应付项目设置"_s},
        {Banks, u"银行账户设置"_s},
        {Units, u"计量单位设置"_s},
        {OrderPrice, u"修改销售订单价格"_s},
        {SalePrice, u"修改销售发货单价格"_s},
        {Print, u"打印"_s},
        {DesignReport, u"设计报表"_s},
        {Export, u"导出数据"_s},
        {SaveGridLayout, u"保存表格布局"_s},
        {GridColumns, u"设置表格列"_s},
        {Company, u"修改公司信息"_s},
        {MyTools, u"设置我的工具"_s},
        {Operators, u"操作员及权限"_s},
    };
    return rights;
}

TRightItems OfferedRights()
{
    const QList<TNamedRight> &named = NamedRights();
    // The warehouse rights keep their place and captions at the head of the list.
    constexpr int kWarehouseRights = 28;
    // The loop relies on the table holding at least 28 entries; they end with SeePrice.
    TRightItems items;
    QSet<int> offered;
    for (int i = 0; i < kWarehouseRights; ++i) {
        items.append({named[i].right, named[i].caption});
        offered.insert(named[i].right);
    }
    // Then the documents' own rights, named after the documents; one number guarding
    // several documents or several acts names them all.
    struct Guarded
    {
        QStringList documents, acts;
    };
    QList<int> order;
    QHash<int, Guarded> guarded;
    // Skips a kind's right of 0 or less, and any right already offered, so a warehouse caption is
    // never replaced. The first sighting of a number fixes its place in `order`.
    const auto add = [&](int right, const QString &document, const QString &act) {
        if (right <= 0 || offered.contains(right))
            return;
        Guarded &g = guarded[right];
        // A fresh entry's document list is empty, so only the first add of a number appends it to
        // `order`.
        if (g.documents.isEmpty())
            order.append(right);
        if (!g.documents.contains(document))
            g.documents.append(document);
        if (!g.acts.contains(act))
            g.acts.append(act);
    };
    for (const TDocKind &k : TDocKinds::All()) {
        add(k.openRight, k.rightsCaption(), u"查阅"_s);
        add(k.makeRight, k.rightsCaption(), u"开单"_s);
        add(k.checkRight, k.rightsCaption(), u"审核"_s);
    }
    for (int right : std::as_const(order)) {
        const Guarded &g = guarded[right];
        // Documents are joined with "、" and then acts with "与". Two kinds A and B sharing one open
        // right give "A、B查阅". One kind whose make and check rights are the same number gives
        // "A开单与审核".
        items.append({right, g.documents.join(u"、"_s) + g.acts.join(u"与"_s)});
        offered.insert(right);
    }
    // A later table entry whose number a document kind already claimed keeps the document's
    // caption and is not listed again.
    for (int i = kWarehouseRights; i < named.size(); ++i)
        if (!offered.contains(named[i].right))
            items.append({named[i].right, named[i].caption});
    return items;
}

QString RightCaption(int right)
{
    // Returns an empty string for a number that is neither in the table nor a document kind's
    // right.
    for (const RRightItem &item : OfferedRights())
        if (item.Right == right)
            return item.Caption;
    return {};
}
