#include "core/Upgrade.h"

#include "core/ChosenPath.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/UpgradeOldDatabase.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <memory>

namespace {

enum class LineKind { Skip, Message, Confirm, Statement };

LineKind kindOf(const QString &line)
{
    if (line.trimmed().isEmpty() || line.startsWith(QStringLiteral("//")))
        return LineKind::Skip;
    if (line.startsWith(QStringLiteral("msg:")))
        return LineKind::Message;
    if (line.startsWith(QStringLiteral("cnf:")))
        return LineKind::Confirm;
    return LineKind::Statement;
}

bool namesFile(const QString &firstLine)
{
    const QString suffix = QFileInfo(firstLine.trimmed()).suffix().toLower();
    return suffix == QStringLiteral("mdb") || suffix == QStringLiteral("db");
}

// The name the script's statements read the old database by: a file's name less its
// extension on SQLite (the name it is attached as), the database's name on PostgreSQL.
QString oldName(const QString &firstLine, const SqlDialect &dialect)
{
    const QString name = firstLine.trimmed();
    return dialect.isSQLite() ? QFileInfo(name).completeBaseName() : name;
}

// Whether a statement of the script reads the old database: by attaching it, or by a name
// qualified with it ("old.ware"). Quoted texts do not count.
bool readsOldDatabase(const QStringList &lines, const QString &old)
{
    const QRegularExpression qualified(
        QStringLiteral("(^|[^A-Za-z0-9_\"])\"?%1\"?\\s*\\.").arg(QRegularExpression::escape(old)),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attach(QStringLiteral("^\\s*attach\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    for (int i = 1; i < lines.size(); ++i) {
        if (kindOf(lines.at(i)) != LineKind::Statement)
            continue;
        const QString code = QString(lines.at(i)).remove(quoted);
        if (attach.match(code).hasMatch() || (!old.isEmpty() && qualified.match(code).hasMatch()))
            return true;
    }
    return false;
}

QStringList attachedDatabases(TDatabase &db)
{
    QStringList names;
    const QString query = db.Dialect().attachedDatabasesQuery();
    if (query.isEmpty())
        return names;
    QSqlQuery q = db.OpenQuery(query);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The driver's message of a failed statement, without the statement that follows it.
QString driverMessage(const EDatabaseError &e, const QString &statement)
{
    QString text = e.message();
    const QString tail = QStringLiteral("\r\n") + statement;
    if (text.endsWith(tail))
        text.chop(tail.size());
    return text;
}

const QString kFailed = QStringLiteral("\r\n对不起! 数据库升级失败.详细如下:\r\n");

// What the clerk is told of a statement the database refused (line 0: the end of the
// script), the database's own words after it.
QString statementFailed(int line, const QString &engineText)
{
    return (line > 0 ? QStringLiteral("脚本第 %1 行的语句没有能够执行").arg(line)
                     : QStringLiteral("脚本执行完后不能保存它的修改")) +
           QStringLiteral(", 脚本的修改已经全部撤销, 数据库没有改变.\r\n数据库的提示: ") +
           engineText;
}

} // namespace

QList<RUpgrade> LoadUpgrades(TDatabase &db)
{
    QList<RUpgrade> rows;
    QSqlQuery q =
        db.OpenQuery(QStringLiteral("select Id, Version, SqlText from upgrade order by Id"));
    while (q.next())
        rows << RUpgrade{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
    return rows;
}

void SaveUpgrades(TDatabase &db, QList<RUpgrade> &rows, const QList<int> &deletedIds)
{
    Transaction tx(db);
    const QString lock = db.Dialect().allocationLockStatement(QStringLiteral("upgrade"));
    if (!lock.isEmpty())
        db.OpenQuery(lock);
    for (int id : deletedIds)
        db.Execute(QStringLiteral("delete from upgrade where Id=:Id"),
                   {DBParam(QStringLiteral("Id"), id)});
    for (RUpgrade &r : rows) {
        const TDBParameters values{DBParam(QStringLiteral("Version"), r.Version),
                                   DBParam(QStringLiteral("SqlText"), r.SqlText)};
        if (r.Id > 0) {
            db.Execute(QStringLiteral(
                           "update upgrade set Version=:Version, SqlText=:SqlText where Id=:Id"),
                       values + TDBParameters{DBParam(QStringLiteral("Id"), r.Id)});
            continue;
        }
        QSqlQuery q = db.OpenQuery(QStringLiteral("select max(Id) from upgrade"));
        const int id = (q.next() ? q.value(0).toInt() : 0) + 1;
        q.finish();
        db.Execute(QStringLiteral("insert into upgrade(Id, Version, SqlText) "
                                  "values (:Id, :Version, :SqlText)"),
                   values + TDBParameters{DBParam(QStringLiteral("Id"), id)});
        r.Id = id;
    }
    tx.commit();
}

TUpgradeRunner::TUpgradeRunner(TDatabase &db, const QString &programDir)
    : m_db(db), m_dir(programDir)
{
    while (m_dir.endsWith(QLatin1Char('/')) && m_dir.size() > 1)
        m_dir.chop(1);
}

QString TUpgradeRunner::Expand(const QString &statement, const QString &firstLine) const
{
    QString s = statement;
    const QString mdb = m_dir + QLatin1Char('/') + firstLine.trimmed();
    s.replace(QStringLiteral("%mdb"), mdb, Qt::CaseInsensitive);
    s.replace(QStringLiteral("%dir"), m_dir, Qt::CaseInsensitive);
    return s;
}

bool TUpgradeRunner::RunScript(const QString &script, bool commit)
{
    if (script.isEmpty()) {
        ShowText(QStringLiteral("升级文件为空白"));
        return false;
    }
    QStringList lines = script.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    const QString first = lines.first();
    if (namesFile(first)) {
        const QString path = m_dir + QLatin1Char('/') + first.trimmed();
        if (!QFileInfo::exists(path)) {
            ShowText(QStringLiteral("旧版数据库文件不存在:") + path);
            return false;
        }
        // A folder, a file it cannot read or the open database itself is no old database.
        const QString refusal = ChosenPathRefusal(path, TPathUse::ReadFile,
                                                  QStringLiteral("旧版数据库文件 (脚本的第一行)"));
        if (!refusal.isEmpty()) {
            ShowText(refusal);
            return false;
        }
    }
    // The server reads one database per statement: the old one's tables are copied into
    // the current one for the script's while. It is reached before any box is shown.
    std::unique_ptr<TOldPgDatabase> old;
    if (m_db.Dialect().isPostgres() && readsOldDatabase(lines, oldName(first, m_db.Dialect()))) {
        try {
            old = std::make_unique<TOldPgDatabase>(m_db, first.trimmed());
        } catch (const EDatabaseError &e) {
            ShowText(kFailed + e.message());
            return false;
        }
    }
    if (onStart)
        onStart(int(lines.size()));

    for (int i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const LineKind kind = kindOf(line);
        if (kind == LineKind::Message) {
            ShowText(QStringLiteral("\r\n") + line.mid(4));
        } else if (kind == LineKind::Confirm) {
            MsgRequest r;
            r.kind = MsgKind::Question;
            r.buttons = MsgButtons::OkCancel;
            r.text = QStringLiteral("\r\n") + line.mid(4);
            if (ShowMessage(r) != MsgAnswer::Ok)
                return false;
        }
    }

    // What the script attaches is detached once its transaction has ended, whatever the
    // outcome, so that the next run may attach it again.
    const QStringList attachedBefore = attachedDatabases(m_db);
    QString failure;
    {
        Transaction tx(m_db);
        try {
            if (old)
                old->CopyInto(m_db);
        } catch (const EDatabaseError &e) {
            failure = kFailed + e.message();
        }
        // The first line names the old database and is done once it is read.
        if (onProgress && failure.isEmpty())
            onProgress(1);
        for (int i = 1; i < lines.size() && failure.isEmpty(); ++i) {
            if (kindOf(lines[i]) == LineKind::Statement) {
                const QString statement = Expand(lines[i], first);
                try {
                    m_db.ExecScript(statement);
                } catch (const EDatabaseError &e) {
                    failure = kFailed + statementFailed(i + 1, driverMessage(e, statement)) +
                              QStringLiteral("\r\n附当时语句是:") + statement;
                }
            }
            if (onProgress && failure.isEmpty())
                onProgress(i + 1);
        }
        if (failure.isEmpty() && old) {
            try {
                old->Drop(m_db);
            } catch (const EDatabaseError &e) {
                failure = kFailed + e.message();
            }
        }
        if (failure.isEmpty() && commit) {
            try {
                tx.commit();
            } catch (const EDatabaseError &e) {
                failure = kFailed + statementFailed(0, driverMessage(e, QStringLiteral("commit")));
            }
        }
    }
    for (const QString &name : attachedDatabases(m_db)) {
        if (attachedBefore.contains(name))
            continue;
        try {
            m_db.ExecScript(m_db.Dialect().detachStatement(name));
        } catch (const EDatabaseError &) {
            // Nothing runs now that could hold it; should it stay, the next attach says so.
        }
    }
    if (!failure.isEmpty()) {
        ShowText(failure);
        return false;
    }
    return true;
}
