// Data sets filled from the database: OpenSql on both engines, nulls, dates,
// the failed-open box and the shared scratch set.
#include "core/ClientDataSet.h"
#include "core/Errors.h"
#include "core/QuerySet.h"
#include "core/RecordSet.h"
#include "core/Variants.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>
#include <QtTest>

namespace {

void makeWares(TDatabase &db)
{
    const bool pg = db.Dialect().isPostgres();
    db.ExecSQL(QStringLiteral(
                   "create table ware (Id integer primary key, Code varchar(20), Name varchar(50), "
                   "Price %1, BizDate date, Stamp %2, Active integer)")
                   .arg(pg ? QStringLiteral("double precision") : QStringLiteral("double"),
                        pg ? QStringLiteral("timestamp(0)") : QStringLiteral("text")));
    const QString ins =
        QStringLiteral("insert into ware (Id, Code, Name, Price, BizDate, Stamp, Active) values "
                       "(:Id, :Code, :Name, :Price, :BizDate, :Stamp, :Active)");
    db.ExecSQL(ins,
               {DBParam(QStringLiteral("Id"), 1),
                DBParam(QStringLiteral("Code"), QStringLiteral("A01")),
                DBParam(QStringLiteral("Name"), QStringLiteral("螺丝")),
                DBParam(QStringLiteral("Price"), 2.5),
                DBParam(QStringLiteral("BizDate"), QDate(2012, 3, 5)),
                DBParam(QStringLiteral("Stamp"), QDateTime(QDate(2012, 3, 5), QTime(14, 30, 15))),
                DBParam(QStringLiteral("Active"), true)});
    db.ExecSQL(
        ins,
        {DBParam(QStringLiteral("Id"), 2), DBParam(QStringLiteral("Code"), QStringLiteral("B02")),
         DBParam(QStringLiteral("Name"), Null()), DBParam(QStringLiteral("Price"), Null()),
         DBParam(QStringLiteral("BizDate"), Null()), DBParam(QStringLiteral("Stamp"), Null()),
         DBParam(QStringLiteral("Active"), Null())});
    db.ExecSQL(ins, {DBParam(QStringLiteral("Id"), 3),
                     DBParam(QStringLiteral("Code"), QStringLiteral("C03")),
                     DBParam(QStringLiteral("Name"), QStringLiteral("阀门")),
                     DBParam(QStringLiteral("Price"), 10.0),
                     DBParam(QStringLiteral("BizDate"), QDate(2011, 12, 31)),
                     DBParam(QStringLiteral("Stamp"), QDateTime(QDate(2011, 12, 31), QTime(0, 0))),
                     DBParam(QStringLiteral("Active"), false)});
}

class TWareList : public TRecordSet
{
public:
    TWareList()
    {
        IdFld = AddField<TIntegerField>(QStringLiteral("Id"), QStringLiteral("Id"), false);
        CodeFld = AddField<TStringField>(QStringLiteral("Code"), QStringLiteral("货号"), true, 20);
        NameFld =
            AddField<TWideStringField>(QStringLiteral("Name"), QStringLiteral("品名"), true, 50);
        PriceFld = AddField<TFloatField>(QStringLiteral("Price"), QStringLiteral("单价"), true);
        DateFld = AddField<TDateField>(QStringLiteral("BizDate"), QStringLiteral("日期"), true);
        StampFld = AddField<TDateTimeField>(QStringLiteral("Stamp"), QStringLiteral("时间"), true);
        ActiveFld = AddField<TBooleanField>(QStringLiteral("Active"), QStringLiteral("有效"), true);
    }
    TField *IdFld, *CodeFld, *NameFld, *PriceFld, *DateFld, *StampFld, *ActiveFld;
};

// The wares with a price, each with its price doubled (a field the statement lacks), set
// as the rows are read.
class TDoubledPrices : public TWareList
{
public:
    TDoubledPrices()
    {
        DoubledFld = AddField<TFloatField>(QStringLiteral("Doubled"), QStringLiteral("双价"), true);
    }
    // doubling false: every ware, nothing set.
    int Open(TDatabase &db, bool doubling = true)
    {
        QSqlQuery q = db.OpenQuery(QStringLiteral(
            "select Id, Code, Name, Price, BizDate, Stamp, Active from ware order by Id"));
        openFrom(q, [this, doubling](TReadRow &row) {
            if (!doubling)
                return true;
            if (row.Value(PriceFld).isNull())
                return false;
            row.Set(DoubledFld, row.AsFloat(PriceFld) * 2);
            return true;
        });
        return RecordCount();
    }
    TField *DoubledFld;
};

} // namespace

class TestDataSetSql : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void cleanup() { ResetScratchRecordSet(); }

    void openWithParameters();
    void nullsReadAsZeroFalseEmpty();
    void datesOnBothEngines();
    void dynamicFieldsIgnoreCase();
    void noRowsReturnsZero();
    void failedOpenShowsBoxOnceThenAborts();
    void missingPersistentFieldFailsOpen();
    void reopenKeepsStatementAndParameters();
    void scratchIsSharedAndResettable();
    void queryFieldsAreSeventyFiveWide();
    void figuresSetWhileReading();
    void reopenStartsFromEmptyRows();
};

