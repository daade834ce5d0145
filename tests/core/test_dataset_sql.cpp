// Data sets filled from the database: OpenSql on both engines, nulls, dates,
// the failed-open box and the shared scratch set.
#include "core/ClientDataSet.h"
#include "core/Errors.h"
#include "core/KeyedValues.h"
#include "core/QuerySet.h"
#include "core/RecordSet.h"
#include "core/Variants.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Builds the ware table and its three rows on the engine under test. Postgres gets double
// precision and timestamp(0), other engines double and text, so Stamp is stored as text on sqlite.
void makeWares(TDatabase &db)
{
    const bool pg = db.Dialect().isPostgres();
    db.ExecSQL(QStringLiteral(
                   "create table ware (Id integer primary key, Code varchar(20), Name varchar(50), "
                   "Price %1, BizDate date, Stamp %2, Active integer)")
                   .arg(pg ? QStringLiteral("double precision") : QStringLiteral("double"),
                        pg ? QStringLiteral("timestamp(0)") : QStringLiteral("text")));
    // One named-parameter insert, reused for all three rows.
    const QString ins =
        QStringLiteral("insert into ware (Id, Code, Name, Price, BizDate, Stamp, Active) values "
                       "(:Id, :Code, :Name, :Price, :BizDate, :Stamp, :Active)");
    // Row 1 has every column set, and its Active is written as true into an integer column.
    db.ExecSQL(ins,
               {DBParam(QStringLiteral("Id"), 1),
                DBParam(QStringLiteral("Code"), QStringLiteral("A01")),
                DBParam(QStringLiteral("Name"), QStringLiteral("螺丝")),
                DBParam(QStringLiteral("Price"), 2.5),
                DBParam(QStringLiteral("BizDate"), QDate(2012, 3, 5)),
                DBParam(QStringLiteral("Stamp"), QDateTime(QDate(2012, 3, 5), QTime(14, 30, 15))),
                DBParam(QStringLiteral("Active"), true)});
    // Row 2 has only Id and Code. Every other column is null, which the null and fill tests rely
    // on.
    db.ExecSQL(
        ins,
        {DBParam(QStringLiteral("Id"), 2), DBParam(QStringLiteral("Code"), QStringLiteral("B02")),
         DBParam(QStringLiteral("Name"), Null()), DBParam(QStringLiteral("Price"), Null()),
         DBParam(QStringLiteral("BizDate"), Null()), DBParam(QStringLiteral("Stamp"), Null()),
         DBParam(QStringLiteral("Active"), Null())});
    // Row 3 has a time stamp at exactly midnight, and Active is false.
    db.ExecSQL(ins, {DBParam(QStringLiteral("Id"), 3),
                     DBParam(QStringLiteral("Code"), QStringLiteral("C03")),
                     DBParam(QStringLiteral("Name"), QStringLiteral("阀门")),
                     DBParam(QStringLiteral("Price"), 10.0),
                     DBParam(QStringLiteral("BizDate"), QDate(2011, 12, 31)),
                     DBParam(QStringLiteral("Stamp"), QDateTime(QDate(2011, 12, 31), QTime(0, 0))),
                     DBParam(QStringLiteral("Active"), false)});
}

// Persistent fields for the seven columns of ware, in the table's column order. The tests compare
// them by position with a bare "select *" query.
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
    // Doubled is a persistent field that no statement returns. It is filled only by the row
    // callback in Open.
    TDoubledPrices()
    {
        DoubledFld = AddField<TFloatField>(QStringLiteral("Doubled"), QStringLiteral("双价"), true);
    }
    // doubling false: every ware, nothing set.
    int Open(TDatabase &db, bool doubling = true)
    {
        // Reads every ware in Id order; the callback passed to openFrom decides each row's fate.
        QSqlQuery q = db.OpenQuery(QStringLiteral(
            "select Id, Code, Name, Price, BizDate, Stamp, Active from ware order by Id"));
        // Returning false leaves the row out of the set. With doubling, ware 2 is dropped because
        // its price is null, and the others get 2.5 -> 5 and 10 -> 20.
        openFrom(q, [this, doubling](TReadRow &row) {
            if (!doubling)
                return true;
            if (row.Value(PriceFld).isNull())
                return false;
            row.Set(DoubledFld, row.AsFloat(PriceFld) * 2);
            return true;
        });
        // The count after the fill: 2 with doubling, 3 without.
        return RecordCount();
    }
    TField *DoubledFld;
};

// The ids 1..count, read from the database of the engine under test.
QString idsSql(int count)
{
    // A recursive common table expression giving the ids 1..count on both engines. The anchor row
    // always yields 1, so a count below 1 still gives one row.
    return QStringLiteral("with recursive n(Id) as (select 1 union all select Id + 1 from n "
                          "where Id < %1) select Id from n order by Id")
        .arg(count);
}

// An id column and a column V of one type whose cells are given as the rows are read, each
// kept as given (as a statement's value is).
class TTypedColumn : public TRecordSet
{
public:
    // The Id column drives the fill: row i's value is looked up from id i + 1.
    explicit TTypedColumn(TFieldType type)
    {
        IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), true);
        VFld = AddField(type, QStringLiteral("V"), QStringLiteral("V"), true);
    }
    // Rows 1..count; row i holds value(i - 1). Floats given as doubles are set as such,
    // without a QVariant.
    void Read(TDatabase &db, int count, const std::function<QVariant(int)> &value,
              bool floatsAsDoubles = false)
    {
        // Read with index 0 for id 1, as index() below computes.
        QSqlQuery q = db.OpenQuery(idsSql(count));
        openFrom(q, [this, &value, floatsAsDoubles](TReadRow &row) {
            const QVariant v = value(index(row));
            // Only a non-null double takes the double overload of SetRead, with the value read
            // straight from the variant's storage. A null double and every other type go in as a
            // QVariant.
            if (floatsAsDoubles && v.typeId() == QMetaType::Double && !v.isNull())
                row.SetRead(VFld, *static_cast<const double *>(v.constData()));
            else
                row.SetRead(VFld, v);
            return true;
        });
    }
    // The same in two passes; the rows keep answers false for are left out.
    void ReadKept(TDatabase &db, int count, const std::function<QVariant(int)> &value,
                  const std::function<bool(int)> &keep)
    {
        // Here openFrom is given two callbacks: the first sets the value, the second decides from
        // the row's index whether the row is kept.
        QSqlQuery q = db.OpenQuery(idsSql(count));
        openFrom(
            q, [this, &value](TReadRow &row) { row.SetRead(VFld, value(index(row))); },
            [this, &keep](TReadRow &row) { return keep(index(row)); });
    }
    // Ids start at 1, so id 1 maps to index 0.
    int index(const TReadRow &row) const { return int(VarToInt(row.Value(IdFld))) - 1; }
    TField *IdFld, *VFld;
};

