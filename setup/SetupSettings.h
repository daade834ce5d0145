#pragma once

#include <QString>

class TIniFile;

// The [db] keys of cfg.ini that the wizard reads and writes, in clear.
class TSetupSettings
{
public:
    QString server;
    QString port;
    QString database;
    QString user;
    QString password;
    bool asServer = true;

    // An empty server becomes computerName, an empty user the server's administrator.
    static TSetupSettings Read(const TIniFile &ini, const QString &computerName);
    // Writes the keys and the client's connection string (in memory; the caller
    // updates the file).
    void Write(TIniFile &ini) const;
    // The connection string zdstore opens, as its own settings dialog builds it.
    QString ClientConnectionString() const;

    static QString DefaultPort();
    static QString DefaultUser();
};
