/*
 * Provides the program's line edit and helpers its sibling controls share. A typed key passes two
 * checks in keyPressEvent: EditKeyAccepted filters the character by edit type against the text the
 * key would leave, then withinMax refuses a digit that would lift the number beyond MaxValue and
 * tells the user, naming the edit by its buddy label. Paste and drop go through TNumberValidator,
 * which joins a pattern to the same withinMax. The As getters and setters map empty text to zero
 * or Null and throw EConvertError through notA when text will not convert. Enter walks the Tab
 * chain, Ctrl+Enter clicks the window's confirm button, and focus recolours the background and
 * restores it afterwards.
 */
#include "ui/TzdEdit.h"

#include "core/Messages.h"
#include "ui/ConvertError.h"

#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

[[noreturn]] void notA(const char16_t *what, const QString &text)
{
    // [[noreturn]] lets the converters below end in notA without a return; the message carries the
    // offending text and the kind of value wanted.
    throw EConvertError(QStringLiteral("\"%1\" 不是有效的%2.").arg(text, QString::fromUtf16(what)));
}

QString floatText(double v)
{
    return QString::number(v, 'f', QLocale::FloatingPointShortest);
}

double toDouble(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        notA(u"数字", text);
    return v;
}

int toInteger(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        notA(u"整数", text);
    return v;
}

QDate toDate(const QString &text)
{
    // The single-letter month and day accept figures with or without a leading zero; the text is
    // trimmed first, and anything that still fails throws.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d"));
    if (!d.isValid())
        notA(u"日期", text);
    return d;
}

QDateTime toDateTime(const QString &text)
{
    const QString t = text.trimmed();
    // The formats are tried from most to least detailed and the first that parses wins, so a bare
    // date gives midnight.
    for (const QString &f : {QStringLiteral("yyyy-M-d H:m:s"), QStringLiteral("yyyy-M-d H:m"),
                             QStringLiteral("yyyy-M-d")}) {
        const QDateTime dt = QDateTime::fromString(t, f);
        if (dt.isValid())
            return dt;
    }
    notA(u"日期", text);
}

bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// What the integer and amount columns hold.
constexpr double kIntegerMax = std::numeric_limits<qint32>::max();
constexpr double kAmountMax = 999999999999.99;

// The characters of a number type, and a value within the edit's maximum.
class TNumberValidator : public QRegularExpressionValidator
{
public:
    TNumberValidator(const QString &pattern, const std::function<bool(const QString &)> &within,
                     QObject *parent)
        : QRegularExpressionValidator(QRegularExpression(pattern), parent), m_within(within)
    {
    }
    State validate(QString &input, int &pos) const override
    {
        const State s = QRegularExpressionValidator::validate(input, pos);
        return s == Invalid || m_within(input) ? s : Invalid;
    }

private:
    std::function<bool(const QString &)> m_within;
};

// The caption of the label that names the edit, without its accelerator and colon.
QString captionOf(const QWidget *edit)
{
    const QWidget *parent = edit->parentWidget();
    if (parent)
        for (const QLabel *l : parent->findChildren<QLabel *>())
            if (l->buddy() == edit) {
                // The accelerator ampersand is dropped and trailing ASCII or full-width colons are
                // chopped, so "&Amount:" gives "Amount".
                QString t = l->text().remove(QLatin1Char('&')).trimmed();
                while (t.endsWith(QLatin1Char(':')) || t.endsWith(u'：'))
                    t.chop(1);
                return t;
            }
    // When no label has the edit as its buddy, the message uses this fixed generic caption.
    return QStringLiteral("数值");
}

} // namespace

bool EditKeyAccepted(TEditType type, const QString &text, QChar ch)
{
    // Backspace and Enter pass every filter, so the user can always delete or confirm.
    const bool control = ch == QLatin1Char('\b') || ch == QLatin1Char('\r');
    const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    switch (type) {
    case TEditType::etFree:
        return true;
    case TEditType::etInteger:
        return control || digit;
    case TEditType::etNumber:
        if (control)
            return true;
        if (ch == QLatin1Char('.'))
            return !text.isEmpty() && !text.contains(QLatin1Char('.'));
        if (ch == QLatin1Char('0'))
            return text.contains(QLatin1Char('.')) || !text.startsWith(QLatin1Char('0'));
        return digit;
    }
    return true;
}

