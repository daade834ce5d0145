#pragma once

// The bill kinds with a line picker, as the window tests drive them: a new bill of each with
// every header choice made, the picker's page and search, the cell typed after a pick and
// where its lines are stored; and what they pick from.

#include "core/AppSettings.h"
#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/Operator.h"
#include "finance/ui/FinanceBillFrms.h"
#include "purchasing/ui/InvBillFrms.h"
#include "purchasing/ui/OrderBillFrms.h"
#include "purchasing/ui/PlanBillFrms.h"
#include "purchasing/ui/PurchaseBillFrms.h"
#include "sales/ui/SaleBillFrms.h"
#include "sales/ui/SalesBillFrms.h"
#include "tests/shell/BillMasters.h"
#include "tests/support/Children.h"
#include "tests/support/DesktopStacking.h"
#include "tests/support/PickThenType.h"
#include "tests/support/TestDb.h"
#include "tests/support/XInput.h"
#include "ui/GridDelegate.h"
#include "ui/TzdBillGrid.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"
#include "warehouse/ui/WhBillFrms.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStringList>
#include <functional>

namespace shelltest {

using namespace Qt::StringLiterals;

// `count` of everything a picker offers (at most six): wares 螺丝 (W1), 电阻 (W2) and on,
// receipts from the supplier with one line each (B1, B2 ...), sales to the client (S1 ...);
// 1000 open on each. Row i of every source has Id i, and its line dlId i.
inline void addRows(TDatabase &db, int count = 2)
{
    shelltest::addBillMasters(db);
    const QStringList names{u"螺丝"_s, u"电阻"_s, u"垫圈"_s, u"弹簧"_s, u"轴承"_s, u"齿轮"_s};
    const QStringList looks{u"LS"_s, u"DZ"_s, u"DQ"_s, u"TH"_s, u"ZC"_s, u"CL"_s};
    for (int i = 1; i <= count; ++i) {
        db.ExecSQL(u"insert into ware(Id, Code, Name, LookId, Unit, InPrice, OutPrice) "
                   "values (%1, 'W%1', '%2', '%3', '个', 1.5, 2.5)"_s.arg(i)
                       .arg(names.at(i - 1), looks.at(i - 1)));
        db.ExecSQL(u"insert into buy(Id, Code, Billman, BizDate, TypeId, SupplierId, DeptId, "
                   "BuymanId, TotalFund) values (%1, 'B%1', 'sa', '2024-03-01', 1, 1, 1, 1, "
                   "1000)"_s.arg(i));
        db.ExecSQL(u"insert into buydl(dlId, MastId, WareId, Qty, Price, Fund) "
                   "values (%1, %1, %1, 10, 100, 1000)"_s.arg(i));
        db.ExecSQL(u"insert into sale(Id, Code, Billman, BizDate, TypeId, ClientId, SalemanId, "
                   "DeptId, TotalFund) values (%1, 'S%1', 'sa', '2024-03-01', 1, 1, 1, 1, "
                   "1000)"_s.arg(i));
        db.ExecSQL(u"insert into saledl(dlId, MastId, WareId, UnitRate, Qty, Price, Discount, "
                   "Fund) values (%1, %1, %1, 1, 10, 100, 1, 1000)"_s.arg(i));
    }
}

// Each test starts on the settings as installed, with the administrator logged in and the
// stock not watched.
inline void startAsSa()
{
    ResetAppSettings();
    CurrentOperator().LoginId = u"sa"_s;
    CurrentOperator().Rights.clear();
    NegativeStockPolicy = 0;
}

// Every header choice of a new bill made (a transfer between the two warehouses, an invoice
// with a number of its own).
inline void chooseHeader(TBillFrm *frm)
{
    zdtest::chooseEveryHeaderChoice(frm);
    if (auto *to = frm->findChild<TComboBox *>(u"lkpHouse2"_s); to && to->count() > 1)
        to->setCurrentIndex(1);
    static int invoices = 0;
    if (auto *number = frm->findChild<TzdEdit *>(u"edtInvNo1"_s))
        number->setText(u"N%1"_s.arg(++invoices));
}

// A new bill of the window's kind, every header choice made.
template <class Frm> TBillFrm *newBill()
{
    auto *frm = new Frm(nullptr);
    frm->setAttribute(Qt::WA_DeleteOnClose, false);
    frm->NewAction1Execute();
    chooseHeader(frm);
    return frm;
}

struct TPickerKind
{
    const char *tag;
    std::function<TBillFrm *()> make;
    QString source;     // the radio button of the page picked from; empty: as it opens
    QString entryField; // the cell typed after a pick
    QString lineTable;
    QString caption;   // of its search box
    QStringList found; // each typed into the search finds one row
    QString lineKey;   // the line's column of the row it was picked from (the row's Id)
};

inline QList<TPickerKind> pickerKinds()
{
    const QStringList wares{u"螺"_s, u"W2"_s}, bought{u"B2"_s}, sold{u"S2"_s};
    const QString search = u"搜索(&L)"_s, ware = u"WareId"_s;
    return {
        {"stock-in", newBill<TPutinBillFrm>, QString(), u"Qty"_s, u"putindl"_s, search, wares,
         ware},
        {"stock-out", newBill<TTakeoutBillFrm>, QString(), u"Qty"_s, u"takeoutdl"_s, search, wares,
         ware},
        {"transfer", newBill<TMoveBillFrm>, QString(), u"Qty"_s, u"movedl"_s, search, wares, ware},
        {"stocktake", newBill<TRegulateBillFrm>, QString(), u"ReguQty"_s, u"regulatedl"_s, search,
         wares, ware},
        {"purchase plan", newBill<TbuPlanBillFrm>, QString(), u"Qty"_s, u"buplanfrmdl"_s,
         u"快速搜索(F3)"_s, wares, ware},
        {"purchase application", newBill<TAppBillFrm>, u"RadioButton2"_s, u"Qty"_s, u"buappfrmdl"_s,
         u"搜索(F3)"_s, wares, ware},
        {"inquiry", newBill<TInquiryBillFrm>, u"RadioButton3"_s, u"Qty"_s, u"buinquiryfrmdl"_s,
         u"搜索(&F)"_s, wares, ware},
        {"purchase order", newBill<TbuOrderBillFrm>, u"RadioButton4"_s, u"Qty"_s, u"buorderfrmdl"_s,
         search, wares, ware},
        {"receipt", newBill<TBuyBillFrm>, u"RadioButton3"_s, u"Qty"_s, u"buydl"_s, search, wares,
         ware},
        {"quality check", newBill<TbuQualiBillFrm>, QString(), u"dlNote"_s, u"buqualifrmdl"_s,
         search, wares, u"BuydlId"_s},
        {"purchase invoice", newBill<TbuInvBillFrm>, QString(), u"dlNote"_s, u"buinvfrmdl"_s,
         search, wares, u"BuydlId"_s},
        {"quotation", newBill<TQuotationBillFrm>, QString(), u"Qty"_s, u"slquotfrmdl"_s, search,
         wares, ware},
        {"sales order", newBill<TOrderBillFrm>, QString(), u"Qty"_s, u"slorderfrmdl"_s, search,
         wares, ware},
        {"sale", newBill<TSaleBillFrm>, QString(), u"Qty"_s, u"saledl"_s, search, wares, ware},
        {"sales invoice", newBill<TSlInvBillFrm>, QString(), u"dlNote"_s, u"slinvfrmdl"_s, search,
         wares, u"SaledlId"_s},
        {"payment", newBill<TPayBillFrm>, QString(), u"dlPayFund"_s, u"paymentdl"_s, search, bought,
         u"BuyId"_s},
        {"sales receipt", newBill<TReceiptBillFrm>, QString(), u"dlPayFund"_s, u"receiptdl"_s,
         search, sold, u"SaleId"_s},
    };
}

inline QLineEdit *openEditor(TzdBillGrid *grid)
{
    auto *delegate = qobject_cast<TGridDelegate *>(grid->itemDelegate());
    return grid->EditorOpen() && delegate ? qobject_cast<QLineEdit *>(delegate->OpenEditor())
                                          : nullptr;
}

inline int lastLine(TDatabase &db, const TPickerKind &kind)
{
    return zdtest::queryInt(db, u"select coalesce(max(dlId), 0) from %1"_s.arg(kind.lineTable));
}

// The lines stored after line `after`, each as the Id of the row it was picked from and its
// typed cell.
inline QStringList storedLines(TDatabase &db, const TPickerKind &kind, int after)
{
    QStringList stored;
    QSqlQuery q = db.OpenQuery(u"select %1, %2 from %3 where dlId > %4 order by dlId"_s.arg(
        kind.lineKey, kind.entryField, kind.lineTable, QString::number(after)));
    while (q.next()) {
        bool number = false;
        const double figure = q.value(1).toDouble(&number);
        stored << q.value(0).toString() + u' ' +
                      (number ? QString::number(figure) : q.value(1).toString());
    }
    return stored;
}

// The Id of the picker's current row that a line picked from it keeps in `lineKey`.
inline QVariant rowKey(const TDataSet *rows, const QString &lineKey)
{
    const QStringList names = lineKey == u"WareId"_s        ? QStringList{u"WareId"_s, u"Id"_s}
                              : lineKey.endsWith(u"dlId"_s) ? QStringList{u"dlId"_s}
                                                            : QStringList{u"Id"_s};
    for (const QString &name : names)
        if (const TField *f = rows->FindField(name))
            return f->AsVariant();
    return {};
}

// On a loaded machine the window manager may take its time.
constexpr int kWait = 60000;

// The bill's picker pane shown on the kind's page, through 增加明细 when it is not shown,
// clicked through the X server.
inline TLinePickerFrm *xOpenPicker(TBillFrm *frm, const TPickerKind &kind)
{
    TLinePickerFrm *picker = zdtest::shownPicker(frm);
    if (!picker) {
        auto *add = zdtest::child<QPushButton>(frm, u"btnAddLine1"_s);
        [&] { QVERIFY(add && zdtest::xClick(add)); }();
        if (QTest::currentTestFailed())
            return nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT((picker = zdtest::shownPicker(frm)) != nullptr, kWait); }();
        if (QTest::currentTestFailed())
            return nullptr;
    }
    [&] {
        // A pane of the bill, which keeps the keyboard.
        QVERIFY2(zdtest::pickerInTheWay(frm, picker).isEmpty(),
                 qPrintable(zdtest::pickerInTheWay(frm, picker)));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == frm, kWait);
        // Clicked where the X server shows it, once the bill grew for it and stands still.
        QTRY_VERIFY_WITH_TIMEOUT(zdtest::xStill(frm), kWait);
    }();
    if (QTest::currentTestFailed())
        return nullptr;
    if (!kind.source.isEmpty()) {
        auto *radio = zdtest::child<QRadioButton>(picker, kind.source);
        if (!radio->isChecked()) {
            [&] {
                QVERIFY(zdtest::xClick(radio, QPoint(6, radio->height() / 2)));
                QTRY_VERIFY_WITH_TIMEOUT(radio->isChecked(), kWait);
            }();
        }
    }
    return picker;
}

} // namespace shelltest

Q_DECLARE_METATYPE(shelltest::TPickerKind)
