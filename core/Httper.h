#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QNetworkAccessManager;

// Posts a set of form fields to a web endpoint and tells whether it answered "ok".
// Synchronous: the caller's thread waits in a local event loop until the reply or the time-out.
class THttper
{
public:
    THttper();
    ~THttper();
    THttper(const THttper &) = delete;
    THttper &operator=(const THttper &) = delete;

    // The form fields, one "name=value" line each, in the order they are sent.
    QStringList &Params() { return m_params; }
    void SetValue(const QString &name, const QString &value);
    QString Value(const QString &name) const;

    // Encoding of names and values in the form (default UTF-8; the reports use GBK).
    void SetEncoding(const QByteArray &name) { m_encoding = name; }
    void SetTimeout(int ms) { m_timeoutMs = ms; }
    int Timeout() const { return m_timeoutMs; }

    // Posts the fields to address (empty: DefaultAddress()). True only when the reply body
    // is exactly "ok". On any failure (no address, no connection, an HTTP error status, the
    // time-out) returns false and leaves reply as it was.
    bool Post(QString &reply, const QString &address = QString());

    // The feedback endpoint used for an empty address. Empty by default: nothing is sent
    // anywhere until the program's settings name one.
    static QString DefaultAddress();
    static void SetDefaultAddress(const QString &address);

    // The url-encoded form body of the fields.
    QByteArray FormBody() const;

private:
    std::unique_ptr<QNetworkAccessManager> m_client;
    QStringList m_params;
    QByteArray m_encoding = "UTF-8";
    int m_timeoutMs = 20000;
};
