#pragma once

#include "core/Field.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <bit>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

// The cells of a data set's rows, kept by column in blocks of rows. A column of numbers
// (integers, floats, booleans, dates) keeps 8 bytes and a tag per cell, a column of texts
// a QString and a tag; every other column keeps QVariants. A typed column that is given a
// value of another kind turns into a QVariant column once, so every value reads back as
// the QVariant it was stored as (type, null and value). A cell may instead name a cell of
// another store of the same kind (values read once per key, shown in many rows): it reads
// as that cell until it is written.
class TCellStore
{
public:
    enum class Kind : quint8 { Number, Text, Variant };
    static constexpr int kShift = 10;
    static constexpr int kBlock = 1 << kShift;

    static Kind KindOf(TFieldType type)
    {
        switch (type) {
        case TFieldType::Smallint:
        case TFieldType::Integer:
        case TFieldType::Largeint:
        case TFieldType::Boolean:
        case TFieldType::Float:
        case TFieldType::Currency:
        case TFieldType::Date:
            return Kind::Number;
        case TFieldType::String:
        case TFieldType::WideString:
        case TFieldType::Memo:
        case TFieldType::WideMemo:
            return Kind::Text;
        default:
            return Kind::Variant;
        }
    }

    // New columns; every row goes.
    void Layout(const std::vector<Kind> &kinds)
    {
        m_declared = kinds;
        m_cols.clear();
        m_cols.resize(kinds.size());
        for (size_t c = 0; c < kinds.size(); ++c)
            m_cols[c].kind = kinds[c];
        m_blocks = 0;
    }
    // The kinds as laid out: a column turned into a QVariant column still counts as its
    // kind, so that a set read again keeps its memory (a QVariant column holds any value).
    const std::vector<Kind> &Kinds() const { return m_declared; }
    // Every row goes; the columns stay.
    void Clear()
    {
        for (Column &c : m_cols) {
            c.num.clear();
            c.text.clear();
            c.var.clear();
            c.unlink();
        }
        m_blocks = 0;
    }
    // Cells that name cells of other stores forget them and read as their own (old)
    // values: only for rows that are all written or emptied before they are read.
    void DropLinks()
    {
        for (Column &c : m_cols)
            c.unlink();
    }
    // Rows the blocks hold room for.
    int Capacity() const { return m_blocks << kShift; }
    // Makes room for row r (blocks come empty).
    void Reserve(int r)
    {
        while ((r >> kShift) >= m_blocks) {
            for (Column &c : m_cols) {
                switch (c.kind) {
                case Kind::Number:
                    c.num.push_back(std::make_unique<NumBlock>());
                    break;
                case Kind::Text:
                    c.text.push_back(std::make_unique<TextBlock>());
                    break;
                case Kind::Variant:
                    c.var.push_back(std::make_unique<VarBlock>());
                    break;
                }
                if (c.from)
                    c.ref.push_back(std::make_unique<RefBlock>());
            }
            ++m_blocks;
        }
    }
    // Drops the blocks past those that hold rows [0, rows).
    void Trim(int rows)
    {
        const int keep = (rows + kBlock - 1) >> kShift;
        if (keep >= m_blocks)
            return;
        for (Column &c : m_cols) {
            if (c.kind == Kind::Number)
                c.num.resize(size_t(keep));
            else if (c.kind == Kind::Text)
                c.text.resize(size_t(keep));
            else
                c.var.resize(size_t(keep));
            if (c.from)
                c.ref.resize(size_t(keep));
        }
        m_blocks = keep;
    }

    QVariant Get(int r, int c) const
    {
        const Column &col = m_cols[size_t(c)];
        if (const int at = col.linkedRow(r); at >= 0)
            return col.from->Get(at, col.fromCol);
        const int i = r & (kBlock - 1);
        switch (col.kind) {
        case Kind::Number: {
            const NumBlock &b = *col.num[size_t(r >> kShift)];
            return numberValue(b.tag[i], b.v[i]);
        }
        case Kind::Text: {
            const TextBlock &b = *col.text[size_t(r >> kShift)];
            if (b.tag[i] == kText)
                return QVariant(b.s[i]);
            return b.tag[i] == kNullText ? QVariant(QMetaType::fromType<QString>()) : QVariant();
        }
        case Kind::Variant:
            break;
        }
        return col.var[size_t(r >> kShift)]->v[i];
    }

