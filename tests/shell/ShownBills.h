#pragma once

// Bill windows made for a test, one per kind, as a table of cases holds them.

#include "core/docs/DocStore.h"
#include "ui/bill/BillFrm.h"

#include <QDate>
#include <QDateTime>
#include <functional>

namespace shelltest {

using TMakeFrm = std::function<TBillFrm *()>;

// A stored, checked bill 7 of the kind as shown, with one line where the kind has lines.
template <class Frm> TMakeFrm checkedShown()
{
    using namespace Qt::StringLiterals;
    return []() -> TBillFrm * {
        auto *frm = new Frm(nullptr);
        typename Frm::R bill;
        bill.Id = 7;
        bill.Code = u"C7"_s;
        bill.Billman = u"sa"_s;
        bill.Checkman = u"sa"_s;
        bill.CheckTime = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
        if constexpr (requires { bill.AppCode; })
            bill.AppCode = u"A7"_s;
        if constexpr (requires { bill.UserCode; })
            bill.UserCode = u"U7"_s;
        if constexpr (DocHasLines<typename Frm::R>) {
            typename decltype(bill.Lines)::value_type l{};
            if constexpr (requires { l.WareId; }) {
                l.WareId = 1;
                l.Qty = 1.0;
            }
            bill.Lines << l;
        }
        frm->ShowBill(bill);
        return frm;
    };
}

} // namespace shelltest