QColor BaseColor(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

void SetBaseColor(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

bool MoveFocusOnEnter(QWidget *w, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget *window = w->window();
    if (!window || window == w)
        return false;
    // Ctrl+Enter is 确定 in every input window: the window's default button, else the one
    // captioned so.
    if (event->modifiers() & Qt::ControlModifier) {
        // A default button always wins; a button captioned 确定 is taken only while nothing has been
        // found yet, so it is the first such one in findChildren order.
        QPushButton *ok = nullptr;
        for (QPushButton *b : window->findChildren<QPushButton *>())
            if (b->isVisibleTo(window) && b->isEnabled() &&
                (b->isDefault() || (!ok && b->text().remove(u'&') == u"确定")))
                ok = b;
        // With no such button, returning false lets the edit handle Enter itself.
        if (!ok)
            return false;
        ok->click();
        event->accept();
        return true;
    }
    const bool back = event->modifiers() & Qt::ShiftModifier;
    QWidget *next = back ? w->previousInFocusChain() : w->nextInFocusChain();
    // Walk to the next control that takes the focus by Tab, as dialog navigation does.
    while (next && next != w &&
           (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisibleTo(window) ||
            !next->isEnabled() || next->window() != window))
        next = back ? next->previousInFocusChain() : next->nextInFocusChain();
    // If the walk comes back to w, no control qualifies and the focus stays where it is, yet the
    // key is still consumed.
    if (next && next != w)
        next->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    event->accept();
    return true;
}

TzdEdit::TzdEdit(QWidget *parent)
    : QLineEdit(parent), m_colorOnEnter(Qt::cyan), m_colorOnReadOnly(Qt::yellow)
{
}

void TzdEdit::SetEditType(TEditType type)
{
    m_editType = type;
    const auto within = [this](const QString &text) { return withinMax(text); };
    switch (type) {
    case TEditType::etFree:
        setValidator(nullptr);
        // A free edit has no maximum, and withinMax passes every text for it.
        m_maxValue = 0;
        break;
    case TEditType::etInteger:
        // Setting the type resets the maximum to the column default, so SetMaxValue must be called
        // after SetEditType for its value to stick.
        m_maxValue = kIntegerMax;
        setValidator(new TNumberValidator(u"\\d*"_s, within, this));
        break;
    case TEditType::etNumber:
        m_maxValue = kAmountMax;
        setValidator(new TNumberValidator(u"\\d*(\\.\\d*)?"_s, within, this));
        break;
    }
}

void TzdEdit::SetMaxValue(double max)
{
    m_maxValue = max;
}

bool TzdEdit::withinMax(const QString &text) const
{
    // Empty text passes so the field can be cleared; any other text must parse, and a value equal
    // to the maximum is still allowed.
    if (m_editType == TEditType::etFree || text.isEmpty())
        return true;
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && v <= m_maxValue;
}

void TzdEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_tabOnEnter && MoveFocusOnEnter(this, event))
        return;
    QChar ch;
    switch (event->key()) {
    case Qt::Key_Backspace:
        ch = QLatin1Char('\b');
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ch = QLatin1Char('\r');
        break;
    case Qt::Key_Delete:
        break; // a key, not a typed character
    default:
        if (!event->text().isEmpty())
            ch = event->text().at(0);
    }
    // A selection goes when the key comes: the filter judges the text left beside it.
    QString kept = text();
    // kept drops the selected span because the key replaces it: in "1.5" with ".5" selected, kept
    // is "1", on which a new point is accepted.
    if (hasSelectedText())
        kept.remove(selectionStart(), selectedText().size());
    // Marking the refused key accepted keeps it from the line edit.
    if (!ch.isNull() && !EditKeyAccepted(m_editType, kept, ch)) {
        event->accept();
        return;
    }
    // A figure that would take the value beyond what its column holds stops here, told.
    if (!ch.isNull() && ch.isDigit() && !isReadOnly()) {
        QString next = text();
        const int from = hasSelectedText() ? selectionStart() : cursorPosition();
        // The digit goes in at the cursor or replaces the selection: with the maximum 2147483647,
        // typing 8 after 214748364 makes 2147483648, which is refused.
        next.replace(from, int(selectedText().size()), ch);
        if (!withinMax(next)) {
            event->accept();
            // The maximum is shown whole for an integer edit and with two decimals otherwise.
            ShowInfo(u"%1最大只能是 %2."_s.arg(captionOf(this),
                                               m_editType == TEditType::etInteger
                                                   ? QString::number(qint64(m_maxValue))
                                                   : QString::number(m_maxValue, 'f', 2)));
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TzdEdit::focusInEvent(QFocusEvent *event)
{
    // With ParentColor on, focus leaves the colour alone, and focusOutEvent, finding m_recoloured
    // false, restores nothing.
    if (!m_parentColor) {
        if (!m_recoloured) // a second focus-in would save the focus colour itself
            m_savedColor = BaseColor(this);
        m_recoloured = true;
        SetBaseColor(this, isReadOnly() ? m_colorOnReadOnly : m_colorOnEnter);
    }
    QLineEdit::focusInEvent(event);
}

void TzdEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_recoloured) {
        SetBaseColor(this, m_savedColor);
        m_recoloured = false;
    }
    QLineEdit::focusOutEvent(event);
}

double TzdEdit::GetAsDouble() const
{
    // Empty reads as 0 and 0 is written as empty, so a zero round-trips as a blank field; other
    // text that does not parse throws.
    return text().isEmpty() ? 0.0 : toDouble(text());
}

void TzdEdit::SetAsDouble(double value)
{
    // Written in the shortest form that reads back to the same double, without an exponent, so 0.1
    // shows as 0.1.
    setText(value == 0 ? QString() : floatText(value));
}

int TzdEdit::GetAsInteger() const
{
    return text().isEmpty() ? 0 : toInteger(text());
}

void TzdEdit::SetAsInteger(int value)
{
    setText(value == 0 ? QString() : QString::number(value));
}

QVariant TzdEdit::GetAsDate() const
{
    // An empty field gives Null; non-empty text must parse with toDate or this throws.
    return text().isEmpty() ? QVariant() : QVariant(toDate(text()));
}

void TzdEdit::SetAsDate(const QVariant &value)
{
    if (isNull(value)) {
        clear();
        return;
    }
    const QDate d = value.toDate();
    // A value that does not convert to a valid date throws rather than clearing the field.
    if (!d.isValid())
        notA(u"日期", value.toString());
    setText(d.toString(kDateFormat));
}

QVariant TzdEdit::GetAsDateTime() const
{
    return text().isEmpty() ? QVariant() : QVariant(toDateTime(text()));
}

void TzdEdit::SetAsDateTime(const QVariant &value)
{
    if (isNull(value)) {
        clear();
        return;
    }
    const QDateTime dt = value.toDateTime();
    if (!dt.isValid())
        notA(u"日期", value.toString());
    setText(dt.toString(kDateTimeFormat));
}

QVariant TzdEdit::GetAsVariant() const
{
    if (text().isEmpty())
        return QVariant();
    switch (m_editType) {
    case TEditType::etNumber:
        // The result is typed by edit type: a double for a number edit, an int for an integer edit
        // and the raw text for a free one.
        return toDouble(text());
    case TEditType::etInteger:
        return toInteger(text());
    case TEditType::etFree:
        break;
    }
    return text();
}

void TzdEdit::SetAsVariant(const QVariant &value)
{
    if (isNull(value)) {
        clear();
        return;
    }
    switch (m_editType) {
    case TEditType::etNumber:
        // Conversion goes through QVariant, so a value that does not read as a number is written
        // as 0.
        setText(floatText(value.toDouble()));
        return;
    case TEditType::etInteger:
        setText(QString::number(value.toInt()));
        return;
    case TEditType::etFree:
        break;
    }
    setText(value.toString());
}
