#pragma once

#include <QString>
#include <QStringList>

// The user's captions, kept in keyvalue row 37 as lines "name=caption".
class TLabels
{
public:
    TLabels(); // reads row 37 once

    // The caption stored for the name (names compare without regard to case), or the name.
    QString GetLabel(const QString &name) const;
    void SetLabel(const QString &name, const QString &caption);
    bool Save() const;

    QStringList Lines() const { return m_lines; }
    QString Text() const;

private:
    int indexOf(const QString &name) const;
    QStringList m_lines;
};
