/*
 * Tests supplier deletion and the storage of supplier documents, whose file bytes are read from
 * the path in DocFrom when a document is saved. Every test builds a fresh schema through
 * ZD_FRESH_SCHEMA_DB and creates its own suppliers and temporary files through the helpers below.
 * The tests check the rows left in supplierdocs and suppwares and the bytes returned by
 * LoadDocData. They also check that each failing path leaves no row behind and no open
 * transaction.
 */
#include "core/Database.h"
#include "core/Errors.h"
#include "core/RecordSet.h"
#include "core/masterdata/MasterTable.h"
#include "core/masterdata/SupplierDocsSet.h"
#include "core/masterdata/SupplierSet.h"
#include "tests/support/TestDb.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Counts the rows of a table that belong to one supplier. The table name and Id are pasted into
// the SQL, so only test-controlled values may be passed.
int count(const QString &table, int supplierId)
{
    return ScalarValue(u"select count(*) from %1 where SupplierId=%2"_s.arg(table).arg(supplierId))
        .toInt();
}

// Save fills in s.Id, which becomes the key for the documents and price rows that the tests attach
// to this supplier.
int addSupplier(const QString &name)
{
    RSupplier s;
    s.Name = name;
    if (!TSupplierSet::Save(s))
        qFatal("supplier fixture");
    return s.Id;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // A short write would let a test pass on truncated bytes, so it stops the run like a failed
    // open does.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("file fixture");
    return path;
}

// Fixed dates, names and notes give the edit and reload tests known values to compare against.
// DocFrom is the file whose bytes Save stores.
RSupplierDoc doc(int supplierId, const QString &path)
{
    RSupplierDoc d;
    d.SupplierId = supplierId;
    d.BizDate = QDate(2024, 5, 6);
    d.Handman = u"王"_s;
    d.DocName = QFileInfo(path).fileName();
    d.dlNotes = u"合同"_s;
    d.Billman = u"sa"_s;
    d.BillTime = QDateTime(QDate(2024, 5, 7), QTime(8, 9, 10));
    d.DocFrom = path;
    return d;
}

} // namespace

class TestMasterdataSupplier : public QObject
{
    Q_OBJECT

private slots:
    // Each test function runs once for every engine row that addEngineRows adds as global data.
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { ResetScratchRecordSet(); }

    void deleteRemovesDocumentsAndPrices();
    void deleteOfMissingSupplierRemovesNothing();
    void documentBytesComeBackIdentical_data();
    void documentBytesComeBackIdentical();
    void documentEditKeepsBytes();
    void documentRows();
    void unreadableFileStoresNothing();
    void oversizedFileRefused();
};

void TestMasterdataSupplier::deleteRemovesDocumentsAndPrices()
{
    ZD_FRESH_SCHEMA_DB(t);
    QTemporaryDir dir;
    const int keep = addSupplier(u"留"_s);
    const int gone = addSupplier(u"删"_s);
    // The supplier being deleted gets two documents and three price rows. The kept supplier gets
    // one of each, so collateral deletion would show up as a count below 1.
    for (int i = 0; i < 2; ++i) {
        RSupplierDoc d = doc(gone, writeFile(dir, u"d%1.txt"_s.arg(i), "x"));
        QVERIFY(TSupplierDocsSet::Save(d));
    }
    RSupplierDoc other = doc(keep, writeFile(dir, u"k.txt"_s, "k"));
    QVERIFY(TSupplierDocsSet::Save(other));
    AppDatabase().ExecSQL(u"insert into ware(Id, Name) values (1, 'w')"_s);
    for (int i = 1; i <= 3; ++i)
        AppDatabase().ExecSQL(
            u"insert into suppwares(Id, SupplierId, WareId, Price) values (%1, %2, 1, 2.5)"_s.arg(i)
                .arg(gone));
    AppDatabase().ExecSQL(
        u"insert into suppwares(Id, SupplierId, WareId) values (4, %1, 1)"_s.arg(keep));

    QVERIFY(TSupplierSet::Delete(gone));
    QCOMPARE(count(u"supplierdocs"_s, gone), 0);
    QCOMPARE(count(u"suppwares"_s, gone), 0);
    QVERIFY(!ScalarValue(u"select Id from supplier where Id=%1"_s.arg(gone)).isValid());
    QCOMPARE(count(u"supplierdocs"_s, keep), 1);
    QCOMPARE(count(u"suppwares"_s, keep), 1);
    // A level of 0 means Delete closed the transaction it opened.
    QCOMPARE(AppDatabase().TransLevel(), 0);
}