void TestDataSetSql::openWithParameters()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TWareList w;
    QCOMPARE(w.OpenSql(QStringLiteral("select * from ware where Id>=:Low order by Id"),
                       {DBParam(QStringLiteral("low"), 2)}),
             2);
    QVERIFY(w.Active());
    QCOMPARE(w.IdFld->AsInteger(), 2);
    w.Next();
    QCOMPARE(w.CodeFld->AsString(), QStringLiteral("C03"));
    QCOMPARE(w.NameFld->AsString(), QStringLiteral("阀门"));
    QCOMPARE(w.PriceFld->AsFloat(), 10.0);
    QVERIFY(!w.Eof());
    w.Next();
    QVERIFY(w.Eof());
    QCOMPARE(w.FieldCount(), 7);
    QCOMPARE(w.CodeFld->DisplayLabel(), QStringLiteral("货号"));
}

void TestDataSetSql::nullsReadAsZeroFalseEmpty()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TWareList w;
    w.OpenSql(QStringLiteral("select * from ware where Id=2"));
    QVERIFY(w.PriceFld->IsNull());
    QCOMPARE(w.PriceFld->AsFloat(), 0.0);
    QCOMPARE(w.PriceFld->AsInteger(), 0);
    QCOMPARE(w.ActiveFld->AsBoolean(), false);
    QCOMPARE(w.NameFld->AsString(), QString());
    QVERIFY(!w.DateFld->AsDate().isValid());
    QVERIFY(VarIsNull(w.NameFld->AsVariant()));
    QCOMPARE(w.PriceFld->DisplayText(), QString());
}

void TestDataSetSql::datesOnBothEngines()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TWareList w;
    w.OpenSql(QStringLiteral("select * from ware order by Id"));
    QCOMPARE(w.DateFld->AsDate(), QDate(2012, 3, 5));
    QCOMPARE(w.StampFld->AsDateTime(), QDateTime(QDate(2012, 3, 5), QTime(14, 30, 15)));
    QCOMPARE(w.DateFld->AsString(), QStringLiteral("2012-03-05"));
    QCOMPARE(w.StampFld->AsString(), QStringLiteral("2012-03-05 14:30:15"));
    QCOMPARE(w.ActiveFld->AsBoolean(), true);
    QCOMPARE(w.DateFld->AsVariant().typeId(), int(QMetaType::QDate));
    w.Last();
    // A time stamp at midnight shows as its date.
    QCOMPARE(w.StampFld->AsString(), QStringLiteral("2011-12-31"));
    QCOMPARE(w.ActiveFld->AsBoolean(), false);

    // A date written through the set goes back to the database as a date.
    w.Edit();
    w.DateFld->SetAsString(QStringLiteral("2013-01-02"));
    w.Post();
    QCOMPARE(w.DateFld->AsDate(), QDate(2013, 1, 2));
    t.db().ExecSQL(
        QStringLiteral("update ware set BizDate=:D where Id=:Id"),
        {DBParam(QStringLiteral("D"), w.DateFld->AsVariant()), DBParam(QStringLiteral("Id"), 3)});
    TRecordSet r;
    r.OpenSql(QStringLiteral("select count(*) from ware where BizDate=:D"),
              {DBParam(QStringLiteral("D"), QDate(2013, 1, 2))});
    QCOMPARE(r.Field(0)->AsInteger(), 1);
}

void TestDataSetSql::dynamicFieldsIgnoreCase()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TRecordSet r;
    r.OpenSql(QStringLiteral("select Id, Code, Price from ware order by Id"));
    QVERIFY(r.FindField(QStringLiteral("CODE")));
    QCOMPARE(r.FieldByName(QStringLiteral("code"))->AsString(), QStringLiteral("A01"));
    QCOMPARE(r.FieldByName(QStringLiteral("PRICE"))->AsFloat(), 2.5);
    QVERIFY(r.Field(0)->Visible());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, r.FieldByName(QStringLiteral("Nope")));
    QCOMPARE(r.FieldByName(QStringLiteral("Id"))->DataType() == TFieldType::Integer ||
                 r.FieldByName(QStringLiteral("Id"))->DataType() == TFieldType::Largeint,
             true);
}

void TestDataSetSql::noRowsReturnsZero()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TWareList w;
    QCOMPARE(w.OpenSql(QStringLiteral("select * from ware where Id<0")), 0);
    QVERIFY(w.IsEmpty());
    QVERIFY(w.Eof() && w.Bof());
    QCOMPARE(w.JoinColumn(w.CodeFld, QStringLiteral("\r\n")), QString());
    QCOMPARE(w.SumColumn(w.PriceFld), 0.0);
}

