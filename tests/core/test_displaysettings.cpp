/*
 * Checks the global display settings: number formats, startup options, field captions and the
 * company name. It checks their defaults, how TFactory::LoadSettings rebuilds them from the
 * keyvalue rows, and how ResetDisplaySettings restores them. Each test function runs once per
 * engine row added by zdtest::addEngineRows, and init calls ResetAppSettings before each one. Most
 * tests build a fresh schema, write rows through TKeyValue, TKeyValue2 or TKeyValueSet, call
 * LoadSettings, then compare the globals. snapshot joins all those globals into one string so two
 * loads can be compared in a single check.
 */
#include "core/AppSettings.h"
#include "core/Company.h"
#include "core/Database.h"
#include "core/DisplaySettings.h"
#include "core/Factory.h"
#include "core/FormatFloat.h"
#include "core/KeyValue.h"
#include "core/SettingsKeys.h"
#include "tests/support/TestDb.h"

#include <QtTest>

namespace {

// An invalid QVariant stands for "no row": the key's row is deleted so the loader finds it
// missing. Any valid value, including a null-typed one or non-numeric text, is written through
// TKeyValue::SetValue, so the loader has to cope with it.
void setValueColumn(int key, const QVariant &value)
{
    if (!value.isValid())
        AppDatabase().Execute(QStringLiteral("delete from keyvalue where KeyId=:K"),
                              {DBParam(QStringLiteral("K"), key)});
    else
        TKeyValue::SetValue(key, value);
}

// Every display value in one text, to compare two loads.
QString snapshot()
{
    // The values are joined with '|' in a fixed order, so two snapshots line up field by field and
    // a change in any one value changes the whole string.
    return QStringList{QtyFormat,
                       PriceFormat,
                       MoneyFormat,
                       QString::number(OrderPriceRule),
                       QString::number(SalePriceRule),
                       QString::number(NegativeStockPolicy),
                       QString::number(Setting2037),
                       QString::number(ClientSearchItem),
                       QString::number(PickerSearchItem),
                       QString::number(AllowRepeatWares),
                       LblWareS01,
                       LblWareS02,
                       LblWareS12,
                       LblWareF05,
                       LblWareProp,
                       LblClient,
                       LblClientName,
                       LblClientNote,
                       AppCompany().CompanyName}
        .join(QLatin1Char('|'));
}

} // namespace

class TestDisplaySettings : public QObject
{
    Q_OBJECT

private slots:
    // Adds the global engine column, which QFETCH_GLOBAL reads; every test function below runs
    // once for each engine row.
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { ResetAppSettings(); }

    void initialValues();
    void formats_data();
    void formats();
    void startupOptionsAndCaptions();
    void loadTwiceIsStable();
    void serverClock();
};

void TestDisplaySettings::initialValues()
{
    QFETCH_GLOBAL(QString, engine);
    // These checks touch no database, so only the sqlite row runs them; on other engines they
    // would repeat identical work.
    if (engine != QLatin1String("sqlite"))
        QSKIP("engine-independent");
    QCOMPARE(QtyFormat, QStringLiteral("0.00000000"));
    QCOMPARE(PriceFormat, QStringLiteral("0.00000000"));
    QCOMPARE(MoneyFormat, QStringLiteral("0.00"));
    QCOMPARE(LblWareS01, QStringLiteral("货号"));
    QCOMPARE(LblWareS12, QStringLiteral("基本单位"));
    QCOMPARE(LblClientNote, QStringLiteral("备注"));
    QCOMPARE(LblCategory, QStringLiteral("分类"));
    // Zero decimals gives "0." with a trailing dot and no digits, while 3 gives three zeros after
    // the dot.
    QCOMPARE(DecimalFormat(0), QStringLiteral("0."));
    QCOMPARE(DecimalFormat(3), QStringLiteral("0.000"));
    // Two globals are overwritten first so that ResetDisplaySettings is seen to restore the
    // defaults rather than leave them.
    QtyFormat = QStringLiteral("0.");
    LblWareS01 = QStringLiteral("x");
    ResetDisplaySettings();
    QCOMPARE(QtyFormat, QStringLiteral("0.00000000"));
    QCOMPARE(LblWareS01, QStringLiteral("货号"));
}

void TestDisplaySettings::formats_data()
{
    // Key 6 (quantity decimals) and key 7 (price decimals) as [Value]; invalid = no row.
    QTest::addColumn<QVariant>("qtyDecimals");
    QTest::addColumn<QVariant>("priceDecimals");
    QTest::addColumn<QString>("qtyFormat");
    QTest::addColumn<QString>("priceFormat");
    QTest::addColumn<QString>("qty");   // 1234.56789 formatted
    QTest::addColumn<QString>("price"); // 0.123456789 formatted
    QTest::newRow("2 and 4") << QVariant(2) << QVariant(4) << "0.00"
                             << "0.0000"
                             << "1234.57"
                             << "0.1235";
    // Zero decimals gives the format "0.", which rounds 1234.56789 up to 1235.
    QTest::newRow("0 and 3") << QVariant(0) << QVariant(3) << "0."
                             << "0.000"
                             << "1235"
                             << "0.123";
    // Digits stored as text are read as numbers: "1" gives one decimal, so 1234.56789 shows as
    // 1234.6.
    QTest::newRow("text digits") << QVariant(QStringLiteral("1")) << QVariant(QStringLiteral("6"))
                                 << "0.0"
                                 << "0.000000"
                                 << "1234.6"
                                 << "0.123457";
    // Missing keys keep the default decimals instead of rounding to whole numbers.
    QTest::newRow("missing") << QVariant() << QVariant() << "0.00000000"
                             << "0.00000000"
                             << "1234.56789000"
                             << "0.12345679";
    // A null QVariant of string type is a row that exists with a null value; like a missing row,
    // it keeps the eight-decimal default.
    QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString))
                          << QVariant(QMetaType(QMetaType::QString)) << "0.00000000"
                          << "0.00000000"
                          << "1234.56789000"
                          << "0.12345679";
    // Non-numeric text falls back to the default for its own key only; the other key's 5 still
    // applies, so the price shows as 0.12346.
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << QVariant(5) << "0.00000000"
                                  << "0.00000"
                                  << "1234.56789000"
                                  << "0.12346";
}

