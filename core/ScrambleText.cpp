#include "core/ScrambleText.h"

#include "core/IniFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray ScrambleText(const QByteArray &value, const QByteArray &key)
{
    if (key.isEmpty())
        return value;
    QByteArray out = value;
    const qsizetype n = key.size();
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Position p = i + 1 takes key byte number (p mod n) + 1, i.e. index (i + 1) % n.
        const auto k = static_cast<unsigned char>(key.at((i + 1) % n)) % 10;
        out[i] = static_cast<char>(static_cast<unsigned char>(out.at(i)) ^ k);
    }
    return out;
}

QString ReadScrambled(const TIniFile &ini, const QString &section, const QString &key)
{
    const QByteArray bytes = ScrambleText(ini.ReadBytes(section, key));
    QStringDecoder gb18030("GB18030");
    const QString text = gb18030(bytes);
    if (!gb18030.hasError())
        return text;
    // GBK's single-byte euro sign, which GB18030 codes otherwise, from files of other tools.
    QStringDecoder gbk("GBK");
    return gbk(bytes);
}

void WriteScrambled(TIniFile &ini, const QString &section, const QString &key, const QString &value)
{
    // GB18030 is GBK for every GBK character and holds every other one.
    QStringEncoder gb18030("GB18030");
    ini.WriteBytes(section, key, ScrambleText(gb18030(value)));
}
