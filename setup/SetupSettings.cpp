#include "setup/SetupSettings.h"

#include "core/Configer.h"
#include "core/IniFile.h"
#include "core/ScrambleText.h"

namespace {
const QString kDb = QStringLiteral("db");
const int kPostgresPort = 5432;
} // namespace

QString TSetupSettings::DefaultUser()
{
    // The administrator every PostgreSQL server is made with; it has no "sa".
    return QStringLiteral("postgres");
}

QString TSetupSettings::DefaultPort()
{
    return QString::number(kPostgresPort);
}

TSetupSettings TSetupSettings::Read(const TIniFile &ini, const QString &computerName)
{
    TSetupSettings s;
    s.server = ini.ReadString(kDb, QStringLiteral("mssqlServer"));
    if (s.server.isEmpty())
        s.server = computerName;
    s.port = ini.ReadString(kDb, QStringLiteral("mssqlPort"), DefaultPort());
    s.database = ini.ReadString(kDb, QStringLiteral("mssqlDb"));
    s.user = ini.ReadString(kDb, QStringLiteral("mssqlUser"));
    if (s.user.isEmpty())
        s.user = DefaultUser();
    s.password = ReadScrambled(ini, kDb, QStringLiteral("mssqlPw"));
    s.asServer = ini.ReadBool(kDb, QStringLiteral("mssqlAsServer"), true);
    return s;
}

QString TSetupSettings::ClientConnectionString() const
{
    // An empty port is the server's default one.
    bool ok = false;
    const int p = port.trimmed().toInt(&ok);
    return TConfiger::PostgresConnectionString(user, password, database, server,
                                               ok ? p : kPostgresPort);
}

void TSetupSettings::Write(TIniFile &ini) const
{
    ini.WriteString(kDb, QStringLiteral("mssqlServer"), server);
    ini.WriteString(kDb, QStringLiteral("mssqlPort"), port);
    ini.WriteString(kDb, QStringLiteral("mssqlUser"), user);
    WriteScrambled(ini, kDb, QStringLiteral("mssqlPw"), password);
    ini.WriteString(kDb, QStringLiteral("mssqlDb"), database);
    ini.WriteBool(kDb, QStringLiteral("mssqlAsServer"), asServer);
    WriteScrambled(ini, kDb, QStringLiteral("connStr"), ClientConnectionString());
    // A file without a provider means zdstore's embedded file database here, so the
    // server connection only takes effect with the provider named.
    ini.WriteInteger(kDb, QStringLiteral("providerIdx"), 0);
}