    void Set(int r, int c, const QVariant &value) { Set(r, c, QVariant(value)); }
    void Set(int r, int c, QVariant &&value)
    {
        Column &col = m_cols[size_t(c)];
        col.own(r);
        const int i = r & (kBlock - 1);
        switch (col.kind) {
        case Kind::Number:
            if (setNumber(*col.num[size_t(r >> kShift)], i, value))
                return;
            demote(col);
            break;
        case Kind::Text:
            if (setText(*col.text[size_t(r >> kShift)], i, value))
                return;
            demote(col);
            break;
        case Kind::Variant:
            break;
        }
        col.var[size_t(r >> kShift)]->v[i] = std::move(value);
    }

    // A float, stored as Set(r, c, QVariant(value)) stores it.
    void SetFloat(int r, int c, double value)
    {
        Column &col = m_cols[size_t(c)];
        if (col.kind != Kind::Number) {
            Set(r, c, QVariant(value));
            return;
        }
        col.own(r);
        NumBlock &b = *col.num[size_t(r >> kShift)];
        const int i = r & (kBlock - 1);
        b.tag[i] = kDouble;
        b.v[i] = std::bit_cast<qint64>(value);
    }
    // Cell (fromRow, fromCol) of another store, stored as Set(r, c, from.Get(fromRow,
    // fromCol)) stores it: between columns of one kind the cell is copied as it is kept
    // (texts shared, not converted).
    void CopyCell(int r, int c, const TCellStore &from, int fromRow, int fromCol)
    {
        Column &col = m_cols[size_t(c)];
        const Column &src = from.m_cols[size_t(fromCol)];
        if (col.kind != src.kind || src.linkedRow(fromRow) >= 0) {
            Set(r, c, from.Get(fromRow, fromCol));
            return;
        }
        col.own(r);
        const size_t b = size_t(r >> kShift), fb = size_t(fromRow >> kShift);
        const int i = r & (kBlock - 1), fi = fromRow & (kBlock - 1);
        switch (col.kind) {
        case Kind::Number:
            col.num[b]->tag[i] = src.num[fb]->tag[fi];
            col.num[b]->v[i] = src.num[fb]->v[fi];
            return;
        case Kind::Text:
            col.text[b]->tag[i] = src.text[fb]->tag[fi];
            col.text[b]->s[i] = src.text[fb]->s[fi];
            return;
        case Kind::Variant:
            col.var[b]->v[i] = src.var[fb]->v[fi];
            return;
        }
    }

    // Cell (r, c) reads as cell (fromRow, fromCol) of `from` until it is written. A column
    // names cells of one store, of its own kind: other cells are copied (CopyCell).
    void Link(int r, int c, const std::shared_ptr<const TCellStore> &from, int fromRow,
              int fromCol)
    {
        Column &col = m_cols[size_t(c)];
        if (col.from.get() != from.get() || col.fromCol != fromCol) {
            const Column &src = from->m_cols[size_t(fromCol)];
            if (col.from || col.kind != src.kind || src.linkedRow(fromRow) >= 0) {
                CopyCell(r, c, *from, fromRow, fromCol);
                return;
            }
            col.from = from;
            col.fromCol = fromCol;
            for (int k = 0; k < m_blocks; ++k)
                col.ref.push_back(std::make_unique<RefBlock>());
        }
        col.ref[size_t(r >> kShift)]->row[r & (kBlock - 1)] = fromRow;
    }

    void ClearCell(int r, int c)
    {
        Column &col = m_cols[size_t(c)];
        col.own(r);
        const int i = r & (kBlock - 1);
        switch (col.kind) {
        case Kind::Number:
            col.num[size_t(r >> kShift)]->tag[i] = kInvalid;
            return;
        case Kind::Text: {
            TextBlock &b = *col.text[size_t(r >> kShift)];
            b.tag[i] = kInvalid;
            b.s[i] = QString();
            return;
        }
        case Kind::Variant:
            col.var[size_t(r >> kShift)]->v[i] = QVariant();
            return;
        }
    }
    void ClearRow(int r)
    {
        for (int c = 0; c < int(m_cols.size()); ++c)
            ClearCell(r, c);
    }
    // Row `from` takes the place of the empty row `to` and is left empty.
    void MoveRow(int from, int to)
    {
        const int fi = from & (kBlock - 1), ti = to & (kBlock - 1);
        const size_t fb = size_t(from >> kShift), tb = size_t(to >> kShift);
        for (Column &col : m_cols) {
            if (col.from) {
                col.ref[tb]->row[ti] = col.ref[fb]->row[fi];
                col.ref[fb]->row[fi] = -1;
            }
            switch (col.kind) {
            case Kind::Number:
                col.num[tb]->tag[ti] = col.num[fb]->tag[fi];
                col.num[tb]->v[ti] = col.num[fb]->v[fi];
                col.num[fb]->tag[fi] = kInvalid;
                break;
            case Kind::Text:
                col.text[tb]->tag[ti] = col.text[fb]->tag[fi];
                col.text[tb]->s[ti].swap(col.text[fb]->s[fi]);
                col.text[fb]->tag[fi] = kInvalid;
                break;
            case Kind::Variant:
                col.var[tb]->v[ti].swap(col.var[fb]->v[fi]);
                break;
            }
        }
    }

