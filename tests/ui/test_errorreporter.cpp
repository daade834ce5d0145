/*
 * Tests the error reporting path. An exception that escapes a button slot is caught by
 * HookedApp::notify and passed to HandleCurrentException, which shows a message, may open the
 * TBuggerFrm report dialog and posts the report to the URL in BugReportSettings. BugReportSettings
 * is shared global state, so init fills it with known values and cleanup resets it.
 * ScriptedMessages supplies answers to the message boxes and records their texts, LocalHttpServer
 * records the posted bodies, and WhenDialog acts on the report dialog while it runs modally.
 * reportLines checks the report text layout, and imageList checks the icon list held by TPubFrm.
 */
#include "core/Errors.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedMessages.h"
#include "ui/BugReport.h"
#include "ui/ExceptionHook.h"
#include "ui/TBuggerFrm.h"
#include "ui/TPubFrm.h"
#include "ui/TaFrm.h"
#include "ui/TzdMemo.h"

#include <QApplication>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Stands in for the program's application object: what escapes an event handler goes to
// the one exception hook.
class HookedApp : public QApplication
{
public:
    using QApplication::QApplication;
    // Wraps every event delivery so a throw from any slot ends in HandleCurrentException instead
    // of leaving the event loop; returning false reports the event as not handled.
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            HandleCurrentException();
            return false;
        }
    }
};

// A window with a button whose slot throws what the test asks for.
class BoomFrm : public TaFrm
{
public:
    // Must be set by the test before the button is clicked, since the slot calls it directly.
    std::function<void()> boom;
    QPushButton *button;
    BoomFrm()
    {
        // This name is what the report shows as ActiveForm, as slotExceptionIsReportedAndSent
        // checks.
        setObjectName(QStringLiteral("StockFrm"));
        button = new QPushButton(QStringLiteral("Boom"), this);
        button->setObjectName(QStringLiteral("btnBoom"));
        (new QVBoxLayout(this))->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this] { boom(); });
    }
};

// Takes the form body after the first '=', turns '+' back into spaces, percent-decodes it and
// reads the bytes as GBK; for example "Data=a+b%0D%0A" gives "a b\r\n", and a body with no '=' is
// decoded whole because indexOf gives -1.
QString decodedData(const QByteArray &body)
{
    QByteArray v = body.mid(body.indexOf('=') + 1);
    v.replace('+', ' ');
    QStringDecoder gbk("GBK");
    return gbk.decode(QByteArray::fromPercentEncoding(v));
}

// Runs fn on the report dialog once it is up (the click that throws runs it modally);
// a dialog that fn left open is closed so that a failing test cannot hang.
class WhenDialog
{
public:
    explicit WhenDialog(std::function<void(TBuggerFrm *)> fn) : m_fn(std::move(fn))
    {
        // Polls every 10 ms because the dialog is shown inside the throwing click's modal loop;
        // the timer stops at the first active TBuggerFrm, so fn runs only once.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dlg = qobject_cast<TBuggerFrm *>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            m_timer.stop();
            m_seen = true;
            m_fn(dlg);
            // Rejecting a dialog that fn left open lets the modal loop return, so a failed check
            // inside fn ends the test instead of hanging it.
            if (dlg->isVisible())
                dlg->reject();
        });
        m_timer.start(10);
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(TBuggerFrm *)> m_fn;
    QTimer m_timer;
    bool m_seen = false;
};

} // namespace

class TestErrorReporter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reportLines();
    void slotExceptionIsReportedAndSent();
    void abortIsSilent();
    void answerNoShowsNoDialog();
    void failedSendKeepsDialogOpen();
    void offByDefault();
    void imageList();

private:
    void clickBoom(BoomFrm &w);
    std::unique_ptr<TPubFrm> m_pub;
};

void TestErrorReporter::init()
{
    // Reset to defaults first, so values set by an earlier test, such as url, do not carry over.
    BugReportSettings() = TBugReportSettings();
    BugReportSettings().productName = QStringLiteral("zdstore");
    BugReportSettings().versionText = QStringLiteral("标准版 1.0");
    BugReportSettings().buildText = QStringLiteral("b42");
    BugReportSettings().contactNumber = QStringLiteral("12345");
    BugReportSettings().companyName = [] { return QStringLiteral("测试公司"); };
    // imageList reads its image list from this TPubFrm.
    m_pub = std::make_unique<TPubFrm>();
}

