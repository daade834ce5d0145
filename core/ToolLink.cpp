/*
 * Loads and stores rows of table `link` as TLink values, and checks the fields the tool editor
 * collects. Reads select kColumns, and fromQuery reads the values back by position, so the two
 * must keep the same order. Each write reports success only when exactly one row was affected.
 * ToolLinkProblems gathers the messages for invalid input, and ToolLinkProblemText joins them into
 * one text.
 */
#include "core/ToolLink.h"

#include "core/Database.h"

#include <QSqlQuery>
#include <QUrl>

namespace {

// Id is left out so that Insert lets the database assign it. Update binds it separately.
TDBParameters fields(const TLink &l)
{
    return {DBParam(QStringLiteral("GroupId"), l.GroupId),
            DBParam(QStringLiteral("Title"), l.Title), DBParam(QStringLiteral("lpFile"), l.lpFile),
            DBParam(QStringLiteral("lpParameters"), l.lpParameters),
            DBParam(QStringLiteral("Note"), l.Note)};
}

TLink fromQuery(const QSqlQuery &q)
{
    TLink l;
    l.Id = q.value(0).toInt();
    l.GroupId = q.value(1).toInt();
    l.Title = q.value(2).toString();
    l.lpFile = q.value(3).toString();
    l.lpParameters = q.value(4).toString();
    l.Note = q.value(5).toString();
    return l;
}

const QString kColumns = QStringLiteral("Id, GroupId, Title, lpFile, lpParameters, Note");

} // namespace

bool TLink::Load(int id)
{
    QSqlQuery q =
        AppDatabase().OpenQuery(QStringLiteral("select %1 from link where Id=:Id").arg(kColumns),
                                {DBParam(QStringLiteral("Id"), id)});
    // No row for that id leaves the object unchanged and returns false.
    if (!q.next())
        return false;
    *this = fromQuery(q);
    return true;
}

bool TLink::Insert()
{
    // The new row's Id is not read back, so this object's Id stays as it was.
    return AppDatabase().ExecSQL(
               QStringLiteral("insert into link(GroupId, Title, lpFile, lpParameters, Note) "
                              "values (:GroupId, :Title, :lpFile, :lpParameters, :Note)"),
               fields(*this)) == 1;
}

bool TLink::Update()
{
    return AppDatabase().ExecSQL(
               QStringLiteral("update link set GroupId=:GroupId, Title=:Title, lpFile=:lpFile, "
                              "lpParameters=:lpParameters, Note=:Note where Id=:Id"),
               fields(*this) + TDBParameters{DBParam(QStringLiteral("Id"), Id)}) == 1;
}

bool TLink::Delete()
{
    return AppDatabase().ExecSQL(QStringLiteral("delete from link where Id=:Id"),
                                 {DBParam(QStringLiteral("Id"), Id)}) == 1;
}

QList<TLink> TLink::LoadAll()
{
    QList<TLink> links;
    QSqlQuery q =
        AppDatabase().OpenQuery(QStringLiteral("select %1 from link order by Id").arg(kColumns));
    while (q.next())
        links << fromQuery(q);
    return links;
}

bool IsWebAddress(const QString &address)
{
    // Surrounding spaces are trimmed and the scheme is compared without case. An address with no
    // host, such as "http:foo", is rejected.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) &&
           !url.host().isEmpty();
}

QStringList ToolLinkProblems(const QString &title, bool webLink, const QString &url,
                             const QString &file, bool fileExists)
{
    QStringList problems;
    // The title is always checked. After that, only the web address or only the file is checked,
    // depending on webLink.
    if (title.trimmed().isEmpty())
        problems << QStringLiteral("\"标题\" 不能为空");
    if (webLink) {
        if (!IsWebAddress(url))
            problems << QStringLiteral("\"网址\" 不能为空且应以 \"http://\" 或 \"https://\" 开头");
    } else if (file.trimmed().isEmpty()) {
        problems << QStringLiteral("\"文件地址\" 不能为空");
    } else if (!fileExists) {
        problems << QStringLiteral("文件 %1 不存在").arg(file);
    }
    return problems;
}

QString ToolLinkProblemText(const QStringList &problems)
{
    // Each problem follows on its own "\r" line and ends with a period. An empty list gives only
    // the heading.
    QString text = QStringLiteral("请按以下提示完成各项内容:\t\r");
    for (const QString &p : problems)
        text += QStringLiteral("\r") + p + QStringLiteral(".");
    return text;
}
