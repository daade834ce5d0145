#pragma once

#include <QStyledItemDelegate>

// Qt's file list writes its dates in the system's locale, English on many a machine: the date
// column of the file dialogs writes them in the program's.
class TFileDates : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // What the column shows for the file at `index` of Qt's file list.
    QString DateText(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// Gives the file dialogs of the program that date column (once, at start-up).
void InstallFileDialogDates();
