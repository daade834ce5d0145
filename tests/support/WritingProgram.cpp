/*
 * Runs a second writer as a Python child process: the embedded script inserts rows into table link
 * of the SQLite file, one transaction each, and prints its running count after every commit.
 * readSaves turns those printed counts into m_saved for waitForSaves, saves and stop, and the
 * destructor runs stop. addLinkRows instead fills the table in one statement through the program's
 * own connection.
 */
#include "tests/support/WritingProgram.h"

#include "core/Database.h"

#include <QElapsedTimer>

namespace zdtest {

namespace {

// Reports each save on its output; ends when its input closes.
const char *const kWriter = R"py(
import select, sqlite3, sys, time
perRow = sys.argv[3] != 'one'
pause = 0 if sys.argv[3] == 'per-row-at-once' else 0.02 if perRow else 0.002
group = int(sys.argv[4])
# Waits for the others' locks as long as the test waits for its saves: on a busy machine
# another writer saving back to back may keep the lock for long.
def connect():
    return sqlite3.connect(sys.argv[1], timeout=600, isolation_level=None)
db = connect()
db.execute('pragma journal_mode=wal')
start = time.time()
for n in range(int(sys.argv[2])):
    if time.time() - start > 1200 or select.select([sys.stdin], [], [], 0)[0]:
        break
    if perRow and db is None:
        db = connect()
    db.execute('begin immediate')
    db.execute("insert into link(GroupId, Title, lpFile, lpParameters, Note) "
               "values (?, ?, 'f', ?, null)", (group, 'w%d' % n, 'p' * (3000 if perRow else 1)))
    db.execute('commit')
    if perRow:
        db.close()
        db = None
    print(n + 1, flush=True)
    time.sleep(pause)
if db is not None:
    db.close()
)py";

} // namespace

// A recursive query counts x from 1 to rows; hex doubles the random bytes, so bytes 3000 gives
// 3000 characters and an odd 7 gives 6. Rows below 1 still give the seed row x = 1.
void addLinkRows(TDatabase &db, int rows, int bytes)
{
    db.Execute(QStringLiteral("insert into link(GroupId, Title, lpFile, lpParameters, Note) "
                              "select 1, 't' || x, 'f', hex(randomblob(%1)), null from (with "
                              "recursive c(x) as (select 1 union all select x + 1 from c where "
                              "x < %2) select x from c)")
                   .arg(bytes / 2)
                   .arg(rows));
}

WritingProgram::WritingProgram(const QString &file, int most, Connection connection, int group)
{
    // 'one' keeps one connection with a 2 ms pause, 'per-row' reconnects each save with a 20 ms
    // pause, and 'per-row-at-once' reconnects with no pause.
    const QString how = connection == OneConnection      ? QStringLiteral("one")
                        : connection == ConnectionPerRow ? QStringLiteral("per-row")
                                                         : QStringLiteral("per-row-at-once");
    m_process.start(QStringLiteral("python3"),
                    {QStringLiteral("-c"), QString::fromUtf8(kWriter), file, QString::number(most),
                     how, QString::number(group)});
    m_process.waitForStarted();
}

WritingProgram::~WritingProgram()
{
    stop();
}

// The script prints n + 1 after save n, so the last number read is the count so far; unparsable
// lines are skipped.
void WritingProgram::readSaves()
{
    while (m_process.canReadLine()) {
        bool ok = false;
        const int n = m_process.readLine().trimmed().toInt(&ok);
        if (ok)
            m_saved = n;
    }
}

// For a count of 100 the bound is 300000 + 100 × 5000 = 800000 ms, checked at least every 100 ms.
bool WritingProgram::waitForSaves(int count)
{
    // Bounded by the work, generously: a starting interpreter and its saves may wait long for
    // the processor and the lock on a machine busy with other programs.
    const qint64 bound = 300000 + qint64(count) * 5000;
    QElapsedTimer t;
    t.start();
    while (m_saved < count && t.elapsed() < bound) {
        // Counts printed just before the child exits are still read, because the loop breaks only
        // when no line is left.
        if (m_process.state() == QProcess::NotRunning && !m_process.canReadLine())
            break;
        m_process.waitForReadyRead(100);
        readSaves();
    }
    if (m_saved < count)
        qWarning("the writing program saved %d of %d rows in %lld ms: %s", m_saved, count,
                 t.elapsed(), m_process.readAllStandardError().constData());
    return m_saved >= count;
}

int WritingProgram::saves()
{
    m_process.waitForReadyRead(0);
    readSaves();
    return m_saved;
}

// Both the written line and the closed input make the script's select see stdin as readable, so it
// ends before its next save. Counts printed before a kill are still read.
int WritingProgram::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.write("stop\n");
        m_process.closeWriteChannel();
        // It ends after the save under way, which may wait for another program's lock.
        if (!m_process.waitForFinished(600000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    readSaves();
    return m_saved;
}

} // namespace zdtest
