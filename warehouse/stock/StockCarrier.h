#pragma once

#include "warehouse/stock/CostCalc.h"

#include <QDate>
#include <memory>

class TDatabase;
class TWareSet;

// The carry-forward: the stock and cost layers of every ware in every warehouse at the
// end date become the carry rows, and the bills dated on or before it are deleted, all
// in one transaction that keeps other programs from saving bills while it runs.
class TStockCarrier : public TCostCalc
{
public:
    TStockCarrier();
    ~TStockCarrier() override;

    void Run(const QDate &endDate);

    TWareSet &WareSet() const { return *m_wares; }
    THouseSet &Houses() const { return *m_houses; }
    // (number of wares, number of wares still to do) after each ware.
    TCalcProgressEvent CalcProgressEvent;

private:
    // The carry inside the transaction; the bills naming a ware or warehouse that is no
    // longer in the master data when it cannot run (nothing written then).
    QString carry(TDatabase &db, const QDate &endDate);
    QString unknownMasters();
    void writeRows(int carryId);

    std::unique_ptr<TWareSet> m_wares;
    std::unique_ptr<THouseSet> m_houses;
};
