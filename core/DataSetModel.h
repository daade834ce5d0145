#pragma once

#include "core/DataSet.h"

#include <QAbstractTableModel>
#include <QList>

// A table model over any data set for the grids: one column per visible field
// (headers from the labels), the rows as the data set shows them (filtered and
// sorted), edits through the fields, and the data set's current row announced.
// Within a batch of the data set (TBatchGuard) the model gets one reset at the end.
class TDataSetModel : public QAbstractTableModel, private TDataLink
{
    Q_OBJECT

public:
    // The stored value of the cell's field, typed (Qt::EditRole gives text).
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit TDataSetModel(TDataSet *dataSet = nullptr, QObject *parent = nullptr);
    ~TDataSetModel() override;

    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet);
    // No cell can be edited through the model.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool ReadOnly() const { return m_readOnly; }

    TField *FieldOfColumn(int column) const;
    int ColumnOfField(const TField *field) const; // -1 when the field shows in no column
    // Columns follow the visible fields again (after a field's visibility changed).
    void RefreshColumns();

    int CurrentRow() const; // the data set's current row, -1 when none
    // Moves the data set to the row (a pending edit of another row is posted first).
    void SetCurrentRow(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Moves to the row, starts editing and writes the field (no post: leaving the
    // row or Post does that). A value the field refuses shows its message.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // The user began typing into a cell of the row: the row goes into edit state at once,
    // so that its window sees the change while the cell editor is still open.
    bool EditRow(int row);

signals:
    void currentRowChanged(int row);
    void stateChanged(TDataSetState state);
    // The data set wants the value of an editor still open over it (the views commit it).
    void updateDataRequested();

private:
    void BeginReset() override;
    void EndReset() override;
    void BeginInsertRow(int row) override;
    void EndInsertRow() override;
    void BeginRemoveRow(int row) override;
    void EndRemoveRow() override;
    void BeginMoveRow(int from, int to) override;
    void EndMoveRow() override;
    void RowChanged(int row) override;
    void CurrentChanged(int row) override;
    void StateChanged(TDataSetState state) override;
    void UpdateData() override;
    void DataSetDestroyed() override;

    void loadColumns();
    const TField *liveField(int column) const;

    struct Column
    {
        TField *field;
        int index; // position in the data set's fields, to notice a field that went away
    };
    TDataSet *m_dataSet = nullptr;
    QList<Column> m_columns;
    int m_rows = 0;
    bool m_resetting = false;
    bool m_readOnly = false;
    bool m_writing = false; // an editor's value is on its way in: no second request
};
