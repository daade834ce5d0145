/*
 * Reads and writes the connection settings in the [db] section of an ini file and turns them into
 * the connection string to open. The constructor loads every key once into public fields. The
 * dialog changes those fields, and SaveConfig writes them back together with a connection string
 * built for provider 0 or 1. ConnectionString then chooses, by providerIdx, between the built-in
 * SQLite file, a live request to the broker, and the stored string.
 */
#include "core/Configer.h"

#include "core/AppPaths.h"
#include "core/Database.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "core/ScrambleText.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace {

const QString kDb = QStringLiteral("db");
// Names the client in the provider-0 string; the server sees it as nothing else.
const QString kWorkstationId = QStringLiteral("zdstore");

// Shows the broker message, then returns the empty string that JqzConnectionString passes on as
// its failure.
QString brokerFailed()
{
    ShowInfo(QStringLiteral("无法获得JQZ连接信息,请检查网络是否畅通."));
    return QString();
}

// Synchronous GET on a local event loop; false on a network error, an HTTP error
// status or when the time-out ran out.
bool httpGet(const QUrl &url, int timeoutMs, QByteArray *body)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the time-out fires first, the reply is aborted. That finishes it with an error, which
    // ends the loop and makes the result false.
    QObject::connect(&timer, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    timer.start(timeoutMs);
    // The loop runs only while the reply is unfinished. ExcludeUserInputEvents leaves clicks and
    // keys unprocessed while it waits.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        return false;
    *body = reply->readAll();
    return true;
}

} // namespace

TConfiger::TConfiger(const QString &iniFileName)
    : m_ini(std::make_unique<TIniFile>(iniFileName.isEmpty() ? AppPaths::ConfigFilePath()
                                                             : iniFileName))
{
    const TIniFile &ini = *m_ini;
    // Missing keys read as provider 1 (SQLite), the default connection, and port 5432. The
    // passwords and the SQLite file name are read through ReadScrambled.
    providerIdx = ini.ReadInteger(kDb, QStringLiteral("providerIdx"), 1);
    defaultCon = ini.ReadBool(kDb, QStringLiteral("defaultCon"), true);
    mssqlServer = ini.ReadString(kDb, QStringLiteral("mssqlServer"));
    mssqlPort = ini.ReadInteger(kDb, QStringLiteral("mssqlPort"), 5432);
    mssqlDb = ini.ReadString(kDb, QStringLiteral("mssqlDb"));
    mssqlUser = ini.ReadString(kDb, QStringLiteral("mssqlUser"));
    mssqlPw = ReadScrambled(ini, kDb, QStringLiteral("mssqlPw"));
    jetfile = ReadScrambled(ini, kDb, QStringLiteral("jetfile"));
    jetUser = ini.ReadString(kDb, QStringLiteral("jetUser"));
    jetPw = ReadScrambled(ini, kDb, QStringLiteral("jetPw"));
    jqzUrl = ini.ReadString(kDb, QStringLiteral("jqzUrl"));
    jqzUser = ini.ReadString(kDb, QStringLiteral("jqzUser"));
}

TConfiger::~TConfiger() = default;

QString TConfiger::FileName() const
{
    return m_ini->FileName();
}

QString TConfiger::PostgresConnectionString(const QString &user, const QString &password,
                                            const QString &database, const QString &server,
                                            int port)
{
    return PostgresConnectionText(user, password, database, server, QString::number(port),
                                  kWorkstationId);
}

QString TConfiger::DefaultConnectionString()
{
    return SQLiteConnectionText(AppPaths::DefaultDatabasePath(), true);
}

