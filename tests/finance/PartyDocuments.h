#pragma once

// Two suppliers (1 甲供, 2 乙供) and two clients (1 甲客, 2 乙客), each holding one
// document of every kind a picker lists by party: an inquiry, a purchase order, a receipt
// and a return, a sales order, a sale and a return. On the finance test rows.

#include "purchasing/OrderBill2.h"
#include "sales/SalesBills.h"
#include "tests/finance/FinanceFixture.h"

namespace fintest {

// A document of the fixture: its kind, party, direction (-1: a return) and number.
struct TPartyDoc
{
    QString kind;
    int party = 0;
    int sign = 1;
    QString code;
};

template <class Store, class R> inline R savedDoc(R doc)
{
    QString msg;
    if (!Store::Save(doc, msg))
        qFatal("fixture: %s", qPrintable(msg));
    return doc;
}

template <class L> inline L waredLine(double qty)
{
    L l;
    l.WareId = 1;
    l.Qty = qty;
    l.Price = 10.0;
    l.Fund = qty * 10.0;
    return l;
}

// An inquiry or a purchase order of the supplier with one line of ware 1.
template <class R> inline R supplierDoc(int supplier, double qty)
{
    R d;
    d.BizDate = QDate(2024, 5, 1);
    d.SupplierId = supplier;
    d.DeptId = d.BuymanId = 1;
    d.Billman = CurrentOperator().LoginId;
    d.Lines << waredLine<typename decltype(d.Lines)::value_type>(qty);
    return d;
}

// One document of `kind` made out to `party`, a return when `sign` is -1 (receipts and
// sales); saved through its store.
inline TPartyDoc addPartyDocument(const QString &kind, int party, int sign = 1)
{
    const int type = sign < 0 ? 2 : 1;
    QString code;
    if (kind == u"inquiry"_s) {
        code = savedDoc<TInquiryBill2>(supplierDoc<RInquiry>(party, 3)).Code;
    } else if (kind == u"order"_s) {
        RbuOrder o = supplierDoc<RbuOrder>(party, 5);
        o.Lines.last().Discount = 1.0;
        code = savedDoc<TOrderBill2>(o).Code;
    } else if (kind == u"receipt"_s) {
        RBuy b = purtest::receipt({1}, type);
        b.SupplierId = party;
        code = savedDoc<TBuyBill2>(b).Code;
    } else if (kind == u"sales order"_s || kind == u"sale"_s) {
        const auto clientDoc = [party](auto d, int typeId) {
            d.BizDate = QDate(2024, 5, 3);
            d.ClientId = party;
            d.DeptId = d.SalemanId = 1;
            d.TypeId = typeId;
            d.Billman = CurrentOperator().LoginId;
            auto l = waredLine<typename decltype(d.Lines)::value_type>(2);
            l.UnitRate = 1.0;
            l.Discount = 1.0;
            d.Lines << l;
            d.TotalFund = 20.0;
            return d;
        };
        code = kind == u"sale"_s ? savedDoc<TSaleBill>(clientDoc(RSale(), type)).Code
                                 : savedDoc<TOrderBill>(clientDoc(ROrder(), 1)).Code;
    }
    return {kind, party, sign < 0 ? -1 : 1, code};
}

inline QList<TPartyDoc> addPartyDocuments(TDatabase &db)
{
    addRows(db);
    db.ExecSQL(u"insert into client(Id, Name) values (2, '乙客')"_s);
    QList<TPartyDoc> docs;
    for (int party : {1, 2})
        for (const QString &kind :
             {u"inquiry"_s, u"order"_s, u"receipt"_s, u"sales order"_s, u"sale"_s}) {
            docs << addPartyDocument(kind, party);
            if (kind == u"receipt"_s || kind == u"sale"_s)
                docs << addPartyDocument(kind, party, -1);
        }
    return docs;
}

// The numbers of the rows a set offers (its filter applied), each once, in order.
inline QStringList offeredCodes(TDataSet &rows)
{
    QStringList codes;
    if (!rows.Active())
        return codes;
    TField *code = rows.FieldByName(u"Code"_s);
    for (rows.First(); !rows.Eof(); rows.Next())
        if (!codes.contains(code->AsString()))
            codes << code->AsString();
    codes.sort();
    return codes;
}

// The numbers of the fixture's documents of `kind` made out to `party` (none for 0), of
// direction `sign` (0: either), in order.
inline QStringList partyCodes(const QList<TPartyDoc> &docs, const QString &kind, int party,
                              int sign = 0)
{
    QStringList codes;
    for (const TPartyDoc &d : docs)
        if (d.kind == kind && party > 0 && d.party == party && (sign == 0 || d.sign == sign))
            codes << d.code;
    codes.sort();
    return codes;
}

} // namespace fintest
