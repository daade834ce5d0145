/*
 * Keeps a list of per-group template factories and makes each database hold those templates,
 * refreshing a template only while it is still as the program put it there. AddDefaultReport fills
 * the list and clears the cached build of it; shipped() turns each factory once into stored bytes
 * plus their SHA-1 digest, and DefaultReportsRevision hashes those pairs, so a changed list gives
 * a new revision. RefreshDefaultReports walks the built list group by group: a group with a
 * readyreport row goes to refreshShipped, and a group without one goes to installNew.
 * InstallDefaultReports hands the revision and refresh functions to SetReadyRows.
 */
#include "report/DefaultReports.h"

#include "core/Database.h"
#include "core/schema/SchemaSteps.h"
#include "report/EarlierReadyReports.h"
#include "report/ReportTemplates.h"

#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// Title that installNew both looks up and inserts; a row of the group under any other title is
// never taken as its ready template.
const QString kTitle = u"默认样式"_s;

// Keeps registration order; AddDefaultReport replaces a group's factory in place, so each group
// appears at most once.
QList<std::pair<int, std::function<TReportDoc()>>> &defaults()
{
    static QList<std::pair<int, std::function<TReportDoc()>>> list;
    return list;
}

// Lower-case hex of the SHA-1, 40 characters, the same form that readyreport.Digest stores and is
// compared against.
QString digestOf(const QByteArray &content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
}

// One built template: its group, the bytes SaveReportDoc made and the digest of those bytes.
struct TShipped
{
    int group = 0;
    QByteArray content;
    QString digest;
};

// The templates as this build ships them, made once per change of the list.
QList<TShipped> &shippedCache()
{
    static QList<TShipped> cache;
    return cache;
}

// An empty cache is rebuilt from defaults(), so a call after AddDefaultReport (which clears it)
// sees the change; with nothing registered it stays empty.
const QList<TShipped> &shipped()
{
    QList<TShipped> &cache = shippedCache();
    if (cache.isEmpty())
        for (const auto &[group, make] : defaults()) {
            const QByteArray content = SaveReportDoc(make());
            cache.append({group, content, digestOf(content)});
        }
    return cache;
}

// An empty table still gives one row holding null, which toInt reads as 0, so the first id is 1.
int nextReportId(TDatabase &db)
{
    QSqlQuery q = db.OpenQuery(u"select max(Id) from report"_s);
    return (q.next() ? q.value(0).toInt() : 0) + 1;
}

int insertTemplate(TDatabase &db, int group, const QString &title, const QByteArray &content)
{
    const int id = nextReportId(db);
    db.Execute(u"insert into report(Id,GrpId,Title,Fr3File)values(:Id,:GrpId,:Title,:Fr3File)"_s,
               {DBParam(u"Id"_s, id), DBParam(u"GrpId"_s, group), DBParam(u"Title"_s, title)},
               {xDBParam(u"Fr3File"_s, content)});
    return id;
}

void setContent(TDatabase &db, int id, const QByteArray &content)
{
    db.Execute(u"update report set Fr3File=:Fr3File where Id=:Id"_s, {DBParam(u"Id"_s, id)},
               {xDBParam(u"Fr3File"_s, content)});
}

// known picks updating the group's existing readyreport row over inserting its first one; either
// way the row gets the id and the digest of the content just shipped.
void record(TDatabase &db, const TShipped &s, int id, bool known)
{
    db.Execute(
        known ? u"update readyreport set ReportId=:ReportId, Digest=:Digest where "
                "GrpId=:GrpId"_s
              : u"insert into readyreport(GrpId, ReportId, Digest) values (:GrpId, "
                ":ReportId, :Digest)"_s,
        {DBParam(u"GrpId"_s, s.group), DBParam(u"ReportId"_s, id), DBParam(u"Digest"_s, s.digest)});
}

