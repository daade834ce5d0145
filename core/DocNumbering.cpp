#include "core/DocNumbering.h"

#include "core/Database.h"
#include "core/Errors.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    return re.match(name).hasMatch();
}

void checkTable(const QString &table)
{
    if (!isIdentifier(table))
        throw EDatabaseError(u"无效的表名: %1"_s.arg(table));
}

// A number split into its head (the prefix and yymm) and its sequence; false for a number
// made otherwise.
bool splitCode(const QString &code, QString &head, QString &sequence)
{
    static const QRegularExpression re(u"^(\\D*\\d{4})(\\d+)$"_s);
    const QRegularExpressionMatch m = re.match(code);
    if (!m.hasMatch())
        return false;
    head = m.captured(1);
    sequence = m.captured(2);
    return true;
}

// Sequences compared as numbers: the longer is the higher.
bool higher(const QString &a, const QString &b)
{
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

} // namespace

QString NextCode(const QString &prefix, const QString &table)
{
    return NextCode(AppDatabase(), prefix, table);
}

QString NextCode(TDatabase &db, const QString &prefix, const QString &table)
{
    checkTable(table);
    // One clock, the server's, for both the search and the number.
    const QString month = db.ServerNow().toString(u"yyMM"_s);
    const QString head = prefix + month;
    // The range before the like lets both engines read only the month's numbers from the
    // index on Code (neither uses an index for this like).
    const QString end = prefix + u"%1"_s.arg(month.toInt() + 1, 4, 10, QLatin1Char('0'));
    // Longest first, then highest: the numeric maximum of digit sequences of any length.
    // Asked by every new document: kept prepared.
    const QVariant last = db.FirstValue(
        u"select Code from (select Code from %1 where Code >= :Head and Code < :End and "
        "Code like :Pattern union all select Code from lastcode where TableName=:TableName "
        "and Head=:Head) k order by length(Code) desc, Code desc limit 1"_s.arg(table),
        {DBParam(u"Head"_s, head), DBParam(u"End"_s, end),
         DBParam(u"Pattern"_s, head + QLatin1Char('%')), DBParam(u"TableName"_s, table.toLower())});
    qlonglong next = 1;
    if (last.isValid()) {
        const QString code = last.toString();
        const QString tail = code.mid(head.size());
        bool ok = !tail.isEmpty();
        for (const QChar c : tail)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const qlonglong n = ok ? tail.toLongLong(&ok) : 0;
        if (!ok)
            throw EDatabaseError(u"\"%1\" 不是有效的整数."_s.arg(tail));
        next = n + 1;
    }
    return head + u"%1"_s.arg(next, 4, 10, QLatin1Char('0'));
}

void KeepHighestCodes(TDatabase &db, const QString &table, const QString &where)
{
    checkTable(table);
    const QString name = table.toLower();
    QHash<QString, QString> highest; // head -> sequence
    const auto keep = [&highest](const QString &code) {
        QString head, sequence;
        if (splitCode(code, head, sequence) &&
            (!highest.contains(head) || higher(sequence, highest.value(head))))
            highest.insert(head, sequence);
    };
    QSqlQuery q = db.OpenQuery(u"select Code from %1 where %2"_s.arg(table, where));
    while (q.next())
        keep(q.value(0).toString());
    q.finish();
    if (highest.isEmpty())
        return;
    // What an earlier carry-forward kept stays when it is higher.
    QHash<QString, QString> kept;
    q = db.OpenQuery(u"select Code from lastcode where TableName=:TableName"_s,
                     {DBParam(u"TableName"_s, name)});
    while (q.next()) {
        QString head, sequence;
        if (splitCode(q.value(0).toString(), head, sequence))
            kept.insert(head, sequence);
    }
    q.finish();
    for (auto it = highest.cbegin(); it != highest.cend(); ++it) {
        const TDBParameters params{DBParam(u"TableName"_s, name), DBParam(u"Head"_s, it.key()),
                                   DBParam(u"Code"_s, it.key() + it.value())};
        if (!kept.contains(it.key()))
            db.Execute(u"insert into lastcode(TableName, Head, Code) values (:TableName, :Head, "
                       ":Code)"_s,
                       params);
        else if (higher(it.value(), kept.value(it.key())))
            db.Execute(u"update lastcode set Code=:Code where TableName=:TableName and "
                       "Head=:Head"_s,
                       params);
    }
}
