#pragma once

// A supplier's stored documents (any file, kept whole in the database), listed in memory
// without their bytes.

#include "core/ClientDataSet.h"
#include "core/masterdata/Records.h"

#include <QByteArray>
#include <QHash>

class TSupplierDocsSet : public TZdClientDataSet
{
public:
    TSupplierDocsSet();

    void GetAsData(RSupplierDoc &doc) const;
    // Short form: every field into the current row; the caller appends or edits, and posts.
    void SetAsData(const RSupplierDoc &doc);
    // Replaces the rows with the documents, in order, and goes to the first.
    void SetDocs(const RSupplierDocs &docs);
    void OpenSupplier(int supplierId);

    // The supplier's documents in dlId order (DocFrom empty; no bytes read).
    static void LoadDocs(int supplierId, RSupplierDocs &docs);
    // dlId > 0 updates the description (the stored bytes stay); otherwise inserts it with
    // the bytes of the file DocFrom (an unreadable file throws before anything is stored, a file above MaxDocSize is refused
    // before it is read).
    static bool Save(RSupplierDoc &doc);
    // The largest file a new document may hold: a larger one is refused before it is read
    // (the whole file goes into memory and into one database value).
    static constexpr qint64 MaxDocSize = 20 * 1024 * 1024;
    static bool Delete(int dlId);
    // The stored bytes of a document; false when there is no such document.
    static bool LoadDocData(int dlId, QByteArray &data);

    // Save, then the row with that dlId edited (or appended), written and posted.
    bool SaveRow(RSupplierDoc &doc);
    // dlId -1: the current row; otherwise the row with that dlId. Deleted from the table,
    // then from the set.
    bool DeleteRow(int dlId);

    TField *dlIdFld() const { return fld("dlId"); }
    TField *BizDateFld() const { return fld("BizDate"); }
    TField *HandmanFld() const { return fld("Handman"); }
    TField *DocNameFld() const { return fld("DocName"); }
    TField *DocFromFld() const { return fld("DocFrom"); }
    TField *dlNotesFld() const { return fld("dlNotes"); }
    TField *BillmanFld() const { return fld("Billman"); }
    TField *BillTimeFld() const { return fld("BillTime"); }

private:
    TField *fld(const char *name) const
    {
        return m_fields.value(QLatin1String(name).toString().toLower());
    }
    QHash<QString, TField *> m_fields;
};
