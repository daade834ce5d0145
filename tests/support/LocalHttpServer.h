#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace zdtest {

// A one-thread HTTP server on 127.0.0.1 for tests of the program's HTTP posts. It answers
// every request with the status and body set, and keeps what it received. It lives in the
// test's thread: the client's local event loop serves it.
class LocalHttpServer : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray contentType;
        QByteArray body;
    };

    LocalHttpServer();
    ~LocalHttpServer() override;

    QString url(const QString &path = QStringLiteral("/back.asp")) const;
    void reply(int status, const QByteArray &body, const QByteArray &contentType = "text/plain")
    {
        m_status = status;
        m_body = body;
        m_contentType = contentType;
    }
    // Accept the connection but never answer (a time-out).
    void silent(bool on) { m_silent = on; }
    QList<Request> requests() const { return m_requests; }

private:
    void onConnection();
    void onData(QTcpSocket *socket);

    QTcpServer *m_server;
    int m_status = 200;
    QByteArray m_body = "ok";
    QByteArray m_contentType = "text/plain";
    bool m_silent = false;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace zdtest
