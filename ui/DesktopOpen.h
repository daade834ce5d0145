#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opening files and web addresses with the program the desktop associates with them.

using FileViewer = std::function<bool(const QUrl &)>;
// Replaces the desktop's opener (tests); an opener answers false when nothing could show the
// file or address. Empty restores the desktop's. Returns the previous one.
FileViewer SetFileViewer(FileViewer viewer);

// The desktop's opener of files and addresses, as the user sees it named.
QString PlatformOpenerName();

// Whether the desktop has a program for the file or address (its opener installed, and a
// program registered for the file's type or the address's scheme).
bool DesktopCanOpen(const QUrl &url);

// Opens the file or address; when no program is there for it the user is told so. True when
// a program took it.
bool OpenWithDesktop(const QUrl &url);
