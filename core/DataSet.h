#pragma once

#include "core/Field.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QSqlQuery;
class TCellStore;
class TDataSet;
class TFilterExpr;

enum class TDataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };

// A stable row id: it names the same row while the data set stays open, whatever
// the filter and sort do. Rows of an earlier open are never found again.
struct TBookmark
{
    quint32 generation = 0;
    int row = -1;
    bool IsValid() const { return row >= 0; }
    bool operator==(const TBookmark &o) const = default;
};

struct TLocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false; // a text key matches values that begin with it
};

struct TSortKey
{
    QString field;
    bool descending = false;
};

// Something bound to a data set (a grid model): told about every change of the
// rows it shows. While the data set's controls are disabled nothing is sent; the
// first EnableControls that ends the batch sends one reset.
class TDataLink
{
public:
    virtual ~TDataLink() = default;
    virtual void BeginReset() {}
    virtual void EndReset() {}
    virtual void BeginInsertRow(int row) {}
    virtual void EndInsertRow() {}
    virtual void BeginRemoveRow(int row) {}
    virtual void EndRemoveRow() {}
    // The row at `from` moves so that it ends up at `to` (positions after the move).
    virtual void BeginMoveRow(int from, int to) {}
    virtual void EndMoveRow() {}
    virtual void RowChanged(int row) {}
    virtual void CurrentChanged(int row) {}
    virtual void StateChanged(TDataSetState state) {}
    // Editors hold a value not yet written to the row: write it now.
    virtual void UpdateData() {}
    // The data set goes away.
    virtual void DataSetDestroyed() {}
};

using TDataSetNotifyEvent = std::function<void(TDataSet &)>;
using TFieldNotifyEvent = std::function<void(TDataSet &, TField *)>;
using TFilterRecordEvent = std::function<bool(TDataSet &)>;

