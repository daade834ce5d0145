#pragma once

// A database lives across builds of the program. Every change of the schema (tables,
// columns, widths, indexes, required rows) is a numbered step from the shape before it;
// the database keeps the number of the last step it has had (table schemaversion).
// Opening a database runs the steps it lacks, each in one transaction, and then builds
// what is derived from today's code (the balance triggers, the ready rows) anew.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class TDatabase;

struct TSchemaStep
{
    QString title; // named in the message when the step fails
    std::function<void(TDatabase &db)> run;
};

// Every step in order: step n is SchemaSteps()[n - 1]. New steps go at the end.
const QList<TSchemaStep> &SchemaSteps();

// The version of a database this program makes: the number of its steps.
int SchemaVersionOfProgram();

// The version stored in the database: 0 for a database of this program made before
// versions were kept, -1 for one without this program's tables (empty, or another's).
// A version table that cannot be read raises EDatabaseError.
int StoredSchemaVersion(TDatabase &db);

// What UpgradeSchema reads first, writing nothing: raises EDatabaseError for a database
// newer than the program, and for one whose version cannot be read for any reason but a
// missing version table (the message names the database and says that it is unchanged).
void CheckSchemaVersion(TDatabase &db);

// Brings a database of this program to today's shape; does nothing for one without its
// tables. A database newer than the program is refused (EDatabaseError) before anything
// is written. A step that fails is rolled back and named in the EDatabaseError raised;
// the steps before it stay. One read when the database is current.
void UpgradeSchema(TDatabase &db);
// The same with another list of steps (tests).
void UpgradeSchema(TDatabase &db, const QList<TSchemaStep> &steps);

// Rows that libraries above this one keep in every database (the ready report
// templates): `revision` changes whenever what `refresh` would write changes, and
// `refresh` installs what is missing and brings what it shipped up to date, keeping
// what the company changed. Run at creation and at any open whose stored revision
// differs. Replaces the previous pair; empty functions remove them.
void SetReadyRows(std::function<QByteArray()> revision, std::function<void(TDatabase &)> refresh);

// Writes today's version and ready revision into a database just made with today's
// schema (the version table is there and empty), and its ready rows.
void StampNewDatabase(TDatabase &db);
