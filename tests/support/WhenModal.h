#pragma once

// Widget tests only: the test program must link Qt Widgets.
#include <QApplication>
#include <QTimer>
#include <functional>

namespace zdtest {

// Runs fn on the modal dialog of class D once it is up (the code under test runs it with
// exec()); a dialog that fn left open is closed so that a failing test cannot hang.
// Keep the watcher alive until the dialog has been shown.
template <class D> class WhenModal
{
public:
    explicit WhenModal(std::function<void(D *)> fn) : m_fn(std::move(fn))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dlg = qobject_cast<D *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            m_timer.stop();
            m_seen = true;
            m_fn(dlg);
            if (dlg->isVisible()) {
                // A dialog, or a window of the program run modally.
                if constexpr (requires { dlg->reject(); })
                    dlg->reject();
                else
                    dlg->close();
            }
        });
        m_timer.start(10);
    }
    WhenModal(const WhenModal &) = delete;
    WhenModal &operator=(const WhenModal &) = delete;

    bool seen() const { return m_seen; }

private:
    std::function<void(D *)> m_fn;
    QTimer m_timer;
    bool m_seen = false;
};

} // namespace zdtest
