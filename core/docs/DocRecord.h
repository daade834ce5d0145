#pragma once

// What every document record has: the common header and the line keys. A QVariant field
// holds a value, Null, or nothing (unassigned); the last two store SQL NULL.

#include <QString>
#include <QVariant>
#include <functional>

class QObject;

// The stamp every document has, whatever its other header columns are called.
struct RDocStamp
{
    int Id = 0; // 0 for a document never saved
    QString Code;
    QVariant BillTime, CheckTime; // CheckTime Null while unchecked
    QString Billman, Checkman;
};

// The header of the kinds whose number, date, amount and note columns are UserCode,
// BizDate, Fund and Note; other kinds state theirs as their own columns.
struct RDocHead : RDocStamp
{
    QString UserCode;
    QVariant BizDate;
    QVariant Fund;
    QString Note;
};

struct RDocLine
{
    int dlId = 0; // below 1 for a line never saved
    int MastId = 0;
};

// The caller's check run inside the save transaction after the lines are written; false
// rolls the save back. `form` is the calling window, passed through unchanged.
template <class R> using TDocSaveCheck = std::function<bool(QObject *form, const R &doc)>;