    // Null or no value (as VarIsClear).
    bool IsClear(int r, int c) const
    {
        const Column &col = m_cols[size_t(c)];
        if (const int at = col.linkedRow(r); at >= 0)
            return col.from->IsClear(at, col.fromCol);
        const int i = r & (kBlock - 1);
        switch (col.kind) {
        case Kind::Number:
            return col.num[size_t(r >> kShift)]->tag[i] <= kNullOf;
        case Kind::Text:
            return col.text[size_t(r >> kShift)]->tag[i] <= kNullText;
        case Kind::Variant:
            break;
        }
        const QVariant &v = col.var[size_t(r >> kShift)]->v[i];
        return !v.isValid() || v.isNull();
    }
    // A text cell's text, read in place; nullptr for every other cell.
    const QString *TextAt(int r, int c) const
    {
        const Column &col = m_cols[size_t(c)];
        if (col.kind != Kind::Text)
            return nullptr;
        if (const int at = col.linkedRow(r); at >= 0)
            return col.from->TextAt(at, col.fromCol);
        const TextBlock &b = *col.text[size_t(r >> kShift)];
        const int i = r & (kBlock - 1);
        return b.tag[i] == kText ? &b.s[i] : nullptr;
    }
    // An integer cell's value, read without a QVariant; false for every other cell (null
    // included: the caller asks the QVariant).
    bool IntegerAt(int r, int c, qint64 &out) const
    {
        const Column &col = m_cols[size_t(c)];
        if (col.kind != Kind::Number)
            return false;
        if (const int at = col.linkedRow(r); at >= 0)
            return col.from->IntegerAt(at, col.fromCol, out);
        const NumBlock &b = *col.num[size_t(r >> kShift)];
        const int i = r & (kBlock - 1);
        switch (b.tag[i]) {
        case kInt:
        case kLongLong:
        case kULongLong:
            out = b.v[i];
            return true;
        case kUInt:
            out = qint64(quint32(b.v[i]));
            return true;
        default:
            return false;
        }
    }
    // A number cell's value as a double, read without a QVariant; false for every other
    // cell (the caller converts the QVariant itself).
    bool NumberAt(int r, int c, double &out) const
    {
        const Column &col = m_cols[size_t(c)];
        if (col.kind != Kind::Number)
            return false;
        if (const int at = col.linkedRow(r); at >= 0)
            return col.from->NumberAt(at, col.fromCol, out);
        const NumBlock &b = *col.num[size_t(r >> kShift)];
        const int i = r & (kBlock - 1);
        const qint64 v = b.v[i];
        switch (b.tag[i]) {
        case kInvalid:
        case kNullOf:
            out = 0;
            return true;
        case kInt:
        case kLongLong:
            out = double(v);
            return true;
        case kUInt:
            out = double(quint32(v));
            return true;
        case kULongLong:
            out = double(quint64(v));
            return true;
        case kDouble:
            out = std::bit_cast<double>(v);
            return true;
        default:
            return false;
        }
    }

private:
    // The tags of a cell: text blocks use the first three, number blocks all but kText.
    enum : quint8 {
        kInvalid = 0, // QVariant()
        kNullOf,      // a null QVariant of a type (number blocks keep the type id as the value)
        kNullText = kNullOf,
        kText,
        kInt = kText,
        kUInt,
        kLongLong,
        kULongLong,
        kDouble,
        kBool,
        kDate,
    };
    struct NumBlock
    {
        qint64 v[kBlock];
        quint8 tag[kBlock];
    };
    struct TextBlock
    {
        QString s[kBlock];
        quint8 tag[kBlock] = {};
    };
    struct VarBlock
    {
        QVariant v[kBlock];
    };
    struct RefBlock
    {
        RefBlock() { std::fill(std::begin(row), std::end(row), -1); }
        qint32 row[kBlock]; // the row of `from` a cell reads, or -1 for its own value
    };
    struct Column
    {
        Kind kind = Kind::Variant;
        std::vector<std::unique_ptr<NumBlock>> num;
        std::vector<std::unique_ptr<TextBlock>> text;
        std::vector<std::unique_ptr<VarBlock>> var;
        // The store whose cells some cells of the column name.
        std::shared_ptr<const TCellStore> from;
        int fromCol = -1;
        std::vector<std::unique_ptr<RefBlock>> ref;

