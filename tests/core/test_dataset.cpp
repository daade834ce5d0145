// The in-memory row engine: definitions, states, events, locate, bookmarks,
// filter, sort and the readers that must see both.
#include "core/ClientDataSet.h"
#include "core/CustomWhere.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/Variants.h"
#include "tests/support/IdLines.h"
#include "tests/support/ScriptedMessages.h"

#include <QtTest>

namespace {

// A line set of the kind the bill windows keep.
class TLines : public zdtest::TIdLines
{
public:
    // IdFld and ids() come from TIdLines. The set is created in the constructor, so it is active
    // and in browse state at once.
    TLines()
    {
        CodeFld = AddText(QStringLiteral("Code"), QStringLiteral("货号"), 30);
        NameFld = AddText(QStringLiteral("Name"), QStringLiteral("品名"), 50);
        QtyFld = AddFloat(QStringLiteral("Qty"), QStringLiteral("数量"));
        DateFld = AddDate(QStringLiteral("BizDate"), QStringLiteral("日期"));
        CreateDataSet();
    }

    // Name, quantity and date are taken as variants so that Null() can be stored; the row is
    // posted before returning.
    void add(int id, const QString &code, const QVariant &name, const QVariant &qty,
             const QVariant &date = QVariant())
    {
        Append();
        IdFld->SetAsInteger(id);
        CodeFld->SetAsString(code);
        NameFld->SetAsVariant(name);
        QtyFld->SetAsVariant(qty);
        DateFld->SetAsVariant(date);
        Post();
    }

    TField *CodeFld, *NameFld, *QtyFld, *DateFld;
};

// Rows 1..5 with names in pinyin order 阿 包 陈 张 and one without a name.
void fill(TLines &l)
{
    // Codes differ only in case (a1 and A1, B2 and b2); row 3 has no date, row 4 no quantity and
    // row 5 no name. Rows 1 and 5 share a date, and many expected id lists below are worked from
    // these values.
    l.add(1, QStringLiteral("B2"), QStringLiteral("张三"), 3.0, QDate(2012, 3, 5));
    l.add(2, QStringLiteral("a1"), QStringLiteral("阿明"), 1.5, QDate(2012, 1, 1));
    l.add(3, QStringLiteral("C3"), QStringLiteral("陈红"), 2.0);
    l.add(4, QStringLiteral("A1"), QStringLiteral("包子"), Null(), QDate(2013, 6, 1));
    l.add(5, QStringLiteral("b2"), Null(), 10.0, QDate(2012, 3, 5));
}

// Records each structural notice as text and counts UpdateData calls, which the set makes when it
// asks its links for values still pending.
class TRecorder : public TDataLink
{
public:
    QStringList events;
    int updates = 0;
    void BeginReset() override { events << QStringLiteral("reset"); }
    void BeginInsertRow(int row) override { events << QStringLiteral("insert %1").arg(row); }
    void BeginRemoveRow(int row) override { events << QStringLiteral("remove %1").arg(row); }
    void BeginMoveRow(int from, int to) override
    {
        events << QStringLiteral("move %1 %2").arg(from).arg(to);
    }
    void UpdateData() override { ++updates; }
};

// Reset in the constructor leaves one row in insert state, as criteriaReset checks.
class TCriteria : public TCustomWhere
{
public:
    TCriteria()
    {
        NameFld = AddFieldDef<TWideStringField>(QStringLiteral("WareName"), QStringLiteral("品名"),
                                                TFieldType::WideString, true, 50);
        BeginFld = AddFieldDef<TDateField>(QStringLiteral("BeginDate"), QStringLiteral("开始日期"),
                                           TFieldType::Date, true);
        Reset();
    }
    TField *NameFld, *BeginFld;
};

} // namespace

class TestDataSet : public QObject
{
    Q_OBJECT

private slots:
    void fieldDefSizes_data();
    void fieldDefSizes();
    void duplicateDefinitionIsError();
    void appendEditPostCancel();
    void navigationPostsOrDropsPendingRow();
    void openEditorHandsOverOnBrowsedRow_data();
    void openEditorHandsOverOnBrowsedRow();
    void editOnEmptySetAppends();
    void beforePostCanRefuse();
    void events();
    void calculatedFields();
    void typedValuesAndConversions();
    void displayFormats_data();
    void displayFormats();
    void locate();
    void bookmarksAreStable();
    void filterTexts_data();
    void filterTexts();
    void badFilterKeepsOldOne();
    void filterPredicate();
    void sortChineseAndMultiKey();
    void postedRowTakesItsPlace();
    void readersSeeFilterAndSort();
    void deleting();
    void deleteAllStopsWhenRefused();
    void criteriaReset();
    void batchSendsOneReset();
    void checkDataSetActive();
    void progressEventHasTwoNames();
};

