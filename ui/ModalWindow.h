#pragma once

#include "ui/TaFrm.h"

class QEventLoop;

// A plain window of the program that can also run modally, as a dialog does: ShowModal
// blocks until the window closes and answers the result set by CloseWith (0 when it was
// closed otherwise, as the Cancel of a dialog).
class TModalWindow : public TaFrm
{
    Q_OBJECT

public:
    enum Result { mrNone = 0, mrOk = 1, mrCancel = 2 };

    explicit TModalWindow(QWidget *owner = nullptr);
    int ShowModal();
    int ModalResult() const { return m_result; }
    // Sets the result and closes the window.
    void CloseWith(int result);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Esc that no control took closes the window, as a dialog's Cancel does.
    void keyPressEvent(QKeyEvent *event) override;
    // Modal windows of the program open in the middle of the main window.
    void centreOnMainWindow();

private:
    QEventLoop *m_loop = nullptr;
    int m_result = mrNone;
};