// Rows naming a key K, with the value V of their key read once per key and set into each.
class TKeyedColumn : public TRecordSet
{
public:
    // Id, a key K of keyType and a value V of type. V comes from a second statement by key, not
    // from the rows' own query.
    TKeyedColumn(TFieldType keyType, TFieldType type)
    {
        IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), true);
        KFld = AddField(keyType, QStringLiteral("K"), QStringLiteral("K"), true);
        VFld = AddField(type, QStringLiteral("V"), QStringLiteral("V"), true);
    }
    // Whether each row's key had a value. A row with the id `odd` is given a value of a
    // type no typed column keeps once its key is set; with leaveOut, rows whose key has no
    // value are left out.
    QList<bool> Read(TDatabase &db, int odd = -1, bool leaveOut = false)
    {
        // Only Id and K come from keyrows. V is fetched by key through TKeyedColumns, and the %1
        // in its statement is not filled here.
        QSqlQuery q = db.OpenQuery(QStringLiteral("select Id, K from keyrows order by Id"));
        TKeyedColumns keyed(*this, db, KFld,
                            QStringLiteral("select Id, V from keyvalues where Id in (%1)"));
        QList<bool> found;
        // First callback: Gather records each row's key. Second callback: Fill gives the row its
        // key's value and reports whether one was found.
        openFrom(
            q, [&keyed](TReadRow &row) { keyed.Gather(row); },
            [&](TReadRow &row) {
                // One flag per row in read order, so found[r] belongs to the row read r-th.
                found << keyed.Fill(row);
                // The odd row's value is replaced after Fill with a byte array that no typed
                // column keeps as its own type.
                if (row.Value(IdFld).toInt() == odd)
                    row.SetRead(VFld, QVariant(QByteArray("odd")));
                // With leaveOut, a row whose key gave no value is dropped. Without it, every row
                // is kept.
                return found.last() || !leaveOut;
            });
        return found;
    }
    // The same values given to each row as QVariants, one by one.
    void ReadGiven(TDatabase &db, const QList<QVariant> &byKey, int odd)
    {
        // Reference fill for the comparisons: each row gets byKey[key - 1] directly as a QVariant.
        // A null key reads as 0, and 0 or a key past the list leaves V unset.
        QSqlQuery q = db.OpenQuery(QStringLiteral("select Id, K from keyrows order by Id"));
        openFrom(q, [&](TReadRow &row) {
            const QVariant k = row.Value(KFld);
            const int key = k.isNull() ? 0 : k.toInt();
            if (key >= 1 && key <= byKey.size())
                row.SetRead(VFld, byKey[key - 1]);
            if (row.Value(IdFld).toInt() == odd)
                row.SetRead(VFld, QVariant(QByteArray("odd")));
            return true;
        });
    }
    TField *IdFld, *KFld, *VFld;
};

// Rows of a table read in the order they were stored (Id), put in order of A, B by the set;
// a row whose T is "x" is left out by the fill.
class TOrderedRows : public TRecordSet
{
public:
    // Id, integer A and B, and a text T. The fill orders the rows by A, then B.
    TOrderedRows()
    {
        IdFld = AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), true);
        AFld = AddField(TFieldType::Integer, QStringLiteral("A"), QStringLiteral("A"), true);
        BFld = AddField(TFieldType::Integer, QStringLiteral("B"), QStringLiteral("B"), true);
        TFld = AddField(TFieldType::WideString, QStringLiteral("T"), QStringLiteral("T"), true);
    }
    void Read(TDatabase &db)
    {
        // Rows come in Id order. The third openFrom argument lists the fields A and B to order by,
        // and T == "x" leaves a row out.
        QSqlQuery q = db.OpenQuery(QStringLiteral("select Id, A, B, T from orderrows order by Id"));
        openFrom(
            q, [](TReadRow &) {},
            [this](TReadRow &row) { return row.Value(TFld).toString() != QStringLiteral("x"); },
            {QStringLiteral("A"), QStringLiteral("B")});
    }
    TField *IdFld, *AFld, *BFld, *TFld;
};

// Two values are the same when type, null and value agree: a text keeps null apart from
// empty, a double every bit.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Validity, type and null must agree first. Two invalid or two null values of the same type
    // then count as equal.
    if (a.isValid() != b.isValid() || a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return false;
    if (!a.isValid() || a.isNull())
        return true;
    switch (a.typeId()) {
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        // Doubles are compared bit for bit, so -0.0 differs from 0.0 and a NaN equals only a NaN
        // with the same bits.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case QMetaType::QString:
        // The string's own null-ness is compared as well, so QString() and an empty text differ.
        return a.toString() == b.toString() && a.toString().isNull() == b.toString().isNull();
    case QMetaType::QDateTime:
        // QDateTime equality compares instants, so the time spec is checked too: the same moment
        // in UTC and in local time counts as different.
        return a.toDateTime() == b.toDateTime() &&
               a.toDateTime().timeSpec() == b.toDateTime().timeSpec();
    default:
        return a == b;
    }
}

// Text for failure messages: QDebug's form of the variant, with "null " in front when a valid
// variant is null.
QString describe(const QVariant &v)
{
    QString text;
    QDebug(&text) << v;
    return v.isValid() && v.isNull() ? QStringLiteral("null ") + text : text;
}
} // namespace

// Slots that open data sets from SQL on every engine row.
class TestDataSetSql : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    // Resets the shared scratch set after every slot, so a statement or fields left there don't
    // carry into the next slot.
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
    void cellsKeepWhatIsStored_data();
    void cellsKeepWhatIsStored();
    void cellsKeepWhatTheDriverGives();
    void keyedValuesKeepWhatTheDriverGives_data();
    void keyedValuesKeepWhatTheDriverGives();
    void typedColumnsSortFilterSum_data();
    void typedColumnsSortFilterSum();
    void reopenWithOtherColumns();
    void rowsPutInOrderOfKeys_data();
    void rowsPutInOrderOfKeys();
};

