// The dialect's rounding against the engine's own decimal rounding, value by value.
#include "core/Database.h"
#include "tests/support/TestDb.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The numbers of decimal places every value is rounded to, used both to build values near ties and
// in the comparison.
const int kDecimals[] = {0, 2, 4, 8};

// Raw bits of a double, so values compare exactly: 0.0 and -0.0 are equal as doubles but differ
// here.
quint64 bitsOf(double d)
{
    quint64 u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// Inverse of bitsOf; turns random 64-bit patterns into doubles.
double fromBits(quint64 u)
{
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// x and its neighbours, a few ulps either side, and their negatives.
void addAround(QList<double> &values, double x, int ulps = 2)
{
    // With ulps=2 each sign adds five values, x then two steps up and two steps down, so ten
    // values per x in all.
    for (const double s : {x, -x}) {
        double up = s, down = s;
        values << s;
        for (int i = 0; i < ulps; ++i) {
            up = std::nextafter(up, std::numeric_limits<double>::infinity());
            down = std::nextafter(down, -std::numeric_limits<double>::infinity());
            values << up << down;
        }
    }
}

QList<double> adversarial()
{
    QList<double> v;
    // Decimal ties that binary cannot hold exactly, such as 2.675 lying just below its tie, exact
    // ties such as 0.5, values around 2^52 and 2^53, subnormals and huge magnitudes.
    for (const double x :
         {2.675, 1.005, 0.285, 1.115, 0.125, 0.5, 1.5, 2.5, 0.045, 8.345, 1.0000000050000001,
          0.123456785, 1.000000005, 12.345678905, 99.999999995, 0.000000005, 0.00005, 0.0005,
          0.005, 999999.999999995, 99999999.995, 9999999999999.5, 4503599627370496.0,
          999999999999999.9, 1e15, 123456789012345.6, 9007199254740993.0, 1e14, 1e12, 1e6,
          1e-300, 5e-324, 2.2250738585072014e-308, 1e-9, 4.9999999e-9, 5.0000001e-9, 1e-8,
          0.3, 0.1 + 0.2, 1.0, 7.0, 100.0, 12345.678, 1e300, 3.4e38})
        addAround(v, x);
    // Halves at every place up to the eighth, and the same a unit further on.
    for (int n = 0; n <= 9; ++n)
        for (const double k : {0.0, 1.0, 2.0, 7.0, 12.0, 999.0, 123456.0})
            addAround(v, (k + 0.5) / std::pow(10.0, n));
    // Near a half by a part in 10^j of the value: where the engines' own errors lie.
    for (const int n : kDecimals)
        for (const double k :
             {3.0, 41.0, 1234.0, 987654.0, 12345678.0, 4444444444.0, 123456789012.0})
            for (int j = 4; j <= 17; ++j)
                for (const double side : {-1.0, 1.0}) {
                    // Moves the tie by a part in 10^j of itself before scaling, e.g. k=3, j=4, n=2
                    // gives 3.5 ± 0.00035 over 100, i.e. 0.0350035 and 0.0349965, just either side
                    // of the tie at 0.035.
                    const double half = k + 0.5;
                    v << (half + side * half * std::pow(10.0, -j)) / std::pow(10.0, n);
                    v << -(half + side * half * std::pow(10.0, -j)) / std::pow(10.0, n);
                }
    // Both zeros, to catch a rounding that changes the sign of zero.
    v << 0.0 << -0.0;
    return v;
}

QList<double> randomValues(int count)
{
    // Fixed seed: the same values on every run, so a failure reproduces.
    QRandomGenerator g(20261213);
    QList<double> v;
    v.reserve(count);
    while (v.size() < count) {
        // The kind follows the list size modulo 5, so each kind gives about a fifth of the values;
        // when kind 3 draws NaN or infinity nothing is added and the next pass draws again.
        switch (v.size() % 5) {
        case 0: // quantities as lines carry them, summed and taken apart
            v << double(g.bounded(1000000)) / 1000 - double(g.bounded(1000000)) / 1000 +
                     double(g.bounded(100000)) / 100;
            break;
        case 1: // quantity times price times discount
            v << double(g.bounded(100000)) / 100 * (double(g.bounded(1000000)) / 10000) *
                     (double(g.bounded(101)) / 100);
            break;
        case 2: { // near a half at one of the places rounded to
            const int n = kDecimals[g.bounded(4)];
            double x = (double(g.bounded(100000000)) + 0.5) / std::pow(10.0, n);
            // i starts in -2..2 and steps toward 0, moving x |i| ulps down for negative i and up
            // for positive i; i=0 keeps the tie itself.
            for (int i = g.bounded(5) - 2; i != 0; i += i < 0 ? 1 : -1)
                x = std::nextafter(x, i < 0 ? 0.0 : 1e300);
            v << (g.bounded(2) ? x : -x);
            break;
        }
        case 3: { // any finite double
            const double x = fromBits(g.generate64());
            if (std::isfinite(x))
                v << x;
            break;
        }
        default: // any scale
            // Uniform in [-0.5, 0.5) scaled by a power of ten from 10^-12 to 10^17.
            v << (g.generateDouble() - 0.5) * std::pow(10.0, g.bounded(30) - 12);
        }
    }
    return v;
}

} // namespace

class TestRounding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }

    void sameAsTheEngine_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("halves, edges, signs, magnitudes") << adversarial();
        // 200000 random values across the five kinds.
        QTest::newRow("random") << randomValues(200000);
    }

    // Every value, as a float and as an integer where it is one, and NULL: the same
    // double bit for bit as the engine's own rounding, the same NULLs, and on SQLite the
    // same type.
    void sameAsTheEngine()
    {
        ZD_FRESH_DB(t);
        QFETCH(QList<double>, values);
        TDatabase &db = t.db();
        const SqlDialect &d = db.Dialect();
        // x holds the value in the dialect's floating type; k holds it as an integer where it is
        // one, so integer rounding is checked as well.
        db.ExecSQL(QStringLiteral("create table rv (i integer primary key, x %1, k bigint)")
                       .arg(d.floatType()));
        // All chunks go in one transaction, committed before any reading.
        db.BeginTrans();
        QSqlQuery ins(db.Db());
        const int chunk = 500;
        // Runs to values.size() inclusive to fit one extra NULL row; e.g. 1001 values give chunks
        // of 500, 500 and 2 rows, 1002 in all.
        for (int from = 0; from <= values.size(); from += chunk) {
            const int rows = int(std::min<qsizetype>(chunk, values.size() + 1 - from));
            QStringList marks;
            for (int r = 0; r < rows; ++r)
                marks << QStringLiteral("(?, ?, ?)");
            QVERIFY(ins.prepare(QStringLiteral("insert into rv (i, x, k) values ") +
                                marks.join(QLatin1Char(','))));
            for (int r = 0; r < rows; ++r) {
                const int i = from + r;
                ins.addBindValue(i);
                if (i == values.size()) { // the last row: NULL
                    ins.addBindValue(QVariant(QMetaType(QMetaType::Double)));
                    ins.addBindValue(QVariant(QMetaType(QMetaType::LongLong)));
                    continue;
                }
                const double x = values.at(i);
                ins.addBindValue(x);
                // Only integral values below 1e15 in magnitude go into k; every other row binds
                // NULL there, which both roundings must keep NULL.
                ins.addBindValue(std::fabs(x) < 1e15 && x == std::trunc(x)
                                     ? QVariant(qint64(x))
                                     : QVariant(QMetaType(QMetaType::LongLong)));
            }
            QVERIFY2(ins.exec(), qPrintable(ins.lastError().text()));
        }
        db.CommitTrans();
        QCOMPARE(zdtest::queryInt(db, QStringLiteral("select count(*) from rv")),
                 int(values.size()) + 1);

        // SQLite keeps a type per value, so there the two result types must match as well.
        const bool lite = d.isSQLite();
        for (const int n : kDecimals) {
            for (const char *column : {"x", "k"}) {
                const QString c = QLatin1String(column);
                // The reference is the engine's own round over a numeric cast, set against the
                // dialect's expression for the same column and places.
                const QString engine =
                    QStringLiteral("round(cast(%1 as numeric), %2)").arg(c).arg(n);
                const QString ours = d.rounded(c, n);
                QSqlQuery q = db.OpenQuery(
                    lite ? QStringLiteral("select i, %1, %2, %3, typeof(%1), typeof(%2) from rv "
                                          "order by i")
                               .arg(engine, ours, c)
                         : QStringLiteral("select i, %1, %2, %3 from rv order by i")
                               .arg(engine, ours, c));
                int rows = 0, compared = 0;
                while (q.next()) {
                    ++rows;
                    const QVariant want = q.value(1), got = q.value(2);
                    const QString what = QStringLiteral("n=%1 %2=%3")
                                             .arg(n)
                                             .arg(c, QString::number(q.value(3).toDouble(), 'g',
                                                                     17));
                    // Both NULL or neither; the extra row and the k rows without an integer give
                    // NULL.
                    QVERIFY2(want.isNull() == got.isNull(), qPrintable(what));
                    if (lite)
                        QVERIFY2(q.value(4).toString() == q.value(5).toString(),
                                 qPrintable(what + u' ' + q.value(5).toString()));
                    if (want.isNull())
                        continue;
                    ++compared;
                    const double w = want.toDouble(), o = got.toDouble();
                    // Bit for bit, so a difference in the last bit or in the sign of a zero fails,
                    // and the message says when the sign of zero is the cause.
                    if (bitsOf(w) != bitsOf(o))
                        QFAIL(qPrintable(QStringLiteral("%1: engine %2, ours %3")
                                             .arg(what, QString::number(w, 'g', 17),
                                                  QString::number(o, 'g', 17)) +
                                         (std::signbit(w) != std::signbit(o)
                                              ? QStringLiteral(" (sign of zero)")
                                              : QString())));
                }
                QVERIFY2(!q.lastError().isValid(), qPrintable(q.lastError().text()));
                QCOMPARE(rows, int(values.size()) + 1);
                // Fails a column whose rows all gave NULL and so compared nothing.
                QVERIFY(compared > 0);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestRounding)
#include "test_rounding.moc"
