#include "ui/TzdMemo.h"

#include "ui/TzdEdit.h"

TzdMemo::TzdMemo(QWidget *parent) : QPlainTextEdit(parent) {}

void TzdMemo::focusInEvent(QFocusEvent *event)
{
    SetBaseColor(this, isReadOnly() ? QColor(Qt::yellow) : QColor(Qt::cyan));
    QPlainTextEdit::focusInEvent(event);
}

void TzdMemo::focusOutEvent(QFocusEvent *event)
{
    SetBaseColor(this, Qt::white);
    QPlainTextEdit::focusOutEvent(event);
}
