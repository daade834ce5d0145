// A refused save names the field as the clerk knows it, never by its stored column.

#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/Errors.h"
#include "core/masterdata/OperatorSet.h"
#include "core/masterdata/SupplierDocsSet.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/WareSet.h"
#include "core/schema/SchemaCaptions.h"
#include "core/schema/SchemaModel.h"
#include "tests/support/TestDb.h"

#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtTest>
#include <functional>

using namespace Qt::StringLiterals;

using TSave = std::function<void()>;
// Registers the save callback type so it can be a QTest data column.
Q_DECLARE_METATYPE(TSave)

class TestRefusalCaptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void everyTextColumnHasACaption();
    void refusalsNameTheCaption_data();
    void refusalsNameTheCaption();
};

// Whatever text column a save overfills, its refusal has a word for it.
void TestRefusalCaptions::everyTextColumnHasACaption()
{
    // A caption containing any Latin letter is counted as missing, just like an empty one.
    static const QRegularExpression latin(u"[A-Za-z]"_s);
    QStringList missing;
    // Walks every text column of the schema model and collects each failing table.column, so one
    // run lists all of them.
    for (const SchemaTable &t : SchemaTables())
        for (const SchemaColumn &c : t.columns())
            if (c.type == SchemaType::Text) {
                const QString caption = SchemaCaption(t.name(), c.name);
                if (caption.isEmpty() || caption.contains(latin))
                    missing << t.name() + u'.' + c.name;
            }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_s)));
}

void TestRefusalCaptions::refusalsNameTheCaption_data()
{
    QTest::addColumn<TSave>("save");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("column");

    QTest::newRow("supplier document name") << TSave([] {
        RSupplier s = EmptySupplier();
        s.Name = u"甲"_s;
        QVERIFY(TSupplierSet::Save(s));
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("x");
        file.close();
        RSupplierDoc doc;
        doc.SupplierId = s.Id;
        doc.DocFrom = file.fileName();
        // Long enough to overflow the column, so Save throws ERefused.
        doc.DocName = QString(51, u'长');
        TSupplierDocsSet::Save(doc);
    }) << u"文档名称"_s << u"DocName"_s;
    QTest::newRow("login") << TSave([] {
        ROperator op;
        op.LoginId = QString(21, u'a');
        TOperatorSet::Save(op);
    }) << u"登陆名"_s << u"LoginId"_s;
    // S08 has no caption of its own; the refusal must still name a caption and not the column.
    QTest::newRow("ware field without a caption") << TSave([] {
        RWare w = EmptyWare();
        w.Name = u"螺丝"_s;
        w.S08 = QString(51, u'长');
        TWareSet::Save(w);
    }) << u"自定义项1"_s << u"S08"_s;
    QTest::newRow("bill note") << TSave([] {
        // A plain SQL update that overflows a column is refused in the same form as a store Save.
        AppDatabase().ExecSQL(u"update putin set Note=:Note where Id=0"_s,
                              {DBParam(u"Note"_s, QString(51, u'长'))});
    }) << u"备注"_s << u"Note"_s;
}

void TestRefusalCaptions::refusalsNameTheCaption()
{
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(TSave, save);
    QFETCH(QString, caption);
    QFETCH(QString, column);
    QString message;
    // A save that throws nothing leaves message empty, which then fails the startsWith check.
    try {
        save();
    } catch (const ERefused &e) {
        message = e.message();
    }
    QVERIFY2(message.startsWith(u"\"%1\" 最多只能有"_s.arg(caption)), qPrintable(message));
    // The stored column name must not appear anywhere in the text.
    QVERIFY2(!message.contains(column), qPrintable(message));
}

QTEST_MAIN(TestRefusalCaptions)
#include "test_refusalcaptions.moc"