void TestErrorReporter::cleanup()
{
    m_pub.reset();
    BugReportSettings() = TBugReportSettings();
}

// Makes the window active before clicking so the click lands; the exception path, including any
// modal dialogs, runs inside mouseClick, so results can be checked right after it.
void TestErrorReporter::clickBoom(BoomFrm &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(w.button, Qt::LeftButton);
}

void TestErrorReporter::reportLines()
{
    // The fields are exception class, message, form, control and time; a fixed time lets the time
    // line be compared exactly.
    TBugFacts f{QStringLiteral("EDatabaseError"), QStringLiteral("no such table"),
                QStringLiteral("StockFrm"), QStringLiteral("btnFind1"),
                QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))};
    const QStringList l = BugReportLines(f);
    // The 26 lines are a header, a 41-character '=' rule, nine labelled fields, the rule again and
    // a blank line, followed by sections framed by 41-character '-' rules at indexes 14 and 21,
    // ending with the MSN line at index 25.
    QCOMPARE(l.size(), 26);
    QCOMPARE(l.at(0), QStringLiteral("运行期异常："));
    QCOMPARE(l.at(1), QString(41, QLatin1Char('=')));
    QCOMPARE(l.at(2), QStringLiteral("ProductName：      zdstore"));
    QCOMPARE(l.at(3), QStringLiteral("ProductVersion：   标准版 1.0 b42"));
    // The OS value depends on the machine, so only its label is checked.
    QVERIFY(l.at(4).startsWith(QStringLiteral("OS：               ")));
    QCOMPARE(l.at(5), QStringLiteral("CompanyName：      测试公司"));
    QCOMPARE(l.at(6), QStringLiteral("ActiveForm：       StockFrm"));
    QCOMPARE(l.at(7), QStringLiteral("ActiveControl：    btnFind1"));
    QCOMPARE(l.at(8), QStringLiteral("ExceptionClass：   EDatabaseError"));
    QCOMPARE(l.at(9), QStringLiteral("ExceptionDescribe：no such table"));
    QCOMPARE(l.at(10), QStringLiteral("ExceptionTime：    2024-05-06 07:08:09"));
    QCOMPARE(l.at(11), l.at(1));
    QCOMPARE(l.at(12), QString());
    QCOMPARE(l.at(14), QString(41, QLatin1Char('-')));
    QCOMPARE(l.at(21), l.at(14));
    QCOMPARE(l.at(25), QStringLiteral("MSN："));
}

