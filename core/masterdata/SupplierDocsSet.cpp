/*
 * Keeps a supplier's documents as an in-memory data set whose fields are built from
 * SupplierDocKind's field list, and moves them between that set and the supplierdocs table.
 * LoadDocs reads descriptions without the DocData bytes. Save updates a description, or inserts a
 * new row with the file's bytes inside a transaction. SaveRow and DeleteRow then mirror the table
 * change in the in-memory rows, whose fields are looked up by lower-cased name.
 */
#include "core/masterdata/SupplierDocsSet.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/LiveDatabase.h"
#include "core/masterdata/Kinds.h"
#include "core/masterdata/MasterSet.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

TSupplierDocsSet::TSupplierDocsSet()
{
    for (const auto &f : SupplierDocKind().fields)
        m_fields.insert(f.name.toLower(), AddFieldDef(f.type, f.name, f.label, f.visible, f.size));
    CreateDataSet();
}

void TSupplierDocsSet::GetAsData(RSupplierDoc &doc) const
{
    ReadRecord<RSupplierDoc>(SupplierDocKind().fields, doc, [this](const QString &name) {
        return m_fields.value(name.toLower())->AsVariant();
    });
}

void TSupplierDocsSet::SetAsData(const RSupplierDoc &doc)
{
    for (const auto &f : SupplierDocKind().fields)
        m_fields.value(f.name.toLower())->SetAsVariant(f.get(doc));
}

void TSupplierDocsSet::SetDocs(const RSupplierDocs &docs)
{
    // The guard spans closing, rebuilding and refilling, so the rows are replaced in one batch.
    TBatchGuard guard(*this);
    Close();
    CreateDataSet();
    for (const RSupplierDoc &d : docs) {
        Append();
        SetAsData(d);
        Post();
    }
    First();
}

void TSupplierDocsSet::OpenSupplier(int supplierId)
{
    RSupplierDocs docs;
    LoadDocs(supplierId, docs);
    SetDocs(docs);
}

void TSupplierDocsSet::LoadDocs(int supplierId, RSupplierDocs &docs)
{
    docs.clear();
    QSqlQuery q = AppDatabase().OpenQuery(
        u"select dlId, BizDate, Handman, DocName, dlNotes, Billman, BillTime, SupplierId "
        "from supplierdocs where SupplierId=:Id order by dlId"_s,
        {DBParam(u"Id"_s, supplierId)});
    const auto &fields = SupplierDocKind().fields;
    while (q.next()) {
        RSupplierDoc d;
        for (const auto &f : fields) {
            // Kind fields with no column in this select, such as DocFrom, are skipped and keep
            // their defaults.
            const int col = q.record().indexOf(f.name);
            if (col >= 0)
                f.set(d, q.value(col));
        }
        docs << d;
    }
}

bool TSupplierDocsSet::Save(RSupplierDoc &doc)
{
    const auto &kind = SupplierDocKind();
    TDatabase &db = AppDatabase();
    const TDBParameters params = StoredParams(kind.fields, doc);
    if (doc.dlId > 0) {
        return db.ExecSQL(kind.storage().updateSql(),
                          params + TDBParameters{DBParam(u"dlId"_s, doc.dlId)}) == 1;
    }
    RefuseLiveDatabaseFile(doc.DocFrom);
    // An insert must read its file first; a file that cannot be opened throws before any database
    // work.
    QFile file(doc.DocFrom);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(u"无法打开文件 \"%1\": %2"_s.arg(doc.DocFrom, file.errorString()));
    auto refuse = [&doc](qint64 size) {
        throw ERefused(u"文件 \"%1\" 有 %2 MB, 资料文件最大 %3 MB, 不能保存."_s.arg(doc.DocFrom)
                           .arg(double(size) / (1024 * 1024), 0, 'f', 1)
                           .arg(MaxDocSize / (1024 * 1024)));
    };
    if (file.size() > MaxDocSize)
        refuse(file.size());
    // No more than the limit is read, should the file grow meanwhile.
    const QByteArray bytes = file.read(MaxDocSize + 1);
    // Reading up to MaxDocSize + 1 bytes catches a file that grew past the limit after the size
    // check: a read of 20 MiB + 1 bytes is refused.
    if (bytes.size() > MaxDocSize)
        refuse(bytes.size());
    // The id allocation and the insert share this transaction, which is committed only when the
    // insert wrote exactly one row.
    Transaction tx(db);
    const int id = AllocateId(db, kind.table, kind.key);
    const int rows = db.ExecSQL(
        u"insert into supplierdocs(dlId, SupplierId, BizDate, Handman, DocName, DocData, dlNotes, "
        "Billman, BillTime)values(:dlId,:SupplierId,:BizDate,:Handman,:DocName,:DocData,:dlNotes,"
        ":Billman,:BillTime)"_s,
        params + TDBParameters{DBParam(u"dlId"_s, id)}, {xDBParam(u"DocData"_s, bytes)});
    if (rows != 1)
        return false;
    tx.commit();
    doc.dlId = id;
    return true;
}

bool TSupplierDocsSet::Delete(int dlId)
{
    return SupplierDocKind().remove(dlId);
}

bool TSupplierDocsSet::LoadDocData(int dlId, QByteArray &data)
{
    data.clear();
    QSqlQuery q = AppDatabase().OpenQuery(u"select DocData from supplierdocs where dlId=:Id"_s,
                                          {DBParam(u"Id"_s, dlId)});
    if (!q.next())
        return false;
    data = q.value(0).toByteArray();
    // A second row for the same dlId makes the result false, though the first row's bytes are
    // already in data.
    return !q.next();
}

bool TSupplierDocsSet::SaveRow(RSupplierDoc &doc)
{
    if (!Save(doc))
        return false;
    // The table write comes first; only on success is the matching row edited or appended and
    // filled.
    EditOrAppend(*this, u"dlId"_s, doc.dlId);
    SetAsData(doc);
    Post();
    return true;
}

bool TSupplierDocsSet::DeleteRow(int dlId)
{
    if (!Active() || IsEmpty())
        return false;
    // With dlId -1 the current row is used; otherwise a dlId not present in the set returns false
    // without touching the table.
    if (dlId != -1 && !Locate(u"dlId"_s, dlId))
        return false;
    if (!Delete(dlIdFld()->AsInteger()))
        return false;
    TDataSet::Delete();
    return true;
}