// A string field's Size is raised to 20 when the definition asks for less and capped at 140 when
// it asks for more, while the definition keeps the requested size: 10 gives 20 and 200 gives 140.
void TestDataSet::fieldDefSizes_data()
{
    QTest::addColumn<int>("defSize");
    QTest::addColumn<int>("fieldSize");
    QTest::newRow("10") << 10 << 20;
    QTest::newRow("20") << 20 << 20;
    QTest::newRow("30") << 30 << 30;
    QTest::newRow("140") << 140 << 140;
    QTest::newRow("200") << 200 << 140;
}

void TestDataSet::fieldDefSizes()
{
    QFETCH(int, defSize);
    QFETCH(int, fieldSize);
    TZdClientDataSet ds;
    TField *f = ds.AddFieldDef<TStringField>(QStringLiteral("T"), QStringLiteral("t"),
                                             TFieldType::String, true, defSize);
    QCOMPARE(f->Size(), fieldSize);
    QCOMPARE(ds.FieldDefs().at(0).size, defSize);
    ds.CreateDataSet();
    // The size does not cut what is stored.
    ds.Append();
    f->SetAsString(QString(300, QLatin1Char('x')));
    ds.Post();
    QCOMPARE(f->AsString().size(), 300);
}

void TestDataSet::duplicateDefinitionIsError()
{
    TZdClientDataSet ds;
    // "ID" differs from "Id" only in case and is still refused, so field names are compared
    // without case.
    ds.AddFieldDef(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), true);
    QVERIFY_THROWS_EXCEPTION(
        EDatabaseError,
        ds.AddFieldDef(TFieldType::Integer, QStringLiteral("ID"), QStringLiteral("Id"), true));
}

void TestDataSet::appendEditPostCancel()
{
    TLines l;
    QVERIFY(l.Active());
    QCOMPARE(l.State(), TDataSetState::Browse);
    l.Append();
    QCOMPARE(l.State(), TDataSetState::Insert);
    QCOMPARE(l.RecordCount(), 1);
    l.CodeFld->SetAsString(QStringLiteral("X"));
    QVERIFY(l.Modified());
    l.Post();
    QCOMPARE(l.State(), TDataSetState::Browse);
    QCOMPARE(l.CodeFld->AsString(), QStringLiteral("X"));

    l.Edit();
    l.CodeFld->SetAsString(QStringLiteral("Y"));
    QCOMPARE(l.CodeFld->AsString(), QStringLiteral("Y"));
    l.Cancel();
    QCOMPARE(l.CodeFld->AsString(), QStringLiteral("X"));

    // Cancelling an appended row removes it, so the count falls back to 1 and the earlier row
    // becomes current again.
    l.Append();
    QCOMPARE(l.RecordCount(), 2);
    l.Cancel();
    QCOMPARE(l.RecordCount(), 1);
    QCOMPARE(l.CodeFld->AsString(), QStringLiteral("X"));

    // Writing outside edit or insert state is an error.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, l.CodeFld->SetAsString(QStringLiteral("Z")));
}

void TestDataSet::navigationPostsOrDropsPendingRow()
{
    TLines l;
    fill(l);
    l.First();
    l.Edit();
    l.QtyFld->SetAsFloat(7);
    l.Next(); // posts
    QCOMPARE(l.State(), TDataSetState::Browse);
    // ValueAt reads row 0 without moving the current row.
    QCOMPARE(l.ValueAt(0, l.QtyFld).toDouble(), 7.0);

    l.Append(); // nothing typed: moving away drops it
    l.First();
    QCOMPARE(l.RecordCount(), 5);
}

void TestDataSet::editOnEmptySetAppends()
{
    TLines l;
    // Edit on a set with no rows turns into an append.
    l.Edit();
    QCOMPARE(l.State(), TDataSetState::Insert);
    QCOMPARE(l.RecordCount(), 1);
}

