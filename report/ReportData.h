#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

// A named data set as the report engine reads it: rows of fields, each with its value
// (for sums and number formats) and its display text.
class TReportData
{
public:
    virtual ~TReportData() = default;
    virtual QStringList FieldNames() const = 0;
    virtual int RowCount() const = 0;
    virtual QVariant Value(int row, int field) const = 0;
    virtual QString Text(int row, int field) const = 0;
    // The name a designer offers the field by; none for a field not to be offered.
    virtual QString FieldCaption(int field) const { return FieldNames().value(field); }

    // The field's index, by name without regard to case; -1 when missing.
    int FieldIndex(const QString &name) const;
};

// Rows held in memory: the designer's preview of a report without data, tests and
// benchmarks.
class TReportTable : public TReportData
{
public:
    explicit TReportTable(QStringList fields = {}) : m_fields(std::move(fields)) {}
    void AddRow(const QVariantList &values) { m_rows << values; }

    QStringList FieldNames() const override { return m_fields; }
    int RowCount() const override { return int(m_rows.size()); }
    QVariant Value(int row, int field) const override { return m_rows.value(row).value(field); }
    QString Text(int row, int field) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};
