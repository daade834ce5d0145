/*
 * Accumulates condition texts and their bound parameters. Each param call appends a value and
 * hands back its marker, which the caller places in the condition it adds.
 */
#include "core/masterdata/SqlCriteria.h"

#include "core/masterdata/Records.h"

QString TSqlCriteria::param(const QVariant &value)
{
    // Names run crit1, crit2 and on in the order values are added, so markers are unique within
    // one criteria object.
    const QString name = QStringLiteral("crit%1").arg(m_params.size() + 1);
    m_params << DBParam(name, value);
    return QLatin1Char(':') + name;
}

QString TSqlCriteria::likeEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        // With '!' as the escape character, "50%_a!" becomes "50!%!_a!!".
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('!');
        out += c;
    }
    return out;
}

QString TSqlCriteria::likeWildcards(const QString &text)
{
    QString out = text;
    // Only the escape character is doubled, leaving % and _ as wild cards.
    out.replace(QLatin1Char('!'), QStringLiteral("!!"));
    return out;
}

QString TSqlCriteria::likeCondition(const SqlDialect &dialect, const QString &column,
                                    const QString &marker)
{
    // An escape character of our own: without one PostgreSQL takes a typed backslash as one.
    return QStringLiteral("%1 %2 %3 escape '!'").arg(column, dialect.likeOperator(), marker);
}

QString TSqlCriteria::scopePrefix(const QString &code)
{
    return code.endsWith(QLatin1Char('.')) ? code : code + QLatin1Char('.');
}

void TSqlCriteria::contains(const QString &column, const QString &text)
{
    // The text "a_b" binds "%a!_b%", so it is matched anywhere in the column.
    const QString p = param(QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%'));
    add(likeCondition(m_dialect, column, p));
}

void TSqlCriteria::equals(const QString &column, const QVariant &value)
{
    add(QStringLiteral("%1=%2").arg(column, param(value)));
}

void TSqlCriteria::treeScope(const QString &code, const QString &idColumn,
                             const QString &codeColumn)
{
    if (code.isEmpty() || code == SysAll)
        return;
    if (code == SysNulled) {
        add(idColumn + QStringLiteral(" is null"));
    } else if (code == SysClassed) {
        add(idColumn + QStringLiteral(" is not null"));
    } else {
        const QString p = param(likeEscaped(scopePrefix(code)) + QLatin1Char('%'));
        // Code "3" binds "3.%". This condition uses plain like rather than the dialect's operator.
        add(QStringLiteral("%1 like %2 escape '!'").arg(codeColumn, p));
    }
}

QString TSqlCriteria::whereText() const
{
    return m_parts.isEmpty() ? QString() : QStringLiteral(" where ") + conditions();
}