void TestDataSetSql::openWithParameters()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TWareList w;
    // The parameter is named "low" while the statement says :Low, and the open still finds Ids 2
    // and 3. The 2 is the row count OpenSql returns.
    QCOMPARE(w.OpenSql(QStringLiteral("select * from ware where Id>=:Low order by Id"),
                       {DBParam(QStringLiteral("low"), 2)}),
             2);
    // After the open the set stands on its first row, Id 2.
    QVERIFY(w.Active());
    QCOMPARE(w.IdFld->AsInteger(), 2);
    w.Next();
    QCOMPARE(w.CodeFld->AsString(), QStringLiteral("C03"));
    QCOMPARE(w.NameFld->AsString(), QStringLiteral("阀门"));
    QCOMPARE(w.PriceFld->AsFloat(), 10.0);
    QVERIFY(!w.Eof());
    w.Next();
    // Eof comes only after Next moves past the last row, not on reaching it.
    QVERIFY(w.Eof());
    // FieldCount stays at the seven persistent fields. "select *" adds no fields of its own.
    QCOMPARE(w.FieldCount(), 7);
    QCOMPARE(w.CodeFld->DisplayLabel(), QStringLiteral("货号"));
}

// Row 2 is all null apart from Id and Code. Typed reads give 0, false, empty text and an invalid
// date, the variant stays null, and the display text is empty.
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

// Dates and time stamps read the same whether the engine stores them natively or, for Stamp on
// sqlite, as text.
void TestDataSetSql::datesOnBothEngines()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TWareList w;
    w.OpenSql(QStringLiteral("select * from ware order by Id"));
    QCOMPARE(w.DateFld->AsDate(), QDate(2012, 3, 5));
    // Seconds in the stamp survive the round trip on both engines.
    QCOMPARE(w.StampFld->AsDateTime(), QDateTime(QDate(2012, 3, 5), QTime(14, 30, 15)));
    QCOMPARE(w.DateFld->AsString(), QStringLiteral("2012-03-05"));
    QCOMPARE(w.StampFld->AsString(), QStringLiteral("2012-03-05 14:30:15"));
    QCOMPARE(w.ActiveFld->AsBoolean(), true);
    // The date field's variant is a QDate on both engines.
    QCOMPARE(w.DateFld->AsVariant().typeId(), int(QMetaType::QDate));
    // Last is ware 3, whose stamp is at midnight.
    w.Last();
    // A time stamp at midnight shows as its date.
    QCOMPARE(w.StampFld->AsString(), QStringLiteral("2011-12-31"));
    QCOMPARE(w.ActiveFld->AsBoolean(), false);

    // A date written through the set goes back to the database as a date.
    w.Edit();
    // The edit changes only the set's row in memory. The update below writes it to row 3 in the
    // database through the field's variant.
    w.DateFld->SetAsString(QStringLiteral("2013-01-02"));
    w.Post();
    QCOMPARE(w.DateFld->AsDate(), QDate(2013, 1, 2));
    t.db().ExecSQL(
        QStringLiteral("update ware set BizDate=:D where Id=:Id"),
        {DBParam(QStringLiteral("D"), w.DateFld->AsVariant()), DBParam(QStringLiteral("Id"), 3)});
    TRecordSet r;
    // The count is 1 only if the value bound from the field compares equal to a QDate parameter in
    // the database.
    r.OpenSql(QStringLiteral("select count(*) from ware where BizDate=:D"),
              {DBParam(QStringLiteral("D"), QDate(2013, 1, 2))});
    QCOMPARE(r.Field(0)->AsInteger(), 1);
}

// Fields created from the statement are looked up by name in any case and are visible.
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
    // FieldByName throws EDatabaseError for a name the set lacks, while FindField answers with a
    // pointer to test.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, r.FieldByName(QStringLiteral("Nope")));
    // The engines report the Id column differently, so either integer type is accepted.
    QCOMPARE(r.FieldByName(QStringLiteral("Id"))->DataType() == TFieldType::Integer ||
                 r.FieldByName(QStringLiteral("Id"))->DataType() == TFieldType::Largeint,
             true);
}

// An empty result gives 0 rows with Eof and Bof both true. Joining a column gives empty text, and
// summing gives 0.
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

// A failing statement shows exactly one message box, then throws EAbort. The set is left closed
// and empty.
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
    // The driver's text must not end with the statement a second time.
    QVERIFY(!driver.endsWith(QStringLiteral("\r\n") + sql + QStringLiteral("\t")));
    QVERIFY(!r.Active());
    QCOMPARE(r.RecordCount(), 0);
}

// A persistent field the statement does not return fails the open with one message naming the
// field. Here Name is one of the five columns missing from "select Id, Code".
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

// Reopen runs the stored statement again with its stored parameters, so rows added since the first
// open appear.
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
    // Id 4 was inserted after the open, and Id <> 2 still excludes ware 2: A01, C03, D04.
    QCOMPARE(w.RecordCount(), 3);
    QCOMPARE(w.JoinColumn(w.CodeFld, QStringLiteral(",")), QStringLiteral("A01,C03,D04"));
}

void TestDataSetSql::scratchIsSharedAndResettable()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    // Every call gives the same object, and it is reused below for statements with different
    // columns.
    TRecordSet &s = ScratchRecordSet();
    QCOMPARE(&s, &ScratchRecordSet());
    s.OpenSql(QStringLiteral("select max(Id) from ware"));
    QCOMPARE(s.Field(0)->AsInteger(), 3);
    s.OpenSql(QStringLiteral("select max(Id) from ware where Id<0"));
    // max over no rows is null, which reads as 0 through AsInteger.
    QCOMPARE(s.Field(0)->AsInteger() + 1, 1); // a missing maximum reads as 0
    s.OpenSql(QStringLiteral("select Code from ware where Id=:Id"),
              {DBParam(QStringLiteral("Id"), 1)});
    QCOMPARE(s.FieldByName(QStringLiteral("Code"))->AsString(), QStringLiteral("A01"));
}

// A TQuerySet field added with size -1 reports a display width of 75 and a size of 20, before any
// open.
void TestDataSetSql::queryFieldsAreSeventyFiveWide()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TQuerySet q;
    TField *code =
        q.AddField<TStringField>(QStringLiteral("Code"), QStringLiteral("货号"), true, -1);
    // Fields are declared Code then Id, the opposite of the statement's order, and the open still
    // succeeds with all three rows.
    q.AddField(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), false);
    QCOMPARE(code->DisplayWidth(), 75);
    QCOMPARE(code->Size(), 20);
    QCOMPARE(q.OpenSql(QStringLiteral("select Id, Code from ware")), 3);
    q.SetTag(7);
    QCOMPARE(q.Tag(), 7);
}