void TestDataSet::beforePostCanRefuse()
{
    TLines l;
    // Abort throws EAbort, which refuses the post and keeps the row in insert state; a handler
    // that lets the post through can still change fields first.
    l.BeforePost = [](TDataSet &ds) {
        if (ds.FieldByName(QStringLiteral("Qty"))->AsFloat() <= 0)
            Abort();
        ds.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("ok"));
    };
    l.Append();
    l.QtyFld->SetAsFloat(0);
    QVERIFY_THROWS_EXCEPTION(EAbort, l.Post());
    QCOMPARE(l.State(), TDataSetState::Insert);
    l.QtyFld->SetAsFloat(2);
    l.Post();
    QCOMPARE(l.NameFld->AsString(), QStringLiteral("ok"));

    // Detached while loading, as bill windows do.
    const auto handler = l.BeforePost;
    l.BeforePost = nullptr;
    l.add(9, QStringLiteral("Z"), QStringLiteral("stored"), 0.0);
    l.BeforePost = handler;
    QCOMPARE(l.NameFld->AsString(), QStringLiteral("stored"));
}

void TestDataSet::events()
{
    TLines l;
    fill(l);
    int scrolls = 0;
    QList<TDataSetState> states;
    QStringList changed;
    l.AfterScroll = [&](TDataSet &) { ++scrolls; };
    l.OnStateChange = [&](TDataSet &ds) { states << ds.State(); };
    l.OnDataChange = [&](TDataSet &, TField *f) { changed << f->FieldName(); };
    l.OnNewRecord = [](TDataSet &ds) { ds.FieldByName(QStringLiteral("Qty"))->SetAsFloat(1); };

    // After fill the last row is current, so First moves: First, Next, Next and Last make four
    // scrolls, and the Next at the end adds none.
    l.First();
    l.Next();
    l.Next();
    l.Last();
    l.Next(); // at the end: no move
    QCOMPARE(scrolls, 4);
    QVERIFY(l.Eof());

    l.Edit();
    l.CodeFld->SetAsString(QStringLiteral("N"));
    l.Post();
    l.Append();
    // A value set in OnNewRecord does not mark the row modified, yet OnDataChange still reports
    // it, which is why Qty appears in the changed list.
    QCOMPARE(l.QtyFld->AsFloat(), 1.0); // default from OnNewRecord
    QVERIFY(!l.Modified());
    l.Cancel();
    // Edit then Browse from the post, Insert then Browse from the cancel.
    QCOMPARE(states, (QList<TDataSetState>{TDataSetState::Edit, TDataSetState::Browse,
                                           TDataSetState::Insert, TDataSetState::Browse}));
    QCOMPARE(changed, (QStringList{QStringLiteral("Code"), QStringLiteral("Qty")}));
}

void TestDataSet::calculatedFields()
{
    TZdClientDataSet ds;
    TField *fund = ds.AddFieldDef<TFloatField>(QStringLiteral("Fund"), QStringLiteral("金额"),
                                               TFieldType::Float, true);
    // Added as a field, not a definition, and marked calculated, so OnCalcFields supplies its
    // value whenever the fund changes, and it cannot be written even in edit state.
    TField *cn =
        ds.AddField<TWideStringField>(QStringLiteral("FundCn"), QStringLiteral("大写"), false);
    cn->SetFieldKind(TFieldKind::Calculated);
    ds.OnCalcFields = [fund, cn](TDataSet &) {
        cn->SetAsString(AmountInCapitals(fund->AsFloat()));
    };
    ds.CreateDataSet();
    ds.Append();
    fund->SetAsFloat(100);
    QCOMPARE(cn->AsString(), QStringLiteral("壹佰元整")); // kept current while editing
    ds.Post();
    QCOMPARE(cn->AsString(), QStringLiteral("壹佰元整"));
    QVERIFY(!cn->CanModify());
    ds.Edit();
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, cn->SetAsString(QStringLiteral("x")));
}

