#pragma once

#include <QString>
#include <functional>
#include <memory>

class TDatabase;

// What the wizard logs in with; the port may be empty (the engine's default).
struct TServerLogin
{
    QString server;
    QString port;
    QString user;
    QString password;
};

// Connection test, install and uninstall of the application database on a
// PostgreSQL server. Every failure throws EDatabaseError with the text to show.
class TSetupInstaller
{
public:
    // Fills a new, empty database with the schema and its required rows; an empty
    // one stands for the program's own schema.
    using SchemaLoader = std::function<void(TDatabase &)>;

    explicit TSetupInstaller(SchemaLoader loadSchema = {});
    ~TSetupInstaller();
    TSetupInstaller(const TSetupInstaller &) = delete;
    TSetupInstaller &operator=(const TSetupInstaller &) = delete;

    // Logs into the server's maintenance database (closing any earlier connection).
    void Connect(const TServerLogin &login);
    void Disconnect();
    bool Connected() const;

    // Creates the database on its own, then loads the schema, the required rows and
    // the extra statements of script into it in one transaction. Anything failing
    // drops the half-made database again.
    void Install(const QString &database, const QString &script);
    // Runs script on the maintenance database, then drops the database.
    void Uninstall(const QString &database, const QString &script);

    // Letters, digits and underscores, not starting with a digit, at most 63 bytes:
    // the only names that reach CREATE or DROP DATABASE.
    static bool IsPlainIdentifier(const QString &name);
    // The data layer's connection text for a database on the server of login.
    static QString ConnectionString(const TServerLogin &login, const QString &database);
    static QString MaintenanceDatabase();

private:
    void requireConnected() const;
    static void requireName(const QString &database);

    SchemaLoader m_loadSchema;
    TServerLogin m_login;
    std::unique_ptr<TDatabase> m_master;
};