// The sort is set before Open, so it orders by Doubled, which only the fill callback sets.
void TestDataSetSql::figuresSetWhileReading()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    TDoubledPrices w;
    w.SetSort(QStringLiteral("Doubled DESC"));
    QCOMPARE(w.Open(t.db()), 2);
    // The row left out leaves no trace; the sort sees the figures set.
    QStringList rows;
    // Ware 2 was left out, and the rest are in Doubled order: C03 with 20, then A01 with 5.
    for (w.First(); !w.Eof(); w.Next())
        rows << QStringLiteral("%1:%2").arg(w.CodeFld->AsString(), w.DoubledFld->AsString());
    QCOMPARE(rows.join(u' '), QStringLiteral("C03:20 A01:5"));
    // Rows can still be appended after the fill, and Doubled then stays unset.
    w.Append();
    w.CodeFld->SetAsString(QStringLiteral("D04"));
    w.Post();
    QCOMPARE(w.RecordCount(), 3);
}

// A second Open into the same set must start from empty rows rather than reuse the old cells.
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

// Each case gives a field type, the values to read and, for some, a number of filler rows placed
// before them. The values include other types, typed nulls, invalid variants and edge numbers, and
// each must be kept as given.
void TestDataSetSql::cellsKeepWhatIsStored_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QVariant>("filler"); // the value of the rows before them
    QTest::addColumn<int>("before");      // how many such rows
    // Null variants of type QString and int. sameValue tells them apart from each other and from
    // an invalid QVariant().
    const QVariant nullText = QVariant(QMetaType::fromType<QString>());
    const QVariant nullInt = QVariant(QMetaType::fromType<int>());
    const qint64 big = std::numeric_limits<qint64>::max();
    const auto row = [](const char *name, TFieldType type, const QVariantList &values,
                        const QVariant &filler = QVariant(), int before = 0) {
        QTest::newRow(name) << int(type) << values << filler << before;
    };
    row("integer", TFieldType::Integer,
        {7, -1, std::numeric_limits<int>::min(), QVariant(qlonglong(1) << 40), nullText, nullInt,
         QVariant(), Null(), true, 2.5, QVariant(uint(4000000000u))});
    row("integer, a text among them", TFieldType::Integer,
        {7, QStringLiteral("12"), nullText, QVariant(qlonglong(5))}, QVariant(qlonglong(3)), 1500);
    row("large integers", TFieldType::Largeint,
        {QVariant(big), QVariant(std::numeric_limits<qint64>::min()),
         QVariant(std::numeric_limits<quint64>::max()), QVariant(qlonglong(9007199254740993))});
    row("small integers", TFieldType::Smallint, {QVariant(short(3)), 3, QVariant()});
    row("floats", TFieldType::Float,
        {0.1 + 0.2, -0.0, 0.0, 5e-324, std::numeric_limits<double>::max(),
         std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(),
         QVariant(QMetaType::fromType<double>()), nullText, QVariant(float(1.25))},
        1.0 / 3, 1100);
    row("floats, a text among them", TFieldType::Float,
        {2.5, QStringLiteral("3.5"), QStringLiteral(""), nullText, 0.1 + 0.7}, 1.0 / 3, 2100);
    row("currency", TFieldType::Currency, {12.34, 5, QVariant(), nullText});
    row("booleans", TFieldType::Boolean, {true, false, QVariant(qlonglong(1)), nullText});
    row("dates", TFieldType::Date,
        {QDate(2012, 3, 5), QDate(), QDate(1, 1, 1), QDate(-4713, 1, 2), nullText,
         QVariant(QMetaType::fromType<QDate>())},
        QDate(2020, 2, 29), 1024);
    row("dates, texts among them", TFieldType::Date,
        {QDate(2012, 3, 5), QStringLiteral("2012-03-06"), QVariant()}, QDate(2020, 2, 29), 1030);
    row("date-times", TFieldType::DateTime,
        {QDateTime(QDate(2012, 3, 5), QTime(14, 30, 15, 7)),
         QDateTime(QDate(2012, 3, 5), QTime(1, 2), QTimeZone::utc()),
         QStringLiteral("2012-03-05 14:30:15"), QVariant(QMetaType::fromType<QDateTime>())});
    row("texts", TFieldType::WideString,
        {QStringLiteral(""), QVariant(QString()), nullText, QVariant(), QStringLiteral("阀门"),
         QStringLiteral(" a ")},
        QStringLiteral("螺丝"), 1200);
    row("texts, a number among them", TFieldType::String,
        {QStringLiteral("A01"), QStringLiteral(""), 5, nullText, QVariant(QString())},
        QStringLiteral("x"), 1500);
    row("memo", TFieldType::WideMemo, {QString(3000, QLatin1Char('m')), QStringLiteral("")});
    // The first byte array holds two bytes, a zero and "x". The length is given so the zero byte
    // is kept, followed by an empty and a null array.
    row("blob", TFieldType::Blob,
        {QByteArray("\0x", 2), QVariant(QByteArray()),
         QVariant(QMetaType::fromType<QByteArray>())});
}