// A group whose template was shipped to this database before: refreshed while it is as
// shipped; left alone when the company designed or deleted it.
void refreshShipped(TDatabase &db, const TShipped &s, int id, const QString &shippedDigest)
{
    // Matching on GrpId too means a row moved to another group counts as gone.
    QSqlQuery q = db.OpenQuery(u"select Fr3File from report where Id=:Id and GrpId=:GrpId"_s,
                               {DBParam(u"Id"_s, id), DBParam(u"GrpId"_s, s.group)});
    // A deleted template is not reinstalled and its record stays, so the deletion sticks on every
    // later refresh.
    if (!q.next())
        return;
    const QString now = digestOf(q.value(0).toByteArray());
    q.finish();
    // Example with recorded digest A and build digest B: content B (already current) only moves
    // the record to B; content A (as last shipped) is overwritten with B and recorded; any other
    // content was designed by the company and is left untouched.
    if (now == s.digest) {
        if (shippedDigest != s.digest)
            record(db, s, id, true);
    } else if (now == shippedDigest) {
        setContent(db, id, s.content);
        record(db, s, id, true);
    }
}

// A group without a record: new to this database, or a database from before the record.
// Its template is the program's when it is as this build or an earlier one shipped it, and
// then brought up to date in place; any other the company designed, and it stays the
// group's template as it is.
void installNew(TDatabase &db, const TShipped &s)
{
    // Ordering by Id takes the oldest row with kTitle when the group has several.
    QSqlQuery q = db.OpenQuery(
        u"select Id, Fr3File from report where GrpId=:GrpId and Title=:Title order by Id"_s,
        {DBParam(u"GrpId"_s, s.group), DBParam(u"Title"_s, kTitle)});
    // No such row: a fresh template is inserted and recorded.
    if (!q.next()) {
        q.finish();
        record(db, s, insertTemplate(db, s.group, kTitle, s.content), false);
        return;
    }
    const int id = q.value(0).toInt();
    const QByteArray old = q.value(1).toByteArray();
    q.finish();
    // The row is overwritten only when it differs and is empty or a layout an earlier build
    // shipped. The record is written in every case, so a company-designed row gets the build's
    // digest while its content differs, and refreshShipped leaves it alone from then on.
    if (old != s.content && (old.isEmpty() || ShippedEarlier(s.group, old)))
        setContent(db, id, s.content);
    record(db, s, id, false);
}

} // namespace

// Clearing the cache first makes the next shipped() rebuild, so DefaultReportsRevision follows a
// new or replaced factory.
void AddDefaultReport(int group, std::function<TReportDoc()> make)
{
    shippedCache().clear();
    for (auto &d : defaults())
        if (d.first == group) {
            d.second = std::move(make);
            return;
        }
    defaults().append({group, std::move(make)});
}

namespace {

QHash<int, TRecordListReport> &recordLists()
{
    static QHash<int, TRecordListReport> lists;
    return lists;
}

} // namespace

// A second call for the same group replaces the first entry.
void AddRecordList(int group, const TRecordListReport &list)
{
    recordLists().insert(group, list);
}

const TRecordListReport *RecordListReport(int group)
{
    const auto it = recordLists().constFind(group);
    return it == recordLists().cend() ? nullptr : &*it;
}

// True only when the readyreport row for this id holds the digest of exactly these bytes; no
// record, or content changed since, gives false.
bool IsReadyAsShipped(TDatabase &db, int reportId, const QByteArray &content)
{
    QSqlQuery q = db.OpenQuery(u"select Digest from readyreport where ReportId=:ReportId"_s,
                               {DBParam(u"ReportId"_s, reportId)});
    return q.next() && q.value(0).toString() == digestOf(content);
}

// Each group adds "group:digest;" in registration order, so reordering the registrations also
// changes the revision.
QByteArray DefaultReportsRevision()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const TShipped &s : shipped())
        hash.addData(QString::number(s.group).toLatin1() + ':' + s.digest.toLatin1() + ';');
    return hash.result();
}

void RefreshDefaultReports(TDatabase &db)
{
    for (const TShipped &s : shipped()) {
        // Each query is finished before the helpers run their own statements on the same database.
        QSqlQuery q = db.OpenQuery(u"select ReportId, Digest from readyreport where GrpId=:GrpId"_s,
                                   {DBParam(u"GrpId"_s, s.group)});
        if (q.next()) {
            const int id = q.value(0).toInt();
            const QString digest = q.value(1).toString();
            q.finish();
            refreshShipped(db, s, id, digest);
        } else {
            q.finish();
            installNew(db, s);
        }
    }
}

void InstallDefaultReports()
{
    SetReadyRows(DefaultReportsRevision, RefreshDefaultReports);
}
