/*
 * Describes the five finance bill kinds and lists them: payments and receipts, which settle
 * purchase receipts and sales line by line, and the one-amount other payables, other receivables
 * and expenses. Each kind's TDocStore Def is built once in a function-local static with its
 * references, head and line columns, totals and, for the settling kinds, line rules and save and
 * delete refusals. Money is added and compared as MoneyUnits integers rather than as doubles. The
 * record sets open their lists through openList with a TDocCondition built from a Where criteria
 * set; the finders fill the date criteria and run Query.
 */
#include "finance/FinanceBills.h"

#include "core/DisplaySettings.h"
#include "core/FormatFloat.h"
#include "core/Messages.h"
#include "core/Variants.h"
#include "core/docs/DocCondition.h"
#include "core/docs/DocList.h"
#include "core/docs/DocStoreImpl.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using T = TFieldType;

template <class Set> void fields(Set &set, std::initializer_list<TFieldSpec> specs)
{
    AddFields(set, specs);
}

// Each spec becomes a criteria field, with size 0 unless the spec gives a positive one. The data
// set is created and reset only after all fields exist, so a Where set can be read as soon as its
// constructor returns.
template <class Where> void criteria(Where &w, std::initializer_list<TFieldSpec> specs)
{
    for (const TFieldSpec &s : specs)
        w.AddFieldDef(s.type, QString::fromLatin1(s.name), s.label, s.visible,
                      s.size > 0 ? s.size : 0);
    w.CreateDataSet();
    w.Reset();
}

// The name must be one that the Where set defined, because the field found is used without a
// check.
QVariant crit(const TDataSet &w, const char *name)
{
    return w.FieldByName(QLatin1String(name))->AsVariant();
}

template <class R>
typename TDocDef<R>::Ref ref(const char *column, const char *table, const char *alias,
                             const char *nameAlias, QVariant R::*id, QString R::*name)
{
    // Reference entry in the order the Ref aggregate takes it: id column, referenced table, its
    // join alias, the alias its name is read as, and the record's id and name members. The final
    // member is true for every reference built here.
    return {QLatin1String(column),
            QLatin1String(table),
            QLatin1String(alias),
            QLatin1String(nameAlias),
            id,
            name,
            true};
}

// The money columns of a settling bill.
template <class R> TRecordFields<R> settlingHead()
{
    // TotalFund is not among these columns: the settling stores' afterLoad derives it from
    // PayFund, Prefund and OtherFund.
    return {DocColumn<R>(u"BizDate"_s, &R::BizDate, T::Date),
            DocColumn<R>(u"Prefund"_s, &R::Prefund, T::Float),
            DocColumn<R>(u"OtherFund"_s, &R::OtherFund, T::Float),
            DocColumn<R>(u"PayFund"_s, &R::PayFund, T::Float),
            DocColumn<R>(u"DisFund"_s, &R::DisFund, T::Float),
            DocColumn<R>(u"Sign"_s, &R::Sign, T::Integer),
            DocColumn<R>(u"Note"_s, &R::Note, T::WideString)};
}

// The columns of a one-row bill with an item and an amount.
template <class R> TRecordFields<R> itemHead()
{
    // Used by other payables, other receivables and expenses, whose single amount is Fund; the
    // party, item and people come in through the refs.
    return {DocColumn<R>(u"BizDate"_s, &R::BizDate, T::Date),
            DocColumn<R>(u"Fund"_s, &R::Fund, T::Float),
            DocColumn<R>(u"Sign"_s, &R::Sign, T::Integer),
            DocColumn<R>(u"Note"_s, &R::Note, T::WideString)};
}

// Stamps of a list, after its own columns.
template <class Set> void stampFields(Set &set)
{
    AddStampFields(set);
}

// Opens a list: the statement, its conditions, in Id order.
template <class Set> int openList(Set &set, const QString &select, const TDocCondition &c)
{
    // The condition's where text goes right after the joins and before the Id order, so `select`
    // must end at its joins and carry no where or order of its own.
    return set.OpenSql(select + c.where() + u" order by m.Id"_s, c.params());
}

} // namespace

// The first call of any id registers all five kinds, and every call then looks the id up. The
// static's initialisation runs once, and Q_UNUSED only silences the unused flag.
const TDocKind &FinanceKind(int id)
{
    static const bool added = [] {
        TDocKinds::Add({BillKindPayment, u"付款单"_s, u"FK"_s, u"payment"_s, {}, 1026, 0, 0, 1024});
        TDocKinds::Add({BillKindShldout, u"其他应付"_s, u"YF"_s, u"shouldout"_s, {}, 1025, 0, 0});
        TDocKinds::Add({BillKindReceipt, u"收款单"_s, u"FK"_s, u"receipt"_s, {}, 26, 0, 0, 24});
        TDocKinds::Add({BillKindShldin, u"其他应收"_s, u"YS"_s, u"shouldin"_s, {}, 25, 0, 0, 23});
        TDocKinds::Add({BillKindOutlay, u"费用开支"_s, u"FY"_s, u"outlay"_s, {}, 64, 0, 0, 63});
        return true;
    }();
    Q_UNUSED(added);
    return TDocKinds::Get(id);
}

QString RepeatedLineFindings(const QList<int> &ids)
{
    // Reports each pair of lines that name the same positive id, numbered from 1; ids of 0 or
    // below never count as repeats. Example: ids {5, 0, 5, 5} gives the pairs 1–3, 1–4 and 3–4. An
    // empty text means no repeats.
    QString msg;
    for (int i = 0; i < ids.size(); ++i)
        for (int j = i + 1; j < ids.size(); ++j)
            if (ids.at(i) > 0 && ids.at(i) == ids.at(j))
                msg += u"\r\n明细第 %1 行与第 %2 行的记录重复"_s.arg(i + 1).arg(j + 1);
    return msg;
}