void TestDataSetSql::cellsKeepWhatIsStored()
{
    ZD_FRESH_DB(t);
    QFETCH(int, type);
    QFETCH(QVariantList, values);
    QFETCH(QVariant, filler);
    QFETCH(int, before);
    // Rows before `before` expect the filler, and row i after them expects values[i - before].
    const auto expected = [&](int i) { return i < before ? filler : values.at(i - before); };
    const int count = before + int(values.size());
    const auto check = [&](TTypedColumn &set, int from, const char *when) {
        for (int i = from; i < count; ++i) {
            const QVariant got = set.ValueAt(i, set.VFld);
            if (!sameValue(got, expected(i)))
                QFAIL(qPrintable(QStringLiteral("%1, row %2: %3 read as %4")
                                     .arg(QLatin1String(when))
                                     .arg(i)
                                     .arg(describe(expected(i)), describe(got))));
        }
    };
    // The field type comes through the data table as an int.
    TTypedColumn set{TFieldType(type)};
    set.Read(t.db(), count, expected);
    QCOMPARE(set.RecordCount(), count);
    check(set, 0, "read");

    // An edit posted unchanged and one cancelled leave every value as it was.
    for (int i = before; i < count; ++i) {
        set.SetRecNo(i + 1);
        set.Edit();
        set.Post();
        set.Edit();
        set.VFld->Clear();
        QVERIFY(set.VFld->IsNull());
        set.Cancel();
    }
    check(set, 0, "after the edits");

    // A value written through the field is the field's own.
    set.SetRecNo(count);
    set.Edit();
    set.VFld->SetAsVariant(expected(0));
    const QVariant written = set.VFld->AsVariant();
    set.Post();
    QCOMPARE(set.VFld->AsVariant(), written);
    // An appended row with only Id set has a null V, at index count.
    set.Append();
    set.IdFld->SetAsInteger(count + 1);
    set.Post();
    QVERIFY(set.ValueAt(count, set.VFld).isNull());

    // Read again into the memory of the rows before.
    set.Read(t.db(), count, expected);
    QCOMPARE(set.RecordCount(), count);
    check(set, 0, "read again");

    // Floats given as doubles keep what their QVariants keep.
    set.Read(t.db(), count, expected, true);
    check(set, 0, "read again, floats given as doubles");

    // Read in two passes with every third row left out: the rows kept move up whole.
    set.ReadKept(t.db(), count, expected, [](int i) { return i % 3 != 1; });
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (i % 3 == 1)
            continue;
        QCOMPARE(set.ValueAt(kept, set.IdFld).toInt(), i + 1);
        if (!sameValue(set.ValueAt(kept, set.VFld), expected(i)))
            QFAIL(
                qPrintable(QStringLiteral("kept row %1: %2 read as %3")
                               .arg(i)
                               .arg(describe(expected(i)), describe(set.ValueAt(kept, set.VFld)))));
        ++kept;
    }
    QCOMPARE(set.RecordCount(), kept);
}

void TestDataSetSql::cellsKeepWhatTheDriverGives()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    // Big holds 2^53 + 1, Half holds 0.1 + 0.2, and Note holds an empty text, with an all-null row
    // after them.
    t.db().ExecSQL(QStringLiteral("create table figures (Id integer, Big bigint, Half %1, Note "
                                  "varchar(10))")
                       .arg(t.db().Dialect().isPostgres() ? QStringLiteral("double precision")
                                                          : QStringLiteral("double")));
    const QString ins = QStringLiteral("insert into figures (Id, Big, Half, Note) values (:Id, "
                                       ":Big, :Half, :Note)");
    t.db().ExecSQL(ins, {DBParam(QStringLiteral("Id"), 1),
                         DBParam(QStringLiteral("Big"), qlonglong(9007199254740993)),
                         DBParam(QStringLiteral("Half"), 0.1 + 0.2),
                         DBParam(QStringLiteral("Note"), QStringLiteral(""))});
    t.db().ExecSQL(ins, {DBParam(QStringLiteral("Id"), 2), DBParam(QStringLiteral("Big"), Null()),
                         DBParam(QStringLiteral("Half"), Null()),
                         DBParam(QStringLiteral("Note"), Null())});
    for (const QString &sql : {QStringLiteral("select * from ware order by Id"),
                               QStringLiteral("select * from figures order by Id")}) {
        // A bare QSqlQuery gives the driver's own values, the reference the sets must match
        // exactly.
        QSqlQuery bare = t.db().OpenQuery(sql);
        QList<QVariantList> rows;
        while (bare.next()) {
            QVariantList row;
            for (int c = 0; c < bare.record().count(); ++c)
                row << bare.value(c);
            rows << row;
        }
        // Persistent fields of each type, and fields the statement makes.
        TWareList typed;
        TRecordSet dynamic;
        // Both a set with persistent fields and one whose fields come from the statement are
        // checked. TWareList is skipped for figures, whose columns it lacks.
        for (TRecordSet *set : {static_cast<TRecordSet *>(&typed), &dynamic}) {
            if (set == &typed && sql.contains(QLatin1String("figures")))
                continue;
            set->OpenSql(sql);
            QCOMPARE(set->RecordCount(), int(rows.size()));
            // Cells are compared by column position, which matches because TWareList declares its
            // fields in ware's column order.
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c)
                    if (!sameValue(set->ValueAt(r, set->Field(c)), rows[r][c]))
                        QFAIL(qPrintable(QStringLiteral("%1, row %2, %3: %4 read as %5")
                                             .arg(sql)
                                             .arg(r)
                                             .arg(set->Field(c)->FieldName(), describe(rows[r][c]),
                                                  describe(set->ValueAt(r, set->Field(c))))));
        }
    }
}

// Each case has the SQL types of the key and value columns, the set's field type and the value
// stored for keys 1, 2, ...
void TestDataSetSql::keyedValuesKeepWhatTheDriverGives_data()
{
    QTest::addColumn<QString>("keyType");   // of the rows' key column
    // "float" and "stamp" are mapped to each engine's type by sqlType in the test, as makeWares
    // does.
    QTest::addColumn<QString>("valueType"); // of the keyed column ("float", "stamp": the engine's)
    QTest::addColumn<int>("fieldType");     // of the set's field
    QTest::addColumn<QVariantList>("values"); // of keys 1, 2, ...
    const auto row = [](const char *name, const char *keyType, const char *valueType,
                        TFieldType type, const QVariantList &values) {
        QTest::newRow(name) << QString::fromLatin1(keyType) << QString::fromLatin1(valueType)
                            << int(type) << values;
    };
    row("texts, null against empty", "integer", "varchar(20)", TFieldType::WideString,
        {QStringLiteral(""), Null(), QStringLiteral("阀门"), QStringLiteral(" a ")});
    row("floats", "integer", "float", TFieldType::Float, {0.1 + 0.2, Null(), -0.0, 1e300});
    row("integers", "integer", "integer", TFieldType::Integer, {7, Null(), -1});
    row("booleans", "integer", "integer", TFieldType::Boolean, {1, 0, Null()});
    row("dates", "integer", "date", TFieldType::Date, {QDate(2012, 3, 5), Null()});
    row("date-times", "integer", "stamp", TFieldType::DateTime,
        {QDateTime(QDate(2012, 3, 5), QTime(14, 30, 15)), Null(),
         QDateTime(QDate(2011, 12, 31), QTime(0, 0))});
    row("texts into an integer field", "integer", "varchar(20)", TFieldType::Integer,
        {QStringLiteral("12"), Null(), QStringLiteral("")});
    // With a float key column the keys come back as doubles, and the set's key field is a Float.
    row("keys read as floats", "float", "varchar(20)", TFieldType::WideString,
        {QStringLiteral("A01"), QStringLiteral(""), Null()});
}