void TestMasterdataSupplier::deleteOfMissingSupplierRemovesNothing()
{
    ZD_FRESH_SCHEMA_DB(t);
    // A supplier another client deleted meanwhile: false, nothing else touched, and the
    // transaction is closed.
    const int id = addSupplier(u"供"_s);
    QTemporaryDir dir;
    RSupplierDoc d = doc(id, writeFile(dir, u"a.bin"_s, "a"));
    QVERIFY(TSupplierDocsSet::Save(d));
    // No supplier has the Id id + 1, so Delete reports false and the existing document row must
    // survive.
    QVERIFY(!TSupplierSet::Delete(id + 1));
    QCOMPARE(count(u"supplierdocs"_s, id), 1);
    QCOMPARE(AppDatabase().TransLevel(), 0);
}

void TestMasterdataSupplier::documentBytesComeBackIdentical_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    // The explicit length 10 keeps the leading NULs, which the char* constructor would otherwise
    // treat as the end of the string.
    QTest::newRow("zeros and quotes") << QByteArray("\0\0'\"\\\r\n\xff\xfe", 10);
    QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // The fixed seed makes the 3 MB payload the same on every run.
    QRandomGenerator gen(42);
    for (char &c : big)
        c = char(gen.bounded(256));
    QTest::newRow("3 MB random") << big;
}

void TestMasterdataSupplier::documentBytesComeBackIdentical()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    // The file name with a space and CJK characters checks that the name does not stop the file
    // from being read.
    RSupplierDoc d = doc(addSupplier(u"供"_s), writeFile(dir, u"合同 2024.pdf"_s, bytes));
    QVERIFY(TSupplierDocsSet::Save(d));
    QVERIFY(d.dlId > 0);
    QByteArray back;
    QVERIFY(TSupplierDocsSet::LoadDocData(d.dlId, back));
    // Sizes are compared first so that a mismatch reports two numbers instead of dumping megabytes
    // of data.
    QCOMPARE(back.size(), bytes.size());
    QVERIFY(back == bytes);
    QVERIFY(!TSupplierDocsSet::LoadDocData(d.dlId + 1, back));
}

void TestMasterdataSupplier::documentEditKeepsBytes()
{
    ZD_FRESH_SCHEMA_DB(t);
    QTemporaryDir dir;
    RSupplierDoc d = doc(addSupplier(u"供"_s), writeFile(dir, u"a.bin"_s, "original bytes"));
    QVERIFY(TSupplierDocsSet::Save(d));
    d.DocName = u"改名.bin"_s;
    d.dlNotes = u"新的备注"_s;
    d.DocFrom = writeFile(dir, u"b.bin"_s, "other bytes");
    // This second Save has dlId set, so it updates the row. The test expects the bytes to stay the
    // original ones although DocFrom now points at another file.
    QVERIFY(TSupplierDocsSet::Save(d));
    QByteArray back;
    QVERIFY(TSupplierDocsSet::LoadDocData(d.dlId, back));
    QCOMPARE(back, QByteArray("original bytes"));

    RSupplierDocs docs;
    TSupplierDocsSet::LoadDocs(d.SupplierId, docs);
    QCOMPARE(docs.size(), 1);
    QCOMPARE(docs[0].DocName, u"改名.bin"_s);
    QCOMPARE(docs[0].dlNotes, u"新的备注"_s);
    QCOMPARE(docs[0].BizDate.toDate(), QDate(2024, 5, 6));
    QCOMPARE(docs[0].BillTime, d.BillTime);
    // Reloaded rows come back with an empty DocFrom, so the source path is not stored.
    QVERIFY(docs[0].DocFrom.isEmpty());
}

