#include "core/DocNumbering.h"

#include "core/Database.h"
#include "core/Errors.h"

#include <QRegularExpression>

namespace {

bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

} // namespace

QString NextCode(const QString &prefix, const QString &table)
{
    return NextCode(AppDatabase(), prefix, table);
}

QString NextCode(TDatabase &db, const QString &prefix, const QString &table)
{
    if (!isIdentifier(table))
        throw EDatabaseError(QStringLiteral("无效的表名: %1").arg(table));
    // One clock, the server's, for both the search and the number.
    const QString month = db.ServerNow().toString(QStringLiteral("yyMM"));
    const QString head = prefix + month;
    // The range before the like lets both engines read only the month's numbers from the
    // index on Code (neither uses an index for this like).
    const QString end =
        prefix + QStringLiteral("%1").arg(month.toInt() + 1, 4, 10, QLatin1Char('0'));
    // Longest first, then highest: the numeric maximum of digit sequences of any length.
    // Asked by every new document: kept prepared.
    const QVariant last = db.FirstValue(
        QStringLiteral("select Code from %1 where Code >= :Head and Code < :End and Code like "
                       ":Pattern order by length(Code) desc, Code desc limit 1")
            .arg(table),
        {DBParam(QStringLiteral("Head"), head), DBParam(QStringLiteral("End"), end),
         DBParam(QStringLiteral("Pattern"), head + QLatin1Char('%'))});
    qlonglong next = 1;
    if (last.isValid()) {
        const QString code = last.toString();
        const QString tail = code.mid(head.size());
        bool ok = !tail.isEmpty();
        for (const QChar c : tail)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const qlonglong n = ok ? tail.toLongLong(&ok) : 0;
        if (!ok)
            throw EDatabaseError(QStringLiteral("\"%1\" 不是有效的整数.").arg(tail));
        next = n + 1;
    }
    return head + QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'));
}
