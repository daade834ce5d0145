#pragma once

#include <QPlainTextEdit>

// The program's memo: focus colours; Enter stays a new line.
class TzdMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TzdMemo(QWidget *parent = nullptr);

    // The most characters it holds, as a line edit's (0: no limit): what is typed or pasted
    // beyond it is dropped where it went in.
    void SetMaxLength(int length);
    int MaxLength() const { return m_maxLength; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void clip();

    int m_maxLength = 0;
};
