#include "core/Database.h"

#include <QTemporaryDir>
#include <QtTest>

// The process-wide connection is closed by the application's shut-down, while the SQL
// drivers are still loaded: a program that used it must end without a crash after this.
class TestAppDatabaseExit : public QObject
{
    Q_OBJECT

private slots:
    void openAndLeaveOpen()
    {
        static QTemporaryDir dir;
        AppDatabase().Open(
            QStringLiteral("Provider=SQLite;Data Source=%1").arg(dir.filePath("app.db")));
        AppDatabase().ExecSQL(QStringLiteral("create table t (Id integer)"));
        QVERIFY(AppDatabase().Connected());
    }
};

QTEST_MAIN(TestAppDatabaseExit)
#include "test_appdatabase_exit.moc"
