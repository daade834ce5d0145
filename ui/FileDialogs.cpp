/*
 * Builds every file dialog from one Qt-drawn QFileDialog with a shared icon provider that reads
 * only file names. It then sets the mode and suffix for opening, saving or choosing a folder. The
 * Ask functions run the dialog modally and return the first chosen path, or an empty string.
 * PathServes asks ChosenPathRefusal about a path and turns a refusal into a warning.
 */
#include "ui/FileDialogs.h"

#include "core/ChosenPath.h"
#include "core/Messages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>

namespace {

// Icons and type names from the file's name only (Qt's own provider reads files whose name
// does not tell their type, a database's -shm and often the database itself among them).
class TNameOnlyIcons : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo &info) const override
    {
        // Folders, and anything that is not a regular file, get the provider's generic folder or
        // file icon.
        if (!info.isFile())
            return icon(info.isDir() ? Folder : File);
        const QMimeType type = mimeType(info);
        // Tries the themed icon first, then the type's generic icon, then the plain file icon when
        // the theme has neither.
        QIcon shown = QIcon::fromTheme(type.iconName());
        if (shown.isNull())
            shown = QIcon::fromTheme(type.genericIconName());
        return shown.isNull() ? icon(File) : shown;
    }

    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType type = mimeType(info);
        // Shows the readable comment, or the MIME name when the database gives none.
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    static QMimeType mimeType(const QFileInfo &info)
    {
        return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
};

QString ask(QFileDialog &dialog)
{
    // Empty on cancel, and when nothing was selected.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget *owner, const QString &caption,
                                            const QString &dir, const QString &filter)
{
    // Shared by every dialog, and by the file list's worker thread while one is shown.
    static TNameOnlyIcons *const icons = new TNameOnlyIcons;
    auto dialog = std::make_unique<QFileDialog>(owner, caption,
                                                dir.isEmpty() ? QDir::homePath() : dir, filter);
    // Uses Qt's own dialog, since a native one would not ask the icon provider.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setIconProvider(icons);
    return dialog;
}

QString AskOpenFileName(QWidget *owner, const QString &caption, const QString &dir,
                        const QString &filter)
{
    const auto dialog = MakeFileDialog(owner, caption, dir, filter);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return ask(*dialog);
}

QString AskSaveFileName(QWidget *owner, const QString &caption, const QString &dir,
                        const QString &filter, const QString &suffix)
{
    const auto dialog = MakeFileDialog(owner, caption, dir, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(suffix);
    return ask(*dialog);
}

QString AskExistingDirectory(QWidget *owner, const QString &caption, const QString &dir)
{
    const auto dialog = MakeFileDialog(owner, caption, dir);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return ask(*dialog);
}

bool PathServes(const QString &path, TPathUse use, const QString &what, QWidget *focus)
{
    const QString refusal = ChosenPathRefusal(path, use, what);
    // An empty refusal means the path serves.
    if (refusal.isEmpty())
        return true;
    ShowMessage({MsgKind::Warning, MsgButtons::Ok, refusal, {}});
    if (focus)
        focus->setFocus();
    return false;
}