void TestDataSetSql::failedOpenShowsBoxOnceThenAborts()
{
    ZD_FRESH_DB(t);
    zdtest::ScriptedMessages msgs;
    TRecordSet r;
    const QString sql = QStringLiteral("select * from no_such_table");
    QVERIFY_THROWS_EXCEPTION(EAbort, r.OpenSql(sql));
    QCOMPARE(msgs.count(), 1);
    const QString text = msgs.last();
    QVERIFY(text.startsWith(QStringLiteral("\r\nSQL语句错误,原文如下:\r\n") + sql +
                            QStringLiteral("\r\n\r\n错误提示:\r\n")));
    QVERIFY(text.endsWith(QLatin1Char('\t')));
    // The driver's text follows, without the statement a second time.
    const QString driver = text.mid(text.indexOf(QStringLiteral("错误提示:\r\n")) + 7);
    QVERIFY(!driver.trimmed().isEmpty());
    QVERIFY(!driver.endsWith(QStringLiteral("\r\n") + sql + QStringLiteral("\t")));
    QVERIFY(!r.Active());
    QCOMPARE(r.RecordCount(), 0);
}

void TestDataSetSql::missingPersistentFieldFailsOpen()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    zdtest::ScriptedMessages msgs;
    TWareList w;
    QVERIFY_THROWS_EXCEPTION(EAbort, w.OpenSql(QStringLiteral("select Id, Code from ware")));
    QCOMPARE(msgs.count(), 1);
    QVERIFY(msgs.last().contains(QStringLiteral("Name")));
    // The set is usable again afterwards.
    QCOMPARE(w.OpenSql(QStringLiteral("select * from ware")), 3);
    QCOMPARE(w.FieldCount(), 7);
}

void TestDataSetSql::reopenKeepsStatementAndParameters()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TWareList w;
    w.OpenSql(QStringLiteral("select * from ware where Id<>:Id order by Id"),
              {DBParam(QStringLiteral("Id"), 2)});
    QCOMPARE(w.RecordCount(), 2);
    t.db().ExecSQL(QStringLiteral("insert into ware (Id, Code) values (4, 'D04')"));
    w.Reopen();
    QCOMPARE(w.RecordCount(), 3);
    QCOMPARE(w.JoinColumn(w.CodeFld, QStringLiteral(",")), QStringLiteral("A01,C03,D04"));
}

void TestDataSetSql::scratchIsSharedAndResettable()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TRecordSet &s = ScratchRecordSet();
    QCOMPARE(&s, &ScratchRecordSet());
    s.OpenSql(QStringLiteral("select max(Id) from ware"));
    QCOMPARE(s.Field(0)->AsInteger(), 3);
    s.OpenSql(QStringLiteral("select max(Id) from ware where Id<0"));
    QCOMPARE(s.Field(0)->AsInteger() + 1, 1); // a missing maximum reads as 0
    s.OpenSql(QStringLiteral("select Code from ware where Id=:Id"),
              {DBParam(QStringLiteral("Id"), 1)});
    QCOMPARE(s.FieldByName(QStringLiteral("Code"))->AsString(), QStringLiteral("A01"));
}

void TestDataSetSql::queryFieldsAreSeventyFiveWide()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TQuerySet q;
    TField *code =
        q.AddField<TStringField>(QStringLiteral("Code"), QStringLiteral("货号"), true, -1);
    q.AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), false);
    QCOMPARE(code->DisplayWidth(), 75);
    QCOMPARE(code->Size(), 20);
    QCOMPARE(q.OpenSql(QStringLiteral("select Id, Code from ware")), 3);
    q.SetTag(7);
    QCOMPARE(q.Tag(), 7);
}

void TestDataSetSql::figuresSetWhileReading()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TDoubledPrices w;
    w.SetSort(QStringLiteral("Doubled DESC"));
    QCOMPARE(w.Open(t.db()), 2);
    // The row left out leaves no trace; the sort sees the figures set.
    QStringList rows;
    for (w.First(); !w.Eof(); w.Next())
        rows << QStringLiteral("%1:%2").arg(w.CodeFld->AsString(), w.DoubledFld->AsString());
    QCOMPARE(rows.join(u' '), QStringLiteral("C03:20 A01:5"));
    w.Append();
    w.CodeFld->SetAsString(QStringLiteral("D04"));
    w.Post();
    QCOMPARE(w.RecordCount(), 3);
}

void TestDataSetSql::reopenStartsFromEmptyRows()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TDoubledPrices w;
    QCOMPARE(w.Open(t.db()), 2);
    // Read again without the figures: no value of the rows before shows through.
    QCOMPARE(w.Open(t.db(), false), 3);
    QStringList rows;
    for (w.First(); !w.Eof(); w.Next())
        rows << QStringLiteral("%1:%2:%3").arg(w.CodeFld->AsString(), w.NameFld->AsString(),
                                               w.DoubledFld->IsNull() ? QStringLiteral("-") : QStringLiteral("x"));
    QCOMPARE(rows.join(u' '), QStringLiteral("A01:螺丝:- B02::- C03:阀门:-"));
}

QTEST_GUILESS_MAIN(TestDataSetSql)
#include "test_dataset_sql.moc"
