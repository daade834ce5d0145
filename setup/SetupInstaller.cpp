#include "setup/SetupInstaller.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/schema/SchemaInstaller.h"
#include "setup/SqlScript.h"

namespace {

// The name is checked before it gets here; the quotes keep its letter case.
QString quotedName(const QString &database)
{
    return QLatin1Char('"') + database + QLatin1Char('"');
}

} // namespace

TSetupInstaller::TSetupInstaller(SchemaLoader loadSchema)
    : m_loadSchema(loadSchema ? std::move(loadSchema) : SchemaLoader(InstallSchema))
{
}

TSetupInstaller::~TSetupInstaller() = default;

QString TSetupInstaller::MaintenanceDatabase()
{
    return QStringLiteral("postgres");
}

QString TSetupInstaller::ConnectionString(const TServerLogin &login, const QString &database)
{
    return PostgresConnectionText(login.user, login.password, database, login.server,
                                  login.port.trimmed());
}

bool TSetupInstaller::IsPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || name.toUtf8().size() > 63 || name.at(0).isDigit())
        return false;
    for (const QChar c : name) {
        if (c != QLatin1Char('_') && !c.isLetter() &&
            !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            return false;
    }
    return true;
}

void TSetupInstaller::requireName(const QString &database)
{
    if (!IsPlainIdentifier(database))
        throw EDatabaseError(QStringLiteral("数据库名\"%1\"无效: 只能由字母、数字和下划线组成, "
                                            "不能以数字开头, 最长63字节.")
                                 .arg(database));
}

void TSetupInstaller::requireConnected() const
{
    if (!Connected())
        throw EDatabaseError(QStringLiteral("数据库未连接"));
}

void TSetupInstaller::Connect(const TServerLogin &login)
{
    Disconnect();
    auto db = std::make_unique<TDatabase>();
    // The server's own database is no database of the program's: no step may go into it.
    db->Open(ConnectionString(login, MaintenanceDatabase()), TDatabase::TSchema::AsIs);
    m_master = std::move(db);
    m_login = login;
}

void TSetupInstaller::Disconnect()
{
    m_master.reset();
}

bool TSetupInstaller::Connected() const
{
    return m_master && m_master->Connected();
}

void TSetupInstaller::Install(const QString &database, const QString &script)
{
    requireName(database);
    requireConnected();
    const QStringList statements = SplitSqlStatements(script);

    // CREATE DATABASE cannot run inside a transaction.
    m_master->ExecScript(QStringLiteral("create database ") + quotedName(database));
    try {
        TDatabase db;
        // Made just now: the schema is loaded as today's, not stepped up to it.
        db.Open(ConnectionString(m_login, database), TDatabase::TSchema::AsIs);
        Transaction tx(db);
        m_loadSchema(db);
        for (const QString &s : statements)
            db.ExecScript(s);
        tx.commit();
    } catch (...) {
        // Our own connection to it is gone by now; force out anyone who found it meanwhile.
        try {
            m_master->ExecScript(QStringLiteral("drop database if exists %1 with (force)")
                                     .arg(quotedName(database)));
        } catch (const EDatabaseError &) {
        }
        throw;
    }
}

void TSetupInstaller::Uninstall(const QString &database, const QString &script)
{
    requireName(database);
    requireConnected();
    for (const QString &s : SplitSqlStatements(script))
        m_master->ExecScript(s);
    m_master->ExecScript(QStringLiteral("drop database ") + quotedName(database));
}
