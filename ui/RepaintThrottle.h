#pragma once

#include <QElapsedTimer>

// Progress arrives once per row; its window repaints at most ten times a second, so a long
// computation is not slowed by painting.
class TRepaintThrottle
{
public:
    // True when the progress may repaint now; the next one then waits its turn.
    bool Due()
    {
        if (m_last.isValid() && m_last.elapsed() < kIntervalMs)
            return false;
        m_last.start();
        return true;
    }
    // The work is over: the first progress of the next one shows at once.
    void Reset() { m_last.invalidate(); }

private:
    static constexpr qint64 kIntervalMs = 100;
    QElapsedTimer m_last;
};
