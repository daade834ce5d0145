// Values read once per key: whatever way the keys are read (a list of them, or the span
// they fill), each key asked gets its own row's values, and no other key gets any.
#include "core/KeyedValues.h"
#include "core/RecordSet.h"
#include "tests/support/TestDb.h"

#include <QtTest>

namespace {

class TNames : public TRecordSet
{
public:
    TNames()
    {
        AddField<TWideStringField>(QStringLiteral("Name"), QStringLiteral("Name"), true, 20);
        AddField<TWideStringField>(QStringLiteral("DName"), QStringLiteral("DName"), true, 20);
    }
};

// Ids 1 to 9 without 5, and 40; 7 has no name, 2, 6 and 9 no dictionary row.
void makeRows(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("create table kd (Id integer primary key, Name varchar(20))"));
    db.ExecSQL(QStringLiteral("insert into kd (Id, Name) values (1, 'x'), (2, 'y')"));
    db.ExecSQL(QStringLiteral(
        "create table kv (Id integer primary key, Name varchar(20), DId integer)"));
    db.ExecSQL(QStringLiteral(
        "insert into kv (Id, Name, DId) values (1, 'a', 1), (2, 'b', null), (3, 'c', 2), "
        "(4, 'd', 1), (6, 'f', null), (7, null, 2), (8, 'h', 1), (9, 'i', null), (40, 'z', 2)"));
}

QString text(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("~") : v.toString();
}

// "key:Name/DName" for every id of the table and the gap at 5; "key:-" without values.
QString found(const TKeyedValues &values)
{
    QStringList out;
    for (const int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 40}) {
        const QVariantList v = values.Values(id);
        out << (!v.isEmpty() ? QStringLiteral("%1:%2/%3").arg(id).arg(text(v[0]), text(v[1]))
                             : QStringLiteral("%1:-").arg(id));
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestKeyedValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }

    void eachKeyItsOwnValues_data()
    {
        QTest::addColumn<QList<qint64>>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a run of keys") << QList<qint64>{2, 3, 4}
                                       << "1:- 2:b/~ 3:c/y 4:d/x 5:- 6:- 7:- 8:- 9:- 40:-";
        QTest::newRow("every other id") << QList<qint64>{1, 3, 6, 8}
                                        << "1:a/x 2:- 3:c/y 4:- 5:- 6:f/~ 7:- 8:h/x 9:- 40:-";
        QTest::newRow("a key without a row, a name null")
            << QList<qint64>{4, 5, 6, 7} << "1:- 2:- 3:- 4:d/x 5:- 6:f/~ 7:~/y 8:- 9:- 40:-";
        QTest::newRow("far apart") << QList<qint64>{1, 40}
                                   << "1:a/x 2:- 3:- 4:- 5:- 6:- 7:- 8:- 9:- 40:z/y";
        QTest::newRow("a few far apart") << QList<qint64>{2, 9, 40}
                                         << "1:- 2:b/~ 3:- 4:- 5:- 6:- 7:- 8:- 9:i/~ 40:z/y";
        QTest::newRow("unsorted, repeated") << QList<qint64>{9, 2, 9, 3}
                                            << "1:- 2:b/~ 3:c/y 4:- 5:- 6:- 7:- 8:- 9:i/~ 40:-";
        QTest::newRow("one key") << QList<qint64>{40}
                                 << "1:- 2:- 3:- 4:- 5:- 6:- 7:- 8:- 9:- 40:z/y";
        QTest::newRow("the last of a run") << QList<qint64>{39, 40}
                                           << "1:- 2:- 3:- 4:- 5:- 6:- 7:- 8:- 9:- 40:z/y";
        // More keys than one kept statement takes, too few for their span.
        QList<qint64> many{40, 1};
        for (qint64 k = 0; k < 1500; ++k)
            many << 1000 + 3 * k;
        QTest::newRow("many far apart") << many
                                        << "1:a/x 2:- 3:- 4:- 5:- 6:- 7:- 8:- 9:- 40:z/y";
        QTest::newRow("no keys") << QList<qint64>{}
                                 << "1:- 2:- 3:- 4:- 5:- 6:- 7:- 8:- 9:- 40:-";
    }
    void eachKeyItsOwnValues()
    {
        QFETCH(QList<qint64>, keys);
        QFETCH(QString, expected);
        ZD_FRESH_DB(t);
        makeRows(t.db());
        TNames set;
        const QString sql = QStringLiteral("select m.Id, m.Name, d.Name as DName from kv m left "
                                           "join kd d on d.Id=m.DId where m.Id in (%1)");
        // Read before with other keys: a statement kept from then is run again.
        QCOMPARE(found(TKeyedValues(set, t.db(), sql, {1, 40})),
                 QStringLiteral("1:a/x 2:- 3:- 4:- 5:- 6:- 7:- 8:- 9:- 40:z/y"));
        const TKeyedValues values(set, t.db(), sql, keys);
        QCOMPARE(found(values), expected);
    }
};

QTEST_GUILESS_MAIN(TestKeyedValues)
#include "test_keyed_values.moc"
