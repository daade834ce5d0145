/*
 * Keeps an INI file in memory as a list of lines, each holding its raw bytes and, for section and
 * key lines, the parsed names and decoded value. The whole file is parsed once on load. Reads then
 * search the list, where the first matching key wins. Writes edit or insert lines and rebuild only
 * those lines' raw text, so every other line is written back byte for byte. UpdateFile joins the
 * raw lines with the line end found at load and replaces the file through QSaveFile.
 */
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// This is the escape marker: EncodeValue puts it before hex digits, and DecodeValue reads anything
// starting with it as hex.
const char kEscape = '\xFF';

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimBlanks(const QByteArray &s)
{
    // Only blanks and tabs are trimmed, matching the outer characters that EncodeValue escapes.
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : m_fileName(fileName)
{
    Reload();
}

void TIniFile::Reload()
{
    m_lines.clear();
    m_eol = "\n";
    QFile f(m_fileName);
    if (f.open(QIODevice::ReadOnly))
        parse(f.readAll());
}

void TIniFile::parse(const QByteArray &data)
{
    // The line end is taken from the first line only; when its LF follows a CR, the whole file is
    // written back with CRLF. A file that starts with LF keeps LF.
    const qsizetype firstLf = data.indexOf('\n');
    if (firstLf > 0 && data.at(firstLf - 1) == '\r')
        m_eol = "\r\n";
    QList<QByteArray> rows = data.split('\n');
    // Example: "a=1\n" splits into "a=1" and "", and only "a=1" is kept.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast(); // the final line end adds no line
    QString section;
    for (QByteArray row : rows) {
        if (row.endsWith('\r'))
            row.chop(1);
        Line line;
        line.raw = row;
        const QByteArray t = trimBlanks(row);
        // A '[' line without a later ']' stays an Other line and does not change the current
        // section; any text after ']' is ignored.
        if (t.startsWith('[')) {
            const qsizetype close = t.indexOf(']');
            if (close > 0) {
                line.type = LineType::Section;
                section = QString::fromUtf8(trimBlanks(t.mid(1, close - 1)));
                line.section = section;
            }
        } else if (!t.isEmpty() && t.at(0) != ';' && t.at(0) != '#') {
            // "=x" (eq 0) and a line whose key trims to nothing stay Other lines. ';' and '#' mark
            // comments only as the first non-blank character.
            const qsizetype eq = row.indexOf('=');
            if (eq > 0) {
                const QString key = QString::fromUtf8(trimBlanks(row.left(eq)));
                if (!key.isEmpty()) {
                    line.type = LineType::Key;
                    line.section = section;
                    line.key = key;
                    // Trimming happens before decoding, which is why values with outer blanks must
                    // be escaped: " a" is stored as the escape byte followed by "2061" and comes
                    // back unchanged.
                    line.value = DecodeValue(trimBlanks(row.mid(eq + 1)));
                }
            }
        }
        m_lines << line;
    }
}

QByteArray TIniFile::EncodeValue(const QByteArray &value)
{
    // Example: "a\nb" is stored as the escape byte followed by "610a62"; an empty value stays
    // plain.
    const bool plain = !value.contains('\r') && !value.contains('\n') &&
                       (value.isEmpty() || (!isBlank(value.front()) && !isBlank(value.back()) &&
                                            value.front() != kEscape));
    if (plain)
        return value;
    return kEscape + value.toHex();
}

QByteArray TIniFile::DecodeValue(const QByteArray &stored)
{
    if (!stored.startsWith(kEscape))
        return stored;
    return QByteArray::fromHex(stored.mid(1));
}

bool TIniFile::UpdateFile()
{
    m_error.clear();
    const QFileInfo info(m_fileName);
    // Missing folders are created first; mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath())) {
        m_error = QStringLiteral("cannot create folder %1").arg(info.absolutePath());
        return false;
    }
    QByteArray data;
    for (const Line &line : m_lines)
        data += line.raw + m_eol;

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place; cancelWriting drops the temporary file.
    QSaveFile f(m_fileName);
    // Secrets live here: the file is the owner's alone, also while it is being written.
    if (!f.open(QIODevice::WriteOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(data) != data.size() || !f.commit()) {
        m_error = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}

int TIniFile::findKey(const QString &section, const QString &key) const
{
    // When a key appears twice, the first line wins, and writes and DeleteKey touch only that
    // line.
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line &l = m_lines.at(i);
        if (l.type == LineType::Key && sameName(l.section, section) && sameName(l.key, key))
            return i;
    }
    return -1;
}

bool TIniFile::SectionExists(const QString &section) const
{
    for (const Line &l : m_lines) {
        if (l.type == LineType::Section && sameName(l.section, section))
            return true;
    }
    return false;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

QByteArray TIniFile::ReadBytes(const QString &section, const QString &key,
                               const QByteArray &defaultValue) const
{
    const int i = findKey(section, key);
    return i < 0 ? defaultValue : m_lines.at(i).value;
}

QString TIniFile::ReadString(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    const int i = findKey(section, key);
    return i < 0 ? defaultValue : QString::fromUtf8(m_lines.at(i).value);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // Surrounding whitespace is allowed (" 42 " gives 42); a missing key reads as empty bytes,
    // which fail toInt and give the default.
    const int v = ReadBytes(section, key).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Example: "2" gives true, "0" gives false, and "x" gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBytes(const QString &section, const QString &key, const QByteArray &value)
{
    const int found = findKey(section, key);
    if (found >= 0) {
        Line &l = m_lines[found];
        l.value = value;
        // The rewritten line keeps the stored key's spelling, and any blanks around the original
        // '=' disappear.
        l.raw = l.key.toUtf8() + '=' + EncodeValue(value);
        return;
    }
    Line line;
    line.type = LineType::Key;
    line.section = section;
    line.key = key;
    line.value = value;
    line.raw = key.toUtf8() + '=' + EncodeValue(value);

    // After the last key of the section; a new section goes at the end.
    int sectionAt = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).type == LineType::Section && sameName(m_lines.at(i).section, section)) {
            sectionAt = i;
            break;
        }
    }
    if (sectionAt < 0) {
        // A blank line goes before a new section unless the list is empty or already ends with a
        // blank line.
        if (!m_lines.isEmpty() && !trimBlanks(m_lines.last().raw).isEmpty())
            m_lines << Line{};
        Line header;
        header.type = LineType::Section;
        header.section = section;
        header.raw = '[' + section.toUtf8() + ']';
        m_lines << header << line;
        return;
    }
    // The new key goes right after the section's last key, or right after the header when the
    // section has none. Example: "[a]", "x=1", "", "[b]" places it at index 2, above the blank
    // line. Only the first header with the section's name is used.
    int at = sectionAt + 1;
    for (int i = sectionAt + 1; i < m_lines.size() && m_lines.at(i).type != LineType::Section;
         ++i) {
        if (m_lines.at(i).type == LineType::Key)
            at = i + 1;
    }
    m_lines.insert(at, line);
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    WriteBytes(section, key, value.toUtf8());
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteBytes(section, key, QByteArray::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteBytes(section, key, value ? "1" : "0");
}

void TIniFile::DeleteKey(const QString &section, const QString &key)
{
    const int i = findKey(section, key);
    // Only the first matching line is removed; the section header stays even when it is left
    // empty.
    if (i >= 0)
        m_lines.removeAt(i);
}
