#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include "ui/DesktopOpen.h"

// The help pages and text files that come with the program, in its folder.
struct THelpTopic
{
    QString id;    // the page is help/<id>.htm
    QString title; // its heading in the table of contents
};

// Every topic a window of the program opens with F1 or its 帮助 button, and the pages the
// help menu opens (the contents "main" and the common questions "faq").
const QList<THelpTopic> &HelpTopics();
bool IsHelpTopic(const QString &id);

// The help folder beside the program.
QString HelpFolder();

// Shows a file with the desktop's viewer. A missing file or a missing viewer is told to the
// user; true when the viewer took the file.
bool OpenDocumentFile(const QString &path);
// The same for a file beside the program (readme.txt, whatsnew.txt).
bool OpenProgramFile(const QString &fileName);
