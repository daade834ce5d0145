/*
 * Reads the wizard's script file into a TSetupScript. Each key of section kSection is read as raw
 * bytes and decoded from GBK. Only sql0 gets the folder put in for its placeholders. ProgramPath
 * gives a full path only for a name that stays inside the folder.
 */
#include "setup/SetupScript.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QString kSection = QStringLiteral("zd");

QString readGbk(const TIniFile &ini, const QString &key)
{
    // A new decoder for each value, so a value cut off mid-character cannot spoil the next one.
    QStringDecoder gbk("GBK");
    return gbk.decode(ini.ReadBytes(kSection, key));
}

} // namespace

bool TSetupScript::Exists(const QString &fileName)
{
    return QFileInfo(fileName).isFile();
}

TSetupScript TSetupScript::Read(const QString &fileName, const QString &folder)
{
    const TIniFile ini(fileName);
    TSetupScript s;
    s.app = readGbk(ini, QStringLiteral("app"));
    s.db = readGbk(ini, QStringLiteral("db"));
    s.sql0 = SubstituteFolder(readGbk(ini, QStringLiteral("sql0")), folder);
    s.sql1 = readGbk(ini, QStringLiteral("sql1"));
    return s;
}

QString TSetupScript::SubstituteFolder(const QString &script, const QString &folder)
{
    QString dir = QDir::cleanPath(folder);
    // A trailing slash is chopped, except on the one-character root "/", so "%s/x" never yields a
    // doubled separator.
    if (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    QString out = script;
    // Both "%s" and "%S" are replaced; e.g. folder "/opt/setup/" turns "copy %S/a" into "copy
    // /opt/setup/a".
    out.replace(QStringLiteral("%s"), dir, Qt::CaseInsensitive);
    return out;
}

QString TSetupScript::ProgramPath(const QString &folder, const QString &app)
{
    const QString name = app.trimmed();
    // Names holding separators or ".." are refused, so the program can only be a file directly
    // inside folder.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    return QDir(folder).absoluteFilePath(name);
}
