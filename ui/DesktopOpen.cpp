#include "ui/DesktopOpen.h"

#include "core/Messages.h"

#include <QDesktopServices>
#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

FileViewer &fileViewer()
{
    static FileViewer viewer;
    return viewer;
}

// The program registered for a MIME type or URL scheme handler ("x-scheme-handler/http");
// empty when none. Without the query tool the answer is unknown: the opener decides.
bool registered(const QString &type)
{
    const QString query = QStandardPaths::findExecutable(u"xdg-mime"_s);
    if (query.isEmpty())
        return true;
    QProcess p;
    p.start(query, {u"query"_s, u"default"_s, type});
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return true;
    }
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

FileViewer SetFileViewer(FileViewer viewer)
{
    FileViewer old = fileViewer();
    fileViewer() = std::move(viewer);
    return old;
}

QString PlatformOpenerName()
{
    return u"xdg-open"_s;
}

bool DesktopCanOpen(const QUrl &url)
{
    if (QStandardPaths::findExecutable(PlatformOpenerName()).isEmpty())
        return false;
    // The type by the name alone: a look inside would open the file, and closing that handle
    // drops the engine's locks when it is the database or one of its journals.
    if (url.isLocalFile())
        return registered(QMimeDatabase()
                              .mimeTypeForFile(url.toLocalFile(), QMimeDatabase::MatchExtension)
                              .name());
    // A browser named by the environment serves any web address.
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    return registered(u"x-scheme-handler/"_s + url.scheme());
}

bool OpenWithDesktop(const QUrl &url)
{
    const bool opened =
        fileViewer() ? fileViewer()(url) : DesktopCanOpen(url) && QDesktopServices::openUrl(url);
    if (!opened) {
        const QString shown =
            url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
        ShowMessage(
            {MsgKind::Warning,
             MsgButtons::Ok,
             (url.isLocalFile() ? u"没有能打开此文件的程序:\r\n%1\r\n请安装相应的程序后再试."_s
                                : u"没有能打开此网址的程序:\r\n%1\r\n请安装网页浏览器后再试."_s)
                 .arg(shown),
             {}});
    }
    return opened;
}
