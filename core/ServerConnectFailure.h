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
// restore; else only that the connection failed) and what to check, always in Chinese, then
// under "原文如下:" the words of the server and its driver as they gave them.
QString ServerConnectFailureText(const QString &driverText, const TServerPlace &place);
