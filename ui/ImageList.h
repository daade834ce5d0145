#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// Positions in the shared image list; windows refer to pictures by these numbers.
enum TImageIndex {
    imgNew = 0,
    imgOpen = 1,
    imgSave = 2,
    imgDelete = 3,
    imgEdit = 4,
    imgAll = 5, // the "全部" root of the category and district trees
    imgPrint = 6,
    imgPreview = 7,
    imgFind = 8,
    imgRefresh = 9,
    imgFirst = 10,
    imgPrior = 11,
    imgNext = 12,
    imgLast = 13,
    imgCopy = 14,
    imgPaste = 15,
    imgExit = 16,
    imgHelp = 17,
    imgDistrict = 18, // a stored district node
    imgExcel = 19,
    imgHtml = 20,
    imgCheck = 21,
    imgCategory = 22,   // a stored category node
    imgFolder = 23,     // "已分类" / "未分类" roots
    imgFolderOpen = 24, // the same, selected
    imgUsers = 25,
    imgSettings = 26,
    imgCalculator = 27,
    imgEditor = 28,
    imgCalendar = 29,
    imgRights = 30,
    imgBackup = 31,
    imgAdd = 32,
    imgRemove = 33,
    imgCount
};

// The shared image list: 16-pixel pictures from the Tango icon theme where it is installed,
// drawn here otherwise (and for the pictures the theme lacks).
class TImageList
{
public:
    TImageList();

    int Count() const { return int(m_icons.size()); }
    // An empty icon for an index outside the list.
    QIcon Icon(int index) const { return m_icons.value(index); }
    // Whether the picture came from the theme rather than being drawn.
    bool FromTheme(int index) const { return m_fromTheme.value(index); }

    // Folder of the theme's 16-pixel pictures.
    static QString ThemeFolder();

private:
    QList<QIcon> m_icons;
    QList<bool> m_fromTheme;
};
