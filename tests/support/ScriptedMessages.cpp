/*
 * Installs a message handler for this object's lifetime and restores the previous handler on
 * destruction.
 */
#include "tests/support/ScriptedMessages.h"

#include <QTest>

namespace zdtest {

ScriptedMessages::ScriptedMessages()
{
    // Every box is recorded first; a queued answer wins, then the automatic OK for single-OK
    // boxes, and anything else fails the test.
    m_previous = SetMessageHandler([this](const MsgRequest &r) {
        m_shown << r.text;
        m_lastRequest = r;
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        if (m_autoOk && r.buttons == MsgButtons::Ok)
            return MsgAnswer::Ok;
        m_unscripted = true;
        QTest::qFail(qPrintable(QStringLiteral("unscripted message box: ") + DisplayText(r.text)),
                     __FILE__, __LINE__);
        // The failing box still gets the refusing answer, No for yes/no boxes and Cancel
        // otherwise, so the program goes on.
        return r.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
    });
}

ScriptedMessages::~ScriptedMessages() { SetMessageHandler(m_previous); }

} // namespace zdtest
