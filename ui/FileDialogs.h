#pragma once

#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

// Every file dialog of the program is made here: Qt's own dialog, which tells a file's type by
// its name alone. A look inside would open the file, and closing that handle drops the engine's
// locks when it is the database or one of its journals, whose folder these dialogs often show.
// A dialog given no folder starts in the user's home folder, never where the last one was left.
// dir may name a file: the dialog then starts in its folder with that name chosen.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget *owner, const QString &caption = {},
                                            const QString &dir = {}, const QString &filter = {});

// The chosen file or folder; empty on cancel.
QString AskOpenFileName(QWidget *owner, const QString &caption = {}, const QString &dir = {},
                        const QString &filter = {});
// A name typed without a suffix gets the given one.
QString AskSaveFileName(QWidget *owner, const QString &caption = {}, const QString &dir = {},
                        const QString &filter = {}, const QString &suffix = {});
QString AskExistingDirectory(QWidget *owner, const QString &caption, const QString &dir);

enum class TPathUse;

// Whether the path a clerk gave serves; when not, a warning says why and what to choose, and
// focus (if any) takes the keys for the next choice.
bool PathServes(const QString &path, TPathUse use, const QString &what, QWidget *focus = nullptr);