// The first message, answered Yes, quotes the exception text; the dialog memo holds the report
// lines plus any text the user adds; OK posts the memo once, and a second message confirms
// success.
void TestErrorReporter::slotExceptionIsReportedAndSent()
{
    zdtest::LocalHttpServer server;
    BugReportSettings().url = server.url();
    zdtest::ScriptedMessages msgs;
    msgs.expect(MsgAnswer::Yes);
    BoomFrm w;
    w.boom = [] {
        throw EDatabaseError(QStringLiteral("no such table: ware\r\nselect * from ware"));
    };

    QString memoText;
    WhenDialog when([&](TBuggerFrm *dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("错误与缺陷报告"));
        dlg->Memo1()->appendPlainText(QStringLiteral("电话：8888"));
        memoText = dlg->Memo1()->toPlainText();
        dlg->OkBtn1()->click();
        QVERIFY(!dlg->isVisible());
    });
    clickBoom(w);
    QVERIFY(when.seen());

    QCOMPARE(msgs.count(), 2);
    QCOMPARE(msgs.shown().at(0),
             QStringLiteral(
                 "\r\r\n非常抱歉,系统遇到如下异常:\r\n\r\nno such table: ware\r\nselect * from "
                 "ware\r\n\r\n请参考相关异常说明,如果有必要点击\"是\"将此问题发送到我们的网站上!"));
    QCOMPARE(msgs.shown().at(1),
             QStringLiteral("\r\n报告成功！我们会尽快处理并与您联系，谢谢！\t"));
    QVERIFY(memoText.contains(QStringLiteral("ExceptionClass：   EDatabaseError")));
    QVERIFY(memoText.contains(QStringLiteral("ActiveForm：       StockFrm")));
    QVERIFY(memoText.contains(QStringLiteral("ExceptionDescribe：no such table: ware")));

    QCOMPARE(server.requests().size(), 1);
    const QString sent = decodedData(server.requests().first().body);
    QVERIFY(server.requests().first().body.startsWith("Data="));
    QVERIFY(sent.contains(QStringLiteral("电话：8888")));
    QVERIFY(sent.contains(QStringLiteral("\r\n")));
    // The posted text equals the memo with each '\n' turned into "\r\n", so line breaks go out as
    // CRLF.
    QCOMPARE(sent, QString(memoText).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

// Abort inside a slot is handled with no message at all, unlike other exceptions.
void TestErrorReporter::abortIsSilent()
{
    zdtest::LocalHttpServer server;
    BugReportSettings().url = server.url();
    zdtest::ScriptedMessages msgs;
    BoomFrm w;
    bool reached = false;
    w.boom = [&] {
        reached = true;
        Abort();
    };
    clickBoom(w);
    QVERIFY(reached);
    QCOMPARE(msgs.count(), 0);
}

// Answering No to the first message skips the report dialog and sends nothing.
void TestErrorReporter::answerNoShowsNoDialog()
{
    zdtest::LocalHttpServer server;
    BugReportSettings().url = server.url();
    zdtest::ScriptedMessages msgs;
    msgs.expect(MsgAnswer::No);
    BoomFrm w;
    w.boom = [] { throw std::runtime_error("bad thing"); };
    WhenDialog when([](TBuggerFrm *) {});
    clickBoom(w);
    QCOMPARE(msgs.count(), 1);
    QVERIFY(msgs.last().contains(QStringLiteral("bad thing")));
    QVERIFY(!when.seen());
    QVERIFY(server.requests().isEmpty());
}

// A reply with a body is shown as a message and leaves the dialog open; an empty body gives the
// failure message carrying the contact number 12345 set in init; Cancel then closes the dialog
// after two posts.
void TestErrorReporter::failedSendKeepsDialogOpen()
{
    zdtest::LocalHttpServer server;
    BugReportSettings().url = server.url();
    zdtest::ScriptedMessages msgs;
    msgs.expect(MsgAnswer::Yes);
    BoomFrm w;
    w.boom = [] { throw std::runtime_error("x"); };
    WhenDialog when([&](TBuggerFrm *dlg) {
        server.reply(200, QStringLiteral("服务器忙").toUtf8(), "text/plain; charset=utf-8");
        dlg->OkBtn1()->click();
        QVERIFY(dlg->isVisible());
        server.reply(200, QByteArray());
        dlg->OkBtn1()->click();
        QVERIFY(dlg->isVisible());
        dlg->CancelBtn1()->click();
        QVERIFY(!dlg->isVisible());
    });
    clickBoom(w);
    QVERIFY(when.seen());
    QCOMPARE(msgs.count(), 3);
    QCOMPARE(msgs.shown().at(1), QStringLiteral("\r\n服务器忙\t"));
    QCOMPARE(
        msgs.shown().at(2),
        QStringLiteral("\r\n对不起,发送失败,请检查网络后重试,如果仍不成功请与我们QQ联系12345.\t"));
    QCOMPARE(server.requests().size(), 2);
}

// With no url set, the single message has no send prompt and is answered Ok, and SendBugReport
// returns false.
void TestErrorReporter::offByDefault()
{
    QVERIFY(BugReportSettings().url.isEmpty()); // nothing configured
    zdtest::ScriptedMessages msgs;
    msgs.expect(MsgAnswer::Ok);
    BoomFrm w;
    w.boom = [] { throw std::runtime_error("offline"); };
    clickBoom(w);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last(), QStringLiteral("\r\n非常抱歉,系统遇到如下异常:\r\n\r\noffline"));
    QString reply;
    QVERIFY(!SendBugReport(QStringLiteral("text"), reply));
}

void TestErrorReporter::imageList()
{
    // Expects imgCount entries, each giving a non-null 16x16 pixmap; imgCheck is drawn here rather
    // than taken from the theme, and an index past the end gives a null icon.
    const TImageList &images = m_pub->ImageList1();
    QCOMPARE(images.Count(), int(imgCount));
    for (int i = 0; i < images.Count(); ++i)
        QVERIFY2(!images.Icon(i).pixmap(16, 16).isNull(), qPrintable(QString::number(i)));
    QVERIFY(!images.FromTheme(imgCheck)); // drawn here
    QVERIFY(images.Icon(imgCount).isNull());
}

int main(int argc, char *argv[])
{
    // HookedApp must be the application object so that its notify override catches slot
    // exceptions, which is why main is written out instead of using QTEST_MAIN.
    HookedApp app(argc, argv);
    TestErrorReporter t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_errorreporter.moc"
