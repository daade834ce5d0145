/*
 * Holds the user's captions as a list of "name=caption" lines, read from settings key Captions
 * when constructed and written back as one text by Save. Lookups find the first line whose name
 * before the first "=" matches without regard to case.
 */
#include "core/Labels.h"

#include "core/KeyValue.h"
#include "core/SettingsKeys.h"

TLabels::TLabels()
{
    QString text = TKeyValueSet::GetStr(SettingsKey::Captions);
    // CRLF is turned into LF before lone CR, so that a CRLF pair does not become two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_lines = text.split(QLatin1Char('\n'));
    // Text ends every line with CRLF, so a saved text would otherwise split into a trailing empty
    // line.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

int TLabels::indexOf(const QString &name) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        // Lines without "=" never match. A caption may itself hold "=", because only the first one
        // splits the line.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TLabels::GetLabel(const QString &name) const
{
    const int i = indexOf(name);
    // With "Qty=Amount" stored, GetLabel("qty") gives "Amount", and GetLabel("Price") gives
    // "Price".
    if (i < 0)
        return name;
    const QString &line = m_lines.at(i);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void TLabels::SetLabel(const QString &name, const QString &caption)
{
    const QString line = name + QLatin1Char('=') + caption;
    const int i = indexOf(name);
    if (i < 0)
        m_lines << line;
    else
        m_lines[i] = line;
}

QString TLabels::Text() const
{
    QString text;
    for (const QString &line : m_lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

bool TLabels::Save() const
{
    return TKeyValueSet::SetStr(SettingsKey::Captions, Text());
}
