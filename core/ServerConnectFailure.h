#pragma once

#include <QString>

// Where a PostgreSQL connection was going, for the words of its failure.
struct TServerPlace
{
    QString server;
    int port = 0;
    QString database;
    QString user;
};

// The failure of a PostgreSQL connection in words a clerk reads: what went wrong (the
// server not reached, the login refused, the database missing, the database closed for a
// restore) and what to check, followed by the driver's own words.
QString ServerConnectFailureText(const QString &driverText, const TServerPlace &place);