namespace {

// What a settling kind settles: the document it names by number, and its own lines.
struct TSettled
{
    QString source;     // sale
    QString sourceType; // saletype
    QString caption;    // 销货单
    QString table;      // receipt
    QString lineTable;  // receiptdl
    QString codeColumn; // SaleCode
    QString forward, back; // the bill's directions: 收入, 退回
    QString discount;      // what the allowance column is called: 本次折让
};

// Every line counts in its bill's direction: what it settles and allows is typed without a
// sign and turned by the bill's (a minus on 收入 would take back, one on 退回 receive).
// Asked of the record, whatever settled before.
template <class L>
QList<TDocLineFinding> AgainstDirection(int sign, const QList<L> &lines, QString L::*code,
                                        const TSettled &k)
{
    QList<TDocLineFinding> findings;
    // A Sign below 0 takes the back direction and any other Sign, 0 included, the forward one;
    // `other` names the opposite direction for the message.
    const QString direction = sign < 0 ? k.back : k.forward;
    const QString other = sign < 0 ? k.forward : k.back;
    for (int i = 0; i < lines.size(); ++i) {
        const L &l = lines.at(i);
        const std::pair<QString, QVariant> figures[] = {{u"本次结算"_s, l.dlPayFund},
                                                        {k.discount, l.dlDisFund}};
        // Both the settled amount and the allowance are tested, so a line with both negative gets
        // two findings. Each finding carries the 0-based index i, while its text counts lines from
        // 1.
        for (const auto &[caption, value] : figures)
            if (MoneyUnits(VarToFloat(value)) < 0)
                findings << TDocLineFinding{
                    i, u"明细第 %1 行(%2%3)的%4为%5,不能为负数;本单方向\"%6\"已决定其增减,"
                       "反向的款项请另开方向\"%7\"的单据.\r\n"_s.arg(i + 1)
                           .arg(k.caption, l.*code, caption,
                                FormatFloat(u"0.00##"_s, VarToFloat(value)), direction, other)};
    }
    return findings;
}

// What settles a document must lie between nothing and its amount, in the amount's
// direction: counted as the open balance is (every settling bill, checked or not, with its
// sign, in the currency's grain). The findings of a save (`deleting` false: a document that
// is gone is told too, a stale picker offers what another clerk settled since) or of a
// delete, over the documents the lines name.
template <class L>
QString OverSettled(TDatabase &db, const QList<L> &lines, QString L::*code, const TSettled &k,
                    bool deleting = false)
{
    QString msg;
    // Each document code is checked once, at the first line that names it; later lines with the
    // same code add no second message.
    QSet<QString> asked;
    for (int i = 0; i < lines.size(); ++i) {
        const QString c = lines.at(i).*code;
        if (c.isEmpty() || asked.contains(c))
            continue;
        asked.insert(c);
        // The document's amount carries its type's direction: TotalFund times the type's Sign, or
        // 0 when no type row matches (left join and coalesce).
        QSqlQuery total = db.OpenQuery(
            u"select coalesce(t.Sign,0)*s.TotalFund from %1 s left "
            "join %2 t on t.Id=s.TypeId where s.Code=:Code"_s.arg(k.source, k.sourceType),
            {DBParam(u"Code"_s, c)});
        // No row means no document has that code. A save reports it, while a delete passes over it
        // because nothing is left to over-settle.
        if (!total.next()) {
            if (!deleting)
                msg += u"明细第 %1 行的%2%3已经不存在.\r\n"_s.arg(i + 1).arg(k.caption, c);
            continue;
        }
        // The amount's sign decides which side counts as beyond and which as against below.
        const qint64 amount = MoneyUnits(VarToFloat(total.value(0)));
        // Every settling bill's lines for the code, checked or not, each turned by its bill's Sign
        // and rounded to ten-thousandths before summing, so many lines add without float residue.
        QSqlQuery sums = db.OpenQuery(
            u"select coalesce(sum(m.Sign*round(d.dlPayFund*10000)),0), "
            "coalesce(sum(m.Sign*round(d.dlDisFund*10000)),0) from %1 d inner join %2 m on "
            "m.Id=d.MastId where d.%3=:Code"_s.arg(k.lineTable, k.table, k.codeColumn),
            {DBParam(u"Code"_s, c)});
        // An aggregate without group by yields exactly one row, so the result of next is not
        // tested.
        sums.next();
        // Payment and allowance both count toward what the document has settled.
        const qint64 settled =
            qRound64(sums.value(0).toDouble()) + qRound64(sums.value(1).toDouble());
        // A refund or a decrease takes back at most what was settled; together they never
        // turn the document's direction.
        const bool beyond = amount >= 0 ? settled > amount : settled < amount;
        const bool against = amount >= 0 ? settled < 0 : settled > 0;
        if (!beyond && !against)
            continue;
        const QString figures = deleting ? u"删除本单后已结算%1"_s : u"已结算%1(含本单)"_s;
        // Beyond and against cannot both hold for one amount, so the message names the one that
        // does.
        msg += u"明细第 %1 行的%2%3金额为%4,%5,%6.\r\n"_s.arg(i + 1).arg(
            k.caption, c, FormatFloat(MoneyFormat, FromMoneyUnits(amount)),
            figures.arg(FormatFloat(MoneyFormat, FromMoneyUnits(settled))),
            beyond ? u"不能超出其金额"_s : u"不能与其金额方向相反"_s);
    }
    return msg;
}

// A bill without lines carries money only as an advance or other money; one that carries
// none of them records nothing paid.
template <class R> QString CarriesNothing(const R &doc, const QString &caption)
{
    // Prefund and OtherFund are rounded by MoneyFormat before the zero test, so a figure below the
    // shown precision counts as zero. Any line at all, even one with zero figures, lets the bill
    // through.
    if (!doc.Lines.isEmpty() || RoundByFormat(MoneyFormat, VarToFloat(doc.Prefund)) != 0 ||
        RoundByFormat(MoneyFormat, VarToFloat(doc.OtherFund)) != 0)
        return {};
    return u"%1没有明细,预付和其他款也都为零,不能保存."_s.arg(caption);
}

// The settled amounts a payment or a receipt stores are its lines' sums.
template <class R> void settlingTotals(TDocDef<R> &d)
{
    // The head's PayFund and DisFund are the sums of the lines' dlPayFund and dlDisFund, formatted
    // with four decimals.
    d.totals = {
        {DocColumn<R>(u"PayFund"_s, &R::PayFund, T::Float), u"dlPayFund"_s, u"0.0000"_s, nullptr},
        {DocColumn<R>(u"DisFund"_s, &R::DisFund, T::Float), u"dlDisFund"_s, u"0.0000"_s, nullptr}};
}

} // namespace