void TestDataSetSql::keyedValuesKeepWhatTheDriverGives()
{
    ZD_FRESH_DB(t);
    QFETCH(QString, keyType);
    QFETCH(QString, valueType);
    QFETCH(int, fieldType);
    QFETCH(QVariantList, values);
    TDatabase &db = t.db();
    const bool pg = db.Dialect().isPostgres();
    // Maps "float" and "stamp" the way makeWares does. Any other name is used as SQL as it stands.
    const auto sqlType = [pg](const QString &type) {
        if (type == QLatin1String("float"))
            return pg ? QStringLiteral("double precision") : QStringLiteral("double");
        if (type == QLatin1String("stamp"))
            return pg ? QStringLiteral("timestamp(0)") : QStringLiteral("text");
        return type;
    };
    db.ExecSQL(QStringLiteral("create table keyvalues (Id integer, V %1)").arg(sqlType(valueType)));
    db.ExecSQL(QStringLiteral("create table keyrows (Id integer, K %1)").arg(sqlType(keyType)));
    const int keys = int(values.size());
    // Key k's value is values[k - 1], stored under keyvalues Id k.
    for (int k = 1; k <= keys; ++k)
        db.ExecSQL(QStringLiteral("insert into keyvalues (Id, V) values (:Id, :V)"),
                   {DBParam(QStringLiteral("Id"), k), DBParam(QStringLiteral("V"), values[k - 1])});
    // Every key twice, apart, after a row without a key and after one whose key has no
    // values.
    QList<QVariant> rowKeys{Null()};
    // With 3 keys the row keys are null, 1, 2, 3, 4, 1, 2, 3 for ids 1..8. Key 4 has no value, and
    // each key appears twice, apart.
    for (int turn = 0; turn < 2; ++turn) {
        for (int k = 1; k <= keys; ++k)
            rowKeys << k;
        if (turn == 0)
            rowKeys << keys + 1;
    }
    for (int r = 0; r < rowKeys.size(); ++r)
        db.ExecSQL(QStringLiteral("insert into keyrows (Id, K) values (:Id, :K)"),
                   {DBParam(QStringLiteral("Id"), r + 1),
                    DBParam(QStringLiteral("K"), rowKeys[r])});
    // The driver's value for each key, read in key order, is what every row of that key must hold.
    QList<QVariant> bare; // each key's value as the driver gives it
    QSqlQuery q = db.OpenQuery(QStringLiteral("select V from keyvalues order by Id"));
    while (q.next())
        bare << q.value(0);
    QCOMPARE(bare.size(), keys);

    // Float keys need a Float key field. Every other key column uses Integer.
    const TFieldType keyFieldType =
        keyType == QLatin1String("float") ? TFieldType::Float : TFieldType::Integer;
    TKeyedColumn set{keyFieldType, TFieldType(fieldType)};
    // The last row's id, used later for the row given a byte array.
    const int oddRow = int(rowKeys.size()); // the last row
    int odd = -1;                    // the id of a row given a value of another type
    int cleared = -1;                // the id of a row emptied by an edit
    // The expected value for a row id. A cleared row expects what the field makes of an empty
    // value, the odd row expects the byte array, and a row with no key or a key without a value
    // expects an invalid QVariant.
    const auto want = [&](int id) {
        const QVariant k = rowKeys[id - 1];
        if (id == cleared)
            return set.VFld->Normalize(QVariant());
        if (id == odd)
            return QVariant(QByteArray("odd"));
        return !k.isNull() && k.toInt() <= keys ? bare[k.toInt() - 1] : QVariant();
    };
    const auto check = [&](const char *when) {
        for (int r = 0; r < set.RecordCount(); ++r) {
            const int id = set.ValueAt(r, set.IdFld).toInt();
            const QVariant got = set.ValueAt(r, set.VFld);
            if (!sameValue(got, want(id)))
                QFAIL(qPrintable(QStringLiteral("%1, row %2: %3 read as %4")
                                     .arg(QLatin1String(when))
                                     .arg(id)
                                     .arg(describe(want(id)), describe(got))));
        }
    };
    // The first read keeps every row. Rows 0 and keys + 1 are the only ones whose keys found no
    // value.
    const QList<bool> found = set.Read(db);
    QCOMPARE(set.RecordCount(), int(rowKeys.size()));
    for (int r = 0; r < rowKeys.size(); ++r)
        QCOMPARE(found.at(r), r != 0 && r != keys + 1);
    check("read");

    // An edit of a row leaves the rows of the same key as they were.
    set.SetRecNo(2);
    set.Edit();
    set.VFld->Clear();
    set.Post();
    cleared = 2;
    check("first row emptied");
    cleared = -1;

    // Read again into the memory of the rows before; rows without values left out.
    set.Read(db, -1, true);
    QCOMPARE(set.RecordCount(), 2 * keys);
    check("read again, rows without values left out");

    // Sort and filter see the values as they see values given one by one, also once the
    // column holds a value of another type.
    odd = oddRow;
    // The odd row now holds a byte array, and the other rows must still hold their keys' values.
    set.Read(db, odd);
    check("read with a value of another type");
    TKeyedColumn given{keyFieldType, TFieldType(fieldType)};
    // given is filled row by row from bare with the same odd row, so it is the reference for sort
    // and filter order.
    given.ReadGiven(db, bare, oddRow);
    const auto ids = [](TKeyedColumn &s) {
        QStringList out;
        for (int r = 0; r < s.RecordCount(); ++r)
            out << s.ValueAt(r, s.IdFld).toString();
        return out.join(u' ');
    };
    // Both sorts must give the same id order in both sets. The second breaks ties on Id.
    for (const QString &sort : {QStringLiteral("V"), QStringLiteral("V DESC, Id")}) {
        set.SetSort(sort);
        given.SetSort(sort);
        QCOMPARE(ids(set), ids(given));
    }
    set.SetSort(QString());
    given.SetSort(QString());
    for (TKeyedColumn *s : {&set, &given}) {
        // The filter is applied to both sets, and the values must still match after filtering.
        s->SetFilter(QStringLiteral("V = null"));
        s->SetFiltered(true);
    }
    QCOMPARE(ids(set), ids(given));
    check("filtered");
}

