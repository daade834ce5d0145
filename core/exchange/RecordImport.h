#pragma once

// Rows of one master-data kind loaded from a sheet: held in an empty set of the kind (in
// memory only), then saved together. A refused row keeps none of them.

#include "core/Database.h"
#include "core/Errors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class TDataSet;
class TField;

class IRecordImport
{
public:
    virtual ~IRecordImport() = default;
    virtual TDataSet &Rows() = 0;
    // The target fields in mapping order.
    virtual QList<TField *> Fields() = 0;
    // Saves every row in one transaction. False when a row was refused; then nothing is
    // kept and failure names the row (1-based) and the reason.
    virtual bool Commit(QString &failure) = 0;
    // Drops the rows.
    virtual void Reset() = 0;
};

template <class Set> class TRecordImport : public IRecordImport
{
public:
    using Record = decltype(std::declval<Set &>().AsData());
    // Completes a row before it is saved (a name looked up to its Id); false refuses the
    // row with the reason.
    using Prepare = std::function<bool(Record &, QString &reason)>;

    explicit TRecordImport(QStringList fieldNames, Prepare prepare = {})
        : m_names(std::move(fieldNames)), m_prepare(std::move(prepare))
    {
        Reset();
    }

    TDataSet &Rows() override { return m_set; }
    QList<TField *> Fields() override
    {
        QList<TField *> out;
        for (const QString &n : m_names)
            if (TField *f = m_set.FindField(n))
                out << f;
        return out;
    }
    void Reset() override { m_set.OpenById(-1); }

    bool Commit(QString &failure) override
    {
        m_set.CheckBrowseMode();
        int row = 0;
        QString reason;
        try {
            Transaction tx(AppDatabase());
            for (row = 0; row < m_set.RecordCount(); ++row) {
                m_set.SetRecNo(row + 1);
                auto r = m_set.AsData();
                r.Id = 0;
                if (m_prepare && !m_prepare(r, reason))
                    break;
                if (!Set::Save(r)) {
                    reason = QStringLiteral("没有保存");
                    break;
                }
            }
            if (reason.isEmpty()) {
                tx.commit();
                return true;
            }
        } catch (const EDatabaseError &e) {
            reason = e.message();
        }
        failure = QStringLiteral("第 %1 行导入失败: %2").arg(row + 1).arg(reason);
        return false;
    }

private:
    Set m_set;
    QStringList m_names;
    Prepare m_prepare;
};
