#pragma once

// Widget tests: acts on the picker once it runs modally; a picker left open is cancelled.
#include "ui/lists/PickerFrm.h"

#include <QApplication>
#include <QTimer>
#include <functional>

namespace zdtest {

class WhenPicker
{
public:
    explicit WhenPicker(std::function<void(TPickerFrm *)> fn) : m_fn(std::move(fn))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *frm = qobject_cast<TPickerFrm *>(QApplication::activeModalWidget());
            if (!frm)
                return;
            m_timer.stop();
            m_seen = true;
            m_fn(frm);
            if (frm->isVisible())
                frm->CloseWith(TPickerFrm::mrCancel);
        });
        m_timer.start(10);
    }
    WhenPicker(const WhenPicker &) = delete;
    WhenPicker &operator=(const WhenPicker &) = delete;
    bool seen() const { return m_seen; }

private:
    std::function<void(TPickerFrm *)> m_fn;
    QTimer m_timer;
    bool m_seen = false;
};

} // namespace zdtest