double SettlingAmount(int sign, const QVariant &balance)
{
    // A Sign below 0 negates the balance and any other sign keeps it; the value passes through
    // MoneyUnits, so the result lies on the currency's grain. Example: sign −1 and balance 12.5
    // give −12.5.
    return FromMoneyUnits((sign < 0 ? -1 : 1) * MoneyUnits(VarToFloat(balance)));
}

double LeftOpenAmount(int sign, double whole, qint64 beyond)
{
    const qint64 open = MoneyUnits(whole);
    // The excess, turned by the sign, comes off the open amount, which is then clamped at zero on
    // its own side so it never crosses zero. In units: open 1000, sign 1, beyond 300 leaves 700,
    // and beyond 1200 leaves 0. Open −1000, sign −1, beyond 300 leaves −700, and beyond 1300
    // leaves 0. An open of 0 takes the non-negative branch.
    const qint64 left = open - (sign < 0 ? -1 : 1) * beyond;
    return FromMoneyUnits(open < 0 ? qMin<qint64>(0, left) : qMax<qint64>(0, left));
}

double SettledTotal(const QVariant &payFund, const QVariant &prefund, const QVariant &otherFund)
{
    // The three parts are added as MoneyUnits integers, so no binary residue enters the total the
    // stores load and the lists show.
    return FromMoneyUnits(MoneyUnits(VarToFloat(payFund)) + MoneyUnits(VarToFloat(prefund)) +
                          MoneyUnits(VarToFloat(otherFund)));
}

bool StepBillList(TDataSet &list, int by, int &id)
{
    // The id is cleared first, so a false return always leaves it at 0.
    id = 0;
    if (!list.Active() || list.IsEmpty())
        return false;
    // A `by` of 0 stays on the current row. At either end the list stays where it is, and the Id
    // read is that of whichever row the list is on afterwards.
    if (by < 0)
        list.Prior();
    else if (by > 0)
        list.Next();
    id = list.FieldByName(u"Id"_s)->AsInteger();
    return true;
}

bool GoToBill(TDataSet &list, int id)
{
    // An id of 0 or below never matches; otherwise Locate's result decides.
    return list.Active() && id > 0 && list.Locate(u"Id"_s, id);
}

// --- store descriptions ------------------------------------------------------------------

template <> const TDocDef<RPayment> &TDocStore<RPayment>::Def()
{
    // Built on first use. The lambdas below capture nothing, so they reach `settled` only because
    // it is a static.
    static const TDocDef<RPayment> def = [] {
        using R = RPayment;
        TDocDef<R> d;
        d.setKind(FinanceKind(BillKindPayment));
        d.refs = {
            ref<R>("SupplierId", "supplier", "s", "SupplierName", &R::SupplierId, &R::SupplierName),
            ref<R>("DeptId", "departments", "h", "DeptName", &R::DeptId, &R::DeptName),
            ref<R>("BankId", "fn_bank", "b", "BankName", &R::BankId, &R::BankName),
            ref<R>("HandmanId", "employee", "e", "HandmanName", &R::HandmanId, &R::HandmanName)};
        // The line columns that follow are stored, except the DocShown ones, which are read from
        // the joined purchase receipt and buyer.
        d.head = settlingHead<R>();
        using L = RPaymentdl;
        // A line whose receipt is gone still loads, without its date, total and buyer.
        d.lines = {DocColumn<L>(u"BuyId"_s, &L::BuyId, T::Integer),
                   DocColumn<L>(u"BuyCode"_s, &L::BuyCode, T::WideString),
                   DocColumn<L>(u"dlPayFund"_s, &L::dlPayFund, T::Float),
                   DocColumn<L>(u"dlDisFund"_s, &L::dlDisFund, T::Float),
                   DocColumn<L>(u"dlNote"_s, &L::dlNote, T::WideString),
                   DocShown<L>(u"BuyDate"_s, &L::BuyDate, T::Date, u"b.BizDate"_s),
                   DocShown<L>(u"ShldFund"_s, &L::ShldFund, T::Float, u"b.TotalFund"_s),
                   DocShown<L>(u"BuymanName"_s, &L::BuymanName, T::WideString, u"e.Name"_s)};
        // The aliases b and e here are the ones the DocShown expressions read. The buyer is found
        // through the receipt's BuymanId, not through the line.
        d.lineJoins = u" left join buy b on d.BuyId=b.Id left join employee e on e.Id=b.BuymanId"_s;
        // TotalFund is not among the head columns, so it is rebuilt from the three parts after
        // each load.
        d.afterLoad = [](R &p) { p.TotalFund = SettledTotal(p.PayFund, p.Prefund, p.OtherFund); };
        settlingTotals(d);
        d.namesByCode = true;
        d.party = {u"SupplierId"_s, u"supplier"_s, u"供货商"_s};
        d.settles = {{u"BuyId"_s, u"BuyCode"_s, u"buy"_s, u"收货单"_s}};
        // Static, so the capture-less rule lambdas can use it after this builder returns.
        static const TSettled settled{u"buy"_s,     u"buytype"_s,   u"收货单"_s,
                                      u"payment"_s, u"paymentdl"_s, u"BuyCode"_s,
                                      u"增加"_s,    u"减少"_s,      u"本次折扣"_s};
        // Lines saved against the direction before the rule came stay as they are.
        d.lineRules = [](TDatabase &, const R &doc) {
            return AgainstDirection(doc.Sign, doc.Lines, &RPaymentdl::BuyCode, settled);
        };
        d.ruleHead = {u"Sign"_s};
        d.refuseSave = [](TDatabase &db, const R &doc) {
            // Both checks run and their texts are joined, the empty-bill check first.
            return CarriesNothing(doc, u"付款单"_s) +
                   OverSettled(db, doc.Lines, &RPaymentdl::BuyCode, settled);
        };
        // What the payment settled goes with it: a decrease it leaves may take back more.
        d.refuseDelete = [](TDatabase &db, const R &stored) {
            // With `deleting` set, a document that is no longer there is passed over, and the
            // message gives what stays settled once this payment is removed.
            return OverSettled(db, stored.Lines, &RPaymentdl::BuyCode, settled, true);
        };
        return d;
    }();
    return def;
}

