#pragma once

#include <QComboBox>

// The program's combo box: focus colours, Enter moves on, Delete empties a fixed list.
// A combo that is not editable is the fixed drop-down list.
class TzdComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TzdComboBox(QWidget *parent = nullptr);

    // Hides QComboBox::setEditable on purpose: typed text is never completed inline from
    // the items (the user types a new name that begins like an existing one).
    void setEditable(bool editable);

    // The selected item's text, empty when nothing is selected.
    QString GetSelectedText() const;
    // Whether Enter moves the focus on (on by default).
    void SetTabOnEnter(bool on) { m_tabOnEnter = on; }

signals:
    // The selection was changed by the user (pick, or Delete on a fixed list).
    void Change();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_tabOnEnter = true;
};