// The in-memory row set under every business object: fields, rows, a current
// row, browse/edit/insert states, locate, bookmarks, filter and sort. Every
// reader (grids, export, print, sums, the record count) sees the rows through
// the filter and in the sort order.
class TDataSet
{
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet &) = delete;
    TDataSet &operator=(const TDataSet &) = delete;

    // Business objects publish their rows as DataSet; here the object is its rows.
    TDataSet *DataSet() { return this; }
    const TDataSet *DataSet() const { return this; }

    // --- fields -----------------------------------------------------------------
    int FieldCount() const { return int(m_fields.size()); }
    TField *Field(int index) const; // nullptr when out of range
    QList<TField *> Fields() const;
    // Look-up ignores case (PostgreSQL returns lower-case names).
    TField *FindField(const QString &name) const;
    TField *FieldByName(const QString &name) const; // throws EDatabaseError when missing
    // Only the named fields add up over the rows (see TField::Summed).
    void SetSummedFields(const QStringList &names);

    // --- state ------------------------------------------------------------------
    bool Active() const { return m_state != TDataSetState::Inactive; }
    TDataSetState State() const { return m_state; }
    bool Modified() const { return m_modified; }
    void Close();

    // --- navigation over the visible rows ---------------------------------------
    int RecordCount() const { return int(m_view.size()); }
    bool IsEmpty() const { return m_view.empty(); }
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    int RecNo() const { return m_pos + 1; } // 1-based; 0 when empty
    void SetRecNo(int recNo);

    // --- editing ----------------------------------------------------------------
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Deletes the current row when there is one (rows in memory only).
    virtual void DeleteCurrent();
    // Deletes rows until none is left.
    virtual void DeleteAll();
    // Removes every row, leaving the fields and the set open.
    void EmptyDataSet();
    // Editors bound to the set hand over the values they hold (no post).
    void UpdateRecord();
    // Posts a pending change (or cancels it when nothing changed), as navigation does.
    // Editors bound to the set hand over what they hold first, even while it browses.
    void CheckBrowseMode();

    // --- search and bookmarks ---------------------------------------------------
    // keyFields "A" or "A;B"; values one value or a QVariantList, one per field.
    bool Locate(const QString &keyFields, const QVariant &keyValues, TLocateOptions options = {});
    TBookmark Bookmark() const;
    bool BookmarkValid(const TBookmark &bookmark) const;
    bool GotoBookmark(const TBookmark &bookmark);

    // --- filter -----------------------------------------------------------------
    // Filter text: comparisons (=, <>, <, >, <=, >=) of a field with a literal
    // ('text', number, #yyyy-mm-dd#, true, false), "= null" / "<> null",
    // "like 'x%'" (case-insensitive, % and _ wild cards), and, or, not, brackets.
    // An invalid text raises EDatabaseError and leaves the filter as it was.
    const QString &Filter() const { return m_filterText; }
    void SetFilter(const QString &text);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool filtered);
    // A predicate that reads the row under test through the fields; applies
    // together with the filter text while Filtered is on.
    void SetOnFilterRecord(TFilterRecordEvent predicate);
    // Quotes a text as a filter literal ('it''s').
    static QString FilterQuote(const QString &text);
    // The filter "field contains text", every typed character (%, *, _, quotes) matching
    // only itself.
    static QString FilterContains(const QString &field, const QString &text);

    // --- sort -------------------------------------------------------------------
    // "Code, Name DESC" or "Code ASC,Name DESC"; empty removes the sort. Texts sort
    // by the Chinese collation, Null first. An unknown field raises EDatabaseError.
    QString Sort() const;
    void SetSort(const QString &sort);
    QList<TSortKey> SortKeys() const { return m_sortKeys; }
    void SetSortKeys(const QList<TSortKey> &keys);

    // --- readers ----------------------------------------------------------------
    // Sum of a field over the visible rows as floating values (Null counts 0); the
    // current row stays.
    double SumColumn(const TField *field);
    // The field's text of every visible row joined with the separator; the cursor
    // ends past the last row.
    QString JoinColumn(const TField *field, const QString &separator);
    // The stored value and the display text of a visible row (0-based), without
    // moving the cursor; the row being edited shows its pending values.
    QVariant ValueAt(int row, const TField *field) const;
    QString DisplayTextAt(int row, const TField *field) const;
    // Bookmark of a visible row (0-based).
    TBookmark BookmarkAt(int row) const;

    // --- bound controls ---------------------------------------------------------
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    void AddLink(TDataLink *link);
    void RemoveLink(TDataLink *link);

    // --- events -----------------------------------------------------------------
    TDataSetNotifyEvent BeforePost; // throw (e.g. Abort()) to refuse the post
    TDataSetNotifyEvent AfterPost;
    TDataSetNotifyEvent BeforeDelete; // throw to refuse the delete
    TDataSetNotifyEvent AfterDelete;  // the row is gone
    TDataSetNotifyEvent AfterScroll;  // the current row changed
    TDataSetNotifyEvent OnStateChange;
    TFieldNotifyEvent OnDataChange;  // a field of the current row was written
    TDataSetNotifyEvent OnNewRecord; // a new row was started; set defaults here
    // Sets the calculated fields of the row in hand (after a fill, on every change
    // while editing and on post).
    TDataSetNotifyEvent OnCalcFields;

protected:
    // The set's own rules for the row being posted (amounts, rounding), run before
    // BeforePost: whoever handles BeforePost cannot drop them.
    virtual void postRules() {}
    // A field made and attached by the caller's class; the set owns it.
    template <class F> F *attachField(std::unique_ptr<F> field)
    {
        F *f = field.get();
        attach(std::unique_ptr<TField>(std::move(field)));
        return f;
    }
    void attach(std::unique_ptr<TField> field);

    // Opening: declare the storage (persistent fields plus the result columns of
    // a query), put rows in, then finish.
    void openEmpty();
    // Fills from a query positioned before its first row; persistent fields bind
    // to result columns by name, other columns get hidden fields of their own
    // (visible ones when the set has no persistent fields).
    void openFrom(QSqlQuery &query);
    // A row openFrom has just read: its values by field, before any view is built.
    class TReadRow
    {
    public:
        QVariant Value(const TField *field) const;
        double AsFloat(const TField *field) const { return Value(field).toDouble(); }
        void Set(const TField *field, const QVariant &value);
        // A value as a statement gave it, kept as the row's own columns are (texts read
        // apart, once per key).
        void SetRead(const TField *field, const QVariant &value);
        // A float, kept as SetRead(field, QVariant(value)) keeps it, without the QVariant.
        void SetRead(const TField *field, double value);
        void SetRead(const TField *field, bool value) = delete; // not a float
        void SetRead(const TField *field, int value) = delete;
        void SetRead(const TField *field, qint64 value) = delete;
        // Cell (row, col) of a store of values read apart (once per key, for many rows),
        // read as SetRead(field, from->Get(row, col)) would keep it: the row names the cell
        // rather than copying it, until the row's cell is written.
        void SetRead(const TField *field, const std::shared_ptr<const TCellStore> &from, int row,
                     int col);
        // The field's value as a key (ids of heads, wares): false when it is null.
        bool Key(const TField *field, qint64 &key) const;

    private:
        friend class TDataSet;
        TCellStore *m_cells = nullptr;
        int m_row = -1;
    };
    // The same, with the figures a row's values give set as each row is read (no edit,
    // post or events per row); a row for which fill answers false is left out.
    void openFrom(QSqlQuery &query, const std::function<bool(TReadRow &)> &fill);
    // The same in two passes: gather sees each row as it is read (the keys it names), and
    // fill sets the values of every row once all are read (what the keys name, read once
    // per key in between).
    // `order` names integer fields (ids) the rows are put in order of before fill sees
    // them, nulls first: the engine need not sort wide rows the statement could give in
    // any order.
    void openFrom(QSqlQuery &query, const std::function<void(TReadRow &)> &gather,
                  const std::function<bool(TReadRow &)> &fill, const QStringList &order = {});
    void removeDynamicFields();