// Each case lists values for ids 1..n, a sort with the ids in its order, a filter with the ids
// passing, and the column's sum.
void TestDataSetSql::typedColumnsSortFilterSum_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("sorted"); // the ids in sort order
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("passing");
    QTest::addColumn<double>("sum");
    const QVariant nullText = QVariant(QMetaType::fromType<QString>());
    // Sum 2.5 - 1 + 10 + 2.5 + 3 = 17. Sorted: null id 2, then -1, 2.5, 2.5, 3 and 10, with equal
    // values kept in id order. V > 2 passes 1, 4, 5 and 6.
    QTest::newRow("floats") << int(TFieldType::Float)
                            << QVariantList{2.5, nullText, -1.0, 10.0, 2.5, QVariant(qlonglong(3))}
                            << QStringLiteral("V") << QStringLiteral("2 3 1 5 6 4")
                            << QStringLiteral("V > 2") << QStringLiteral("1 4 5 6") << 17.0;
    // The text "3.5" counts as a number: sum 2.5 + 3.5 + 0.5 = 6.5, and it sorts first in
    // descending order with the null last. It fails V <= 2.5.
    QTest::newRow("floats descending, a text among them")
        << int(TFieldType::Float) << QVariantList{2.5, QStringLiteral("3.5"), QVariant(), 0.5}
        << QStringLiteral("V DESC") << QStringLiteral("2 1 4 3") << QStringLiteral("V <= 2.5")
        << QStringLiteral("1 4") << 6.5;
    // The sum is 2^40 + 3 - 7, the null sorts first, and the null row 3 does not pass V <> 3.
    QTest::newRow("integers") << int(TFieldType::Largeint)
                              << QVariantList{QVariant(qlonglong(1) << 40), 3, QVariant(), -7}
                              << QStringLiteral("V") << QStringLiteral("3 4 2 1")
                              << QStringLiteral("V <> 3") << QStringLiteral("1 4")
                              << double((qlonglong(1) << 40) - 4);
    // Each true counts as 1 toward the sum. The null sorts first, then false, then the trues in id
    // order.
    QTest::newRow("booleans") << int(TFieldType::Boolean)
                              << QVariantList{true, false, nullText, true} << QStringLiteral("V")
                              << QStringLiteral("3 2 1 4") << QStringLiteral("V = true")
                              << QStringLiteral("1 4") << 2.0;
    // Dates add nothing to the sum. The filter takes a date literal between # signs.
    QTest::newRow("dates") << int(TFieldType::Date)
                           << QVariantList{QDate(2012, 3, 5), nullText, QDate(2011, 12, 31),
                                           QDate(2012, 3, 4)}
                           << QStringLiteral("V DESC") << QStringLiteral("1 4 3 2")
                           << QStringLiteral("V >= #2012-01-01#") << QStringLiteral("1 4") << 0.0;
    // Dates given as text sort and filter as dates.
    QTest::newRow("dates as texts")
        << int(TFieldType::Date)
        << QVariantList{QStringLiteral("2012-03-05"), nullText, QStringLiteral("2011-12-31")}
        << QStringLiteral("V") << QStringLiteral("2 3 1") << QStringLiteral("V < #2012-01-01#")
        << QStringLiteral("3") << 0.0;
    // The null text (3) and the invalid value (5) sort before the empty text (2), so null is kept
    // apart from empty.
    QTest::newRow("texts") << int(TFieldType::WideString)
                           << QVariantList{QStringLiteral("张三"), QStringLiteral(""), nullText,
                                           QStringLiteral("阿明"), QVariant()}
                           << QStringLiteral("V") << QStringLiteral("3 5 2 4 1")
                           << QStringLiteral("V like '%三'") << QStringLiteral("1") << 0.0;
    // The number 5 in a text column sorts as text before "a", matches V = '5' and adds 5 to the
    // sum.
    QTest::newRow("texts, a number among them")
        << int(TFieldType::WideString) << QVariantList{QStringLiteral("b"), 5, QStringLiteral("a")}
        << QStringLiteral("V") << QStringLiteral("2 3 1") << QStringLiteral("V = '5'")
        << QStringLiteral("2") << 5.0;
}

void TestDataSetSql::typedColumnsSortFilterSum()
{
    ZD_FRESH_DB(t);
    QFETCH(int, type);
    QFETCH(QVariantList, values);
    QFETCH(QString, sort);
    QFETCH(QString, sorted);
    QFETCH(QString, filter);
    QFETCH(QString, passing);
    QFETCH(double, sum);
    TTypedColumn set{TFieldType(type)};
    set.Read(t.db(), int(values.size()), [&](int i) { return values.at(i); });
    const auto ids = [&set] {
        QStringList out;
        for (int r = 0; r < set.RecordCount(); ++r)
            out << set.ValueAt(r, set.IdFld).toString();
        return out.join(u' ');
    };
    // The sum is taken before any sort or filter, over every row.
    QCOMPARE(set.SumColumn(set.VFld), sum);
    set.SetSort(sort);
    QCOMPARE(ids(), sorted);
    // The sort is cleared before filtering, so the passing ids come in id order.
    set.SetSort(QString());
    set.SetFilter(filter);
    set.SetFiltered(true);
    QCOMPARE(ids(), passing);
}

void TestDataSetSql::reopenWithOtherColumns()
{
    ZD_FRESH_DB(t);
    makeWares(t.db());
    // A set without persistent fields read from statements of other widths and types.
    TRecordSet set;
    // Ids 1..1500 crossed with ware 1 give 1500 rows, each with Code A01 and Price 2.5.
    const QString many = QStringLiteral("select n.Id, w.Code, w.Price from (%1) n, ware w "
                                        "where w.Id = 1 order by n.Id")
                             .arg(idsSql(1500));
    QCOMPARE(set.OpenSql(many), 1500);
    // Reopening with two columns in another order replaces the three fields of the wide read.
    QCOMPARE(set.OpenSql(QStringLiteral("select Price, Code from ware order by Id")), 3);
    QCOMPARE(set.FieldCount(), 2);
    QStringList rows;
    for (set.First(); !set.Eof(); set.Next())
        rows << set.Field(0)->AsString() + u':' + set.Field(1)->AsString();
    // Price reads as "2.5" and "10", and B02's null price reads as empty.
    QCOMPARE(rows.join(u' '), QStringLiteral("2.5:A01 :B02 10:C03"));
    QVERIFY(set.Field(0)->IsNull() == false);
    // Three columns again, in yet another order, with a null Name in the middle.
    QCOMPARE(set.OpenSql(QStringLiteral("select Code, Name, Id from ware where Id = 2")), 1);
    QCOMPARE(set.Field(0)->AsString(), QStringLiteral("B02"));
    QVERIFY(set.Field(1)->IsNull());
    QCOMPARE(set.Field(2)->AsInteger(), 2);
    // Back to the wide statement: the last row holds its own values, with nothing left from the
    // narrower reads.
    QCOMPARE(set.OpenSql(many), 1500);
    set.Last();
    QCOMPARE(set.Field(0)->AsInteger(), 1500);
    QCOMPARE(set.Field(1)->AsString(), QStringLiteral("A01"));
    QCOMPARE(set.Field(2)->AsFloat(), 2.5);
}

