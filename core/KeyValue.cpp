/*
 * Reads and writes rows of the keyvalue table, keyed by KeyId, in three ways. TKeyValueSet and
 * TKeyValue query the database on each call: the first uses the typed columns Vstr, Vint, Vfloat
 * and Vbool, and the second uses the Value column, which SetValue fills with text. TKeyValue2
 * keeps every row's typed columns in a hash. It reloads the hash when the connection changes or
 * when a transaction it wrote in has been rolled back, and it creates a missing key's row on first
 * access. VariantToInt and VariantToBool turn stored texts, numbers and flags into typed values,
 * falling back to a default for null or unparsable input.
 */
#include "core/KeyValue.h"

#include "core/Database.h"
#include "core/Upsert.h"

#include <cmath>
#include <memory>

namespace {

const QString kKeyId = QStringLiteral("KeyId");

TDBParameters typedParams(int key, const QString &vstr, int vint, double vfloat, bool vbool)
{
    return {DBParam(QStringLiteral("Vstr"), vstr), DBParam(QStringLiteral("Vint"), vint),
            DBParam(QStringLiteral("Vfloat"), vfloat), DBParam(QStringLiteral("Vbool"), vbool),
            DBParam(kKeyId, key)};
}

QString typedUpsert()
{
    return UpsertStatement(QStringLiteral("keyvalue"), kKeyId,
                           {QStringLiteral("Vstr"), QStringLiteral("Vint"),
                            QStringLiteral("Vfloat"), QStringLiteral("Vbool")});
}

// The four typed columns are expected in the order Vstr, Vint, Vfloat, Vbool, starting at `first`.
// ReadKey passes 0, and OpenAll passes 1 because its column 0 is KeyId.
KeyData readTyped(const QSqlQuery &q, int first)
{
    KeyData d;
    d.Vstr = q.value(first).toString();
    d.Vint = VariantToInt(q.value(first + 1));
    d.Vfloat = q.value(first + 2).toDouble();
    d.Vbool = VariantToBool(q.value(first + 3));
    return d;
}

} // namespace

int VariantToInt(const QVariant &v, int defaultValue, bool *ok)
{
    if (ok)
        *ok = false;
    // A null or invalid variant gives the default, and *ok stays false.
    if (!v.isValid() || v.isNull())
        return defaultValue;
    bool good = false;
    int result = defaultValue;
    // A flag gives 1 or 0. Any other type goes through its text, so a number stored as text parses
    // the same as a number.
    if (v.typeId() == QMetaType::Bool) {
        result = v.toBool() ? 1 : 0;
        good = true;
    } else {
        const QString s = v.toString().trimmed();
        // Integers are tried first, then decimals rounded to nearest: "12.6" gives 13, and " 7 "
        // gives 7 after trimming. A decimal outside the int range, or one that is not finite,
        // gives the default with *ok false.
        result = s.toInt(&good);
        if (!good) {
            const double d = s.toDouble(&good);
            if (good && std::isfinite(d) && std::fabs(d) < 2147483647.0)
                result = int(std::lround(d));
            else
                good = false;
        }
        if (!good)
            result = defaultValue;
    }
    if (ok)
        *ok = good;
    return result;
}

bool VariantToBool(const QVariant &v, bool defaultValue, bool *ok)
{
    if (ok)
        *ok = false;
    if (!v.isValid() || v.isNull())
        return defaultValue;
    if (v.typeId() == QMetaType::Bool) {
        if (ok)
            *ok = true;
        return v.toBool();
    }
    const QString s = v.toString().trimmed();
    bool good = false;
    bool result = defaultValue;
    // "TRUE" or "false" in any case are taken as words. Any other text must parse as a number,
    // which is true unless zero: "0.0" gives false and "2" gives true. "abc" gives the default
    // with *ok false.
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        result = good = true;
    } else if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        result = false;
        good = true;
    } else {
        const double d = s.toDouble(&good);
        result = good ? d != 0 : defaultValue;
    }
    if (ok)
        *ok = good;
    return result;
}

// --- TKeyValueSet

bool TKeyValueSet::ReadKey(int key, KeyData *data)
{
    *data = KeyData();
    QSqlQuery q = AppDatabase().OpenQuery(
        QStringLiteral("select Vstr, Vint, Vfloat, Vbool from keyvalue where KeyId=:Id"),
        {DBParam(QStringLiteral("Id"), key)});
    // A missing row leaves *data at the KeyData defaults and returns false.
    if (!q.next())
        return false;
    *data = readTyped(q, 0);
    return true;
}

bool TKeyValueSet::WriteKey(int key, const KeyData &data)
{
    // The write counts as done only when exactly one row was affected.
    return AppDatabase().ExecSQL(
               typedUpsert(), typedParams(key, data.Vstr, data.Vint, data.Vfloat, data.Vbool)) == 1;
}

QString TKeyValueSet::GetStr(int key)
{
    KeyData d;
    ReadKey(key, &d);
    return d.Vstr;
}

// Only Vstr is set. The other typed columns are written with KeyData's defaults, overwriting what
// the row held.
bool TKeyValueSet::SetStr(int key, const QString &text)
{
    KeyData d;
    d.Vstr = text;
    return WriteKey(key, d);
}

// --- TKeyValue

QVariant TKeyValue::GetValue(int key)
{
    QSqlQuery q =
        AppDatabase().OpenQuery(QStringLiteral("select Value from keyvalue where KeyId=:KeyId1"),
                                {DBParam(QStringLiteral("KeyId1"), key)});
    if (!q.next())
        return {};
    return q.value(0);
}

