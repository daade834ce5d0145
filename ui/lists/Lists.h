#pragma once

// The list of every shared master-data kind that a user picks or maintains from a generic
// window; a subsystem states the lists of its own dictionaries beside its windows.

#include "core/masterdata/ClientSet.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/WareSet.h"
#include "ui/lists/ViewList.h"

class TBankList : public TViewList<TBankSet>
{
public:
    TBankList();
};

class TWareList : public TViewList<TWareSet>
{
public:
    TWareList();
    // The category a new ware starts in (empty unless the caller sets it).
    RWareCata DefaultCata{};

protected:
    RWare BlankRecord() const override;
    void Reopen() override { Query(); }
};

// The purchasing ware dialog's delete: right 1014, the question naming the ware, then the
// store; true when the ware is gone.
bool DeleteWareAsked(const RWare &ware);
// The purchasing ware dialog over `ware`; `save` stores what the user confirms.
void EditWareWith(RWare &ware, const std::function<bool(RWare &)> &save);

// The stock-check ware list: another ware editor, nothing else.
class TWareList4Ck : public TWareList
{
public:
    QString EditorName() const override;
};

class TDeptList : public TViewList<TDeptSet>
{
public:
    TDeptList();
};

class THouseList : public TViewList<THouseSet>
{
public:
    THouseList();
};

class TEmployeeList : public TViewList<TEmployeeSet>
{
public:
    TEmployeeList();
};

class TUnitList : public TViewList<TUnitSet>
{
public:
    TUnitList();
};

class TClientList : public TViewList<TClientSet>
{
public:
    TClientList();
    // The district a new client starts in (the client window copies its tree's choice).
    RDistrict DefaultDistrict{};

protected:
    RClient BlankRecord() const override;
};

class TSupplierList : public TViewList<TSupplierSet>
{
public:
    TSupplierList();
};

// Editor names that the administration windows register their dialogs under.
namespace ListEditors {
inline const QString Ware = QStringLiteral("TbuWareEditorFrm");
inline const QString WareCk = QStringLiteral("TWareEditCkFrm");
inline const QString Dept = QStringLiteral("TDeptEditorFrm");
inline const QString House = QStringLiteral("THouseEditorFrm");
inline const QString Employee = QStringLiteral("TEmployeeEditorFrm");
inline const QString Unit = QStringLiteral("TUnitEditorFrm");
inline const QString Client = QStringLiteral("TClientEditorFrm");
inline const QString Supplier = QStringLiteral("TSupplierEditorFrm");
} // namespace ListEditors
