#pragma once

// The four warehouse bill windows as kinds of the bill window (ui/bill): what they share
// (the negative-stock check, the ware picker, the warehouse average price, the warehouse
// rights), then each kind's header.

#include "core/masterdata/HouseRightSet.h"
#include "core/masterdata/Records.h"
#include "ui/TzdDBGrid.h"
#include "ui/bill/DocBillFrm.h"
#include "ui/lists/LookupCombo.h"
#include "warehouse/MoveBill2.h"
#include "warehouse/PutinBill2.h"
#include "warehouse/RegulateBill2.h"
#include "warehouse/TakeoutBill2.h"
#include "warehouse/WhBilldlSet.h"
#include "warehouse/stock/NegativeStockCheck.h"
#include "warehouse/ui/WhPickers.h"

#include <memory>

class TQuerySet;

class TWhBillBase
{
public:
    static RWare LineWare(const RWhBillLine &line);
    static bool HouseAllowed(const QVariant &houseId, int billType);
    static QString HouseText(const TComboBox *combo);
    static void ShowWare(int wareId, int houseId);
    static void ShowShortage(TNegativeStockCheck &check);
    static void Print(TQuerySet &set, TDataSet *lines, int group);
};

template <class Store, class TLineSet>
class TWhBillFrm : public TDocBillFrm<Store, TLineSet>, public TWhBillBase
{
    using Base = TDocBillFrm<Store, TLineSet>;

public:
    using R = typename Base::R;

    // The pick of a ware, whichever way it comes: what the clerk typed in the current line
    // goes into that line before the picked one is added.
    bool AddWareLine(const RWare &ware)
    {
        if (this->RefuseLines() || !CommitOpenEditors(this))
            return false;
        this->m_lineSet.AppendWare(ware);
        this->FocusGrid();
        return true;
    }
    TWhWarePickerFrm *Picker() const { return m_picker; }

protected:
    TWhBillFrm(QWidget *owner, const QString &name, const TBillKind &kind) : Base(owner, name, kind)
    {
    }
    // The kind calls it at the end of its constructor, once its header is built: the lines
    // follow the price source and the header's warehouse and date.
    void initLines()
    {
        this->InitBill(&this->m_lineSet);
        this->m_lineSet.SetPriceRule(this->Kind().priceRule);
        const auto placeChanged = [this] {
            RHouse house;
            lineHouse()->GetHouse(house);
            const TStockPlace place{house.Id, this->edtBizDate1()->GetAsDate().toDate()};
            // A bill being shown brings its lines as stored.
            if (this->LinesLoading())
                this->m_lineSet.SetPlace(place);
            else
                this->m_lineSet.MovePlace(place);
        };
        QObject::connect(lineHouse(), &QComboBox::currentIndexChanged, this, placeChanged);
        QObject::connect(this->edtBizDate1(), &QDateTimeEdit::dateTimeChanged, this, placeChanged);
    }
    // A copy or a bill made from another reads the book and the rule's prices at its own
    // warehouse and date, as lines added now would.
    void deriveLines() override
    {
        RHouse house;
        lineHouse()->GetHouse(house);
        this->m_lineSet.SetPlace({house.Id, this->edtBizDate1()->GetAsDate().toDate()});
        this->m_lineSet.DeriveLines();
    }

    // Called by the kind's writeHeader: the lines read the stock without the bill shown.
    void storedBill(int id) { this->m_lineSet.SetStoredBill(Store::Def().id, id); }
    // The warehouse the stock is checked in, and the one the lines' prices come from.
    virtual QVariant stockHouse(const R &bill) const = 0;
    virtual TComboBox *lineHouse() const = 0;

    typename Store::SaveCheck saveCheck() override
    {
        m_check = std::make_unique<TNegativeStockCheck>();
        for (const auto &line : this->m_lineSet.AsDatas())
            m_check->AddWare(LineWare(line));
        return
            [this](QObject *, const R &bill) { return m_check->Decide(stockHouse(bill).toInt()); };
    }
    void afterSave() override
    {
        if (m_check)
            ShowShortage(*m_check);
        m_check.reset();
    }
    bool mayAddLines() override
    {
        if (lineHouse()->currentIndex() >= 0)
            return true;
        ShowInfo(QStringLiteral("请先选择仓库."));
        lineHouse()->setFocus();
        return false;
    }
    // A warehouse the operator may not use for the bill takes no lines, as it takes no save.
    QString lineRightFindings() const override
    {
        return this->lineHouse()->currentIndex() < 0 ? QString() : this->headerFindings();
    }
    // The picker is made once and shown again on every add.
    void pickLines() override
    {
        if (!m_picker) {
            QString name = this->objectName();
            m_picker = new TWhWarePickerFrm(
                this, name.replace(QStringLiteral("BillFrm"), QStringLiteral("PickerFrm")));
            m_picker->OnWarePicked = [this](const RWare &w) { return AddWareLine(w); };
        }
        m_picker->ShowPicker();
    }
    // The warehouse the properties of a line's ware are shown for (-1: all).
    virtual int propHouse() const { return -1; }
    void showLineWare(int wareId) override { ShowWare(wareId, propHouse()); }

