#pragma once

// The screenshot programs: a shown window painted and saved as a picture.

#include <QApplication>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdio>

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