        int linkedRow(int r) const
        {
            return from ? ref[size_t(r >> kShift)]->row[r & (kBlock - 1)] : -1;
        }
        // The cell is about to be written: it stops reading the other store's cell.
        void own(int r)
        {
            if (from)
                ref[size_t(r >> kShift)]->row[r & (kBlock - 1)] = -1;
        }
        void unlink()
        {
            from.reset();
            fromCol = -1;
            ref.clear();
        }
    };

    static QVariant numberValue(quint8 tag, qint64 v)
    {
        switch (tag) {
        case kNullOf:
            return QVariant(QMetaType(int(v)));
        case kInt:
            return QVariant(int(v));
        case kUInt:
            return QVariant(quint32(v));
        case kLongLong:
            return QVariant(qlonglong(v));
        case kULongLong:
            return QVariant(qulonglong(v));
        case kDouble:
            return QVariant(std::bit_cast<double>(v));
        case kBool:
            return QVariant(v != 0);
        case kDate:
            return QVariant(QDate::fromJulianDay(v));
        default:
            return QVariant();
        }
    }
    static bool setNumber(NumBlock &b, int i, const QVariant &value)
    {
        const void *p = value.constData();
        qint64 v;
        quint8 tag;
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            b.tag[i] = kInvalid;
            return true;
        case QMetaType::Int:
            tag = kInt;
            v = *static_cast<const int *>(p);
            break;
        case QMetaType::UInt:
            tag = kUInt;
            v = *static_cast<const quint32 *>(p);
            break;
        case QMetaType::LongLong:
            tag = kLongLong;
            v = *static_cast<const qlonglong *>(p);
            break;
        case QMetaType::ULongLong:
            tag = kULongLong;
            v = qint64(*static_cast<const qulonglong *>(p));
            break;
        case QMetaType::Double:
            tag = kDouble;
            v = std::bit_cast<qint64>(*static_cast<const double *>(p));
            break;
        case QMetaType::Bool:
            tag = kBool;
            v = *static_cast<const bool *>(p) ? 1 : 0;
            break;
        case QMetaType::QDate:
            tag = kDate;
            v = static_cast<const QDate *>(p)->toJulianDay();
            break;
        default:
            if (!value.isNull())
                return false;
            b.tag[i] = kNullOf;
            b.v[i] = value.typeId();
            return true;
        }
        // A null of a type holds the type's default (0, an invalid date): only such a value
        // needs the question whether it is null.
        if ((v == 0 || v == std::numeric_limits<qint64>::min()) && value.isNull()) {
            tag = kNullOf;
            v = value.typeId();
        }
        b.tag[i] = tag;
        b.v[i] = v;
        return true;
    }
    static bool setText(TextBlock &b, int i, QVariant &value)
    {
        if (value.typeId() != QMetaType::QString) {
            if (value.isValid())
                return false;
            b.tag[i] = kInvalid;
            b.s[i] = QString();
            return true;
        }
        // A null of the type holds a null string: only such a value needs the question.
        if (static_cast<const QString *>(value.constData())->isNull() && value.isNull()) {
            b.tag[i] = kNullText;
            b.s[i] = QString();
            return true;
        }
        b.tag[i] = kText;
        b.s[i] = std::move(*static_cast<QString *>(value.data())); // our own copy
        return true;
    }
    // A typed column given a value it cannot keep becomes a QVariant column.
    void demote(Column &col)
    {
        std::vector<std::unique_ptr<VarBlock>> var;
        var.reserve(size_t(m_blocks));
        for (int k = 0; k < m_blocks; ++k) {
            auto vb = std::make_unique<VarBlock>();
            for (int i = 0; i < kBlock; ++i) {
                if (const int at = col.linkedRow((k << kShift) + i); at >= 0) {
                    vb->v[i] = col.from->Get(at, col.fromCol);
                } else if (col.kind == Kind::Number) {
                    vb->v[i] = numberValue(col.num[size_t(k)]->tag[i], col.num[size_t(k)]->v[i]);
                } else {
                    TextBlock &b = *col.text[size_t(k)];
                    if (b.tag[i] == kText)
                        vb->v[i] = QVariant(std::move(b.s[i]));
                    else if (b.tag[i] == kNullText)
                        vb->v[i] = QVariant(QMetaType::fromType<QString>());
                }
            }
            var.push_back(std::move(vb));
        }
        col.num.clear();
        col.text.clear();
        col.unlink();
        col.var = std::move(var);
        col.kind = Kind::Variant;
    }

    std::vector<Kind> m_declared;
    std::vector<Column> m_cols;
    int m_blocks = 0;
};
