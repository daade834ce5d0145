// Two programs adding master data at the same moment: every add gets its own Id, and a
// key clash that still reaches a clerk is told in Chinese. The programs are real ones: this
// test program started twice more as adders (see main).

#include "core/Database.h"
#include "core/Errors.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/SupplierDocsSet.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/TreeSets.h"
#include "core/masterdata/WareSet.h"
#include "tests/support/TestDb.h"

#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>
#include <QtTest>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const char *const kAdderFlag = "--add";
const char *const kConnVar = "ZD_ADDER_CONNECTION";

// One add of the kind through its own save; the note tells the adder's add apart.
bool addOne(const QString &kind, const QString &tag, int n, const QString &docFile)
{
    const QString name = u"%1-%2"_s.arg(tag).arg(n);
    if (kind == u"ware"_s) {
        RWare w = EmptyWare();
        w.Code = name;
        w.Name = name;
        return TWareSet::Save(w);
    }
    if (kind == u"employee"_s) {
        REmployee e{};
        e.Name = name;
        return TEmployeeSet::Save(e);
    }
    if (kind == u"supplierdoc"_s) {
        RSupplierDoc d{};
        d.SupplierId = 1;
        d.DocName = name;
        d.DocFrom = docFile;
        return TSupplierDocsSet::Save(d);
    }
    // A new top node added to the tree as the adder read it, saved as the tree editor does.
    RWareCatas nodes;
    TWareCataSet set;
    set.OpenAll();
    for (set.First(); !set.Eof(); set.Next())
        nodes << set.AsData();
    const QString stamp = TreeStamp(nodes);
    int slf = 0;
    for (const RWareCata &c : nodes)
        slf = std::max(slf, c.SlfId);
    RWareCata c = EmptyWareCata();
    c.Name = name;
    c.SlfId = slf + 1;
    c.Code = u"%1."_s.arg(c.SlfId);
    nodes << c;
    return TWareCataSet::SaveAll(nodes, stamp);
}

// The adder program: connects, says "ready", waits for a line on its input, then adds
// `count` records of the kind; every add that fails prints its message on its own line.
// Exit code: the number of failed adds.
int runAdder(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString kind = QString::fromLocal8Bit(argv[2]);
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    const QString tag = QString::fromLocal8Bit(argv[4]);
    const QString docFile = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    QTextStream out(stdout);
    TDatabase db;
    SetAppDatabase(&db);
    db.Open(qEnvironmentVariable(kConnVar));
    out << "ready\n";
    out.flush();
    QTextStream in(stdin);
    in.readLine();
    int failed = 0;
    for (int n = 0; n < count; ++n) {
        QString refusal;
        try {
            if (!addOne(kind, tag, n, docFile))
                refusal = u"not saved"_s;
        } catch (const EDatabaseError &e) {
            refusal = e.message();
        }
        if (!refusal.isEmpty()) {
            ++failed;
            out << refusal.simplified() << "\n";
            out.flush();
        }
    }
    SetAppDatabase(nullptr);
    return failed;
}

QString tableOf(const QString &kind)
{
    if (kind == u"employee"_s)
        return u"employee"_s;
    if (kind == u"supplierdoc"_s)
        return u"supplierdocs"_s;
    if (kind == u"category"_s)
        return u"wareclass"_s;
    return u"ware"_s;
}

} // namespace

class TestMasterdataConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }

    void twoProgramsAdding_data();
    void twoProgramsAdding();
    void keyClashToldInChinese_data();
    void keyClashToldInChinese();
};

void TestMasterdataConcurrency::twoProgramsAdding_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("adds");
    QTest::newRow("ware") << u"ware"_s << 30;
    QTest::newRow("employee") << u"employee"_s << 30;
    QTest::newRow("supplier document") << u"supplierdoc"_s << 10;
    // A tree save rewrites every node: a few saves show the clash.
    QTest::newRow("category tree") << u"category"_s << 5;
}

// Both programs add at once; each add either stores a row with an Id of its own or, for the
// tree saved meanwhile by the other program, is turned down without a row (never a clash).
void TestMasterdataConcurrency::twoProgramsAdding()
{
    QFETCH(QString, kind);
    QFETCH(int, adds);
    ZD_FRESH_SCHEMA_DB(t);
    t.db().ExecSQL(u"insert into supplier(Id, Name) values (1, 'S')"_s);
    QTemporaryFile doc;
    QVERIFY(doc.open());
    doc.write("a supplier's document");
    doc.flush();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kConnVar), t.connectionString());
    QProcess adders[2];
    for (int i = 0; i < 2; ++i) {
        adders[i].setProcessEnvironment(env);
        adders[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        adders[i].start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(kAdderFlag), kind, QString::number(adds),
                         u"p%1"_s.arg(i), doc.fileName()});
    }
    for (QProcess &p : adders) {
        QVERIFY(p.waitForStarted());
        QVERIFY(p.waitForReadyRead(60000));
        QCOMPARE(p.readLine().trimmed(), QByteArray("ready"));
    }
    // Released together: the word is on its way to both before either is waited for.
    for (QProcess &p : adders) {
        p.write("go\n");
        QVERIFY(p.waitForBytesWritten(60000));
    }
    QStringList refusals;
    for (QProcess &p : adders) {
        QVERIFY(p.waitForFinished(300000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString said = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        if (!said.isEmpty())
            refusals << said.split(u'\n');
    }
    const QString table = tableOf(kind);
    const QString key = kind == u"supplierdoc"_s ? u"dlId"_s : u"Id"_s;
    const int rows = zdtest::queryInt(t.db(), u"select count(*) from %1"_s.arg(table));
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(distinct %1) from %2"_s.arg(key, table)),
             rows);
    if (kind == u"category"_s) {
        // A save over a tree that changed since it was read is refused and writes nothing.
        for (const QString &r : refusals)
            QCOMPARE(r, u"not saved"_s);
        QCOMPARE(rows + refusals.size(), 2 * adds);
    } else {
        QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join(u'\n')));
        QCOMPARE(rows, 2 * adds);
    }
}

void TestMasterdataConcurrency::keyClashToldInChinese_data()
{
    QTest::addColumn<QString>("insert");
    QTest::newRow("primary key") << u"insert into employee(Id, Name) values (1, 'B')"_s;
    QTest::newRow("unique number") << u"insert into putin(Id, Code) values (2, 'RK0001')"_s;
}

// A row that repeats a key stores nothing and says so in words, on both engines alike.
void TestMasterdataConcurrency::keyClashToldInChinese()
{
    QFETCH(QString, insert);
    ZD_FRESH_SCHEMA_DB(t);
    t.db().ExecSQL(u"insert into employee(Id, Name) values (1, 'A')"_s);
    t.db().ExecSQL(u"insert into putin(Id, Code) values (1, 'RK0001')"_s);
    QString message;
    try {
        t.db().ExecSQL(insert);
    } catch (const ERefused &e) {
        message = e.message();
    }
    QVERIFY2(message.contains(u"编号相同"_s), qPrintable(message));
    QVERIFY2(message.contains(u"没有保存"_s), qPrintable(message));
    QVERIFY(!message.contains(u"insert"_s));
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from employee"_s), 1);
    QCOMPARE(zdtest::queryInt(t.db(), u"select count(*) from putin"_s), 1);
}

int main(int argc, char **argv)
{
    if (argc > 4 && qstrcmp(argv[1], kAdderFlag) == 0)
        return runAdder(argc, argv);
    QCoreApplication app(argc, argv);
    TestMasterdataConcurrency test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_masterdata_concurrency.moc"
