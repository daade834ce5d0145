/*
 * Keeps one registered module for PubFrm and routes exceptions to it: the constructor registers
 * itself and installs a handler calling ApplicationEvents1Exception; the destructor undoes both
 * only while it is still the registered one. The handler shows the error, and when a report page
 * is set, asks whether to send a report, then runs the report dialog.
 */
#include "ui/TPubFrm.h"

#include "core/Messages.h"
#include "ui/BugReport.h"
#include "ui/ExceptionHook.h"
#include "ui/TBuggerFrm.h"

namespace {
TPubFrm *g_pubFrm = nullptr;
} // namespace

TPubFrm *PubFrm()
{
    return g_pubFrm;
}

TPubFrm::TPubFrm(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("PubFrm"));
    g_pubFrm = this;
    SetExceptionHandler([this](const QString &className, const QString &message) {
        ApplicationEvents1Exception(className, message);
    });
}

TPubFrm::~TPubFrm()
{
    if (g_pubFrm == this) {
        g_pubFrm = nullptr;
        SetExceptionHandler({});
    }
}

void TPubFrm::ApplicationEvents1Exception(const QString &className, const QString &message)
{
    const QString head = QStringLiteral("\r\n非常抱歉,系统遇到如下异常:\r\n\r\n") + message;
    // Without a report page nothing can be sent: the error alone is shown.
    if (BugReportSettings().url.isEmpty()) {
        ShowMessage({MsgKind::Error, MsgButtons::Ok, head, {}});
        return;
    }
    if (!ConfirmYesNo(
            head +
            QStringLiteral(
                "\r\n\r\n请参考相关异常说明,如果有必要点击\"是\"将此问题发送到我们的网站上!")))
        return;
    TBuggerFrm dlg(nullptr, message, className);
    dlg.exec();
}
