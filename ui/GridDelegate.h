#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class TzdDBGrid;

// Draws the grid's cells (colours, the window's drawing hook, the ellipsis button) and
// makes its editors: a line edit, with a "..." button in ellipsis columns.
class TGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TGridDelegate(TzdDBGrid *grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // Where the ellipsis button of a cell is drawn.
    static QRect ButtonRect(const QRect &cell);
    // The editor made last, while it lives.
    QWidget *OpenEditor() const { return m_editor; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    TzdDBGrid *m_grid;
    mutable QPointer<QWidget> m_editor;
};
