#pragma once

#include "ui/ModalWindow.h"
#include "ui/RepaintThrottle.h"

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class TStockCarrier;
class TzdDateTimePicker;
class TzdMemo;

// The carry-forward window: a warning, the end date, progress, and the button that runs
// the carry-forward.
class TCarrierFrm : public TModalWindow
{
    Q_OBJECT

public:
    explicit TCarrierFrm(QWidget *owner = nullptr);
    ~TCarrierFrm() override;

    // Asks, runs the carry-forward to the chosen date, tells and closes. An error of the
    // run goes on to the application's error handling; the window stays open.
    void Button1Click();
    // (Count, Position: the wares still to do): the bar fills with the wares done, full
    // when the run is through.
    void CalcProgress(int count, int position);

    TStockCarrier &Carrier() const { return *m_carrier; }
    TzdDateTimePicker *DtpCarryDate1() const { return m_date; }
    QProgressBar *ProgressBar1() const { return m_progress; }
    TzdMemo *Memo1() const { return m_memo; }
    QPushButton *Button1() const { return m_run; }
    QPushButton *Button2() const { return m_cancel; }

private:
    std::unique_ptr<TStockCarrier> m_carrier;
    TzdMemo *m_memo;
    TzdDateTimePicker *m_date;
    QProgressBar *m_progress;
    QPushButton *m_run, *m_cancel;
    TRepaintThrottle m_painted;
};