bool TConfiger::SaveConfig()
{
    TIniFile &ini = *m_ini;
    ini.WriteString(kDb, QStringLiteral("mssqlServer"), mssqlServer);
    ini.WriteInteger(kDb, QStringLiteral("mssqlPort"), mssqlPort);
    ini.WriteString(kDb, QStringLiteral("mssqlDb"), mssqlDb);
    ini.WriteString(kDb, QStringLiteral("mssqlUser"), mssqlUser);
    WriteScrambled(ini, kDb, QStringLiteral("mssqlPw"), mssqlPw);
    WriteScrambled(ini, kDb, QStringLiteral("jetfile"), jetfile);
    ini.WriteString(kDb, QStringLiteral("jetUser"), jetUser);
    WriteScrambled(ini, kDb, QStringLiteral("jetPw"), jetPw);
    ini.WriteString(kDb, QStringLiteral("jqzUrl"), jqzUrl);
    ini.WriteString(kDb, QStringLiteral("jqzUser"), jqzUser);
    ini.WriteInteger(kDb, QStringLiteral("providerIdx"), providerIdx);
    ini.WriteBool(kDb, QStringLiteral("defaultCon"), defaultCon);

    QString connStr;
    // Only providers 0 and 1 build a string here. For 2 or any other index an empty ConnStr is
    // written; ConnectionString never reads it for 2.
    if (providerIdx == 0) {
        RegisterServerAlias(mssqlServer, QString::number(mssqlPort), removeAlias);
        connStr = PostgresConnectionString(mssqlUser, mssqlPw, mssqlDb, mssqlServer, mssqlPort);
    } else if (providerIdx == 1) {
        connStr = QStringLiteral(
                      "Provider=SQLite;Mode = ReadWrite;Data Source=%1;Persist Security Info=True")
                      .arg(ConnValue(jetfile));
    }
    // Every key goes to the object in memory first. UpdateFile then writes the file, and its
    // result is what SaveConfig returns.
    WriteScrambled(ini, kDb, QStringLiteral("ConnStr"), connStr);
    return ini.UpdateFile();
}

QString TConfiger::SaveError() const
{
    return m_ini->ErrorString();
}

QString TConfiger::ConnectionString()
{
    // Provider 1 with defaultCon ignores the stored string. Provider 2 asks the broker on every
    // call. Any other case reads ConnStr as last saved.
    if (providerIdx == 1 && defaultCon)
        return DefaultConnectionString();
    if (providerIdx == 2)
        return JqzConnectionString();
    return ReadScrambled(*m_ini, kDb, QStringLiteral("ConnStr"));
}

QString TConfiger::JqzConnectionString()
{
    // The user name is percent-encoded, so a name with spaces or & stays one query value.
    // StrictMode makes a malformed address invalid rather than patched up.
    const QString address =
        jqzUrl + QStringLiteral("?user=") + QString::fromLatin1(QUrl::toPercentEncoding(jqzUser));
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return brokerFailed();

    QByteArray body;
    if (!httpGet(url, m_jqzTimeoutMs, &body))
        return brokerFailed();

    // Five lines: server, port, user, password, database.
    QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'));
    // Example: "db1\r\n5433\r\nsa\r\npw\r\nstore\r\n" splits into six parts, the last one empty.
    // Dropping it and the \r endings leaves five lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line end adds no line
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // A reply of another shape is no failure to reach the broker: the connection attempt that
    // follows tells it, once.
    if (lines.size() != 5)
        return QString();
    const QString portText = lines.at(1).trimmed();
    // Example: "5433" gives 5433 and an empty field gives 5432, while "0", "70000" or "x" show the
    // failure message. The other four lines are used untrimmed.
    int port = 5432; // an empty port field means the server's default port
    if (!portText.isEmpty()) {
        bool ok = false;
        port = portText.toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return brokerFailed();
    }
    RegisterServerAlias(lines.at(0), portText, false);
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1;Port=%2;User ID=%3;Password=%4;"
                          "Initial Catalog=%5;Persist Security Info=True")
        .arg(ConnValue(lines.at(0)), QString::number(port), ConnValue(lines.at(2)),
             ConnValue(lines.at(3)), ConnValue(lines.at(4)));
}

void TConfiger::RegisterServerAlias(const QString &, const QString &, bool) {}

QString TConfiger::GetLastLoginId()
{
    // Reads and writes through a new file object on the default cfg.ini, not through m_ini. This
    // works without a TConfiger and ignores whatever file a constructor was given.
    return OpenIniFile()->ReadString(QStringLiteral("Login"), QStringLiteral("LastLoginId"));
}

void TConfiger::SetLastLoginId(const QString &loginId)
{
    const auto ini = OpenIniFile();
    ini->WriteString(QStringLiteral("Login"), QStringLiteral("LastLoginId"), loginId);
    ini->UpdateFile();
}

std::unique_ptr<TIniFile> TConfiger::OpenIniFile()
{
    return std::make_unique<TIniFile>(AppPaths::ConfigFilePath());
}
