/*
 * Serves scripted HTTP replies on the loopback address for tests. The constructor listens on a
 * port the system picks; each new socket is reparented to the server and fed through onData, which
 * keeps a per-socket buffer in m_pending until the headers and the Content-Length body have both
 * arrived. Only then is the request recorded and answered with the status, type and body set by
 * reply(), and the connection closed, unless silent mode leaves it hanging.
 */
#include "tests/support/LocalHttpServer.h"

#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

namespace zdtest {

LocalHttpServer::LocalHttpServer() : m_server(new QTcpServer(this))
{
    // Port 0 lets the system choose a free port; url() reads the chosen one back from
    // serverPort().
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, &LocalHttpServer::onConnection);
}

LocalHttpServer::~LocalHttpServer() = default;

QString LocalHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path);
}

void LocalHttpServer::onConnection()
{
    // Several connections may be queued by one signal, so all pending ones are drained here.
    while (QTcpSocket *s = m_server->nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
}

void LocalHttpServer::onData(QTcpSocket *socket)
{
    // The buffer survives between readyRead calls, so a request that arrives in pieces is parsed
    // only once it is complete.
    QByteArray &buf = m_pending[socket];
    buf += socket->readAll();
    const qsizetype headEnd = buf.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = buf.left(headEnd).split('\n');
    Request req;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    req.method = first.value(0);
    req.path = first.value(1);
    qsizetype length = 0;
    for (const QByteArray &l : lines.mid(1)) {
        const qsizetype colon = l.indexOf(':');
        const QByteArray name = l.left(colon).trimmed().toLower();
        const QByteArray value = l.mid(colon + 1).trimmed();
        if (name == "content-length")
            length = value.toLongLong();
        else if (name == "content-type")
            req.contentType = value;
    }
    // The 4 skips the blank line that ends the headers: with headEnd 40 and length 10, 54 bytes
    // must be buffered before the request counts.
    if (buf.size() < headEnd + 4 + length)
        return;
    req.body = buf.mid(headEnd + 4, length);
    // Dropping the entry means a further request on the same socket starts from an empty buffer.
    m_pending.remove(socket);
    m_requests << req;
    // A silent server still records the request, so a test of a time-out can check what was sent.
    if (m_silent)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(m_status) +
                     " X\r\nContent-Type: " + m_contentType +
                     "\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                     "\r\nConnection: close\r\n\r\n" + m_body;
    socket->write(out);
    socket->disconnectFromHost();
}

} // namespace zdtest
