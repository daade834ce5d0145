#pragma once

#include <QList>
#include <QString>

// The editable pick lists of table options (one row per list, its entries one per line).
class TPickListSet
{
public:
    struct Row
    {
        int Key = 0;
        QString Label;
        QString List;
    };

    // True when the list's row exists; *list gets its text (empty when missing).
    static bool GetList(int key, QString *list);
    // Writes the list (with an empty label), making its row when missing.
    static bool SetList(int key, const QString &list);

    void OpenAll(bool force = false);
    bool Active() const { return m_active; }
    const QList<Row> &Rows() const { return m_rows; }
    int Count();
    // Adds empty lists with the next keys until the table holds n rows.
    void SetCount(int n);

private:
    bool m_active = false;
    QString m_connection;
    QList<Row> m_rows;
};

class TPickList
{
public:
    static QString GetList(int key);
    static bool SetList(int key, const QString &list);
};

TPickListSet &AppPickListSet();
void ResetAppPickListSet();