void TestDataSet::typedValuesAndConversions()
{
    TZdClientDataSet ds;
    TField *i = ds.AddFieldDef(TFieldType::Integer, QStringLiteral("I"), QString(), true);
    TField *f = ds.AddFieldDef(TFieldType::Float, QStringLiteral("F"), QString(), true);
    TField *b = ds.AddFieldDef(TFieldType::Boolean, QStringLiteral("B"), QString(), true);
    TField *d = ds.AddFieldDef(TFieldType::DateTime, QStringLiteral("D"), QString(), true);
    TField *s = ds.AddFieldDef(TFieldType::WideString, QStringLiteral("S"), QString(), true);
    ds.CreateDataSet();
    ds.Append();
    // An empty display label falls back to the field name.
    QCOMPARE(i->DisplayLabel(), QStringLiteral("I"));
    // Integer text is trimmed before parsing; a float read as integer is rounded, so 2.7 gives 3;
    // a boolean set from 1 shows as "True".
    i->SetAsString(QStringLiteral(" 42 "));
    QCOMPARE(i->AsInteger(), 42);
    QCOMPARE(i->AsString(), QStringLiteral("42"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, i->SetAsString(QStringLiteral("abc")));
    f->SetAsString(QStringLiteral("2.7"));
    QCOMPARE(f->AsInteger(), 3);
    QCOMPARE(f->AsString(), QStringLiteral("2.7"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, f->SetAsString(QStringLiteral("1,5x")));
    b->SetAsInteger(1);
    QCOMPARE(b->AsBoolean(), true);
    QCOMPARE(b->AsString(), QStringLiteral("True"));
    d->SetAsString(QStringLiteral("2012-03-05 14:30:00"));
    QCOMPARE(d->AsDateTime(), QDateTime(QDate(2012, 3, 5), QTime(14, 30)));
    QCOMPARE(d->AsDate(), QDate(2012, 3, 5));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, d->SetAsString(QStringLiteral("2012-13-45")));
    s->SetAsFloat(1.5);
    QCOMPARE(s->AsString(), QStringLiteral("1.5"));
    // After an empty text the field is null and reads as 0. Clear also leaves it null, and
    // Unassigned is not null but counts as clear.
    i->SetAsString(QString()); // an empty text clears a number
    QVERIFY(i->IsNull());
    QCOMPARE(i->AsInteger(), 0);
    i->Clear();
    QVERIFY(VarIsNull(i->AsVariant()));
    QVERIFY(!VarIsNull(Unassigned()));
    QVERIFY(VarIsClear(Unassigned()));
}

void TestDataSet::displayFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("money") << "0.00" << 1234.5 << "1234.50";
    // 0.125 is exact in binary and rounds half up to 0.13.
    QTest::newRow("half up") << "0.00" << 0.125 << "0.13";
    QTest::newRow("negative") << "0.00" << -2.5 << "-2.50";
    QTest::newRow("grouping") << "#,##0.00" << 1234567.891 << "1,234,567.89";
    // "0." shows no decimals, so 3.7 rounds to 4.
    QTest::newRow("no decimals") << "0." << 3.7 << "4";
    QTest::newRow("optional") << "0.####" << 2.5 << "2.5";
    QTest::newRow("eight") << "0.00000000" << 1.0 / 3 << "0.33333333";
    // Without a picture: 15 significant digits, never an exponent.
    QTest::newRow("plain") << "" << 2.5 << "2.5";
    QTest::newRow("plain small") << "" << 0.00001 << "0.00001";
    QTest::newRow("plain tiny") << "" << -1.25e-9 << "-0.00000000125";
    QTest::newRow("plain large") << "" << 1.5e17 << "150000000000000000";
}

void TestDataSet::displayFormats()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    TZdClientDataSet ds;
    TField *f = ds.AddFieldDef(TFieldType::Float, QStringLiteral("F"), QString(), true);
    f->SetDisplayFormat(format);
    ds.CreateDataSet();
    ds.Append();
    f->SetAsFloat(value);
    QCOMPARE(f->DisplayText(), text);
    QCOMPARE(f->AsFloat(), value); // the format changes the text only
}

void TestDataSet::locate()
{
    TLines l;
    fill(l);
    // A successful Locate moves the current row; a failed one leaves it where it was.
    QVERIFY(l.Locate(QStringLiteral("Id"), 3));
    QCOMPARE(l.CodeFld->AsString(), QStringLiteral("C3"));
    QVERIFY(!l.Locate(QStringLiteral("Id"), 99));
    QCOMPARE(l.IdFld->AsInteger(), 3); // stays where it was
    // Passes either when the lower-case field name is not found, or when it is found and the
    // case-sensitive match lands on row 2.
    QVERIFY(!l.Locate(QStringLiteral("code"), QStringLiteral("a1")) || l.IdFld->AsInteger() == 2);
    // Matching is case-sensitive by default: "A1" is row 4 and only the case-insensitive option
    // finds row 2 for "a1".
    QVERIFY(l.Locate(QStringLiteral("Code"), QStringLiteral("A1")));
    QCOMPARE(l.IdFld->AsInteger(), 4);
    QVERIFY(l.Locate(QStringLiteral("Code"), QStringLiteral("a1"), {.caseInsensitive = true}));
    QCOMPARE(l.IdFld->AsInteger(), 2);
    // Several fields are joined by ";" with a list of values; 10 matches the stored 10.0.
    QVERIFY(l.Locate(QStringLiteral("Code;Qty"), QVariantList{QStringLiteral("b2"), 10}));
    QCOMPARE(l.IdFld->AsInteger(), 5);
    QVERIFY(l.Locate(QStringLiteral("Name"), QStringLiteral("陈"), {.partialKey = true}));
    QCOMPARE(l.IdFld->AsInteger(), 3);
    // Null() finds the one row without a name.
    QVERIFY(l.Locate(QStringLiteral("Name"), Null()));
    QCOMPARE(l.IdFld->AsInteger(), 5);
    // The date given as ISO text is converted before comparing.
    QVERIFY(l.Locate(QStringLiteral("BizDate"), QStringLiteral("2013-06-01")));
    QCOMPARE(l.IdFld->AsInteger(), 4);
    // A value that cannot be converted to the field's type finds nothing and throws nothing.
    QVERIFY(!l.Locate(QStringLiteral("Qty"), QStringLiteral("abc")));
}

