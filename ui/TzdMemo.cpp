/*
 * Holds plain text capped at MaxLength: clip runs after every text change and from SetMaxLength,
 * and cuts whatever exceeds the limit as TextLength counts it. Focus turns the background cyan, or
 * yellow when read-only, and leaving it turns it white.
 */
#include "ui/TzdMemo.h"

#include "ui/TzdEdit.h"

#include "core/InputCheck.h"

#include <QTextCursor>

TzdMemo::TzdMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, &TzdMemo::clip);
}

void TzdMemo::SetMaxLength(int length)
{
    m_maxLength = qMax(0, length);
    clip();
}

void TzdMemo::clip()
{
    if (m_maxLength <= 0)
        return;
    const int excess = TextLength(toPlainText()) - m_maxLength;
    if (excess <= 0)
        return;
    // What went in last stands before the cursor; a text set whole loses its end.
    QTextCursor c = textCursor();
    // With no selection and enough text before the cursor, the excess is cut just before the
    // cursor: with a limit of 10, 12 characters and the cursor at 7, the two characters ending at
    // 7 go. Otherwise the text loses its end.
    if (!c.hasSelection() && c.position() >= excess) {
        c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, excess);
    } else {
        c.movePosition(QTextCursor::End);
        c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, excess);
    }
    // The removal fires textChanged again, which runs clip anew.
    c.removeSelectedText();
}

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
