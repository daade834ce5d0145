#pragma once

#include <QApplication>
#include <functional>

// Receives every error that no window caught: the exception's class name and message.
using ErrorReporter = std::function<void(const QString &exceptionClass, const QString &message)>;

// The application object of the program: events are dispatched inside a guard where
// the silent abort ends quietly and any other exception goes to the error reporter.
class ZdApplication : public QApplication
{
    Q_OBJECT

public:
    // Qt's own texts in Chinese, the stacking rule of the windows, and the wheel over a
    // box in a list scrolling the list.
    ZdApplication(int &argc, char **argv);
    // The program's Chinese locale and Qt's Chinese translations (file dialogs included);
    // false when the translations are not installed.
    static bool LoadQtChinese();

    bool notify(QObject *receiver, QEvent *event) override;

    // Installs the reporter (an empty one restores the default: an information box
    // with the message); returns the previous one.
    static ErrorReporter SetErrorReporter(ErrorReporter reporter);
    // Hands the exception being handled to the reporter (for use inside a catch block);
    // the silent abort is dropped.
    static void ReportCurrentException();
};
