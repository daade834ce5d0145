/*
 * Collects form fields as "name=value" lines, encodes them in the chosen charset as an url-encoded
 * body, and posts it through the object's own QNetworkAccessManager. The caller blocks in a local
 * event loop until the reply arrives or the timer aborts it. The address is the caller's or a
 * process-wide default held in a function-local static. The reply is decoded with the charset the
 * server names, else the form's own, else UTF-8, and counts as success only when it reads exactly
 * "ok".
 */
#include "core/Httper.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimer>
#include <QUrl>

namespace {

QString &defaultAddress()
{
    // There is a single address for the whole process, shared by every THttper.
    static QString address;
    return address;
}

QByteArray formEncode(const QByteArray &bytes)
{
    // Spaces are left unencoded and then turned into '+': "a b&c" becomes "a+b%26c".
    QByteArray e = bytes.toPercentEncoding(" ");
    e.replace(' ', '+');
    return e;
}

} // namespace

THttper::THttper() : m_client(std::make_unique<QNetworkAccessManager>()) {}

THttper::~THttper() = default;

QString THttper::DefaultAddress()
{
    return defaultAddress();
}

void THttper::SetDefaultAddress(const QString &address)
{
    defaultAddress() = address;
}

void THttper::SetValue(const QString &name, const QString &value)
{
    const QString prefix = name + QLatin1Char('=');
    for (QString &line : m_params) {
        // Names match without regard to case. The existing name keeps its spelling and only its
        // value is replaced; with no match the field is appended at the end.
        if (line.startsWith(prefix, Qt::CaseInsensitive)) {
            line = line.left(prefix.size()) + value;
            return;
        }
    }
    m_params << prefix + value;
}

QString THttper::Value(const QString &name) const
{
    const QString prefix = name + QLatin1Char('=');
    for (const QString &line : m_params)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return QString();
}

QByteArray THttper::FormBody() const
{
    QStringEncoder encoder(m_encoding.constData());
    QByteArray body;
    for (const QString &line : m_params) {
        // A line without '=' is sent as a name with an empty value.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? line : line.left(eq);
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        if (!body.isEmpty())
            body += '&';
        body += formEncode(encoder.encode(name));
        body += '=';
        body += formEncode(encoder.encode(value));
    }
    return body;
}

bool THttper::Post(QString &reply, const QString &address)
{
    const QUrl url(address.isEmpty() ? DefaultAddress() : address);
    if (!url.isValid() || url.isEmpty())
        return false;

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded; charset=") +
                          QString::fromLatin1(m_encoding));
    // The transfer time-out fires only when no data moves for that long. The timer below bounds
    // the whole wait: it aborts the reply, which then finishes and ends the loop.
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply *r = m_client->post(request, FormBody());

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, r, &QNetworkReply::abort);
    QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(m_timeoutMs);
    // The loop runs only while the reply is still pending; user input is held back while it waits.
    if (!r->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const bool ok = r->error() == QNetworkReply::NoError;
    const QByteArray body = ok ? r->readAll() : QByteArray();
    QByteArray charset = m_encoding;
    const QString type = r->header(QNetworkRequest::ContentTypeHeader).toString();
    const qsizetype at = type.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
    if (at >= 0)
        charset = type.mid(at + 8).section(QLatin1Char(';'), 0, 0).trimmed().toLatin1();
    // The reply is freed after control returns to an event loop; its body and header have already
    // been taken.
    r->deleteLater();
    if (!ok)
        return false;
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    reply = decoder.decode(body);
    return reply == QLatin1String("ok");
}
