#pragma once

// The screenshot programs: where the pictures go, a throw-away company database, and a
// shown window painted and saved as a picture.

#include "core/Company.h"
#include "core/Database.h"
#include "core/schema/SchemaInstaller.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <cstdio>

// The folder named by the first argument (/tmp/zdstore-shots by default), made.
inline QString ShotFolder(int argc, char *argv[])
{
    const QString out =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/zdstore-shots");
    QDir().mkpath(out);
    return out;
}

// An empty company database in a temporary folder, open as the program's, for as long as
// this lives.
class TShotDatabase
{
public:
    TShotDatabase()
    {
        const QString path = m_dir.filePath(QStringLiteral("shot.db"));
        CreateDatabaseFile(path);
        AppDatabase().Open(SQLiteConnectionText(path));
        AppCompany().CompanyName = QStringLiteral("示例贸易有限公司");
    }

private:
    QTemporaryDir m_dir;
};

// Lets the window paint, then saves it to `file` and prints the name (or complains).
inline void SaveShot(QWidget &w, const QString &file)
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    if (!w.grab().save(file))
        std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
    else
        std::printf("%s\n", qPrintable(file));
}

// Saves the window as the desktop shows it: its title bar and edges as the window manager
// draws them, and a margin around them, so that anything the frame draws beyond the
// window's own edges shows too.
inline void SaveFramedShot(QWidget &w, const QString &file)
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const QRect frame = w.frameGeometry().adjusted(-12, -12, 12, 24);
    QScreen *screen = w.screen();
    if (!screen ||
        !screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(file))
        std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
    else
        std::printf("%s\n", qPrintable(file));
}
