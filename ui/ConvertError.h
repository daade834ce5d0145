#pragma once

#include <QString>
#include <stdexcept>

// A text that does not convert to the value asked for (the edit controls' value properties).
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
