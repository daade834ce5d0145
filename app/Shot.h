#pragma once

// Saving a picture of a window for the screenshot programs: the window is shown, given
// time to paint, and grabbed; the file's name is printed.

#include <QApplication>
#include <QWidget>
#include <cstdio>

inline bool shoot(QWidget &w, const QString &file)
{
    w.show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    if (!w.grab().save(file)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}
