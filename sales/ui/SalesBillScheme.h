#pragma once

// The sales bill window: what the quotation, sales order and sale windows share.

#include "sales/SalesBills.h"
#include "sales/SalesLineSets.h"
#include "ui/bill/DocBillFrm.h"

#include <QStringList>

class TComboBox;
class TWarePickerFrm;
class TzdEdit;
class TzdDateTimePicker;
struct RWare;
struct RUnit;

// The kind of a sales window: its title, right to make one and grid layout; the ware texts,
// unit and amount are not typed.
TBillKind SalesBillKind(const QString &title, int right, int layout);
// The price a new line of the ware starts with by a price rule: 0 its sale price, 1 the
// client's last quotation (Null when never quoted), anything else none.
QVariant PriceByRule(int rule, const RWare &ware, const TComboBox *client);

// What the windows share: client, department, employee, limit (not in the sale) and total in
// the header, lines from the ware list priced by the kind, units from the unit list, prices
// from the ware's history.
template <class Store, class TLineSet> class TSalesBillFrm : public TDocBillFrm<Store, TLineSet>
{
public:
    using R = typename Store::Bill;
    using Line = typename TDocDef<R>::Line;

    // A picked ware as a new line without quantity; false in state 审核.
    bool AddWareLine(const RWare &ware);
    // The total edit shows the footer sum of the amounts.
    virtual void ShowTotal();
    // The unit list for the current line; nothing while the lines are read-only.
    void PickUnit();
    bool UnitPicked(const RUnit &unit);
    // The ware's price history for the current line; a price taken goes to PricePicked.
    void PickPrice();
    bool PricePicked(const RSalePrice &row);
    // The ware picker of 增加明细, made on first use (nullptr before).
    TWarePickerFrm *WarePicker() const { return m_picker; }

protected:
    // An empty `limit` caption: no limit date.
    TSalesBillFrm(QWidget *owner, const QString &name, const TBillKind &kind,
                  const QString &employee, const QString &limit, const QString &total);

    void writeHeader(const R &bill) override;
    void readHeader(R &bill) const override;
    QList<QWidget *> requiredControls() const override;
    QString lineFindings() const override;
    void pickLines() override;
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;
    // The price a new line of the ware starts with (Null: none).
    virtual QVariant newLinePrice(const RWare &) const { return {}; }
    // The rule of newLinePrice (see PriceByRule; -1: the kind prices no line).
    virtual int priceRule() const { return -1; }
    // A copy's lines priced by the rule take the price it gives now, as new lines do.
    void deriveLines() override;
    // 客户 typed: a price the client's last quotation gave follows the new client. On a
    // stored bill the clerk is asked first, and the stored client brings the stored prices
    // back.
    void clientChanged();
    // Every line whose price the rule gave, or that has none, takes the one the rule gives
    // now for the client shown and the ware as it is now. Typed prices and lines of an order
    // stay.
    void followRule();
    virtual int printGroup() const = 0;

    TComboBox *m_client, *m_dept, *m_saleman;
    TzdDateTimePicker *m_limit = nullptr;
    TzdEdit *m_total;
    TWarePickerFrm *m_picker = nullptr;
    int m_ruleClient = -1; // the client shown, whose rule prices the lines hold

private:
    int shownClient() const;
    // Runs `priced` on each line whose price the rule gives, the lines standing on it.
    template <class F> void forRuleLines(F priced);
    // Whether following the rule would change a price shown.
    bool ruleMovesPrices();
    // The lines as the held bill stores them get their stored prices back; lines added
    // since follow the rule.
    void showStoredPrices();
};
