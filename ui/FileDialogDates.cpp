/*
 * Rewrites the date column of Qt's file dialogs in the program's locale. An application-wide event
 * filter, installed once, reacts only to the Show events of a QFileDialog. It gives each tree view
 * in that dialog a TFileDates delegate for the date column and widens the column to fit a full
 * date and time. The delegate replaces the shown text with DateText.
 */
#include "ui/FileDialogDates.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

namespace {

constexpr int kDateColumn = 3; // of Qt's file list

class TFileDialogDates : public QObject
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
            // Skipped when the delegate is already there, as on a dialog shown a second time.
            if (dynamic_cast<TFileDates *>(list->itemDelegateForColumn(kDateColumn)))
                continue;
            list->setItemDelegateForColumn(kDateColumn, new TFileDates(list));
            // Room for a whole date and time.
            const QString widest =
                QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)),
                                   QLocale::ShortFormat);
            // The sample date has a two-digit day, month and hour, plus 24 pixels for margins; the
            // column is only widened, never narrowed.
            const int width = list->fontMetrics().horizontalAdvance(widest) + 24;
            if (list->header()->sectionSize(kDateColumn) < width)
                list->header()->resizeSection(kDateColumn, width);
        }
        return false;
    }
};

} // namespace

QString TFileDates::DateText(const QModelIndex &index) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(index.model());
    if (!files)
        return index.data().toString();
    return QLocale().toString(files->lastModified(index), QLocale::ShortFormat);
}

void TFileDates::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = DateText(index);
}

void InstallFileDialogDates()
{
    static TFileDialogDates *dates = nullptr;
    if (dates || !qApp)
        return;
    dates = new TFileDialogDates(qApp);
    qApp->installEventFilter(dates);
}
