#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// An initialisation file ("[section]" lines and "key=value" lines) read and written
// by the program itself. Section and key names match without regard to case; values
// are bytes and come back exactly as they were written; lines that no write touches
// (other keys, comments) stay as they were. Writes change the copy in memory until
// UpdateFile() replaces the file in one step, readable by its owner only.
//
// A value is written as it stands, except one that holds CR or LF, begins or ends with
// a blank or tab, or begins with byte 0xFF: that one is written as 0xFF followed by
// the hexadecimal digits of its bytes. UTF-8 text never holds byte 0xFF (nor does its
// scrambled form), so ordinary values never look like an escaped one.
class TIniFile
{
public:
    // Reads the file when it exists; a missing file is an empty one.
    explicit TIniFile(const QString &fileName);

    QString FileName() const { return m_fileName; }
    // Reads the file again, dropping unsaved writes.
    void Reload();
    // Writes the file (atomically, mode 0600); false when it could not be written.
    bool UpdateFile();
    QString ErrorString() const { return m_error; }

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    QByteArray ReadBytes(const QString &section, const QString &key,
                         const QByteArray &defaultValue = {}) const;
    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue = {}) const;
    // The default when the key is missing or its text is not an integer.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // True for any integer but 0; the default when the text is not an integer.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    void WriteBytes(const QString &section, const QString &key, const QByteArray &value);
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    void DeleteKey(const QString &section, const QString &key);

    // The escaped form of a value as it stands in the file, and back.
    static QByteArray EncodeValue(const QByteArray &value);
    static QByteArray DecodeValue(const QByteArray &stored);

private:
    enum class LineType { Other, Section, Key };
    struct Line
    {
        LineType type = LineType::Other;
        QByteArray raw;  // the line as read (without its line end)
        QString section; // Section: its name; Key: the section it belongs to
        QString key;
        QByteArray value; // decoded
    };

    void parse(const QByteArray &data);
    int findKey(const QString &section, const QString &key) const;

    QString m_fileName;
    QString m_error;
    QList<Line> m_lines;
    QByteArray m_eol = "\n";
};
