#pragma once

// The lookup combo: all rows of one master-data kind, each item carrying a copy of its
// record; Get, Select, Set, Picked and Pick by kind. One combo holds one kind at a time.

#include "core/masterdata/InoutTypeSets.h"
#include "core/masterdata/TreeSets.h"
#include "ui/TzdComboBox.h"
#include "ui/lists/Lists.h"
#include "ui/lists/PickerFrm.h"

#include <QStandardItemModel>

struct RSign
{
    int Id = 0;
    QString Name;
};

class TComboBox : public TzdComboBox
{
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent = nullptr);

    void FreeItems() { clear(); }

    // --- the scheme ---------------------------------------------------------------------
    // Every row of the set's OpenAll, by name; withAll appends "(全部)" (Id -1) and selects
    // the first item, else nothing is selected.
    template <class Set> void FillFrom(bool withAll = false, QString Set::Record::*text = nullptr)
    {
        using R = typename Set::Record;
        FreeItems();
        Set set;
        set.OpenAll();
        QList<QStandardItem *> items;
        items.reserve(set.RecordCount() + 1);
        for (set.First(); !set.Eof(); set.Next()) {
            const R r = set.AsData();
            items << item(text ? r.*text : r.Name, QVariant::fromValue(r));
        }
        if (withAll) {
            R all{};
            all.Id = -1;
            all.Name = QStringLiteral("(全部)");
            items << item(all.Name, QVariant::fromValue(all));
        }
        appendItems(items);
        setCurrentIndex(withAll ? 0 : -1);
    }
    // The selected record; with nothing selected `none` writes the kind's answer.
    template <class R> void GetRecord(R &r, void (*none)(R &)) const
    {
        if (currentIndex() < 0)
            none(r);
        else
            r = itemData(currentIndex()).template value<R>();
    }
    template <class R> int FindRecord(int id) const
    {
        for (int i = 0; i < count(); ++i)
            if (itemData(i).template value<R>().Id == id)
                return i;
        return -1;
    }
    template <class R> void SelectRecord(int id) { setCurrentIndex(FindRecord<R>(id)); }
    // Selects the record's item (by Id), appending it when it is not listed; no change event.
    template <class R> void SetRecord(const R &r)
    {
        int i = FindRecord<R>(r.Id);
        if (i < 0) {
            addItem(r.Name, QVariant::fromValue(r));
            i = count() - 1;
        }
        setCurrentIndex(i);
    }
    template <class R> bool RecordPicked(const R &r)
    {
        SetRecord(r);
        emit Change();
        return true;
    }
    // The picker over a new list of the kind, positioned on the selected record or not.
    template <class List>
    void PickWith(int layoutId, bool positioned, void (*none)(typename List::R &))
    {
        using R = typename List::R;
        List list;
        list.OnSelectRecord = [this](const R &r) { return RecordPicked(r); };
        list.OpenAll();
        if (positioned) {
            R current{};
            GetRecord(current, none);
            list.Locate(QStringLiteral("Id"), current.Id);
        }
        TPickerFrm::Execute(&list, &list, layoutId, window());
    }

    // The empty choice of the kinds that answer Id -1.
    template <class R> static void idMinusOne(R &r) { r.Id = -1; }

    // --- the kinds --------------------------------------------------------------------
    // The shared master data; a subsystem's own dictionaries go through the scheme.
    void FillHouses(bool withAll = false) { FillFrom<THouseSet>(withAll); }
    void GetHouse(RHouse &r) const { GetRecord(r, idMinusOne); }
    void SelectHouse(int id) { SelectRecord<RHouse>(id); }

    void FillPutinTypes() { FillFrom<TPutinTypeSet>(); }
    void GetPutinType(RPutinType &r) const { GetRecord(r, idMinusOne); }
    void SelectPutinType(int id) { SelectRecord<RPutinType>(id); }
    void FillPutinSigns() { FillFrom<TPutinSignSet>(); }
    void GetPutinSign(RPutinSign &r) const { GetRecord(r, idMinusOne); }
    void SelectPutinSign(int id) { SelectRecord<RPutinSign>(id); }
    void FillTakeoutTypes() { FillFrom<TTakeoutTypeSet>(); }
    void GetTakeoutType(RTakeoutType &r) const { GetRecord(r, idMinusOne); }
    void SelectTakeoutType(int id) { SelectRecord<RTakeoutType>(id); }
    void FillTakeoutSigns() { FillFrom<TTakeoutSignSet>(); }
    void GetTakeoutSign(RTakeoutSign &r) const { GetRecord(r, idMinusOne); }
    void SelectTakeoutSign(int id) { SelectRecord<RTakeoutSign>(id); }
    void FillCostTypes() { FillFrom<TCostTypeSet>(); }
    void GetCostType(RCostType &r) const { GetRecord(r, idMinusOne); }
    void SelectCostType(int id) { SelectRecord<RCostType>(id); }

    void FillDepts(bool withAll = false) { FillFrom<TDeptSet>(withAll); }
    void GetDept(RDept &r) const { GetRecord(r, NullDept); }
    void SetDept(const RDept &r) { SetRecord(r); }
    void SelectDept(int id) { SelectRecord<RDept>(id); }
    bool DeptPicked(const RDept &r) { return RecordPicked(r); }
    void PickDept() { PickWith<TDeptList>(1213, true, NullDept); }

    void FillEmployees() { FillFrom<TEmployeeSet>(); }
    void GetEmployee(REmployee &r) const { GetRecord(r, NullEmployee); }
    void SetEmployee(const REmployee &r) { SetRecord(r); }
    void SelectEmployee(int id) { SelectRecord<REmployee>(id); }
    bool EmployeePicked(const REmployee &r) { return RecordPicked(r); }
    void PickEmployee() { PickWith<TEmployeeList>(1214, true, NullEmployee); }

    void FillClients() { FillFrom<TClientSet>(); }
    void GetClient(RClient &r) const { GetRecord(r, idMinusOne); }
    void SetClient(const RClient &r) { SetRecord(r); }
    void SelectClient(int id) { SelectRecord<RClient>(id); }
    bool ClientPicked(const RClient &r) { return RecordPicked(r); }
    void PickClient() { PickWith<TClientList>(286, true, idMinusOne); }

    void FillSuppliers() { FillFrom<TSupplierSet>(); }
    void GetSupplier(RSupplier &r) const { GetRecord(r, NullSupplier); }
    void SetSupplier(const RSupplier &r) { SetRecord(r); }
    void SelectSupplier(int id) { SelectRecord<RSupplier>(id); }
    bool SupplierPicked(const RSupplier &r) { return RecordPicked(r); }
    void PickSupplier() { PickWith<TSupplierList>(1295, true, NullSupplier); }

    void FillBanks() { FillFrom<TBankSet>(); }
    void GetBank(RBank &r) const { GetRecord(r, NullBank); }
    void SetBank(const RBank &r) { SetRecord(r); }
    void SelectBank(int id) { SelectRecord<RBank>(id); }
    bool BankPicked(const RBank &r) { return RecordPicked(r); }
    void PickBank() { PickWith<TBankList>(1293, true, NullBank); }

    // Fixed lists.
    void FillSigns();
    void GetSign(RSign &r) const { GetRecord(r, idMinusOne); }
    void SelectSign(int id) { SelectRecord<RSign>(id); }
    void FillCheckTypes();
    QVariant GetCheckType() const; // Null when nothing is selected
    void SelectCheckType(const QVariant &value);
    void FillArvTypes();
    QVariant GetArvType() const;
    void SelectArvType(const QVariant &value);

    // Categories by their path; Set matches by Code.
    void FillWareCatas() { FillFrom<TWareCataSet>(false, &RWareCata::Path); }
    void GetWareCata(RWareCata &r) const;
    void SetWareCata(const RWareCata &r);
    QVariant GetWareCataId() const; // Null when nothing is selected
    void SelectWareCataId(const QVariant &id);

    // Free texts from the stored pick list of the key.
    void FillPickList(int key);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    static QStandardItem *item(const QString &text, const QVariant &data);
    void appendItems(const QList<QStandardItem *> &items);
    // ItemIndex := -1, then the first item whose data equals the value (none for Null).
    void selectValue(const QVariant &value);
};