template <> const TDocDef<RReceipt> &TDocStore<RReceipt>::Def()
{
    // Same pattern as the payment, against sales: the sale's salesman comes in through its
    // SalemanId.
    static const TDocDef<RReceipt> def = [] {
        using R = RReceipt;
        TDocDef<R> d;
        d.setKind(FinanceKind(BillKindReceipt));
        d.refs = {
            ref<R>("ClientId", "client", "c", "ClientName", &R::ClientId, &R::ClientName),
            ref<R>("BankId", "fn_bank", "b", "BankName", &R::BankId, &R::BankName),
            ref<R>("HandmanId", "employee", "e", "HandmanName", &R::HandmanId, &R::HandmanName),
            ref<R>("DeptId", "departments", "h", "DeptName", &R::DeptId, &R::DeptName)};
        d.head = settlingHead<R>();
        using L = RReceiptdl;
        d.lines = {DocColumn<L>(u"SaleId"_s, &L::SaleId, T::Integer),
                   DocColumn<L>(u"SaleCode"_s, &L::SaleCode, T::WideString),
                   DocColumn<L>(u"dlPayFund"_s, &L::dlPayFund, T::Float),
                   DocColumn<L>(u"dlDisFund"_s, &L::dlDisFund, T::Float),
                   DocColumn<L>(u"dlNote"_s, &L::dlNote, T::WideString),
                   DocShown<L>(u"SaleDate"_s, &L::SaleDate, T::Date, u"b.BizDate"_s),
                   DocShown<L>(u"ShldFund"_s, &L::ShldFund, T::Float, u"b.TotalFund"_s),
                   DocShown<L>(u"Saleman"_s, &L::Saleman, T::WideString, u"e.Name"_s)};
        d.lineJoins =
            u" left join sale b on b.Id=d.SaleId left join employee e on e.Id=b.SalemanId"_s;
        // RecpFund is not among the loaded line columns; it is set to 0 on every line after each
        // load.
        d.afterLoad = [](R &r) {
            r.TotalFund = SettledTotal(r.PayFund, r.Prefund, r.OtherFund);
            for (RReceiptdl &l : r.Lines)
                l.RecpFund = 0.0;
        };
        settlingTotals(d);
        d.namesByCode = true;
        d.party = {u"ClientId"_s, u"client"_s, u"客户"_s};
        d.settles = {{u"SaleId"_s, u"SaleCode"_s, u"sale"_s, u"销货单"_s}};
        // Static, like the payment's, because the rule lambdas capture nothing.
        static const TSettled settled{u"sale"_s,    u"saletype"_s,  u"销货单"_s,
                                      u"receipt"_s, u"receiptdl"_s, u"SaleCode"_s,
                                      u"收入"_s,    u"退回"_s,      u"本次折让"_s};
        // Lines saved against the direction before the rule came stay as they are.
        d.lineRules = [](TDatabase &, const R &doc) {
            return AgainstDirection(doc.Sign, doc.Lines, &RReceiptdl::SaleCode, settled);
        };
        d.ruleHead = {u"Sign"_s};
        d.refuseSave = [](TDatabase &db, const R &doc) {
            // The two texts are joined exactly as for the payment, with the receipt's own caption.
            return CarriesNothing(doc, u"收款单"_s) +
                   OverSettled(db, doc.Lines, &RReceiptdl::SaleCode, settled);
        };
        // What the receipt settled goes with it: a refund it leaves may take back more.
        d.refuseDelete = [](TDatabase &db, const R &stored) {
            return OverSettled(db, stored.Lines, &RReceiptdl::SaleCode, settled, true);
        };
        return d;
    }();
    return def;
}

template <> const TDocDef<RShldout> &TDocStore<RShldout>::Def()
{
    // Other payables carry no lines, totals or settling rules: only the kind, four references and
    // the item head.
    static const TDocDef<RShldout> def = [] {
        using R = RShldout;
        TDocDef<R> d;
        d.setKind(FinanceKind(BillKindShldout));
        d.refs = {
            ref<R>("SupplierId", "supplier", "s", "SupplierName", &R::SupplierId, &R::SupplierName),
            ref<R>("ItemId", "shouldout_item", "t", "ItemName", &R::ItemId, &R::ItemName),
            ref<R>("HandmanId", "employee", "e", "HandmanName", &R::HandmanId, &R::HandmanName),
            ref<R>("DeptId", "departments", "w", "DeptName", &R::DeptId, &R::DeptName)};
        d.head = itemHead<R>();
        return d;
    }();
    return def;
}

template <> const TDocDef<RShldin> &TDocStore<RShldin>::Def()
{
    static const TDocDef<RShldin> def = [] {
        using R = RShldin;
        TDocDef<R> d;
        d.setKind(FinanceKind(BillKindShldin));
        // Set here and for expenses, but not for other payables.
        d.anyMakerUpdates = true;
        d.refs = {
            ref<R>("ClientId", "client", "c", "ClientName", &R::ClientId, &R::ClientName),
            ref<R>("ItemId", "shouldin_item", "i", "ItemName", &R::ItemId, &R::ItemName),
            ref<R>("HandmanId", "employee", "e", "HandmanName", &R::HandmanId, &R::HandmanName),
            ref<R>("DeptId", "departments", "h", "DeptName", &R::DeptId, &R::DeptName)};
        d.head = itemHead<R>();
        return d;
    }();
    return def;
}

