/*
 * Supplier master set: a TMasterSet over TRecordSet bound to RSupplier and SupplierKind. It offers
 * a static Load that reads one supplier by Id, and one accessor per column that looks the field up
 * by name each time it is called.
 */
#pragma once

// Suppliers; deleting one removes its documents and price-list rows with it.

#include "core/masterdata/MasterSet.h"

class TSupplierSet : public TMasterSet<TRecordSet, RSupplier, SupplierKind>
{
public:
    // Fills r with the supplier whose Id is id, using LoadWith instantiated for this set class;
    // the bool is whatever LoadWith answers.
    static bool Load(int id, RSupplier &r) { return LoadWith<TSupplierSet>(id, r); }

    // Each accessor resolves its field by name on every call, so the string must match the field
    // name the kind defines.
    TField *IdFld() const { return fld(QStringLiteral("Id")); }
    TField *NameFld() const { return fld(QStringLiteral("Name")); }
    TField *LookIdFld() const { return fld(QStringLiteral("LookId")); }
    TField *TaxIdFld() const { return fld(QStringLiteral("TaxId")); }
    // The field name is "Lawman" with a lower-case m, whatever the accessor's spelling.
    TField *LawManFld() const { return fld(QStringLiteral("Lawman")); }
    TField *BankFld() const { return fld(QStringLiteral("Bank")); }
    TField *AccNameFld() const { return fld(QStringLiteral("AccName")); }
    TField *BankIdFld() const { return fld(QStringLiteral("BankId")); }
    TField *LinkmanFld() const { return fld(QStringLiteral("Linkman")); }
    TField *MobileFld() const { return fld(QStringLiteral("Mobile")); }
    TField *TelFld() const { return fld(QStringLiteral("Tel")); }
    TField *FaxFld() const { return fld(QStringLiteral("Fax")); }
    TField *AddrFld() const { return fld(QStringLiteral("Addr")); }
    TField *ZipFld() const { return fld(QStringLiteral("Zip")); }
    TField *UrlFld() const { return fld(QStringLiteral("Url")); }
    TField *EmailFld() const { return fld(QStringLiteral("Email")); }
    TField *SuppliesFld() const { return fld(QStringLiteral("Supplies")); }
    TField *CreditsFld() const { return fld(QStringLiteral("Credits")); }
    TField *NoteFld() const { return fld(QStringLiteral("Note")); }
};