int TKeyValue::GetInt(int key, int defaultValue)
{
    return VariantToInt(GetValue(key), defaultValue);
}

bool TKeyValue::GetBool(int key, bool defaultValue)
{
    return VariantToBool(GetValue(key), defaultValue);
}

void TKeyValue::SetValue(int key, const QVariant &value)
{
    QVariant stored = value;
    // Values that are not strings are converted by the dialect and stored as text, so GetInt and
    // GetBool later parse them back through VariantToInt and VariantToBool. Strings and nulls are
    // stored as they are.
    if (stored.isValid() && !stored.isNull() && stored.typeId() != QMetaType::QString)
        stored = AppDatabase().Dialect().toDb(stored).toString();
    AppDatabase().Execute(
        UpsertStatement(QStringLiteral("keyvalue"), kKeyId, {QStringLiteral("Value")}),
        {DBParam(QStringLiteral("Value"), stored), DBParam(kKeyId, key)});
}

// --- TKeyValue2

void TKeyValue2::OpenAll()
{
    TDatabase &db = AppDatabase();
    QSqlQuery q =
        db.OpenQuery(QStringLiteral("select KeyId, Vstr, Vint, Vfloat, Vbool from keyvalue"));
    QHash<int, KeyData> rows;
    while (q.next())
        rows.insert(VariantToInt(q.value(0)), readTyped(q, 1));
    // The new hash replaces the cache only after the whole query is read. Loading also clears the
    // uncommitted mark, because the rows now come from the database.
    m_rows = std::move(rows);
    m_connection = db.ConnectionName();
    m_active = true;
    m_uncommitted = false;
}

void TKeyValue2::Close()
{
    m_active = false;
    m_rows.clear();
}

void TKeyValue2::ensureOpen()
{
    TDatabase &db = AppDatabase();
    // A rollback since this cache's first uncommitted write may have undone those writes, so the
    // table is read afresh.
    if (m_uncommitted && db.RollbackCount() != m_rollbacks) {
        OpenAll();
        return;
    }
    // With no transaction open, the writes noted earlier have been committed and the cache is
    // current again.
    if (m_uncommitted && db.TransLevel() == 0)
        m_uncommitted = false; // committed
    // A cache read from another connection (a test's previous database) is stale.
    if (!m_active || m_connection != db.ConnectionName())
        OpenAll();
}

void TKeyValue2::noteWrite()
{
    TDatabase &db = AppDatabase();
    // Only the first write of a transaction records the rollback count. Later writes in the same
    // transaction keep it, so any rollback after that first write is detected.
    if (db.TransLevel() > 0 && !m_uncommitted) {
        m_uncommitted = true;
        m_rollbacks = db.RollbackCount();
    }
}

const KeyData &TKeyValue2::locateKey(int key)
{
    ensureOpen();
    auto it = m_rows.constFind(key);
    if (it != m_rows.constEnd())
        return it.value();
    // The missing key gets a row holding only its KeyId, written through an upsert with no value
    // columns. The table is then reloaded. noteWrite must come after OpenAll, because OpenAll
    // clears the uncommitted mark.
    Close();
    AppDatabase().Execute(UpsertStatement(QStringLiteral("keyvalue"), kKeyId, {}),
                          {DBParam(kKeyId, key)});
    OpenAll();
    noteWrite();
    // operator[] returns the reloaded row, or inserts a default KeyData if the row could not be
    // read back.
    return m_rows[key];
}

int TKeyValue2::GetInt(int key)
{
    return locateKey(key).Vint;
}

bool TKeyValue2::GetBool(int key)
{
    return locateKey(key).Vbool;
}

void TKeyValue2::SetInt(int key, int value)
{
    locateKey(key);
    // An integer key is stored with Vbool true, and a flag key with Vint 0 (see the class
    // comment). The locateKey call before each write makes sure the cache is loaded.
    SetValues(key, QString(), value, 0, true);
}

void TKeyValue2::SetBool(int key, bool value)
{
    locateKey(key);
    SetValues(key, QString(), 0, 0, value);
}

bool TKeyValue2::WriteValues(int key, const QString &vstr, int vint, double vfloat, bool vbool)
{
    return AppDatabase().ExecSQL(typedUpsert(), typedParams(key, vstr, vint, vfloat, vbool)) == 1;
}

bool TKeyValue2::SetValues(int key, const QString &vstr, int vint, double vfloat, bool vbool)
{
    // The cache changes only after the database write succeeded. ensureOpen runs first so that a
    // stale cache is reloaded before this write is marked and applied to it.
    if (!WriteValues(key, vstr, vint, vfloat, vbool))
        return false;
    ensureOpen();
    noteWrite();
    KeyData &d = m_rows[key];
    d.Vstr = vstr;
    d.Vint = vint;
    d.Vfloat = vfloat;
    d.Vbool = vbool;
    return true;
}

namespace {
std::unique_ptr<TKeyValue2> &keyValue2Ptr()
{
    // Built on first use by AppKeyValue2. After ResetAppKeyValue2 the next call builds a fresh,
    // unloaded cache.
    static std::unique_ptr<TKeyValue2> p;
    return p;
}
} // namespace

TKeyValue2 &AppKeyValue2()
{
    auto &p = keyValue2Ptr();
    if (!p)
        p = std::make_unique<TKeyValue2>();
    return *p;
}

void ResetAppKeyValue2()
{
    keyValue2Ptr().reset();
}
