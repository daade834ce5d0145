#pragma once

#include <QString>
#include <stdexcept>

// An error of the data layer: the driver's message, "\r\n", then the statement.
class EDatabaseError : public std::runtime_error
{
public:
    explicit EDatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A save or search refused with nothing changed (input that no engine would store as
// given, a database held by another program): the message is meant for the user as it
// stands.
class ERefused : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

// The silent abort: an operation ends after the user has been told why (a missing
// right, a refused check). The event dispatcher swallows it; nothing else reports it.
class EAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "operation aborted"; }
};

[[noreturn]] inline void Abort()
{
    throw EAbort();
}
