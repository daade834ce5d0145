#pragma once

// The purchase order (kind 0) and inquiry (kind 5) windows: kinds of the bill window
// scheme that state their header, line sources and follow-up documents.

#include "purchasing/OrderBill2.h"
#include "purchasing/OrderLineSets.h"
#include "ui/bill/DocBillFrm.h"

class TbuOrderPickerFrm;
class TComboBox;
class TInquiryPickerFrm;
class TzdDateTimePicker;
class TzdEdit;
struct RWare;

class TbuOrderBillFrm : public TDocBillFrm<TOrderBill2, TbuOrderdlSet>
{
    Q_OBJECT

public:
    explicit TbuOrderBillFrm(QWidget *owner);
    static bool OpenBill(QWidget *owner, int id);

    // The picker's sources as new lines; each false in state 审核.
    bool AddInquiryLine(const RInquiryDetail &row);
    bool AddPlanLine(const RPlanProgress &row);
    bool AddAppLine(const RAppProgress &row);
    bool AddWareLine(const RWare &ware);
    // 生成到货: a new receipt of this checked order in its own window.
    void MakeReceipt();
    TbuOrderPickerFrm *Picker() const { return m_picker; }

protected:
    void writeHeader(const RbuOrder &bill) override;
    void readHeader(RbuOrder &bill) const override;
    void newDefaults(RbuOrder &bill) const override;
    QList<QWidget *> requiredControls() const override;
    QString lineFindings() const override;
    bool mayAddLines() override;
    bool mayDeleteLine() override;
    void pickLines() override;
    void generateBill() override { MakeReceipt(); }
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;

private:
    bool addLine(const RbuOrderdl &line);
    TComboBox *m_type, *m_dept, *m_supplier, *m_buyman, *m_paymethod;
    TzdEdit *m_taxRate;
    TzdDateTimePicker *m_timeLimit;
    TbuOrderPickerFrm *m_picker = nullptr;
};

class TInquiryBillFrm : public TDocBillFrm<TInquiryBill2, TInquirydlSet>
{
    Q_OBJECT

public:
    explicit TInquiryBillFrm(QWidget *owner); // title and captions from the stored labels
    static bool OpenBill(QWidget *owner, int id);

    bool AddPlanLine(const RPlanProgress &row);
    bool AddAppLine(const RAppProgress &row);
    bool AddWareLine(const RWare &ware);
    // 生成订单: a new order of this checked inquiry in its own window.
    void MakeOrder();
    TInquiryPickerFrm *Picker() const { return m_picker; }

protected:
    void writeHeader(const RInquiry &bill) override;
    void readHeader(RInquiry &bill) const override;
    void newDefaults(RInquiry &bill) const override;
    QList<QWidget *> requiredControls() const override;
    bool mayAddLines() override;
    void pickLines() override;
    // Lines are neither counted nor compared: an inquiry may ask twice for one ware.
    QString lineFindings() const override { return {}; }
    void generateBill() override { MakeOrder(); }
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;

private:
    bool addLine(const RInquirydl &line);
    TComboBox *m_dept, *m_supplier, *m_buyman;
    TzdEdit *m_taxRate;
    TzdDateTimePicker *m_timeLimit;
    TInquiryPickerFrm *m_picker = nullptr;
};

class QMenu;

// The items 生成询价单 and 生成采购订单 of a checked window's generate menu: each makes
// the document and shows it in a new window (`nothing`: what the clerk reads when the
// source has no line to carry over).
void AddFollowUps(TBillFrm *frm, QMenu *menu, const std::function<QString()> &nothing,
                  const std::function<void(RInquiry &)> &inquiry,
                  const std::function<void(RbuOrder &)> &order);