template <> const TDocDef<ROutlay> &TDocStore<ROutlay>::Def()
{
    static const TDocDef<ROutlay> def = [] {
        using R = ROutlay;
        TDocDef<R> d;
        d.setKind(FinanceKind(BillKindOutlay));
        d.anyMakerUpdates = true;
        // Two employee references need the separate aliases e and e2.
        d.refs = {
            ref<R>("ItemId", "outlay_item", "i", "ItemName", &R::ItemId, &R::ItemName),
            ref<R>("BankId", "fn_bank", "b", "BankName", &R::BankId, &R::BankName),
            ref<R>("ClientId", "client", "c", "ClientName", &R::ClientId, &R::ClientName),
            ref<R>("HandmanId", "employee", "e", "HandmanName", &R::HandmanId, &R::HandmanName),
            ref<R>("DeptId", "departments", "h", "DeptName", &R::DeptId, &R::DeptName),
            ref<R>("SalemanId", "employee", "e2", "SalemanName", &R::SalemanId, &R::SalemanName)};
        d.head = itemHead<R>();
        return d;
    }();
    return def;
}

// Explicit instantiations put the stores' code for these five records in this file, where the Def
// specializations above are visible.
template struct TDocDef<RPayment>;
template class TDocStore<RPayment>;
template struct TDocDef<RReceipt>;
template class TDocStore<RReceipt>;
template struct TDocDef<RShldout>;
template class TDocStore<RShldout>;
template struct TDocDef<RShldin>;
template class TDocStore<RShldin>;
template struct TDocDef<ROutlay>;
template class TDocStore<ROutlay>;

// --- payment -----------------------------------------------------------------------------

TPaymentSet::TPaymentSet()
{
    fields(*this, {{T::Integer, "Id", u"Id"_s, false},
                   {T::WideString, "Code", u"编号"_s, true, 20},
                   {T::DateTime, "BizDate", u"日期"_s, true},
                   {T::Integer, "SupplierId", u""_s, false},
                   {T::WideString, "SupplierName", u"供应商"_s, true, 50},
                   {T::Integer, "DeptId", u""_s, false},
                   {T::WideString, "DeptName", u"部门"_s, true, 50},
                   {T::Float, "Prefund", u"预付"_s, true},
                   {T::Float, "OtherFund", u"其他款"_s, true},
                   {T::Float, "PayFund", u"付款合计"_s, true},
                   {T::Float, "DisFund", u"折扣合计"_s, true},
                   {T::Float, "TotalFund", u"合计"_s, true},
                   {T::Integer, "Sign", u"方向"_s, true},
                   {T::Integer, "BankId", u""_s, false},
                   {T::WideString, "BankName", u"账户"_s, true, 50},
                   {T::Integer, "HandmanId", u""_s, false},
                   {T::WideString, "HandmanName", u"经手人"_s, true, 50}});
    stampFields(*this);
    // TotalFund is made a calculated field, so its value comes from OnCalcFields and not from the
    // query's column.
    TField *total = FieldByName(u"TotalFund"_s);
    total->SetFieldKind(TFieldKind::Calculated);
    // Each row's total uses SettledTotal, the same sum afterLoad gives the store.
    OnCalcFields = [this, total](TDataSet &) {
        total->SetAsFloat(SettledTotal(FieldByName(u"PayFund"_s)->AsVariant(),
                                       FieldByName(u"Prefund"_s)->AsVariant(),
                                       FieldByName(u"OtherFund"_s)->AsVariant()));
    };
}

int TPaymentSet::Query(const QVariant &beginDate, const QVariant &endDate)
{
    TDocCondition c(Database().Dialect());
    c.from(u"m.BizDate"_s, beginDate);
    c.toEndOf(u"m.BizDate"_s, endDate);
    // Every name comes through a left join, so a bill whose supplier, bank, employee or department
    // row is missing still lists, with an empty name.
    return openList(*this,
                    u"select m.*, p.Name as SupplierName, b.Name as BankName, w.Name as "
                    "DeptName, e.Name as HandmanName from payment m left join supplier p on "
                    "m.SupplierId=p.Id left join fn_bank b on m.BankId=b.Id left join employee e "
                    "on m.HandmanId=e.Id left join departments w on m.DeptId=w.Id"_s,
                    c);
}

TPaymentdlSet::TPaymentdlSet()
{
    using L = RPaymentdl;
    DefineLines({LineField<L>(u"dlId"_s, &L::dlId, T::Integer, u"dlId"_s, false),
                 LineField<L>(u"MastId"_s, &L::MastId, T::Integer, u"MastId"_s, false),
                 LineField<L>(u"BuyId"_s, &L::BuyId, T::Integer, u"BuyId"_s, false),
                 LineField<L>(u"BuyCode"_s, &L::BuyCode, T::WideString, u"收货单号"_s, true, 50),
                 LineField<L>(u"BuyDate"_s, &L::BuyDate, T::DateTime, u"收货日期"_s),
                 LineField<L>(u"Buyman"_s, &L::BuymanName, T::WideString, u"业务员"_s, true, 30),
                 LineField<L>(u"ShldFund"_s, &L::ShldFund, T::Float, u"总金额"_s),
                 LineField<L>(u"dlPayFund"_s, &L::dlPayFund, T::Float, u"本次结算"_s),
                 LineField<L>(u"dlDisFund"_s, &L::dlDisFund, T::Float, u"本次折扣"_s),
                 LineField<L>(u"dlNote"_s, &L::dlNote, T::WideString, u"备注"_s, true, 50)});
    // The totals are refreshed after each posted row and after each deletion, so m_total and
    // m_discount follow the grid.
    AfterPost = [this](TDataSet &) { Recalc(); };
    AfterDelete = [this](TDataSet &) { Recalc(); };
}

