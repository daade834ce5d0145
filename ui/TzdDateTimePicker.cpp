/*
 * Wraps a date editor so its value is read and written as a QVariant, where an invalid QVariant
 * stands for no date. An optional check box inside the field's left edge carries that state: while
 * it is shown and unchecked, the getters return Null, and each setter checks or unchecks it by
 * whether the value is Null. SetShowCheckbox reserves room for the box in the text margin and the
 * size hints, and placeCheckbox re-centres it on each resize. Focus turns the background cyan and
 * leaving it turns it white.
 */
#include "ui/TzdDateTimePicker.h"

#include "ui/TzdEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QResizeEvent>

namespace {
bool isNull(const QVariant &v)
{
    // An empty QVariant and one whose value reads as null are both taken as no value.
    return !v.isValid() || v.isNull();
}
} // namespace

TzdDateTimePicker::TzdDateTimePicker(QWidget *parent) : QDateTimeEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("CheckBox"));
    m_check->setFocusPolicy(Qt::NoFocus);
    m_check->setChecked(false);
    m_check->hide();
    // Forwarding toggled makes CheckedChanged fire for the user's clicks and for SetChecked alike,
    // and only when the state actually flips.
    connect(m_check, &QCheckBox::toggled, this, &TzdDateTimePicker::CheckedChanged);
    setDateTime(QDateTime::currentDateTime());
}

namespace {
constexpr int kCheckboxRoom = 18;
}

void TzdDateTimePicker::SetShowCheckbox(bool show)
{
    m_showCheckbox = show;
    m_check->setVisible(show);
    // The text margin shifts the date right by the box's room, so the box at the left edge does
    // not cover the text.
    lineEdit()->setTextMargins(show ? kCheckboxRoom : 0, 0, 0, 0);
    placeCheckbox();
    // Layouts ask for the size hints again, which grow by kCheckboxRoom while the box is shown.
    updateGeometry();
}

QSize TzdDateTimePicker::sizeHint() const
{
    QSize s = QDateTimeEdit::sizeHint();
    if (m_showCheckbox)
        s.rwidth() += kCheckboxRoom;
    return s;
}

QSize TzdDateTimePicker::minimumSizeHint() const
{
    QSize s = QDateTimeEdit::minimumSizeHint();
    if (m_showCheckbox)
        s.rwidth() += kCheckboxRoom;
    return s;
}

bool TzdDateTimePicker::Checked() const
{
    return m_check->isChecked();
}

void TzdDateTimePicker::SetChecked(bool checked)
{
    m_check->setChecked(checked);
}

QVariant TzdDateTimePicker::GetAsDateTime() const
{
    // nullNow is true only while the box is shown and unchecked; without the box the picker always
    // yields a value.
    return nullNow() ? QVariant() : QVariant(dateTime());
}

QVariant TzdDateTimePicker::GetAsDate() const
{
    return nullNow() ? QVariant() : QVariant(dateTime().date());
}

QVariant TzdDateTimePicker::GetAsTime() const
{
    return nullNow() ? QVariant() : QVariant(dateTime().time());
}

void TzdDateTimePicker::SetAsDateTime(const QVariant &value)
{
    if (isNull(value)) {
        // A Null value still leaves a date on screen, the current one; with the box shown, it is
        // unchecking the box that makes the getters return Null.
        setDateTime(QDateTime::currentDateTime());
        if (m_showCheckbox)
            SetChecked(false);
        return;
    }
    // A date keeps its time of day at midnight; a date-time is taken unchanged.
    setDateTime(value.typeId() == QMetaType::QDate ? value.toDate().startOfDay()
                                                   : value.toDateTime());
    if (m_showCheckbox)
        SetChecked(true);
}

void TzdDateTimePicker::SetAsDate(const QVariant &value)
{
    SetAsDateTime(value);
}

void TzdDateTimePicker::SetAsTime(const QVariant &value)
{
    if (isNull(value)) {
        // Unlike SetAsDateTime, Null with the box shown only unchecks it and leaves the date and
        // time as they were.
        if (m_showCheckbox)
            SetChecked(false);
        else
            setDateTime(QDateTime::currentDateTime());
        return;
    }
    // A QTime replaces only the time of day and keeps the date; any other value is read as a
    // date-time.
    if (value.typeId() == QMetaType::QTime)
        setTime(value.toTime());
    else
        setDateTime(value.toDateTime());
    if (m_showCheckbox)
        SetChecked(true);
}

void TzdDateTimePicker::Clear()
{
    setDateTime(QDateTime::currentDateTime());
    SetAsDate(QVariant());
}

void TzdDateTimePicker::SetFirstDayOfMonth()
{
    const QDate today = QDate::currentDate();
    SetAsDate(QDate(today.year(), today.month(), 1));
}

void TzdDateTimePicker::SetLastDayOfMonth()
{
    const QDate today = QDate::currentDate();
    // daysInMonth of today's month gives its last day, so a leap-year February ends on the 29th.
    SetAsDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

void TzdDateTimePicker::focusInEvent(QFocusEvent *event)
{
    SetBaseColor(this, Qt::cyan);
    QDateTimeEdit::focusInEvent(event);
}

void TzdDateTimePicker::focusOutEvent(QFocusEvent *event)
{
    SetBaseColor(this, Qt::white);
    QDateTimeEdit::focusOutEvent(event);
}

void TzdDateTimePicker::resizeEvent(QResizeEvent *event)
{
    QDateTimeEdit::resizeEvent(event);
    placeCheckbox();
}

void TzdDateTimePicker::placeCheckbox()
{
    const QSize s = m_check->sizeHint();
    // The box sits three pixels from the left and is centred vertically: a field 24 high with a
    // box hint 14 high puts the box at y 5.
    m_check->setGeometry(3, (height() - s.height()) / 2, s.width(), s.height());
}
