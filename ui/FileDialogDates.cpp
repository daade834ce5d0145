#include "ui/FileDialogDates.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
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
        for (QTreeView *list : dialog->findChildren<QTreeView *>())
            if (!dynamic_cast<TFileDates *>(list->itemDelegateForColumn(kDateColumn)))
                list->setItemDelegateForColumn(kDateColumn, new TFileDates(list));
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
