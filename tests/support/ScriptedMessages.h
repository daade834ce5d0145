#pragma once

#include "core/Messages.h"

#include <QList>
#include <QStringList>

namespace zdtest {

// Answers message boxes from a script while it lives. A box that no answer was
// queued for fails the test (it would have waited for a user).
class ScriptedMessages
{
public:
    ScriptedMessages();
    ~ScriptedMessages();

    // Queue the answer of the next box.
    void expect(MsgAnswer answer) { m_answers << answer; }
    // Boxes of kind Information with one OK button are answered without a script.
    void autoOkInformation(bool on) { m_autoOk = on; }

    QStringList shown() const { return m_shown; }  // framed texts in order
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.last(); }
    int count() const { return int(m_shown.size()); }
    int pending() const { return int(m_answers.size()); }
    bool unscripted() const { return m_unscripted; }
    void clear() { m_shown.clear(); }
    // The last box as the program asked for it (kind, buttons, default).
    MsgRequest lastRequest() const { return m_lastRequest; }

private:
    QList<MsgAnswer> m_answers;
    QStringList m_shown;
    bool m_autoOk = true;
    bool m_unscripted = false;
    MessageHandler m_previous;
    MsgRequest m_lastRequest;
};

} // namespace zdtest
