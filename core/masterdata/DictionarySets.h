/*
 * Field accessors for five dictionary record sets, each a TMasterSet over its own record type and
 * kind. Each accessor returns the set's field of that name through fld.
 */
#pragma once

// Employees, departments, bank accounts, units of measure and warehouses.

#include "core/masterdata/MasterSet.h"

// Of these sets, only employees can load a single record by id, through LoadWith over an employee
// set.
class TEmployeeSet : public TMasterSet<TRecordSet, REmployee, EmployeeKind>
{
public:
    TField *IdFld() const { return fld(QStringLiteral("Id")); }
    TField *NameFld() const { return fld(QStringLiteral("Name")); }
    TField *SexFld() const { return fld(QStringLiteral("Sex")); }
    TField *TelFld() const { return fld(QStringLiteral("Tel")); }
    TField *AddrFld() const { return fld(QStringLiteral("Addr")); }
    TField *NoteFld() const { return fld(QStringLiteral("Note")); }

    static bool Load(int id, REmployee &r) { return LoadWith<TEmployeeSet>(id, r); }
};

// Departments and warehouses share the Mgr and Tel fields; departments add Addr.
class TDeptSet : public TMasterSet<TRecordSet, RDept, DeptKind>
{
public:
    TField *IdFld() const { return fld(QStringLiteral("Id")); }
    TField *NameFld() const { return fld(QStringLiteral("Name")); }
    TField *MgrFld() const { return fld(QStringLiteral("Mgr")); }
    TField *TelFld() const { return fld(QStringLiteral("Tel")); }
    TField *AddrFld() const { return fld(QStringLiteral("Addr")); }
    TField *NoteFld() const { return fld(QStringLiteral("Note")); }
};

// Only Id, Name and Note.
class TBankSet : public TMasterSet<TRecordSet, RBank, BankKind>
{
public:
    TField *IdFld() const { return fld(QStringLiteral("Id")); }
    TField *NameFld() const { return fld(QStringLiteral("Name")); }
    TField *NoteFld() const { return fld(QStringLiteral("Note")); }
};

// Its fields are Id, Name, Rate and NoteX; unlike the other four sets it has no Note field.
class TUnitSet : public TMasterSet<TRecordSet, RUnit, UnitKind>
{
public:
    TField *IdFld() const { return fld(QStringLiteral("Id")); }
    TField *NameFld() const { return fld(QStringLiteral("Name")); }
    TField *RateFld() const { return fld(QStringLiteral("Rate")); }
    TField *NoteXFld() const { return fld(QStringLiteral("NoteX")); }
};

// Warehouses have no Addr field, unlike departments.
class THouseSet : public TMasterSet<TRecordSet, RHouse, HouseKind>
{
public:
    TField *IdFld() const { return fld(QStringLiteral("Id")); }
    TField *NameFld() const { return fld(QStringLiteral("Name")); }
    TField *MgrFld() const { return fld(QStringLiteral("Mgr")); }
    TField *TelFld() const { return fld(QStringLiteral("Tel")); }
    TField *NoteFld() const { return fld(QStringLiteral("Note")); }
};
