#include "tests/support/ArgWarnings.h"

#include <QTest>

namespace {

// The test log's own handler, installed by the test run before any test code runs.
QtMessageHandler g_log = nullptr;
bool g_installed = false;

void failOnArg(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_log)
        g_log(type, context, message);
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QString::arg")))
        QTest::qFail(qPrintable(message), context.file ? context.file : "", context.line);
}

} // namespace

namespace zdtest {

void failOnArgWarnings()
{
    if (g_installed)
        return;
    g_installed = true;
    g_log = qInstallMessageHandler(failOnArg);
}

} // namespace zdtest
