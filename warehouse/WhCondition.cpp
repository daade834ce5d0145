/*
 * Builds the where text of a bill list as a list of parts joined by " and ", where each criterion
 * adds a part only when its value holds something. Every value is bound as a named parameter
 * ":c1", ":c2" and so on. A nested condition shares the parent's parameter list through a
 * shared_ptr, so the numbering runs on across a sub-select and the caller passes one list of
 * params for the whole statement.
 */
#include "warehouse/WhCondition.h"

#include "core/Variants.h"
#include "core/masterdata/SqlCriteria.h"
#include "warehouse/WhValues.h"

TWhCondition::TWhCondition(const SqlDialect &dialect)
    : m_dialect(&dialect), m_params(std::make_shared<TDBParameters>())
{
}

TWhCondition TWhCondition::nested() const
{
    TWhCondition c(*m_dialect);
    // The pointer is shared, not copied, so the nested condition's values append to the parent's
    // list: if the parent holds c1 and c2, the nested condition's first value becomes c3 and no
    // name repeats.
    c.m_params = m_params;
    return c;
}

QString TWhCondition::param(const QVariant &value)
{
    // Names come from the size of the shared list: with two values already bound, the next is
    // named "c3" and ":c3" is returned.
    const QString name = QStringLiteral("c%1").arg(m_params->size() + 1);
    m_params->append(DBParam(name, value));
    return QLatin1Char(':') + name;
}

void TWhCondition::like(const QString &column, const QString &text)
{
    if (text.isEmpty())
        return;
    // The % on both sides makes the text match anywhere in the column.
    const QString pattern = QLatin1Char('%') + TSqlCriteria::likeWildcards(text) + QLatin1Char('%');
    m_parts << TSqlCriteria::likeCondition(*m_dialect, column, param(pattern));
}

void TWhCondition::ref(const QString &column, const QVariant &id)
{
    // The test is VarToInt > 0, so 0, -1 and Null add no part.
    if (VarToInt(id) > 0)
        m_parts << column + QLatin1Char('=') + param(VarToInt(id));
}

void TWhCondition::equals(const QString &column, const QVariant &value)
{
    // The value is bound through VarToInt, so it binds as an int.
    if (VarHasValue(value))
        m_parts << column + QLatin1Char('=') + param(VarToInt(value));
}

void TWhCondition::from(const QString &column, const QVariant &date)
{
    // WhDateParam gives an invalid QVariant for a clear or unparseable date, and then no bound is
    // added.
    const QVariant d = WhDateParam(date);
    if (d.isValid())
        m_parts << column + QStringLiteral(">=") + param(d);
}

void TWhCondition::to(const QString &column, const QVariant &date)
{
    const QVariant d = WhDateParam(date);
    if (d.isValid())
        m_parts << column + QStringLiteral("<=") + param(d);
}

void TWhCondition::add(const QString &fixed, const TWhCondition &inner)
{
    // The inner text's placeholders already sit in the shared list when inner came from nested().
    if (!inner.isEmpty())
        m_parts << fixed.arg(inner.text());
}
