#pragma once

#include <QPlainTextEdit>

// The program's memo: focus colours; Enter stays a new line.
class TzdMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TzdMemo(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