using TKeyRow = std::pair<QVariant, QVariant>; // A, B of a stored row

// Rows in stored order: (A, B) pairs, shuffled by a fixed sequence.
QList<TKeyRow> shuffledRows(int count, int keys)
{
    // A fixed seed and a 32-bit linear step give the same rows on every run. A falls in 0..keys -
    // 1, and B is the stored position, so no two rows tie on both.
    QList<TKeyRow> rows;
    quint32 x = 12345;
    for (int i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        rows << TKeyRow{int((x >> 8) % quint32(keys)), i};
    }
    return rows;
}

void TestDataSetSql::rowsPutInOrderOfKeys_data()
{
    QTest::addColumn<QList<TKeyRow>>("rows");
    QTest::addColumn<QList<int>>("leftOut"); // stored positions whose T is "x"
    // An invalid QVariant stands for a null column. store writes it as Null(), and expected sorts
    // it before every number.
    const QVariant null;
    QTest::newRow("in order already") << QList<TKeyRow>{{1, 1}, {1, 2}, {2, 1}} << QList<int>{};
    QTest::newRow("reversed") << QList<TKeyRow>{{3, 1}, {2, 1}, {1, 2}, {1, 1}} << QList<int>{};
    QTest::newRow("nulls first, equal keys as stored")
        << QList<TKeyRow>{{2, 1}, {null, 5}, {1, null}, {2, 1}, {null, null}, {1, 1}}
        << QList<int>{};
    // With positions 1 and 4 left out, the rows (3,1), (2,1) and (1,0) remain and sort to the
    // positions 3, 2, 0.
    QTest::newRow("rows left out") << QList<TKeyRow>{{3, 1}, {1, 1}, {2, 1}, {1, 0}, {0, 9}}
                                   << QList<int>{1, 4};
    // A full block of rows: the row moved aside lies in a block of its own.
    QTest::newRow("1024 shuffled") << shuffledRows(1024, 50) << QList<int>{7, 1000};
    QTest::newRow("3000 shuffled") << shuffledRows(3000, 300) << QList<int>{};
}

void TestDataSetSql::rowsPutInOrderOfKeys()
{
    QFETCH(QList<TKeyRow>, rows);
    QFETCH(QList<int>, leftOut);
    ZD_FRESH_DB(t);
    TDatabase &db = t.db();
    db.ExecSQL(QStringLiteral(
        "create table orderrows (Id integer primary key, A integer, B integer, T varchar(10))"));
    // Replaces the table's rows in one transaction. T is "x" for positions to be left out and "t"
    // plus the position otherwise.
    const auto store = [&db](const QList<TKeyRow> &stored, const QList<int> &out) {
        db.ExecSQL(QStringLiteral("delete from orderrows"));
        db.BeginTrans();
        const auto orNull = [](const QVariant &v) { return v.isValid() ? v : Null(); };
        for (int i = 0; i < stored.size(); ++i)
            db.ExecSQL(QStringLiteral("insert into orderrows (Id, A, B, T) values (:Id, :A, :B, "
                                      ":T)"),
                       {DBParam(QStringLiteral("Id"), i),
                        DBParam(QStringLiteral("A"), orNull(stored[i].first)),
                        DBParam(QStringLiteral("B"), orNull(stored[i].second)),
                        DBParam(QStringLiteral("T"), out.contains(i)
                                                         ? QStringLiteral("x")
                                                         : QStringLiteral("t%1").arg(i))});
        db.CommitTrans();
    };
    // The stored positions in the order a sort of the statement would give, nulls first.
    const auto expected = [](const QList<TKeyRow> &stored, const QList<int> &out) {
        // Keeps the positions not left out, then orders them by (A, B) with nulls lowest.
        // stable_sort keeps equal pairs in stored order.
        QList<int> ids;
        for (int i = 0; i < stored.size(); ++i)
            if (!out.contains(i))
                ids << i;
        const auto key = [](const QVariant &v) {
            return v.isValid() ? v.toLongLong() : std::numeric_limits<qint64>::min();
        };
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
            return std::pair(key(stored[a].first), key(stored[a].second)) <
                   std::pair(key(stored[b].first), key(stored[b].second));
        });
        return ids;
    };
    // The ids in the set's row order. If a row's T doesn't match its id, the list becomes {-1,
    // id}, so the comparison shows where a cell went with the wrong row.
    const auto read = [](TOrderedRows &set) {
        QList<int> ids;
        for (int r = 0; r < set.RecordCount(); ++r) {
            const int id = set.ValueAt(r, set.IdFld).toInt();
            ids << id;
            // Every cell goes with its row.
            if (set.ValueAt(r, set.TFld).toString() != QStringLiteral("t%1").arg(id))
                return QList<int>{-1, id};
        }
        return ids;
    };
    TOrderedRows set;
    store(rows, leftOut);
    // The first read must give the rows in key order with the left-out rows gone.
    set.Read(db);
    QCOMPARE(read(set), expected(rows, leftOut));
    // Read again into the memory of these rows, with fewer rows in another order.
    const QList<TKeyRow> fewer = shuffledRows(int(rows.size()) / 2 + 1, 7);
    store(fewer, {});
    set.Read(db);
    QCOMPARE(read(set), expected(fewer, {}));
}

// Runs with no GUI application object. The .moc include supplies the meta-object code for the
// Q_OBJECT class defined in this .cpp.
QTEST_GUILESS_MAIN(TestDataSetSql)
#include "test_dataset_sql.moc"
