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
    const QString head = prefix + db.ServerNow().toString(QStringLiteral("yyMM"));
    // Longest first, then highest: the numeric maximum of digit sequences of any length.
    QSqlQuery q = db.OpenQuery(QStringLiteral("select Code from %1 where Code like :Pattern "
                                              "order by length(Code) desc, Code desc limit 1")
                                   .arg(table),
                               {DBParam(QStringLiteral("Pattern"), head + QLatin1Char('%'))});
    qlonglong next = 1;
    if (q.next()) {
        const QString code = q.value(0).toString();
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