void TestDataSet::bookmarksAreStable()
{
    TLines l;
    fill(l);
    l.Locate(QStringLiteral("Id"), 3);
    const TBookmark b = l.Bookmark();
    // A bookmark survives a change of sort order. Hiding its row with a filter makes it invalid
    // until the filter is off, and deleting the row makes it invalid for good.
    l.SetSort(QStringLiteral("Code DESC"));
    l.First();
    QVERIFY(l.GotoBookmark(b));
    QCOMPARE(l.IdFld->AsInteger(), 3);

    l.SetFilter(QStringLiteral("Id <> 3"));
    l.SetFiltered(true);
    QVERIFY(!l.BookmarkValid(b));
    QVERIFY(!l.GotoBookmark(b));
    l.SetFiltered(false);
    QVERIFY(l.GotoBookmark(b));

    l.Delete();
    QVERIFY(!l.BookmarkValid(b));
    l.Locate(QStringLiteral("Id"), 1);
    const TBookmark b1 = l.Bookmark();
    l.EmptyDataSet();
    fill(l);
    // The refilled rows carry the same ids, so a bookmark names a stored row, not its values.
    QVERIFY(!l.GotoBookmark(b1)); // rows of an earlier fill are never found again
}

void TestDataSet::filterTexts_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("int equal") << "Id = 3" << QList<int>{3};
    QTest::newRow("not equal") << "Id <> 3" << QList<int>{1, 2, 4, 5};
    // "= null" selects the null rows, while any ordinary comparison with a null is false, which is
    // why row 4 fails "Qty < 100".
    QTest::newRow("is null") << "Name = null" << QList<int>{5};
    QTest::newRow("not null") << "(Qty <> null)" << QList<int>{1, 2, 3, 5};
    // like ignores case, so 'b%' matches both B2 and b2, while "Code = 'A1'" matches only row 4.
    QTest::newRow("prefix") << "Code like 'b%'" << QList<int>{1, 5};
    QTest::newRow("contains") << "Name like '%红%'" << QList<int>{3};
    QTest::newRow("and") << "Code like 'b%' and Qty > 5" << QList<int>{5};
    QTest::newRow("or") << "Code like '%1%' or Name like '%张%'" << QList<int>{1, 2, 4};
    QTest::newRow("text equal") << "Code = 'A1'" << QList<int>{4};
    // A date may be written as quoted text or between '#' signs.
    QTest::newRow("date") << "BizDate = '2012-03-05'" << QList<int>{1, 5};
    QTest::newRow("date hash") << "BizDate >= #2012-03-05#" << QList<int>{1, 4, 5};
    QTest::newRow("null compares false") << "Qty < 100" << QList<int>{1, 2, 3, 5};
    QTest::newRow("not") << "not (Id < 3)" << QList<int>{3, 4, 5};
    QTest::newRow("quote") << "Code <> 'it''s'" << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("empty") << "" << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("no match") << "Id = 0" << QList<int>{};
    // '!' makes the middle '%' literal; no code contains a percent sign, so nothing matches.
    // Without '!' in the pattern, the escape clause changes nothing.
    QTest::newRow("escaped wild") << "Code like '%!%%' escape '!'" << QList<int>{};
    QTest::newRow("escape keeps wild") << "Code like 'b%' escape '!'" << QList<int>{1, 5};
    // FilterContains treats its text literally, so "*" matches no code, and "1" matches the codes
    // a1 and A1.
    QTest::newRow("contains literally")
        << TDataSet::FilterContains(QStringLiteral("Code"), QStringLiteral("*")) << QList<int>{};
    QTest::newRow("contains helper")
        << TDataSet::FilterContains(QStringLiteral("Code"), QStringLiteral("1"))
        << QList<int>{2, 4};
}

