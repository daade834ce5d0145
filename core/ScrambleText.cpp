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
    QStringDecoder gbk("GBK");
    return gbk(ScrambleText(ini.ReadBytes(section, key)));
}

void WriteScrambled(TIniFile &ini, const QString &section, const QString &key, const QString &value)
{
    QStringEncoder gbk("GBK");
    ini.WriteBytes(section, key, ScrambleText(gbk(value)));
}
