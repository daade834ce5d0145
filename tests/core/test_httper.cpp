/*
 * Exercises THttper, which posts a form of named values and reports success only when the reply
 * body is exactly "ok". Each test starts a LocalHttpServer that records every request and can
 * answer with a chosen status and body or stay silent. SetValue fills the form, SetEncoding picks
 * the byte encoding of the values, and Post copies a received body into its reply argument even
 * when it returns false. On an HTTP error status, a refused connection or a time-out, the reply
 * argument is left as it was.
 */
#include "core/Httper.h"
#include "tests/support/LocalHttpServer.h"

#include <QStringDecoder>
#include <QUrlQuery>
#include <QtTest>

class TestHttper : public QObject
{
    Q_OBJECT

private slots:
    void replyDecides_data();
    void replyDecides();
    void formIsUrlEncoded();
    void emptyFormStillPosts();
    void failuresLeaveReply_data();
    void failuresLeaveReply();
    void noAddressSendsNothing();
};

void TestHttper::replyDecides_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("result");
    QTest::newRow("ok") << QByteArray("ok") << true;
    // The match is exact and case-sensitive, so "OK" and "ok\r\n" fail, yet the body is still
    // copied into reply.
    QTest::newRow("OK") << QByteArray("OK") << false;
    QTest::newRow("ok and line break") << QByteArray("ok\r\n") << false;
    QTest::newRow("other text") << QByteArray("busy") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestHttper::replyDecides()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, result);
    zdtest::LocalHttpServer server;
    server.reply(200, body);
    THttper h;
    h.SetValue(QStringLiteral("Data"), QStringLiteral("x"));
    QString reply = QStringLiteral("before");
    QCOMPARE(h.Post(reply, server.url()), result);
    QCOMPARE(reply, QString::fromUtf8(body));
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().method, QByteArray("POST"));
    // Every post goes out as a POST to /back.asp at the given address.
    QCOMPARE(server.requests().first().path, QByteArray("/back.asp"));
}

void TestHttper::formIsUrlEncoded()
{
    zdtest::LocalHttpServer server;
    THttper h;
    h.SetEncoding("GBK");
    h.SetValue(QStringLiteral("Data"), QStringLiteral("运行期异常：\r\na=b&c d"));
    h.SetValue(QStringLiteral("Extra"), QStringLiteral("1"));
    // Field names match without regard to case, so "data" replaces the value of "Data", keeps the
    // first spelling and leaves two fields.
    h.SetValue(QStringLiteral("data"), QStringLiteral("中文 & more")); // same field, replaced
    QCOMPARE(h.Params().size(), 2);
    QString reply;
    QVERIFY(h.Post(reply, server.url()));
    const auto req = server.requests().first();
    QVERIFY(req.contentType.startsWith("application/x-www-form-urlencoded"));
    // Decode the form the way a server would: split, then percent-decode the GBK bytes.
    const QList<QByteArray> pairs = req.body.split('&');
    QCOMPARE(pairs.size(), 2);
    // Everything after the first '=' is the encoded value; '+' stands for a space in form
    // encoding, so it is turned back before percent-decoding.
    QByteArray value = pairs.at(0).mid(pairs.at(0).indexOf('=') + 1);
    value.replace('+', ' ');
    QCOMPARE(pairs.at(0).left(5), QByteArray("Data="));
    QStringDecoder gbk("GBK");
    QCOMPARE(QString(gbk.decode(QByteArray::fromPercentEncoding(value))),
             QStringLiteral("中文 & more"));
    QCOMPARE(pairs.at(1), QByteArray("Extra=1"));
}

void TestHttper::emptyFormStillPosts()
{
    zdtest::LocalHttpServer server;
    THttper h;
    QString reply;
    QVERIFY(h.Post(reply, server.url()));
    QCOMPARE(server.requests().size(), 1);
    // With no fields the body is empty, but the request is still sent and Post succeeds against a
    // server left at its default reply.
    QVERIFY(server.requests().first().body.isEmpty());
}

void TestHttper::failuresLeaveReply_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("http error") << "status";
    QTest::newRow("refused") << "refused";
    QTest::newRow("time-out") << "silent";
}

void TestHttper::failuresLeaveReply()
{
    QFETCH(QString, kind);
    QString address;
    auto server = std::make_unique<zdtest::LocalHttpServer>();
    if (kind == QLatin1String("status")) {
        // A 500 status fails even with the body "ok", so the status decides before the body is
        // looked at.
        server->reply(500, "ok");
        address = server->url();
    } else if (kind == QLatin1String("silent")) {
        server->silent(true);
        address = server->url();
    } else {
        address = server->url();
        // Freeing the server after taking its url leaves a port with no listener, which gives a
        // refused connection.
        server.reset(); // nothing listens there any more
    }
    THttper h;
    // A short time-out keeps the silent case from stalling the run.
    h.SetTimeout(300);
    h.SetValue(QStringLiteral("Data"), QStringLiteral("x"));
    QString reply = QStringLiteral("unchanged");
    QVERIFY(!h.Post(reply, address));
    QCOMPARE(reply, QStringLiteral("unchanged"));
}

void TestHttper::noAddressSendsNothing()
{
    QCOMPARE(THttper::DefaultAddress(), QString());
    THttper h;
    QString reply = QStringLiteral("unchanged");
    // With no default address set, Post without an address returns false and sends nothing.
    QVERIFY(!h.Post(reply));
    QCOMPARE(reply, QStringLiteral("unchanged"));

    zdtest::LocalHttpServer server;
    THttper::SetDefaultAddress(server.url());
    // The same object picks up a default set after it was created, so the address is read when
    // Post runs.
    QVERIFY(h.Post(reply));
    // The default is static and shared by all THttper objects, so it is cleared so that later
    // tests do not post to a server that is gone.
    THttper::SetDefaultAddress(QString());
    QCOMPARE(server.requests().size(), 1);
}

QTEST_GUILESS_MAIN(TestHttper)
#include "test_httper.moc"
