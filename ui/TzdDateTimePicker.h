#pragma once

#include <QDateTimeEdit>
#include <QVariant>

class QCheckBox;

// The program's date picker: values as QVariant with Null for an unchecked box, and the
// month helpers of report and finder windows. The check box is shown on request.
class TzdDateTimePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    // The check box sits inside the field: room for it besides the whole date.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    explicit TzdDateTimePicker(QWidget *parent = nullptr);

    bool ShowCheckbox() const { return m_showCheckbox; }
    void SetShowCheckbox(bool show);
    bool Checked() const;
    void SetChecked(bool checked);

    QVariant GetAsDate() const;
    void SetAsDate(const QVariant &value);
    QVariant GetAsDateTime() const;
    void SetAsDateTime(const QVariant &value);
    QVariant GetAsTime() const;
    void SetAsTime(const QVariant &value);

    void Clear();
    void SetFirstDayOfMonth();
    void SetLastDayOfMonth();

signals:
    void CheckedChanged(bool checked);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool nullNow() const { return m_showCheckbox && !Checked(); }
    void placeCheckbox();

    QCheckBox *m_check;
    bool m_showCheckbox = false;
};