void TestMasterdataSupplier::documentRows()
{
    ZD_FRESH_SCHEMA_DB(t);
    QTemporaryDir dir;
    const int sup = addSupplier(u"供"_s);
    TSupplierDocsSet set;
    // DeleteRow(-1) deletes the current row. On a set that was never opened there is none, so it
    // returns false.
    QVERIFY(!set.DeleteRow(-1)); // empty: no statement
    set.OpenSupplier(sup);
    QVERIFY(set.IsEmpty());

    RSupplierDoc a = doc(sup, writeFile(dir, u"a.txt"_s, "a"));
    RSupplierDoc b = doc(sup, writeFile(dir, u"b.txt"_s, "b"));
    QVERIFY(set.SaveRow(a));
    QVERIFY(set.SaveRow(b));
    QCOMPARE(set.RecordCount(), 2);
    a.DocName = u"甲.txt"_s;
    // Saving a again with its dlId updates the row in place, so the count stays 2.
    QVERIFY(set.SaveRow(a));
    QCOMPARE(set.RecordCount(), 2);

    TSupplierDocsSet reread;
    reread.OpenSupplier(sup);
    QCOMPARE(reread.RecordCount(), 2);
    RSupplierDoc first;
    reread.GetAsData(first);
    QCOMPARE(first.dlId, a.dlId);
    QCOMPARE(first.DocName, u"甲.txt"_s);

    // An Id that is not in the set returns false and deletes nothing.
    QVERIFY(!reread.DeleteRow(b.dlId + 100)); // not in the set
    QVERIFY(reread.DeleteRow(b.dlId));
    QCOMPARE(reread.RecordCount(), 1);
    QCOMPARE(count(u"supplierdocs"_s, sup), 1);
    reread.First();
    // After First(), -1 targets the current row, which here is the last one left.
    QVERIFY(reread.DeleteRow(-1));
    QVERIFY(reread.IsEmpty());
    QCOMPARE(count(u"supplierdocs"_s, sup), 0);
}

void TestMasterdataSupplier::unreadableFileStoresNothing()
{
    ZD_FRESH_SCHEMA_DB(t);
    RSupplierDoc d = doc(addSupplier(u"供"_s), u"/nonexistent/dir/x.pdf"_s);
    // The missing path makes Save throw before any row exists, and dlId stays 0.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, TSupplierDocsSet::Save(d));
    QCOMPARE(d.dlId, 0);
    QCOMPARE(ScalarValue(u"select count(*) from supplierdocs"_s).toInt(), 0);
}

// A file above the stated size is refused with its size and the limit; nothing is stored.
void TestMasterdataSupplier::oversizedFileRefused()
{
    ZD_FRESH_SCHEMA_DB(t);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.pdf"_s);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte over the limit is enough for the refusal, and its size still prints as 20.0 MB
        // at one decimal.
        QVERIFY(f.resize(TSupplierDocsSet::MaxDocSize + 1)); // sparse: costs no disk
    }
    RSupplierDoc d = doc(addSupplier(u"供"_s), path);
    try {
        TSupplierDocsSet::Save(d);
        QFAIL("stored");
    } catch (const ERefused &e) {
        QCOMPARE(e.message(),
                 u"文件 \"%1\" 有 20.0 MB, 资料文件最大 20 MB, 不能保存."_s.arg(path));
    }
    QCOMPARE(d.dlId, 0);
    QCOMPARE(ScalarValue(u"select count(*) from supplierdocs"_s).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestMasterdataSupplier)
#include "test_masterdata_supplier.moc"