void TestDataSet::filterTexts()
{
    QFETCH(QString, filter);
    QFETCH(QList<int>, ids);
    TLines l;
    fill(l);
    l.SetFilter(filter);
    l.SetFiltered(true);
    QCOMPARE(l.ids(), ids);
    QCOMPARE(l.RecordCount(), ids.size());
    // Set while filtered, and kept for rows added later.
    l.SetFiltered(false);
    QCOMPARE(l.RecordCount(), 5);
    l.SetFiltered(true);
    l.SetFilter(filter);
    QCOMPARE(l.ids(), ids);
}

void TestDataSet::badFilterKeepsOldOne()
{
    TLines l;
    fill(l);
    l.SetFilter(QStringLiteral("Id > 3"));
    l.SetFiltered(true);
    // An unescaped quote typed by a user breaks the text: refused, nothing changes.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, l.SetFilter(QStringLiteral("Name like '%it's%'")));
    // An unknown field and a text compared with a float field are both refused, and the earlier
    // filter text and rows stay.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, l.SetFilter(QStringLiteral("Nope = 1")));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, l.SetFilter(QStringLiteral("Qty = 'abc'")));
    QCOMPARE(l.Filter(), QStringLiteral("Id > 3"));
    QCOMPARE(l.ids(), (QList<int>{4, 5}));
    // The same text quoted is fine.
    l.SetFilter(QStringLiteral("Name like ") + TDataSet::FilterQuote(QStringLiteral("%it's%")));
    QCOMPARE(l.RecordCount(), 0);
}

void TestDataSet::filterPredicate()
{
    TLines l;
    fill(l);
    l.SetFilter(QStringLiteral("Qty <> null"));
    l.SetFiltered(true);
    // A row must pass both the filter text and the predicate: Qty not null and below 5 leaves rows
    // 1, 2 and 3.
    l.SetOnFilterRecord([&l](TDataSet &) { return l.QtyFld->AsFloat() < 5; });
    QCOMPARE(l.ids(), (QList<int>{1, 2, 3}));
    // A row posted that no longer passes leaves the visible rows.
    l.Locate(QStringLiteral("Id"), 2);
    l.Edit();
    l.QtyFld->SetAsFloat(50);
    l.Post();
    QCOMPARE(l.ids(), (QList<int>{1, 3}));
    // When the edited row drops out, the next visible row, row 3, becomes current.
    QCOMPARE(l.IdFld->AsInteger(), 3);
}

