#pragma once

#include "shell/DesktopPositions.h"

#include <QListWidget>

class QAction;

// A desktop of icons, each standing for an action of the main window (the item keeps the
// action's name). With free placement the icons stay where they are put, move together
// when dragged, and can be aligned; otherwise the view arranges them itself.
class TActionListView : public QListWidget
{
    Q_OBJECT

public:
    explicit TActionListView(QWidget *parent = nullptr, bool freePlacement = false);

    QListWidgetItem *AddAction(const QAction *action);
    static QString ActionNameOf(const QListWidgetItem *item);
    QListWidgetItem *ItemOf(const QString &actionName) const;

    QPoint ItemPosition(const QListWidgetItem *item) const;
    void SetItemPosition(QListWidgetItem *item, const QPoint &position);

    // Every selected icon moves by the offset.
    void MoveSelectedBy(const QPoint &offset);
    // Every selected icon takes the top (left) of the current icon.
    void AlignSelectedTop();
    void AlignSelectedLeft();
    void RemoveSelected();

    // Drops are taken only from a desktop view.
    static bool AcceptsDragFrom(const QObject *source);
    QPoint PressPosition() const { return m_pressPos; }

    // The remembered positions of the actions the view was loaded for.
    QList<RListItems> &Positions() { return m_positions; }
    // Takes the current place of every icon into the positions (by action name).
    void TakePositions();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool m_free;
    QPoint m_pressPos;
    QList<RListItems> m_positions;
};