// Sums every row as MoneyUnits, so many lines add without binary residue; an empty list gives 0
// for both totals.
void TPaymentdlSet::Recalc()
{
    TField *pay = Fld("dlPayFund");
    TField *dis = Fld("dlDisFund");
    qint64 total = 0, discount = 0;
    for (int row = 0; row < RecordCount(); ++row) {
        total += MoneyUnits(VarToFloat(ValueAt(row, pay)));
        discount += MoneyUnits(VarToFloat(ValueAt(row, dis)));
    }
    m_total = FromMoneyUnits(total);
    m_discount = FromMoneyUnits(discount);
    // The callback, when set, runs only after both totals are stored.
    if (OnTotalfundChanged)
        OnTotalfundChanged();
}

// --- receipt -----------------------------------------------------------------------------

TReceiptWhere::TReceiptWhere()
{
    criteria(*this, {{T::Integer, "BillId", u"BillId"_s, true},
                     {T::DateTime, "BizDate1", u"开始日期"_s, true},
                     {T::DateTime, "BizDate2", u"结束日期"_s, true}});
}

TReceiptSet::TReceiptSet()
{
    fields(*this, {{T::Integer, "Id", u"Id"_s, false},
                   {T::WideString, "Code", u"单号"_s, true, 20},
                   {T::DateTime, "BizDate", u"日期"_s, true},
                   {T::Integer, "ClientId", u""_s, false},
                   {T::WideString, "ClientName", u"付款单位"_s, true, 50},
                   {T::Float, "Prefund", u"预收"_s, true},
                   {T::Float, "OtherFund", u"其他"_s, true},
                   {T::Float, "PayFund", u"收到合计"_s, true},
                   {T::Float, "DisFund", u"折扣合计"_s, true},
                   {T::Float, "TotalFundCalc", u"合计"_s, true},
                   {T::Integer, "Sign", u"方向"_s, true},
                   {T::Integer, "BankId", u""_s, false},
                   {T::WideString, "BankName", u"账户"_s, true, 50},
                   {T::Integer, "HandmanId", u""_s, false},
                   {T::WideString, "HandmanName", u"经手人"_s, true, 30},
                   {T::Integer, "DeptId", u""_s, false},
                   {T::WideString, "DeptName", u"部门"_s, true, 30}});
    stampFields(*this);
    TField *total = FieldByName(u"TotalFundCalc"_s);
    // A hidden calculated field holding the total in capitals, as text.
    TField *cn = AddField(T::WideString, u"TotalFundCnCalc"_s, u"金额(大写)"_s, false, 50);
    total->SetFieldKind(TFieldKind::Calculated);
    cn->SetFieldKind(TFieldKind::Calculated);
    // Both fields come from one SettledTotal per row, so the figure and its capitals always agree.
    OnCalcFields = [this, total, cn](TDataSet &) {
        const double sum = SettledTotal(FieldByName(u"PayFund"_s)->AsVariant(),
                                        FieldByName(u"Prefund"_s)->AsVariant(),
                                        FieldByName(u"OtherFund"_s)->AsVariant());
        total->SetAsFloat(sum);
        cn->SetAsString(AmountInCapitals(sum));
    };
}

namespace {

// Shared by Query and Newest, so both lists carry the same columns. It ends at its joins, so a
// condition or an order can follow.
const QString kReceipts =
    u"select m.*, c.Name as ClientName, b.Name as BankName, e.Name as HandmanName, h.Name as "
    "DeptName from receipt m left join client c on c.Id=m.ClientId left join fn_bank b on "
    "b.Id=m.BankId left join employee e on e.Id=m.HandmanId left join departments h on "
    "h.Id=m.DeptId"_s;

} // namespace

int TReceiptSet::Query()
{
    // The criteria record is brought up to date before any criterion is read.
    m_where.UpdateRecord();
    TDocCondition c(Database().Dialect());
    c.equals(u"m.Id"_s, crit(m_where, "BillId"));
    c.from(u"m.BizDate"_s, crit(m_where, "BizDate1"));
    c.toEndOf(u"m.BizDate"_s, crit(m_where, "BizDate2"));
    return openList(*this, kReceipts, c);
}

TReceiptdlSet::TReceiptdlSet()
{
    using L = RReceiptdl;
    // Unlike the payment lines, this set defines no recalculation hooks, and it carries RecpFund,
    // which the store's afterLoad sets to 0.
    DefineLines({LineField<L>(u"dlId"_s, &L::dlId, T::Integer, u"dlId"_s, false),
                 LineField<L>(u"MastId"_s, &L::MastId, T::Integer, u"MastId"_s, false),
                 LineField<L>(u"SaleId"_s, &L::SaleId, T::Integer, u"SaleId"_s, false),
                 LineField<L>(u"SaleCode"_s, &L::SaleCode, T::WideString, u"销货单号"_s, true, 20),
                 LineField<L>(u"SaleDate"_s, &L::SaleDate, T::DateTime, u"销货日期"_s),
                 LineField<L>(u"Saleman"_s, &L::Saleman, T::WideString, u"业务员"_s, true, 30),
                 LineField<L>(u"ShldFund"_s, &L::ShldFund, T::Float, u"总金额"_s),
                 LineField<L>(u"RecpFund"_s, &L::RecpFund, T::Float, u"现结金额"_s),
                 LineField<L>(u"dlPayFund"_s, &L::dlPayFund, T::Float, u"本次结算"_s),
                 LineField<L>(u"dlDisFund"_s, &L::dlDisFund, T::Float, u"本次折让"_s),
                 LineField<L>(u"dlNote"_s, &L::dlNote, T::WideString, u"备注"_s, true, 50)});
}

namespace {

template <class Where>
void findDates(Where &w, const char *begin, const char *end, const ROptionalDate &b,
               const ROptionalDate &e)
{
    // Reset runs first, so each Find starts from fresh criteria and an end that is not given stays
    // open.
    w.Reset();
    if (b.Given)
        w.FieldByName(QLatin1String(begin))->SetAsVariant(b.Value);
    if (e.Given)
        w.FieldByName(QLatin1String(end))->SetAsVariant(e.Value);
}

// The direction as the window shows it (增加/减少), for printing: a hidden field SignName.
TField *addSignName(TRecordSet &set)
{
    // Hidden, four characters wide, and calculated per row by calcSignName.
    TField *name = set.AddField(TFieldType::WideString, u"SignName"_s, u"方向"_s, false, 4);
    name->SetFieldKind(TFieldKind::Calculated);
    return name;
}

void calcSignName(TRecordSet &set, TField *name)
{
    const int sign = set.FieldByName(u"Sign"_s)->AsInteger();
    // Only 1 and −1 have names; any other Sign, 0 included, shows empty.
    name->SetAsString(sign == 1 ? u"增加"_s : sign == -1 ? u"减少"_s : QString());
}

} // namespace

