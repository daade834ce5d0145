/*
 * Reads and writes the grid column layouts kept in syscols, one row per layout id. Load returns
 * the stored text of one id. Save updates the row and, when no row was hit, tries an insert and
 * then a second update, all inside one transaction. ShowEverywhere rewrites every stored layout in
 * which a named field's line carries "False", so that the line reads "True" instead.
 */
#include "core/GridLayoutStore.h"

#include "core/Database.h"
#include "core/RecordSet.h"

#include <QRegularExpression>
#include <QSqlQuery>

QString TGridLayoutStore::Load(int layoutId)
{
    TRecordSet &rs = ScratchRecordSet();
    const int rows = rs.OpenSql(QStringLiteral("select F06 from syscols where F02=:KeyId"),
                                {DBParam(QStringLiteral("KeyId"), layoutId)});
    // Zero rows means no layout is stored under the id; the field is then not read at all.
    if (rows == 0)
        return QString();
    rs.First();
    return rs.Field(0)->AsString();
}

bool TGridLayoutStore::Save(int layoutId, const QString &text)
{
    TDatabase &db = AppDatabase();
    const QString update = QStringLiteral("update syscols set F06=:Value where F02=:KeyId");
    const TDBParameters updateParams{DBParam(QStringLiteral("Value"), text),
                                     DBParam(QStringLiteral("KeyId"), layoutId)};
    Transaction tx(db);
    int written = db.ExecSQL(update, updateParams);
    if (written == 0) {
        // A row inserted by another program in between makes the insert fail on the key:
        // then that row is updated.
        if (db.ExecIgnoringError(
                QStringLiteral("insert into syscols (F02,F06) values (:Id, :S)"),
                {DBParam(QStringLiteral("Id"), layoutId), DBParam(QStringLiteral("S"), text)}))
            written = 1;
        else
            written = db.ExecSQL(update, updateParams);
    }
    // The commit covers the update and whichever fallback ran; the result is true only when
    // exactly one row was written.
    tx.commit();
    return written == 1;
}

void TGridLayoutStore::ShowEverywhere(const QStringList &fieldNames)
{
    if (fieldNames.isEmpty())
        return;
    TDatabase &db = AppDatabase();
    QList<std::pair<int, QString>> changed;
    {
        // Changed texts are collected while reading and written only after this query's block
        // ends, so no row is updated while the select is still open.
        QSqlQuery q = db.OpenQuery(QStringLiteral("select F02, F06 from syscols"));
        while (q.next()) {
            QStringList lines =
                q.value(1).toString().split(QRegularExpression(QStringLiteral("\r?\n")));
            bool shown = false;
            for (QString &line : lines) {
                const qsizetype eq = line.indexOf(u'=');
                if (eq > 0 && fieldNames.contains(line.left(eq), Qt::CaseInsensitive) &&
                    line.indexOf(QStringLiteral("False"), eq, Qt::CaseInsensitive) > 0) {
                    // Example: "Name=False,120" has eq=4, giving "Name=" + "True" + ",120" =
                    // "Name=True,120"; any other "True" or "False" after the '=' is removed as
                    // well.
                    line = line.left(eq + 1) + QStringLiteral("True") +
                           line.mid(eq + 1)
                               .remove(QStringLiteral("False"), Qt::CaseInsensitive)
                               .remove(QStringLiteral("True"), Qt::CaseInsensitive);
                    shown = true;
                }
            }
            if (shown)
                changed.append({q.value(0).toInt(), lines.join(QStringLiteral("\r\n"))});
        }
    }
    for (const auto &[id, text] : changed)
        db.ExecSQL(QStringLiteral("update syscols set F06=:Value where F02=:KeyId"),
                   {DBParam(QStringLiteral("Value"), text), DBParam(QStringLiteral("KeyId"), id)});
}
