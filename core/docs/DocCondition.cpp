/*
 * Collects the parts of a document search condition, each bound through a parameter named c1, c2
 * and so on in one shared list. Each adder skips an empty, clear or non-positive criterion, so
 * only the filled fields constrain the search. Nested conditions share the parent's list, so their
 * parameter names never collide once their text is put in with add.
 */
#include "core/docs/DocCondition.h"

#include "core/masterdata/SqlCriteria.h"

#include "core/Variants.h"

TDocCondition::TDocCondition(const SqlDialect &dialect)
    : m_dialect(&dialect), m_params(std::make_shared<TDBParameters>())
{
}

TDocCondition TDocCondition::nested() const
{
    TDocCondition c(*m_dialect);
    // Sharing the list lets the inner condition go on counting from the outer one's parameters.
    c.m_params = m_params;
    return c;
}

QString TDocCondition::param(const QVariant &value)
{
    // With three parameters already bound, the next one is named c4.
    const QString name = QStringLiteral("c%1").arg(m_params->size() + 1);
    m_params->append(DBParam(name, value));
    return QLatin1Char(':') + name;
}

void TDocCondition::like(const QString &column, const QString &text)
{
    if (text.isEmpty())
        return;
    // Wildcards in the text are handled by likeWildcards, and the pattern is wrapped in % so that
    // the text may match anywhere in the column.
    const QString pattern = QLatin1Char('%') + TSqlCriteria::likeWildcards(text) + QLatin1Char('%');
    m_parts << TSqlCriteria::likeCondition(*m_dialect, column, param(pattern));
}

void TDocCondition::startsWith(const QString &column, const QString &text)
{
    if (!text.isEmpty())
        m_parts << QStringLiteral("%1 like %2 escape '!'")
                       .arg(column, param(TSqlCriteria::likeEscaped(text) + QLatin1Char('%')));
}

void TDocCondition::wares(const QString &prefix, const TWareTexts &t)
{
    like(prefix + QStringLiteral("LookId"), t.LookId);
    like(prefix + QStringLiteral("Code"), t.Code);
    like(prefix + QStringLiteral("Name"), t.Name);
    like(prefix + QStringLiteral("PartNo"), t.PartNo);
    like(prefix + QStringLiteral("Package"), t.Package);
    like(prefix + QStringLiteral("Location"), t.Location);
}

void TDocCondition::ref(const QString &column, const QVariant &id)
{
    // An id of 0 or below, or a clear value, sets no condition, so an unchosen reference filters
    // nothing.
    if (VarToInt(id) > 0)
        m_parts << column + QLatin1Char('=') + param(VarToInt(id));
}

void TDocCondition::equals(const QString &column, const QVariant &value)
{
    // Unlike ref, any value that is not clear counts, 0 included, and it is bound as an int.
    if (VarHasValue(value))
        m_parts << column + QLatin1Char('=') + param(VarToInt(value));
}

void TDocCondition::from(const QString &column, const QVariant &date)
{
    const QVariant d = VarBindDate(date);
    if (d.isValid())
        m_parts << column + QStringLiteral(">=") + param(d);
}

void TDocCondition::to(const QString &column, const QVariant &date)
{
    const QVariant d = VarBindDate(date);
    if (d.isValid())
        m_parts << column + QStringLiteral("<=") + param(d);
}

void TDocCondition::toEndOf(const QString &column, const QVariant &date)
{
    const QVariant d = VarBindDate(date);
    // Day D gives "column < D+1", so date-times at any hour of day D still match.
    if (d.isValid())
        m_parts << column + QLatin1Char('<') + param(d.toDate().addDays(1));
}

void TDocCondition::atLeast(const QString &column, const QVariant &value)
{
    if (VarHasValue(value))
        m_parts << column + QStringLiteral(">=") + param(VarToFloat(value));
}

void TDocCondition::below(const QString &column, const QVariant &value)
{
    if (VarHasValue(value))
        m_parts << column + QLatin1Char('<') + param(VarToFloat(value));
}

void TDocCondition::add(const QString &fixed, const TDocCondition &inner)
{
    // The fixed text carries %1 for the inner condition's text, and an empty inner condition adds
    // nothing.
    if (!inner.isEmpty())
        m_parts << fixed.arg(inner.text());
}
