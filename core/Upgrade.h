#pragma once

#include <QList>
#include <QString>
#include <functional>

class TDatabase;

// One stored upgrade script (table upgrade).
struct RUpgrade
{
    int Id = 0; // 0 for a script not yet stored
    QString Version;
    QString SqlText;
};

// The stored scripts in Id order.
QList<RUpgrade> LoadUpgrades(TDatabase &db);
// Writes the editor's list in one transaction: the deleted ids go, rows with Id 0 get
// max(Id)+1 (written back into the list), the others are updated.
void SaveUpgrades(TDatabase &db, QList<RUpgrade> &rows, const QList<int> &deletedIds);

// Runs an upgrade script: line 1 names the old database (a file beside the program when it
// ends in ".mdb" or ".db") and is not run; then one command a line: blank lines and lines
// starting with "//" are skipped, "msg:" shows the rest, "cnf:" asks OK/Cancel, anything
// else is one statement with "%dir" and "%mdb" (any case) replaced.
//
// The boxes come first, in script order, before the transaction starts (no box waits while
// the database is locked): a "cnf:" answered with Cancel ends the run before any statement.
// Then every statement runs in one transaction, committed only when `commit` is true (the
// editor's test rolls back). A failing statement rolls back and is reported with its text.
// Databases the script attaches (SQLite) are detached afterwards, whatever the outcome.
// On PostgreSQL a script that reads the old database by its name ("old.ware") gets the
// old database's tables copied into a schema of that name for the transaction's while.
class TUpgradeRunner
{
public:
    TUpgradeRunner(TDatabase &db, const QString &programDir);

    // Called with the number of lines, then with the number of lines done after each one:
    // a script that ran whole ends at the number of its lines.
    std::function<void(int count)> onStart;
    std::function<void(int line)> onProgress;

    bool RunScript(const QString &script, bool commit = true);

    // The statement as run: the markers replaced.
    QString Expand(const QString &statement, const QString &firstLine) const;

private:
    TDatabase &m_db;
    QString m_dir;
};