private:
    friend class TField;
    friend class TFilterExpr;
    friend class TDataSetSorter;

    TCellStore &cells() { return *m_cells.get(); }
    const TCellStore &cells() const { return *m_cells.get(); }
    QVariant cell(int row, int col) const;
    int newRow();
    void clearRows();
    void readRows(QSqlQuery &query, const std::function<bool(TReadRow &)> &fill);
    void orderRows(const QStringList &order);
    void layoutColumns();
    void finishOpen();

    // Value of a field in the row in hand (row under test, edit buffer, current row).
    QVariant fieldRaw(const TField *f) const;
    void setFieldRaw(TField *f, const QVariant &normalized);
    QVariant rowValue(int storageRow, int col) const;
    int currentRow() const { return m_pos >= 0 ? m_view[size_t(m_pos)] : -1; }
    bool editing() const
    {
        return m_state == TDataSetState::Edit || m_state == TDataSetState::Insert;
    }
    void requireActive() const;
    void setState(TDataSetState state);
    void moveTo(int pos, bool scrolled);
    void calcRow(int storageRow, bool intoBuffer);
    bool hasCalcFields() const;
    void startNew(int pos);
    void removeFromView(int pos);
    void dropRow(int storageRow);
    int viewPosition(const TBookmark &bookmark) const;

    // View maintenance.
    void rebuildView(bool keepCurrent);
    bool passesFilter(int storageRow);
    void fieldLayoutChanged();

    // Link notifications (held back while controls are disabled).
    template <class Fn> void notify(Fn fn)
    {
        if (m_disableCount > 0) {
            m_resetPending = true;
            return;
        }
        const auto links = m_links;
        for (TDataLink *l : links)
            fn(l);
    }

    std::vector<std::unique_ptr<TField>> m_fields;
    std::vector<std::unique_ptr<TField>> m_retiredFields; // dynamic fields of an earlier open

    int m_colCount = 0;
    std::unique_ptr<TCellStore> m_cells;
    std::vector<quint8> m_deleted;
    int m_rowCount = 0;
    quint32 m_generation = 0;

    std::vector<int> m_view;
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;

    TDataSetState m_state = TDataSetState::Inactive;
    std::vector<QVariant> m_buffer;
    int m_editRow = -1;
    bool m_modified = false;
    int m_ctxRow = -1;        // row under test while filtering or calculating
    bool m_ctxBuffer = false; // calculating into the edit buffer

    QString m_filterText;
    bool m_filtered = false;
    std::shared_ptr<TFilterExpr> m_filterExpr;
    TFilterRecordEvent m_filterRecord;

    QList<TSortKey> m_sortKeys;
    QString m_sortText;
    struct SortColumn
    {
        const TField *field;
        bool descending;
    };
    std::vector<SortColumn> m_sortColumns;

    int m_disableCount = 0;
    bool m_resetPending = false;
    bool m_currentPending = false;
    std::vector<TDataLink *> m_links;
};

// Freezes the bound controls of a data set while it lives: one reset when it ends
// instead of a signal per row.
class TBatchGuard
{
public:
    explicit TBatchGuard(TDataSet &dataSet) : m_dataSet(dataSet) { m_dataSet.DisableControls(); }
    ~TBatchGuard() { m_dataSet.EnableControls(); }
    TBatchGuard(const TBatchGuard &) = delete;
    TBatchGuard &operator=(const TBatchGuard &) = delete;

private:
    TDataSet &m_dataSet;
};
