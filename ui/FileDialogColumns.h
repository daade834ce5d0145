#pragma once

#include <QStyledItemDelegate>

// Qt's file list writes its dates and sizes in the system's locale, English on many a
// machine ("23 bytes"): the date and size columns of the file dialogs write them in the
// program's.
class TFileListTexts : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // What the date or size column shows for the entry at `index` of Qt's file list
    // (no size for a folder).
    QString Text(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// A file's size as a Chinese desktop writes it: "23 字节", "5.11 KB", "1.43 MB".
QString FileSizeText(qint64 bytes);

// Gives the file dialogs of the program those columns, and size and type columns as wide as
// their texts (once, at start-up).
void InstallFileDialogColumns();
