#pragma once

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableWidget;
class TDataSet;

// "排序": the sortable fields with a direction each, in the order of priority.
class TSortFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TSortFrm(QWidget *parent = nullptr);

    // Every data field that is not a blob or memo (and, unless allFields, visible).
    void Fill(const TDataSet &dataSet, bool allFields);
    // Reads a sort text ("Code ASC,Name DESC"; a name without a direction is ascending):
    // each named field gets its direction and moves to the next place from the top.
    void SetSortString(const QString &sort);
    // "Code ASC,Name DESC" of the rows with a direction, from the top.
    QString GetSortString() const;

    int RowCount() const { return int(m_rows.size()); }
    QString FieldNameAt(int row) const { return m_rows.at(row).name; }
    QString DirectionAt(int row) const { return m_rows.at(row).direction; }
    int CurrentRow() const;
    void SetCurrentRow(int row);
    // Empty -> ascending -> descending -> empty.
    void CycleDirection(int row);
    void MoveRow(int from, int to);
    void upBtn1Click();
    void downBtn1Click();

    // Shows the dialog over the data set's fields; on OK sort holds the new sort text.
    static bool Execute(const TDataSet &dataSet, QString &sort, QWidget *parent = nullptr);

private:
    struct Row
    {
        QString name;
        QString label;
        QString direction; // "ASC", "DESC" or empty
    };
    void refill(int current);
    void updateButtons();

    QTableWidget *m_grid;
    QPushButton *m_up;
    QPushButton *m_down;
    QList<Row> m_rows;
    bool m_filling = false;
};
