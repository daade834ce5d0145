/*
 * Gathers the facts of an error into a report and sends it when the user presses OK. The
 * constructor records the exception's class and message, the object names of the active window and
 * the focused widget, and the current time, then puts the report lines into an editable memo;
 * CloseQuery sends the memo's text on OK and keeps the dialog open when sending fails.
 */
#include "ui/TBuggerFrm.h"

#include "core/Messages.h"
#include "ui/BugReport.h"
#include "ui/TzdMemo.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

TBuggerFrm::TBuggerFrm(QWidget *owner, const QString &exceptionMessage,
                       const QString &exceptionClass)
    : TADlgFrm(owner)
{
    setObjectName(QStringLiteral("BuggerFrm"));
    setWindowTitle(QStringLiteral("错误与缺陷报告"));
    resize(560, 460);

    TBugFacts facts;
    facts.exceptionClass = exceptionClass;
    facts.exceptionMessage = exceptionMessage;
    // Read while this dialog is not yet shown, so these name the window and control in use when
    // the error came, not this dialog.
    if (QWidget *w = QApplication::activeWindow())
        facts.activeForm = w->objectName();
    if (QWidget *w = QApplication::focusWidget())
        facts.activeControl = w->objectName();
    facts.time = QDateTime::currentDateTime();

    auto *layout = new QVBoxLayout(ClientArea());
    auto *title = new QLabel(QStringLiteral("使用在线报告工具！"), ClientArea());
    QFont big = title->font();
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("欢迎"), ClientArea()));
    layout->addWidget(new QLabel(
        QStringLiteral("请将以下信息反馈给我们，以便能帮助我们解决此问题："), ClientArea()));
    m_memo = new TzdMemo(ClientArea());
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setPlainText(BugReportLines(facts).join(QLatin1Char('\n')));
    layout->addWidget(m_memo, 1);
    layout->addWidget(new QLabel(QStringLiteral("谢谢您的支持！我们将做得更好！"), ClientArea()));
    layout->addWidget(new QLabel(QStringLiteral("请务必确定您已连上互联网."), ClientArea()));
}

bool TBuggerFrm::CloseQuery(int result)
{
    // Cancel, or any result but Accepted, closes without sending.
    if (result != Accepted)
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString reply;
    // Line breaks become CR LF in the sent text; the memo keeps its own.
    const QString text = m_memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const bool sent = SendBugReport(text, reply);
    // The wait cursor is restored once the send returns, before any message shows.
    QApplication::restoreOverrideCursor();
    if (sent) {
        ShowInfo(QStringLiteral("报告成功！我们会尽快处理并与您联系，谢谢！"));
        return true;
    }
    // A failed send shows the reply when there is one, else the standard failure text; returning
    // false leaves the report open for another try.
    ShowInfo(reply.isEmpty() ? BugSendFailedText() : reply);
    return false;
}