int TReceiptFinder::Find(const ROptionalDate &b, const ROptionalDate &e)
{
    findDates(Where(), "BizDate1", "BizDate2", b, e);
    return Query();
}

int TReceiptFinder::Newest(int count)
{
    Where().Reset();
    // Lists the newest `count` bills by Id, with the criteria reset and no condition; a count of 0
    // lists nothing.
    return OpenSql(kReceipts + u" order by m.Id desc limit %1"_s.arg(count));
}

// --- other payables ----------------------------------------------------------------------

TShldoutWhere::TShldoutWhere()
{
    criteria(*this, {{T::DateTime, "BeginDate", u"开始日期"_s, true},
                     {T::DateTime, "EndDate", u"结束日期"_s, true},
                     {T::Integer, "SupplierId", u"SupplierId"_s, true},
                     {T::WideString, "SupplierName", u"往来单位"_s, true, 50},
                     {T::Integer, "DeptId", u"DeptId"_s, true},
                     {T::WideString, "DeptName", u"部门"_s, true, 50},
                     {T::Integer, "ItemId", u"ItemId"_s, true},
                     {T::WideString, "ItemName", u"项目"_s, true, 30}});
}

TShldoutSet::TShldoutSet()
{
    fields(*this, {{T::Integer, "Id", u"Id"_s, false},
                   {T::WideString, "Code", u"编号"_s, true, 20},
                   {T::DateTime, "BizDate", u"日期"_s, true},
                   {T::Integer, "SupplierId", u""_s, false},
                   {T::WideString, "SupplierName", u"往来单位"_s, true, 50},
                   {T::Integer, "DeptId", u""_s, false},
                   {T::WideString, "DeptName", u"部门"_s, true, 50},
                   {T::Integer, "ItemId", u""_s, false},
                   {T::WideString, "ItemName", u"项目"_s, true, 30},
                   {T::Float, "Fund", u"金额"_s, true},
                   {T::Integer, "Sign", u"方向"_s, true},
                   {T::Integer, "HandmanId", u""_s, false},
                   {T::WideString, "HandmanName", u"经手人"_s, true, 30}});
    stampFields(*this);
}

int TShldoutSet::Query()
{
    m_where.UpdateRecord();
    TDocCondition c(Database().Dialect());
    c.from(u"m.BizDate"_s, crit(m_where, "BeginDate"));
    c.toEndOf(u"m.BizDate"_s, crit(m_where, "EndDate"));
    // These three conditions filter by id; the name criteria are not read here.
    c.ref(u"m.SupplierId"_s, crit(m_where, "SupplierId"));
    c.ref(u"m.ItemId"_s, crit(m_where, "ItemId"));
    c.ref(u"m.DeptId"_s, crit(m_where, "DeptId"));
    return openList(*this,
                    u"select m.*, p.Name as SupplierName, t.Name as ItemName, e.Name as "
                    "HandmanName, w.Name as DeptName from shouldout m left join supplier p on "
                    "m.SupplierId=p.Id left join shouldout_item t on m.ItemId=t.Id left join "
                    "employee e on m.HandmanId=e.Id left join departments w on m.DeptId=w.Id"_s,
                    c);
}

// --- other receivables -------------------------------------------------------------------

TShldinWhere::TShldinWhere()
{
    criteria(*this, {{T::Integer, "BillId", u"BillId"_s, true},
                     {T::DateTime, "BeginDate", u"开始日期"_s, true},
                     {T::DateTime, "EndDate", u"结束日期"_s, true},
                     {T::Integer, "ClientId", u"ClientId"_s, true},
                     {T::WideString, "ClientName", u"客户名称"_s, true, 50}});
}

TShldinSet::TShldinSet()
{
    fields(*this, {{T::Integer, "Id", u"Id"_s, false},
                   {T::WideString, "Code", u"编号"_s, true, 20},
                   {T::DateTime, "BizDate", u"日期"_s, true},
                   {T::Integer, "ClientId", u""_s, false},
                   {T::WideString, "ClientName", u"对方单位"_s, true, 50},
                   {T::Integer, "ItemId", u""_s, false},
                   {T::WideString, "ItemName", u"应收项目"_s, true, 30},
                   {T::Float, "Fund", u"金额"_s, true},
                   {T::Integer, "Sign", u"方向"_s, true},
                   {T::Integer, "HandmanId", u""_s, false},
                   {T::WideString, "HandmanName", u"经手人"_s, true, 30},
                   {T::Integer, "DeptId", u""_s, false},
                   {T::WideString, "DeptName", u"部门"_s, true, 30}});
    stampFields(*this);
    TField *sign = addSignName(*this);
    // Each row's direction name is recalculated from its Sign.
    OnCalcFields = [this, sign](TDataSet &) { calcSignName(*this, sign); };
}

int TShldinSet::Query()
{
    m_where.UpdateRecord();
    TDocCondition c(Database().Dialect());
    c.equals(u"m.Id"_s, crit(m_where, "BillId"));
    c.from(u"m.BizDate"_s, crit(m_where, "BeginDate"));
    c.toEndOf(u"m.BizDate"_s, crit(m_where, "EndDate"));
    return openList(*this,
                    u"select m.*, c.Name as ClientName, i.Name as ItemName, e.Name as "
                    "HandmanName, h.Name as DeptName from shouldin m left join client c on "
                    "c.Id=m.ClientId left join shouldin_item i on i.Id=m.ItemId left join "
                    "departments h on h.Id=m.DeptId left join employee e on e.Id=m.HandmanId"_s,
                    c);
}

