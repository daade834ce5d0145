#pragma once

// Clients, each in a district or none.

#include "core/masterdata/MasterSet.h"

class TClientSet : public TMasterSet<TRecordSet, RClient, ClientKind>
{
public:
    static bool Load(int id, RClient &r) { return LoadWith<TClientSet>(id, r); }

    // Client-side filter by the district tree's selected code: "sys-all" or empty shows all
    // (Filtered off), "sys-classed" / "sys-nulled" the clients with or without a district,
    // another code that district and every district below it.
    void FilterByDistrict(const QString &code);

    TField *IdFld() const { return fld(QStringLiteral("Id")); }
    TField *NameFld() const { return fld(QStringLiteral("Name")); }
    TField *LookIdFld() const { return fld(QStringLiteral("LookId")); }
    TField *TaxIdFld() const { return fld(QStringLiteral("TaxId")); }
    TField *LawManFld() const { return fld(QStringLiteral("Lawman")); }
    TField *BankFld() const { return fld(QStringLiteral("Bank")); }
    TField *BankIdFld() const { return fld(QStringLiteral("BankId")); }
    TField *LinkmanFld() const { return fld(QStringLiteral("Linkman")); }
    TField *TelFld() const { return fld(QStringLiteral("Tel")); }
    TField *FaxFld() const { return fld(QStringLiteral("Fax")); }
    TField *AddrFld() const { return fld(QStringLiteral("Addr")); }
    TField *ZipFld() const { return fld(QStringLiteral("Zip")); }
    TField *UrlFld() const { return fld(QStringLiteral("Url")); }
    TField *EmailFld() const { return fld(QStringLiteral("Email")); }
    TField *NoteFld() const { return fld(QStringLiteral("Note")); }
    TField *DistIdFld() const { return fld(QStringLiteral("DistId")); }
    TField *DistCodeFld() const { return fld(QStringLiteral("DistCode")); }
    TField *DistNameFld() const { return fld(QStringLiteral("DistName")); }
};
