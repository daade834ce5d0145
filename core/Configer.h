#pragma once

#include <QString>
#include <memory>

class TIniFile;

// The connection settings of cfg.ini, section [db], held in clear.
class TConfiger
{
public:
    // Opens the file (by default cfg.ini beside the program) and reads every [db] key.
    explicit TConfiger(const QString &iniFileName = QString());
    ~TConfiger();
    TConfiger(const TConfiger &) = delete;
    TConfiger &operator=(const TConfiger &) = delete;

    // 0 PostgreSQL server, 1 SQLite file, 2 connection broker. A file without the key
    // means the embedded default: the SQLite file beside the program.
    int providerIdx = 1;
    bool defaultCon = true;
    QString mssqlServer;
    int mssqlPort = 5432;
    QString mssqlDb;
    QString mssqlUser;
    QString mssqlPw;
    QString jetfile;
    QString jetUser; // kept in the file; SQLite files have no users
    QString jetPw;   // kept in the file; SQLite files have no password
    QString jqzUrl;
    QString jqzUser;
    bool removeAlias = false; // set by the dialog only, never stored

    // Writes the [db] keys and the connection string; false when the file could not be
    // written (the values above stay as they are, and so does ConnectionString()).
    bool SaveConfig();
    QString SaveError() const;
    // The connection string to open.
    QString ConnectionString();
    // Asks the broker at jqzUrl for the server; empty (after a message) when it fails.
    QString JqzConnectionString();
    // Milliseconds the broker request may take.
    void SetJqzTimeout(int ms) { m_jqzTimeoutMs = ms; }

    QString FileName() const;

    // PostgreSQL takes host and port directly: there is no client alias to keep.
    static void RegisterServerAlias(const QString &server, const QString &port, bool remove);
    static QString GetLastLoginId();
    static void SetLastLoginId(const QString &loginId);
    // A new file object on cfg.ini beside the program.
    static std::unique_ptr<TIniFile> OpenIniFile();

    // The connection string of a PostgreSQL database (also written by zdsetup).
    static QString PostgresConnectionString(const QString &user, const QString &password,
                                            const QString &database, const QString &server,
                                            int port);
    // The default database: the SQLite file named like the program.
    static QString DefaultConnectionString();

private:
    std::unique_ptr<TIniFile> m_ini;
    int m_jqzTimeoutMs = 15000;
};