void TShldinSet::DeleteCurrent()
{
    // An empty list does nothing.
    if (IsEmpty())
        return;
    // The store's delete is given a record with only Id and Billman filled from the current row.
    RShldin bill;
    bill.Id = FieldByName(u"Id"_s)->AsInteger();
    bill.Billman = FieldByName(u"Billman"_s)->AsString();
    QString msg;
    // When the store refuses, its message is shown and the row stays in the list.
    if (!TShldinBill::Delete(bill, msg, &Database())) {
        ShowInfo(msg);
        return;
    }
    // The row leaves the set only after the bill is gone from the store.
    TRecordSet::DeleteCurrent();
}

int TShldinFinder::Find(const ROptionalDate &b, const ROptionalDate &e)
{
    findDates(Where(), "BeginDate", "EndDate", b, e);
    return Query();
}

// --- expenses ----------------------------------------------------------------------------

TOutlayWhere::TOutlayWhere()
{
    criteria(*this, {{T::Integer, "BillId", u"BillId"_s, true},
                     {T::WideString, "Code", u"单号"_s, true, 20},
                     {T::DateTime, "BizDate1", u"开始日期"_s, true},
                     {T::DateTime, "BizDate2", u"结束日期"_s, true},
                     {T::Integer, "ItemId", u"ItemId"_s, true},
                     {T::WideString, "ItemName", u"项目"_s, true, 30},
                     {T::Integer, "BankId", u"BankId"_s, true},
                     {T::WideString, "BankName", u"账户"_s, true, 30},
                     {T::Float, "Fund1", u"金额从"_s, true},
                     {T::Float, "Fund2", u"金额到"_s, true},
                     {T::Integer, "ClientId", u"ClientId"_s, true},
                     {T::WideString, "ClientName", u"单位名称"_s, true, 30},
                     {T::Integer, "HandmanId", u"HandmanId"_s, true},
                     {T::WideString, "HandmanName", u"经手人"_s, true, 30},
                     {T::Integer, "SalemanId", u"SalemanId"_s, true},
                     {T::Integer, "SignId", u"SignId"_s, true},
                     {T::Integer, "DeptId", u"DeptId"_s, true}});
}

TOutlaySet::TOutlaySet()
{
    fields(*this, {{T::Integer, "Id", u"Id"_s, false},
                   {T::WideString, "Code", u"单号"_s, true, 20},
                   {T::DateTime, "BizDate", u"日期"_s, true},
                   {T::Integer, "Sign", u"方向"_s, true},
                   {T::Integer, "ItemId", u""_s, false},
                   {T::WideString, "ItemName", u"项目"_s, true, 30},
                   {T::Integer, "BankId", u""_s, false},
                   {T::WideString, "BankName", u"账户"_s, true, 50},
                   {T::Float, "Fund", u"金额"_s, true},
                   {T::Integer, "DeptId", u""_s, false},
                   {T::WideString, "DeptName", u"部门"_s, true, 50},
                   {T::Integer, "SalemanId", u""_s, false},
                   {T::WideString, "SalemanName", u"相关业务员"_s, true, 50},
                   {T::Integer, "ClientId", u""_s, false},
                   {T::WideString, "ClientName", u"单位名称"_s, true, 50},
                   {T::Integer, "HandmanId", u""_s, false},
                   {T::WideString, "HandmanName", u"经手人"_s, true, 30}});
    stampFields(*this);
    TField *cn = AddField(T::WideString, u"FundCnCalc"_s, u"金额(大写)"_s, false, 50);
    cn->SetFieldKind(TFieldKind::Calculated);
    TField *sign = addSignName(*this);
    // Each row gets its amount in capitals and its direction name.
    OnCalcFields = [this, cn, sign](TDataSet &) {
        cn->SetAsString(AmountInCapitals(FieldByName(u"Fund"_s)->AsFloat()));
        calcSignName(*this, sign);
    };
}

int TOutlaySet::Query()
{
    m_where.UpdateRecord();
    const TDataSet &w = m_where;
    TDocCondition c(Database().Dialect());
    c.equals(u"m.Id"_s, crit(w, "BillId"));
    // The code criterion is passed as text to a like condition.
    c.like(u"m.Code"_s, crit(w, "Code").toString());
    c.from(u"m.BizDate"_s, crit(w, "BizDate1"));
    c.toEndOf(u"m.BizDate"_s, crit(w, "BizDate2"));
    c.ref(u"m.ItemId"_s, crit(w, "ItemId"));
    c.ref(u"m.BankId"_s, crit(w, "BankId"));
    // Fund1 and Fund2 bound the amount through atLeast and below.
    c.atLeast(u"m.Fund"_s, crit(w, "Fund1"));
    c.below(u"m.Fund"_s, crit(w, "Fund2"));
    c.ref(u"m.ClientId"_s, crit(w, "ClientId"));
    c.ref(u"m.HandmanId"_s, crit(w, "HandmanId"));
    c.ref(u"m.SalemanId"_s, crit(w, "SalemanId"));
    c.ref(u"m.DeptId"_s, crit(w, "DeptId"));
    // The SignId criterion filters the bill's Sign column.
    c.ref(u"m.Sign"_s, crit(w, "SignId"));
    return openList(*this,
                    u"select m.*, i.Name as ItemName, b.Name as BankName, c.Name as ClientName, "
                    "e.Name as HandmanName, h.Name as DeptName, e2.Name as SalemanName from "
                    "outlay m left join outlay_item i on i.Id=m.ItemId left join fn_bank b on "
                    "b.Id=m.BankId left join client c on c.Id=m.ClientId left join employee e on "
                    "e.Id=m.HandmanId left join departments h on h.Id=m.DeptId left join "
                    "employee e2 on e2.Id=m.SalemanId"_s,
                    c);
}

int TOutlayFinder::Find(const ROptionalDate &b, const ROptionalDate &e)
{
    findDates(Where(), "BizDate1", "BizDate2", b, e);
    return Query();
}
