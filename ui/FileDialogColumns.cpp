/*
 * Rewrites the size and date columns of Qt's file dialogs in the program's locale and fits the
 * column widths. One application-wide event filter, installed once, lets every event pass
 * untouched and acts only on a QFileDialog's Show. On that Show it gives each tree view inside
 * TFileListTexts delegates and column sizes. The delegate's Text takes the column's text from the
 * QFileSystemModel, with FileSizeText giving sizes in binary units.
 */
#include "ui/FileDialogColumns.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

namespace {

// Of Qt's file list.
constexpr int kNameColumn = 0, kSizeColumn = 1, kTypeColumn = 2, kDateColumn = 3;

class TFileDialogColumns : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *dialog = qobject_cast<QFileDialog *>(object);
        if (!dialog)
            return false;
        for (QTreeView *list : dialog->findChildren<QTreeView *>()) {
            // A dialog shown again already carries the delegate; this check keeps it from being
            // added a second time.
            if (dynamic_cast<TFileListTexts *>(list->itemDelegateForColumn(kDateColumn)))
                continue;
            for (int column : {kSizeColumn, kDateColumn})
                list->setItemDelegateForColumn(column, new TFileListTexts(list));
            // Sizes and kinds ("纯文本文档") whole, whatever width the dialog last had; the
            // names take the room left, so that the dates stay in sight beside them.
            for (int column : {kSizeColumn, kTypeColumn})
                list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
            list->header()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
            // Room for a whole date and time.
            const QString widest =
                QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)),
                                   QLocale::ShortFormat);
            // A date with a two-digit day, month and hour gives the widest short format, and 24
            // pixels leave room for the cell's margins. The column is only ever widened, never
            // narrowed below what the user set.
            const int width = list->fontMetrics().horizontalAdvance(widest) + 24;
            if (list->header()->sectionSize(kDateColumn) < width)
                list->header()->resizeSection(kDateColumn, width);
        }
        return false;
    }
};

} // namespace

QString FileSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 字节").arg(bytes);
    static const char *const units[] = {"KB", "MB", "GB", "TB"};
    double size = double(bytes) / 1024;
    int unit = 0;
    // Divides until the value is below 1024 or the unit is TB: 1,500,000 bytes gives 1464.84 KB,
    // then 1.43 MB. Sizes past that stay in TB.
    for (; size >= 1024 && unit < 3; ++unit)
        size /= 1024;
    return QLocale().toString(size, 'f', 2) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString TFileListTexts::Text(const QModelIndex &index) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(index.model());
    // A model other than the file system model keeps its own text in every column.
    if (!files)
        return index.data().toString();
    if (index.column() == kDateColumn)
        return QLocale().toString(files->lastModified(index), QLocale::ShortFormat);
    if (index.column() == kSizeColumn)
        return files->isDir(index) ? QString() : FileSizeText(files->size(index));
    return index.data().toString();
}

void TFileListTexts::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = Text(index);
}

void InstallFileDialogColumns()
{
    // The filter is parented to qApp, so it lives as long as the application. The static guard
    // makes a second call do nothing, and a call before the application exists does nothing.
    static TFileDialogColumns *dates = nullptr;
    if (dates || !qApp)
        return;
    dates = new TFileDialogColumns(qApp);
    qApp->installEventFilter(dates);
}
