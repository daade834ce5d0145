#pragma once

#include <QColor>
#include <QLineEdit>
#include <QVariant>

// What an edit accepts while typing.
enum class TEditType : quint8 {
    etFree = 0,   // any text
    etNumber = 1, // a non-negative decimal number
    etInteger = 2 // a non-negative whole number
};

// Whether a typed character passes the key filter of an edit of that type holding text.
// ch is the character as typed: '\b' for backspace, '\r' for Enter.
bool EditKeyAccepted(TEditType type, const QString &text, QChar ch);

// The program's edit: typed values with Null for empty, a key filter by EditType, focus
// colours, and Enter moving on to the next control.
class TzdEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TzdEdit(QWidget *parent = nullptr);

    TEditType EditType() const { return m_editType; }
    // A number type keeps its characters also under paste and drop, and its value within
    // MaxValue.
    void SetEditType(TEditType type);
    // The largest value a number type takes, what the column it fills holds: an integer
    // column's range, an amount's twelve figures before the point (its cents stay exact).
    // A key that would go beyond is refused in the user's words; paste and drop are refused.
    double MaxValue() const { return m_maxValue; }
    void SetMaxValue(double max);
    bool TabOnEnter() const { return m_tabOnEnter; }
    void SetTabOnEnter(bool on) { m_tabOnEnter = on; }
    QColor ColorOnEnter() const { return m_colorOnEnter; }
    void SetColorOnEnter(const QColor &c) { m_colorOnEnter = c; }
    QColor ColorOnReadOnly() const { return m_colorOnReadOnly; }
    void SetColorOnReadOnly(const QColor &c) { m_colorOnReadOnly = c; }
    // Takes the parent's colour: focus does not recolour the edit.
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool on) { m_parentColor = on; }
    Qt::Alignment Alignment() const { return alignment(); }
    void SetAlignment(Qt::Alignment a) { setAlignment(a); }

    // Value properties; a text that does not convert throws EConvertError.
    double GetAsDouble() const;
    void SetAsDouble(double value);
    int GetAsInteger() const;
    void SetAsInteger(int value);
    QVariant GetAsDate() const;
    void SetAsDate(const QVariant &value);
    QVariant GetAsDateTime() const;
    void SetAsDateTime(const QVariant &value);
    QVariant GetAsVariant() const;
    void SetAsVariant(const QVariant &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Whether the text, as the key or paste would leave it, reads as a number within MaxValue.
    bool withinMax(const QString &text) const;

    TEditType m_editType = TEditType::etFree;
    double m_maxValue = 0;
    bool m_tabOnEnter = true;
    bool m_parentColor = false;
    QColor m_colorOnEnter;
    QColor m_colorOnReadOnly;
    QColor m_savedColor;
    bool m_recoloured = false;
};

// Shared by the program's controls: the background colour of a widget's edit area.
QColor BaseColor(const QWidget *w);
void SetBaseColor(QWidget *w, const QColor &c);
// Enter (Shift+Enter: back) moves the focus from w to the next (previous) control.
bool MoveFocusOnEnter(QWidget *w, QKeyEvent *event);
