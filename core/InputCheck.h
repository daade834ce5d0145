#pragma once

#include "core/Database.h"

#include <QHash>
#include <QStringList>

// Values that neither engine would take as given are refused before the statement runs,
// in the same words on both: a text holding a NUL character (PostgreSQL refuses it,
// SQLite cuts the text there) and a text longer than the width of the column it is
// written to (PostgreSQL refuses it, SQLite keeps all of it). `sql` is the statement with
// its markers turned into "?", `markers` their names in order. Throws ERefused
// naming the field.
void CheckInputValues(const QString &sql, const QStringList &markers, const TDBParameters &params);

// The length of a text as the engines count it: characters, not UTF-16 units.
int TextLength(const QString &text);

// While one lives, the refusals above name a field by the caption its window shows (keys:
// column names, any case) instead of by the column. The innermost one of a thread counts.
class TFieldCaptions
{
public:
    explicit TFieldCaptions(const QHash<QString, QString> &captions);
    ~TFieldCaptions();
    TFieldCaptions(const TFieldCaptions &) = delete;
    TFieldCaptions &operator=(const TFieldCaptions &) = delete;

    // The caption of the column, or the column itself.
    static QString Of(const QString &column);

private:
    QHash<QString, QString> m_captions; // by lower-case column
    TFieldCaptions *m_outer;
};
