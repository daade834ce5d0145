#pragma once

#include <QByteArray>
#include <QString>

class TIniFile;

// The key of the reversible scrambling of secret cfg.ini values. It is part of the
// file format that zdstore and zdsetup share: changing it makes old files unreadable.
inline constexpr char kCfgScrambleKey[] = "quobrastel";

// XOR of every byte with (key byte number (p mod key length) + 1) mod 10, p counted
// from 1: its own inverse; only the low four bits of a byte can change.
QByteArray ScrambleText(const QByteArray &value,
                        const QByteArray &key = QByteArray(kCfgScrambleKey));

// A secret value of an ini file: stored scrambled as GB18030 bytes (GBK, as the files of
// other tools, for every GBK character), handed out in clear.
QString ReadScrambled(const TIniFile &ini, const QString &section, const QString &key);
void WriteScrambled(TIniFile &ini, const QString &section, const QString &key,
                    const QString &value);
