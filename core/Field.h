#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>

class TDataSet;

enum class TFieldType {
    Unknown,
    String,
    WideString,
    Smallint,
    Integer,
    Largeint,
    Boolean,
    Float,
    Currency,
    Date,
    DateTime,
    Memo,
    WideMemo,
    Blob,
};

enum class TFieldKind { Data, Calculated };

// A field definition of an in-memory row set: the name, the data type and the
// size as declared (the field built over it may be narrower, see AddFieldDef).
struct TFieldDef
{
    QString name;
    TFieldType type = TFieldType::Unknown;
    int size = 0;
};

// One column of a data set. Values are read and written through the data set's
// current row (the row being edited while in edit or insert state). A Null value
// reads as 0, false or "" through the typed getters.
class TField
{
public:
    explicit TField(TFieldType type, int defaultSize = 0);
    virtual ~TField();
    TField(const TField &) = delete;
    TField &operator=(const TField &) = delete;

    const QString &FieldName() const { return m_name; }
    void SetFieldName(const QString &name) { m_name = name; }
    // The label, or the field name when no label was given.
    QString DisplayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void SetDisplayLabel(const QString &label);
    bool Visible() const { return m_visible; }
    // Grids bound to the data set follow changes of visibility, label and format.
    void SetVisible(bool visible);
    // Hidden for lack of a right: never shown again, printed or exported.
    bool Withheld() const { return m_withheld; }
    void Withhold();
    // Whether the values add up over the rows, so that a footer and a printed 合计 show
    // their total: movements and their amounts do, balances, stock levels and prices do
    // not. The data set says so where it makes the field; where it does not, decimal
    // figures add up but prices, rates, discounts and stock limits.
    bool Summed() const;
    void SetSummed(bool summed) { m_summed = summed ? 1 : 0; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    // Pixels when set; otherwise the characters the field's type and size call for.
    int DisplayWidth() const;
    void SetDisplayWidth(int width) { m_displayWidth = width; }
    bool DisplayWidthSet() const { return m_displayWidth >= 0; }
    // A picture such as "0.00" or "#,##0.00" for numbers, "yyyy-mm-dd" for dates.
    const QString &DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &format);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    TFieldType DataType() const { return m_type; }
    TFieldKind FieldKind() const { return m_kind; }
    void SetFieldKind(TFieldKind kind) { m_kind = kind; }
    bool IsCalculated() const { return m_kind == TFieldKind::Calculated; }
    bool IsNumeric() const;
    bool IsText() const; // string, wide string and memo fields
    bool IsBlob() const;
    // True when the field can be changed through the data set (not read-only,
    // not calculated).
    bool CanModify() const;
    // Position in the data set's field list.
    int Index() const;
    TDataSet *DataSet() const { return m_dataSet; }

    // Values of the current row.
    bool IsNull() const;
    QVariant AsVariant() const; // Null() when the field holds nothing
    QVariant Value() const { return AsVariant(); }
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    // The text that grids, exports and prints show (display format applied).
    QString DisplayText() const;

    // Writes need the data set in edit or insert state (or the field to be a
    // calculated one inside OnCalcFields). A text that is no valid value of the
    // field's type raises EDatabaseError.
    void SetAsVariant(const QVariant &value);
    void SetValue(const QVariant &value) { SetAsVariant(value); }
    void SetAsString(const QString &value);
    void SetAsInteger(int value);
    void SetAsLargeInt(qint64 value);
    void SetAsFloat(double value);
    void SetAsBoolean(bool value);
    void SetAsDate(const QDate &value);
    void SetAsDateTime(const QDateTime &value);
    void Clear();

    // Conversions of a stored value by this field's type; shared by the getters,
    // sort, filter and the grid model.
    QVariant Normalize(const QVariant &value) const; // throws EDatabaseError
    QString TextOf(const QVariant &stored) const;
    QString DisplayTextOf(const QVariant &stored) const;

private:
    friend class TDataSet;
    friend class TDataSetSorter;
    friend class TFilterExpr;
    QVariant raw() const;

    TFieldType m_type;
    TFieldKind m_kind = TFieldKind::Data;
    QString m_name;
    QString m_label;
    QString m_displayFormat;
    int m_size = 0;
    int m_displayWidth = -1;
    bool m_visible = true;
    bool m_withheld = false;
    bool m_readOnly = false;
    signed char m_summed = -1; // -1: not said

    TDataSet *m_dataSet = nullptr;
    int m_column = -1;      // storage column while the data set is open
    bool m_dynamic = false; // made by an open for a column without a persistent field
};

// The field classes. Each subclass only sets its type and default size; a
// program class such as a money field derives from one of them and sets its
// display format in its constructor.
class TStringField : public TField
{
public:
    TStringField() : TField(TFieldType::String, 20) {}
};

class TWideStringField : public TField
{
public:
    TWideStringField() : TField(TFieldType::WideString, 20) {}
};

class TSmallintField : public TField
{
public:
    TSmallintField() : TField(TFieldType::Smallint) {}
};

class TIntegerField : public TField
{
public:
    TIntegerField() : TField(TFieldType::Integer) {}
};

class TLargeintField : public TField
{
public:
    TLargeintField() : TField(TFieldType::Largeint) {}
};

class TBooleanField : public TField
{
public:
    TBooleanField() : TField(TFieldType::Boolean) {}
};

class TFloatField : public TField
{
public:
    TFloatField() : TField(TFieldType::Float) {}
};

class TCurrencyField : public TField
{
public:
    TCurrencyField() : TField(TFieldType::Currency) {}
};

class TDateField : public TField
{
public:
    TDateField() : TField(TFieldType::Date) {}
};

class TDateTimeField : public TField
{
public:
    TDateTimeField() : TField(TFieldType::DateTime) {}
};

class TMemoField : public TField
{
public:
    TMemoField() : TField(TFieldType::Memo) {}
};

class TWideMemoField : public TField
{
public:
    TWideMemoField() : TField(TFieldType::WideMemo) {}
};

class TBlobField : public TField
{
public:
    TBlobField() : TField(TFieldType::Blob) {}
};

// The standard field class of a data type.
std::unique_ptr<TField> CreateField(TFieldType type);