void TestDisplaySettings::formats()
{
    // Each data row gets its own empty database with the schema, so the keys written below are the
    // only ones LoadSettings reads.
    ZD_FRESH_SCHEMA_DB(t);
    QFETCH(QVariant, qtyDecimals);
    QFETCH(QVariant, priceDecimals);
    QFETCH(QString, qtyFormat);
    QFETCH(QString, priceFormat);
    QFETCH(QString, qty);
    QFETCH(QString, price);
    setValueColumn(SettingsKey::QtyDecimals, qtyDecimals);
    setValueColumn(SettingsKey::PriceDecimals, priceDecimals);
    TFactory::LoadSettings();
    QCOMPARE(QtyFormat, qtyFormat);
    QCOMPARE(PriceFormat, priceFormat);
    QCOMPARE(MoneyFormat, QStringLiteral("0.00"));
    QCOMPARE(FormatFloat(QtyFormat, 1234.56789), qty);
    QCOMPARE(FormatFloat(PriceFormat, 0.123456789), price);
    // MoneyFormat stays at two decimals whatever the two keys hold, and 1234.565 is expected to
    // show as 1234.57.
    QCOMPARE(FormatFloat(MoneyFormat, 1234.565), QStringLiteral("1234.57"));
}

void TestDisplaySettings::startupOptionsAndCaptions()
{
    ZD_FRESH_SCHEMA_DB(t);
    TKeyValue2 &kv = AppKeyValue2();
    kv.SetInt(SettingsKey::OrderPriceRule, 1);
    kv.SetInt(SettingsKey::SalePriceRule, 2);
    kv.SetInt(SettingsKey::NegativeStock, 2);
    kv.SetInt(SettingsKey::Setting2037, 37);
    kv.SetInt(SettingsKey::ClientSearchItem, 3);
    kv.SetInt(SettingsKey::PickerSearchItem, 4);
    kv.SetBool(SettingsKey::AllowRepeatWares, true);
    TKeyValueSet::SetStr(
        SettingsKey::Captions,
        QStringLiteral("WareS01=编号\r\nWareColorLabel=色号\r\nClientname=单位\r\n"));
    // Company rows are cleared first, so the row saved here is the only one and AppCompany must
    // return its name after the load.
    AppDatabase().Execute(QStringLiteral("delete from Company"));
    TCompany c;
    c.CompanyName = QStringLiteral("测试公司名称");
    c.Save();

    TFactory::LoadSettings();
    QCOMPARE(OrderPriceRule, 1);
    QCOMPARE(SalePriceRule, 2);
    QCOMPARE(NegativeStockPolicy, 2);
    QCOMPARE(Setting2037, 37);
    QCOMPARE(ClientSearchItem, 3);
    QCOMPARE(PickerSearchItem, 4);
    QVERIFY(AllowRepeatWares);
    // The caption text is CRLF-separated Key=Value lines; WareS01, WareColorLabel and Clientname
    // feed LblWareS01, LblWareColor and LblClientName.
    QCOMPARE(LblWareS01, QStringLiteral("编号"));
    QCOMPARE(LblWareColor, QStringLiteral("色号"));
    QCOMPARE(LblClientName, QStringLiteral("单位"));
    // A caption without a line of its own takes its key's name.
    QCOMPARE(LblWareS02, QStringLiteral("WareS02"));
    QCOMPARE(LblClientTel, QStringLiteral("ClientTel"));
    // LblCategory has no line in the caption list, yet it keeps its default text rather than its
    // key name as LblWareS02 and LblClientTel do.
    QCOMPARE(LblCategory, QStringLiteral("分类"));
    QCOMPARE(AppCompany().CompanyName, QStringLiteral("测试公司名称"));
}

// A second LoadSettings over the same rows must give an identical snapshot, so loading replaces
// values rather than adding to or changing what the first load set.
void TestDisplaySettings::loadTwiceIsStable()
{
    ZD_FRESH_SCHEMA_DB(t);
    TKeyValue::SetValue(SettingsKey::QtyDecimals, 3);
    AppKeyValue2().SetInt(SettingsKey::NegativeStock, 1);
    TFactory::LoadSettings();
    const QString first = snapshot();
    TFactory::LoadSettings();
    QCOMPARE(snapshot(), first);
    // The quantity key of 3 gives the format 0.000.
    QCOMPARE(QtyFormat, QStringLiteral("0.000"));
}

void TestDisplaySettings::serverClock()
{
    // ServerNow reads the database clock; the 120-second window allows for drift from the local
    // clock, and a day difference of at most 1 allows the two reads to straddle midnight.
    ZD_FRESH_SCHEMA_DB(t);
    const QDateTime now = TFactory::ServerNow();
    QVERIFY(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120);
    QVERIFY(qAbs(TFactory::ServerDate().daysTo(now.date())) <= 1);
}

QTEST_GUILESS_MAIN(TestDisplaySettings)
#include "test_displaysettings.moc"