    std::unique_ptr<TNegativeStockCheck> m_check;
    TWhWarePickerFrm *m_picker = nullptr;
};

class TPutinBillFrm : public TWhBillFrm<TPutinBill2, TPutindlSet>
{
    Q_OBJECT

public:
    explicit TPutinBillFrm(QWidget *owner = nullptr);
    static bool OpenBill(QWidget *owner, int id);

    void btnTakeout1Click();
    // "...": the supplier list, the pick taken into 供方.
    void btnCorp1Click();

protected:
    void writeHeader(const RPutin &bill) override;
    void readHeader(RPutin &bill) const override;
    void newDefaults(RPutin &bill) const override { bill.SignId = 1; }
    QList<QWidget *> requiredControls() const override;
    QString headerFindings() const override;
    QString checkFindings() const override;
    QVariant stockHouse(const RPutin &bill) const override { return bill.HouseId; }
    TComboBox *lineHouse() const override { return m_house; }
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;
    void generateBill() override { btnTakeout1Click(); }

private:
    TComboBox *m_type, *m_sign, *m_house, *m_handman, *m_dept, *m_supplier;
    TzdEdit *m_batchNo;
};

class TTakeoutBillFrm : public TWhBillFrm<TTakeoutBill2, TTakeoutdlSet>
{
    Q_OBJECT

public:
    explicit TTakeoutBillFrm(QWidget *owner = nullptr);
    static bool OpenBill(QWidget *owner, int id);
    // "...": the client list, the pick taken into the client field.
    void btnCorp1Click();

protected:
    void writeHeader(const RTakeout &bill) override;
    void readHeader(RTakeout &bill) const override;
    void newDefaults(RTakeout &bill) const override { bill.SignId = 1; }
    QList<QWidget *> requiredControls() const override;
    QString headerFindings() const override;
    QString checkFindings() const override;
    QVariant stockHouse(const RTakeout &bill) const override { return bill.HouseId; }
    TComboBox *lineHouse() const override { return m_house; }
    int propHouse() const override;
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;

private:
    TComboBox *m_type, *m_sign, *m_house, *m_handman, *m_dept, *m_client;
    TzdEdit *m_batchNo;
};

class TMoveBillFrm : public TWhBillFrm<TMoveBill2, TMovedlSet>
{
    Q_OBJECT

public:
    explicit TMoveBillFrm(QWidget *owner = nullptr);
    static bool OpenBill(QWidget *owner, int id);

protected:
    void writeHeader(const RMove &bill) override;
    void readHeader(RMove &bill) const override;
    QList<QWidget *> requiredControls() const override;
    QString headerFindings() const override;
    QString checkFindings() const override;
    bool mayAddLines() override;
    QString lineRightFindings() const override;
    QVariant stockHouse(const RMove &bill) const override { return bill.OutId; }
    TComboBox *lineHouse() const override { return m_out; }
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;

private:
    TComboBox *m_out, *m_in, *m_handman;
};

class TRegulateBillFrm : public TWhBillFrm<TRegulateBill2, TRegulatedlSet>
{
    Q_OBJECT

public:
    explicit TRegulateBillFrm(QWidget *owner = nullptr);
    static bool OpenBill(QWidget *owner, int id);

protected:
    void writeHeader(const RRegulate &bill) override;
    void readHeader(RRegulate &bill) const override;
    QList<QWidget *> requiredControls() const override;
    QVariant stockHouse(const RRegulate &bill) const override { return bill.HouseId; }
    TComboBox *lineHouse() const override { return m_house; }
    void printHeld() override;
    TBillFinderFrm *makeFinder() override;

private:
    TComboBox *m_house, *m_handman;
};
