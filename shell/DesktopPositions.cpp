/*
 * Reads and writes desktop icon positions kept as "name=X,Y" lines in one text. Both directions
 * split the text with linesOf and find a name's line with lineOf, so a load reads the same line
 * that a later store replaces.
 */
#include "shell/DesktopPositions.h"

#include <QRegularExpression>

namespace {

QStringList linesOf(const QString &text)
{
    // CRLF and bare LF both end a line; "a=1,2\r\nb=3,4\r\n" gives "a=1,2", "b=3,4" and a trailing
    // empty piece, dropped below, so an empty text becomes an empty list.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // a final line break adds no line
    return lines;
}

// The line whose name (before the first "=") is the given one; names ignore case.
int lineOf(const QStringList &lines, const QString &name)
{
    // The first match wins, so with duplicate names only the first line is read or replaced; lines
    // without "=" never match.
    for (int i = 0; i < lines.size(); ++i) {
        const int eq = lines[i].indexOf(QLatin1Char('='));
        if (eq >= 0 && lines[i].left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QList<RListItems> LoadDesktopPositions(const QString &menus, const QStringList &actionNames)
{
    const QStringList lines = linesOf(menus);
    QList<RListItems> items;
    for (const QString &name : actionNames) {
        RListItems item{name, 10, 10};
        const int i = lineOf(lines, name);
        // Everything after the first "="; for example "PutinAction1= 120 , 40" yields " 120 , 40",
        // whose two parts trim to 120 and 40.
        const QString value =
            i < 0 ? QString() : lines[i].mid(lines[i].indexOf(QLatin1Char('=')) + 1);
        const int comma = value.indexOf(QLatin1Char(','));
        if (comma >= 0 && value != QStringLiteral("0,0")) {
            bool okX = false;
            bool okY = false;
            const int x = value.left(comma).trimmed().toInt(&okX);
            const int y = value.mid(comma + 1).trimmed().toInt(&okY);
            // A damaged value must not stop the login: the icon takes the default place.
            if (okX && okY) {
                item.X = x;
                item.Y = y;
                item.Stored = true;
            }
        }
        items << item;
    }
    return items;
}

QString StoreDesktopPositions(const QString &menus, const QList<RListItems> &items)
{
    QStringList lines = linesOf(menus);
    for (const RListItems &item : items) {
        const QString line = QStringLiteral("%1=%2,%3").arg(item.Name).arg(item.X).arg(item.Y);
        const int i = lineOf(lines, item.Name);
        if (i >= 0)
            lines[i] = line;
        else
            lines << line;
    }
    // Rejoined with CRLF and a closing CRLF, whatever breaks the input had; no lines at all give
    // an empty text.
    return lines.isEmpty() ? QString()
                           : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
