/*
 * Gives the statement-reading record sets their open and reopen paths. OpenSql closes the set and
 * remembers the statement and parameters, then reads the rows with updates batched. A database
 * refusal is reported once in a box and the operation is aborted. Reopen replays the remembered
 * statement only when the set is open.
 */
#include "core/SqlDataSet.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/Refusals.h"

int TSqlDataSet::OpenSql(const QString &sql, const TDBParameters &params)
{
    return OpenSql(sql, params, {}, {});
}

int TSqlDataSet::OpenSql(const QString &sql, const TDBParameters &params,
                         const std::function<void(TReadRow &)> &gather,
                         const std::function<bool(TReadRow &)> &fill, const QStringList &order)
{
    TBatchGuard batch(*this);
    Close();
    m_sql = sql;
    m_params = params;
    try {
        const auto read = [&](QSqlQuery &query) {
            // With a gather callback the rows are read in two passes in the requested order.
            // Without one, a single pass uses fill, which the two-argument overload leaves empty.
            if (gather)
                openFrom(query, gather, fill, order);
            else
                openFrom(query, fill);
        };
        // A kept statement is left done, whatever happens while its rows are read.
        if (m_keepPrepared) {
            Database().ReadQuery(sql, params, read);
        } else {
            QSqlQuery query = Database().OpenQuery(sql, params);
            read(query);
        }
    } catch (const EDatabaseError &e) {
        // Closes first so that no partly read rows stay behind the box.
        Close();
        ShowStatementRefusal(e, sql);
        Abort();
    }
    return RecordCount();
}

void TSqlDataSet::Reopen()
{
    if (!Active())
        return;
    TBatchGuard batch(*this);
    // Copies are taken so that OpenSql's Close and its assignments to m_sql and m_params never act
    // on the very objects passed in.
    const QString sql = m_sql;
    const TDBParameters params = m_params;
    OpenSql(sql, params);
}
