#pragma once

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace zdtest {

// Answers the modal dialogs that come up while it lives: the handler gets each one (again
// on the next tick while it stays open). A dialog still open after maxCalls calls is
// rejected, so that a failing test cannot hang.
class ModalDriver
{
public:
    using Handler = std::function<void(QDialog *dialog, int call)>;

    explicit ModalDriver(Handler handler, int maxCalls = 20) : m_handler(std::move(handler))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, maxCalls] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            const QString name = dialog->objectName();
            if (m_names.isEmpty() || m_names.last() != name || m_last != dialog)
                m_names << name;
            m_last = dialog;
            if (++m_calls > maxCalls) {
                dialog->reject();
                return;
            }
            m_handler(dialog, m_calls);
        });
        m_timer.start(5);
    }

    // The object names of the dialogs seen, in order.
    QStringList names() const { return m_names; }
    int calls() const { return m_calls; }

    // Rejects every dialog.
    static void rejectAll(QDialog *dialog, int) { dialog->reject(); }

private:
    Handler m_handler;
    QTimer m_timer;
    QStringList m_names;
    QDialog *m_last = nullptr;
    int m_calls = 0;
};

} // namespace zdtest