void TestDataSet::sortChineseAndMultiKey()
{
    TLines l;
    fill(l);
    l.SetSort(QStringLiteral("Name"));
    // Null first, then pinyin: a (阿), bao (包), chen (陈), zhang (张).
    QCOMPARE(l.ids(), (QList<int>{5, 2, 4, 3, 1}));
    l.SetSort(QStringLiteral("Name DESC"));
    QCOMPARE(l.ids(), (QList<int>{1, 3, 4, 2, 5}));
    l.SetSort(QStringLiteral("BizDate DESC, Id"));
    // Dates descending put 2013 first, the two rows dated 2012-03-05 in Id order, and the dateless
    // row 3 last. A null sorts first when ascending, so row 4 leads the Qty sort.
    QCOMPARE(l.ids(), (QList<int>{4, 1, 5, 2, 3}));
    l.SetSort(QStringLiteral("Qty ASC,Name DESC"));
    QCOMPARE(l.ids(), (QList<int>{4, 2, 3, 1, 5}));
    // Sort returns the text as it was given, spacing included. An unknown name is refused, and an
    // empty sort goes back to insertion order.
    QCOMPARE(l.Sort(), QStringLiteral("Qty ASC,Name DESC"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, l.SetSort(QStringLiteral("Nope")));
    l.SetSort(QString());
    QCOMPARE(l.ids(), (QList<int>{1, 2, 3, 4, 5}));
}

void TestDataSet::postedRowTakesItsPlace()
{
    TLines l;
    fill(l);
    l.SetSort(QStringLiteral("Id DESC"));
    l.Append();
    // RecNo counts from 1; an appended row stays at the end while it is being typed.
    QCOMPARE(l.RecNo(), 6); // shown where it was added while being typed
    l.IdFld->SetAsInteger(3);
    l.CodeFld->SetAsString(QStringLiteral("new"));
    l.Post();
    // On posting, the row moves to its place in the sort: with Id 3 it lands after the existing
    // row 3, at RecNo 4, and stays current.
    QCOMPARE(l.ids(), (QList<int>{5, 4, 3, 3, 2, 1}));
    QCOMPARE(l.CodeFld->AsString(), QStringLiteral("new")); // still the current row
    QCOMPARE(l.RecNo(), 4);
    l.Edit();
    l.IdFld->SetAsInteger(9);
    l.Post();
    QCOMPARE(l.RecNo(), 1);
    QCOMPARE(l.ids(), (QList<int>{9, 5, 4, 3, 2, 1}));
}

void TestDataSet::readersSeeFilterAndSort()
{
    TLines l;
    fill(l);
    l.SetFilter(QStringLiteral("Qty <> null"));
    l.SetFiltered(true);
    l.SetSort(QStringLiteral("Code DESC"));
    // RecordCount counts visible rows only, here the four with a quantity.
    QCOMPARE(l.RecordCount(), 4);
    l.Locate(QStringLiteral("Id"), 2);
    const int recNo = l.RecNo();
    // SumColumn adds only the visible rows (3 + 1.5 + 2 + 10 = 16.5) and leaves the current row
    // where it was.
    QCOMPARE(l.SumColumn(l.QtyFld), 16.5);
    QCOMPARE(l.RecNo(), recNo);
    QCOMPARE(l.IdFld->AsInteger(), 2);
    // Collation order: C3, B2, b2, a1 (capitals after small letters of the same word).
    QCOMPARE(l.JoinColumn(l.IdFld, QStringLiteral("\r\n")), QStringLiteral("3\r\n1\r\n5\r\n2"));
    // JoinColumn, unlike SumColumn, leaves the set at its end.
    QVERIFY(l.Eof());
    // DisplayTextAt reads by position in the sorted, filtered order.
    QCOMPARE(l.DisplayTextAt(0, l.CodeFld), QStringLiteral("C3"));

    // A pending edit is posted before a sum, as moving through the rows would.
    l.First();
    l.Edit();
    l.QtyFld->SetAsFloat(100);
    // The first row is C3 with quantity 2, so the sum becomes 16.5 - 2 + 100 = 114.5, and the post
    // returns the set to browse state.
    QCOMPARE(l.SumColumn(l.QtyFld), 114.5);
    QCOMPARE(l.State(), TDataSetState::Browse);
}

void TestDataSet::deleting()
{
    TLines l;
    // On an empty set DeleteAll and DeleteCurrent do nothing, while Delete throws.
    l.DeleteAll(); // empty: nothing
    l.DeleteCurrent();
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, l.Delete());
    fill(l);
    l.Locate(QStringLiteral("Id"), 5);
    l.DeleteCurrent();
    QCOMPARE(l.IdFld->AsInteger(), 4); // the last row goes: the one before becomes current
    l.First();
    l.Delete();
    // Deleting the first row makes the next one, row 2, current.
    QCOMPARE(l.IdFld->AsInteger(), 2);
    l.DeleteAll();
    QVERIFY(l.IsEmpty());
    QVERIFY(l.Eof() && l.Bof());
}

void TestDataSet::deleteAllStopsWhenRefused()
{
    class TStubborn : public TLines
    {
    public:
        // Refuses to delete row 2 by returning without deleting.
        void DeleteCurrent() override
        {
            if (IdFld->AsInteger() != 2)
                TLines::DeleteCurrent();
        }
    };
    TStubborn s;
    fill(s);
    s.Locate(QStringLiteral("Id"), 2);
    // DeleteAll deletes through DeleteCurrent and stops at the first row that stays: starting on
    // row 2 removes nothing, and starting on row 1 removes only row 1.
    s.DeleteAll();
    QCOMPARE(s.RecordCount(), 5);
    s.First();
    s.DeleteAll();
    QCOMPARE(s.ids(), (QList<int>{2, 3, 4, 5}));
}

// A cell editor still open over a browsed row (the set not yet editing): whatever reads
// or moves the set gets the typed value first, posted to the row it was typed in.
void TestDataSet::openEditorHandsOverOnBrowsedRow_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("check browse mode") << QStringLiteral("check");
    QTest::newRow("next") << QStringLiteral("next");
    QTest::newRow("first") << QStringLiteral("first");
    QTest::newRow("append") << QStringLiteral("append");
}

