/*
 * Turns the text a PostgreSQL connection failure produced into advice for a clerk, in Chinese.
 * sentence tests the driver text against one category after another, and the first match wins:
 * database not accepting connections, database missing, login refused, server not reached, and
 * otherwise a generic failure. ServerConnectFailureText puts a note in front when no server was
 * filled in. It then appends the driver's own text, unless that text is empty.
 */
#include "core/ServerConnectFailure.h"

#include <QRegularExpression>

namespace {

// The test is a plain substring match that ignores case, so any fragment can match anywhere in the
// message.
bool anyOf(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *p : parts)
        if (text.contains(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}

QString sentence(const QString &driverText, const TServerPlace &place)
{
    // An empty server name is shown in the words as the local computer, not left blank.
    const QString server =
        place.server.isEmpty() ? QStringLiteral("本机") : QStringLiteral("服务器 ") + place.server;
    // libpq's and the server's English: the client's own texts come first in libpq's
    // message, the server's refusal (FATAL) after them.
    if (anyOf(driverText, {"is not currently accepting connections"}))
        return QStringLiteral("%1 上的数据库 %2 暂时不接受连接, 可能另一台电脑正在恢复它的备份.\r\n"
                              "请等恢复完成后再试.")
            .arg(server, place.database);
    // Unlike anyOf, this pattern and the role pattern below are case-sensitive. They match the
    // quoted name inside the server's message.
    static const QRegularExpression missingDatabase(
        QStringLiteral("database \".*\" does not exist"));
    if (missingDatabase.match(driverText).hasMatch())
        return QStringLiteral("%1 上没有名为 %2 的数据库.\r\n"
                              "请检查数据库名; 新的数据库请先用安装向导 zdsetup 建立.")
            .arg(server, place.database);
    static const QRegularExpression missingRole(QStringLiteral("role \".*\" does not exist"));
    // A missing role and every listed authentication refusal lead to the same two messages. Which
    // one is shown depends only on whether a login name was given.
    if (missingRole.match(driverText).hasMatch() ||
        anyOf(driverText,
              {"authentication failed", "is not permitted to log in", "no pg_hba.conf entry",
               "no password supplied", "password is required", "password retrieved from file"})) {
        // Without a login name the client logs in under the name of the system's user.
        if (place.user.isEmpty())
            return QStringLiteral("%1 拒绝了登录: 没有填写登录名.\r\n请填写登录名和密码.")
                .arg(server);
        return QStringLiteral("%1 拒绝了登录名 %2 的登录: 登录名或密码不对, "
                              "或者服务器不允许它登录.\r\n请检查登录名和密码.")
            .arg(server, place.user);
    }
    // Tested only after the server-side refusals, so it catches failures to reach the server at
    // all, including name resolution and local socket errors.
    if (anyOf(driverText,
              {"could not connect", "connection refused", "could not translate host",
               "name or service not known", "timeout expired", "timed out", "no route to host",
               "network is unreachable", "temporary failure in name resolution",
               "no such file or directory", "accepting connections on that socket"}))
        return QStringLiteral(
                   "无法连接到%1 (端口 %2): 服务器没有启动, 或者服务器名、端口不对, "
                   "或者网络不通.\r\n请检查服务器名和端口, 以及数据库服务器是否已经启动.")
            .arg(server)
            .arg(place.port);
    // Fallback when no fragment matched: it names the server, port and database without guessing a
    // cause.
    return QStringLiteral("连接%1 (端口 %2) 上的数据库 %3 时失败.")
        .arg(server)
        .arg(place.port)
        .arg(place.database);
}

} // namespace

QString ServerConnectFailureText(const QString &driverText, const TServerPlace &place)
{
    QString words = sentence(driverText, place);
    // An empty server field means the server of this computer, reached without the network.
    if (place.server.isEmpty())
        words = QStringLiteral("没有填写服务器, 程序连接的是本机的数据库服务器.\r\n") + words;
    // With no driver text there is nothing to quote, so the "原文如下" section is left out.
    if (driverText.isEmpty())
        return words;
    return words + QStringLiteral("\r\n\r\n原文如下:\r\n") + driverText;
}
