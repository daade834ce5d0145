/*
 * Combo box that tints its base cyan while focused and white otherwise, and emits Change on user
 * picks. On a fixed list, Delete clears the selection and also emits Change. When tab-on-Enter is
 * on, MoveFocusOnEnter sees each key first.
 */
#include "ui/TzdComboBox.h"

#include "ui/TzdEdit.h"

#include <QKeyEvent>

TzdComboBox::TzdComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, &TzdComboBox::Change);
}

void TzdComboBox::setEditable(bool editable)
{
    QComboBox::setEditable(editable);
    if (editable)
        setCompleter(nullptr);
}

QString TzdComboBox::GetSelectedText() const
{
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void TzdComboBox::keyPressEvent(QKeyEvent *event)
{
    if (m_tabOnEnter && MoveFocusOnEnter(this, event))
        return;
    // Editable combos keep Delete for editing their text.
    if (event->key() == Qt::Key_Delete && !isEditable()) {
        setCurrentIndex(-1);
        emit Change();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TzdComboBox::focusInEvent(QFocusEvent *event)
{
    SetBaseColor(this, Qt::cyan);
    QComboBox::focusInEvent(event);
}

void TzdComboBox::focusOutEvent(QFocusEvent *event)
{
    SetBaseColor(this, Qt::white);
    QComboBox::focusOutEvent(event);
}
