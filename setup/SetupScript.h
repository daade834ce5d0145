#pragma once

#include <QString>

// The wizard's script file: its own file name with ".exf", an ini file in code page
// 936 with section [zd].
//   app   the program to start afterwards, a plain file name in the wizard's folder
//   db    the name of the database that the install creates
//   sql0  statements run in the new database after the schema and its required rows,
//         in the same transaction; "%s" (any case) stands for the wizard's folder
//   sql1  statements run on the server's maintenance database before the database is
//         dropped
class TSetupScript
{
public:
    QString app;
    QString db;
    QString sql0;
    QString sql1;

    static bool Exists(const QString &fileName);
    // Reads the file; sql0 gets the folder in place of its placeholders.
    static TSetupScript Read(const QString &fileName, const QString &folder);
    static QString SubstituteFolder(const QString &script, const QString &folder);
    // The program that app names in folder, or empty when app is not a plain file name.
    static QString ProgramPath(const QString &folder, const QString &app);
};