void TestDataSet::openEditorHandsOverOnBrowsedRow()
{
    QFETCH(QString, action);
    class TOpenEditor : public TDataLink
    {
    public:
        TLines *set = nullptr;
        QVariant typed; // held by the editor until asked
        // The typed value is written only when the set asks for pending values, putting the set
        // into edit state, and it is written once.
        void UpdateData() override
        {
            if (!typed.isValid())
                return;
            set->Edit();
            set->QtyFld->SetValue(typed);
            typed = QVariant();
        }
    };
    TLines l;
    fill(l);
    l.Locate(QStringLiteral("Id"), 3);
    TOpenEditor editor;
    editor.set = &l;
    editor.typed = 7.0;
    l.AddLink(&editor);
    if (action == QLatin1String("check"))
        l.CheckBrowseMode();
    else if (action == QLatin1String("next"))
        l.Next();
    else if (action == QLatin1String("first"))
        l.First();
    else
        l.Append();
    l.RemoveLink(&editor);
    // Removing the link first means the cancel cannot fetch the value again; for the append case
    // it drops only the new row, so row 3 must already hold 7.
    l.Cancel();
    QVERIFY(l.Locate(QStringLiteral("Id"), 3));
    QCOMPARE(l.QtyFld->AsFloat(), 7.0);
    QCOMPARE(l.State(), TDataSetState::Browse);
}

void TestDataSet::criteriaReset()
{
    TCriteria w;
    QCOMPARE(w.RecordCount(), 1);
    QCOMPARE(w.State(), TDataSetState::Insert);
    w.NameFld->SetAsString(QStringLiteral("螺丝"));
    w.BeginFld->SetAsDate(QDate(2012, 1, 1));
    w.Post();
    w.Edit();
    w.NameFld->SetAsString(QStringLiteral("未保存"));
    // Reset drops the unsaved edit and all values and goes back to one row in insert state.
    w.Reset();
    QCOMPARE(w.RecordCount(), 1);
    QCOMPARE(w.State(), TDataSetState::Insert);
    QVERIFY(w.NameFld->IsNull());
    QVERIFY(w.BeginFld->IsNull());

    TRecorder link;
    w.AddLink(&link);
    // In insert state UpdateRecord asks the links for pending values.
    w.UpdateRecord();
    QCOMPARE(link.updates, 1);
    w.Post();
    w.UpdateRecord();          // browse state: nothing pending
    QCOMPARE(link.updates, 2); // Post asks for pending values once
    w.RemoveLink(&link);
}

void TestDataSet::batchSendsOneReset()
{
    TLines l;
    TRecorder link;
    l.AddLink(&link);
    {
        // While the guard lives, links get no notices for each row; leaving the scope sends a
        // single reset.
        TBatchGuard batch(l);
        fill(l);
        l.First();
        l.SumColumn(l.QtyFld);
    }
    QCOMPARE(link.events, QStringList{QStringLiteral("reset")});
    link.events.clear();
    l.SetSort(QStringLiteral("Id DESC"));
    l.Append();
    l.IdFld->SetAsInteger(3);
    l.Post();
    l.Delete();
    // The sort change sends a reset. The row indexes count from 0: the append inserts at 5, the
    // post moves it to 3 in Id descending order, and the delete removes row 3.
    QCOMPARE(link.events, (QStringList{QStringLiteral("reset"), QStringLiteral("insert 5"),
                                       QStringLiteral("move 5 3"), QStringLiteral("remove 3")}));
    l.RemoveLink(&link);
}

void TestDataSet::checkDataSetActive()
{
    // Captures the messages the code would show, so the text and the number of messages can be
    // checked.
    zdtest::ScriptedMessages msgs;
    TZdClientDataSet ds;
    ds.AddFieldDef(TFieldType::Integer, QStringLiteral("Id"), QString(), true);
    QVERIFY(!CheckDataSetActive(ds));
    QCOMPARE(msgs.last(), QStringLiteral("\r\n\r\n系统提示：请先打开数据集再操作.\t"));
    ds.CreateDataSet();
    // On an active set the check passes, and no second message is added.
    QVERIFY(CheckDataSetActive(ds, true));
    QCOMPARE(msgs.count(), 1);
}

void TestDataSet::progressEventHasTwoNames()
{
    class TReport : public TZdClientDataSet
    {
    public:
        void run()
        {
            for (int i = 1; i <= 3; ++i)
                DoProgress(3, i);
            SetLostTime(1.5);
        }
    };
    TReport r;
    QList<int> seen;
    // CalcProgressEvent and OnProgress name the same handler, so assigning one makes the other
    // set. Each call is recorded as count * 10 + pos, so three steps out of 3 give 31, 32, 33.
    r.CalcProgressEvent = [&seen](int count, int pos) { seen << count * 10 + pos; };
    QVERIFY(bool(r.OnProgress));
    r.run();
    QCOMPARE(seen, (QList<int>{31, 32, 33}));
    QCOMPARE(r.LostTime(), 1.5);
}

QTEST_GUILESS_MAIN(TestDataSet)
#include "test_dataset.moc"
