#pragma once

#include <QDate>
#include <QString>
#include <functional>

class TDatabase;

// The schedule of the automatic backup (the one row of table backup).
enum TBackupSchedule { BackupNever = 0, BackupAtExit = 1, BackupMondays = 2, BackupMonthly = 3 };

struct TBackupSettings
{
    int TypeId = BackupNever;
    QString BackDir; // always ends with a separator once stored
};

// The folder with a trailing separator.
QString WithTrailingSeparator(const QString &dir);

// No row reads as schedule 0 and no folder.
TBackupSettings LoadBackupSettings(TDatabase &db);
// Updates the row (none: nothing happens), the folder with a trailing separator.
void SaveBackupSettings(TDatabase &db, const TBackupSettings &settings);

// The folder the automatic backups go to: the stored one, or the program's data folder
// when none is stored (never the working folder of whoever started the program).
QString AutoBackupFolder(const QString &backDir);
// The automatic backup of a day: the folder + "bak" + yyyymmdd + ".bak".
QString AutoBackupFileName(const QString &backDir, const QDate &day);
// Whether the schedule backs up on that day.
bool BackupDueOn(int typeId, const QDate &day);

// Writes a backup of the whole database to fileName, replacing a file of that name only
// once the backup is complete. SQLite: a compacted copy of the file; PostgreSQL: pg_dump
// in its custom format. Raises EDatabaseError when it fails; the old file then stays.
// The open SQLite file and its journals are refused as the target before anything is written.
void BackupDatabase(TDatabase &db, const QString &fileName);

// Checks the backup file and then replaces the database with it; the connection is open
// again afterwards. An SQLite backup is read as it stands, with what its -wal holds, also
// while another program writes it. A file that is not a readable backup of this program
// (damaged, a backup of the other edition, its tables missing or of other columns) is
// refused before anything changes, the file and its journals as they were, and so is a
// SQLite file that another program holds open, or a PostgreSQL database that other programs
// are connected to (they would go on with what they read before). On PostgreSQL no other
// program can connect to the database while the restore runs, and a restore that fails
// anywhere (its tables then not this program's, or not brought to today's shape) leaves
// the database as it was. Raises EDatabaseError with the reason.
void RestoreDatabase(TDatabase &db, const QString &fileName);
// Called by a restore on PostgreSQL while it holds other programs out, as the hold begins
// and before the restored data is committed (for tests to connect meanwhile); none by default.
void SetWhileRestoreHolds(std::function<void()> hook);

// The close step's backup by the stored schedule; returns the file written, or empty when
// the schedule did not ask for one today. The Monday and monthly schedules back up once
// on their day, however many programs end that day. Raises EDatabaseError on failure.
QString AutoBackup(TDatabase &db, const QDate &today);
