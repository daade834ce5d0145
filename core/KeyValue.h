#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// The typed values of one keyvalue row.
struct KeyData
{
    QString Vstr;
    int Vint = 0;
    double Vfloat = 0;
    bool Vbool = false;
};

// Typed columns, read afresh each time (used for the captions of key 37).
class TKeyValueSet
{
public:
    static bool ReadKey(int key, KeyData *data);
    static bool WriteKey(int key, const KeyData &data);
    static QString GetStr(int key);
    static bool SetStr(int key, const QString &text);
};

// The [Value] column, read afresh each time.
class TKeyValue
{
public:
    // Null when the row or its value is missing.
    static QVariant GetValue(int key);
    static int GetInt(int key, int defaultValue);
    static bool GetBool(int key, bool defaultValue);
    static void SetValue(int key, const QVariant &value);
};

// The typed columns of the whole table, cached for the life of the process. A key holds
// either an integer or a flag: SetInt writes Vbool True, SetBool writes Vint 0.
class TKeyValue2
{
public:
    void OpenAll();
    bool Active() const { return m_active; }
    void Close();

    int GetInt(int key);
    bool GetBool(int key);
    void SetInt(int key, int value);
    void SetBool(int key, bool value);

    static bool WriteValues(int key, const QString &vstr, int vint, double vfloat, bool vbool);
    bool SetValues(int key, const QString &vstr, int vint, double vfloat, bool vbool);

    bool FeedbackPrompt() { return GetBool(0); }
    void SetFeedbackPrompt(bool on) { SetBool(0, on); }
    bool DailyTipPrompt() { return GetBool(1); }
    void SetDailyTipPrompt(bool on) { SetBool(1, on); }
    bool GetStartPrompt() { return GetBool(2); }
    void SetGetStartPrompt(bool on) { SetBool(2, on); }

private:
    // The cached row of the key, made in the table first when missing.
    const KeyData &locateKey(int key);
    void ensureOpen();
    // Marks the cache as holding values of an open transaction.
    void noteWrite();

    bool m_active = false;
    // Values written inside a transaction follow it: a rollback makes the cache read afresh.
    bool m_uncommitted = false;
    quint64 m_rollbacks = 0;
    QString m_connection; // the connection the cache was read from
    QHash<int, KeyData> m_rows;
};

// The process-wide cache (resettable for tests).
TKeyValue2 &AppKeyValue2();
void ResetAppKeyValue2();

// Variant conversions that read Null as 0, False or an empty text.
int VariantToInt(const QVariant &v, int defaultValue = 0, bool *ok = nullptr);
bool VariantToBool(const QVariant &v, bool defaultValue = false, bool *ok = nullptr);
