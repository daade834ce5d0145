/*
 * Tests the reading and writing of "Name=x,y" lines. Loading returns one item per requested name,
 * in the order asked, with (10,10) and Stored false when no usable line exists. Storing rewrites a
 * matching line in place, keeps all other lines, appends the rest and ends every line with CRLF.
 */
#include "shell/DesktopPositions.h"

#include <QtTest>

class TestDesktopPositions : public QObject
{
    Q_OBJECT

private slots:
    void load_data()
    {
        QTest::addColumn<QString>("menus");
        QTest::addColumn<QPoint>("position");
        // Lines may end in CRLF or LF, names match regardless of case, and 0,0 counts as no
        // position although 0,5 is kept.
        QTest::addRow("stored") << "A=5,6\r\nPutinAction1=120,48\r\n" << QPoint(120, 48);
        QTest::addRow("lf only") << "PutinAction1=3,4\n" << QPoint(3, 4);
        QTest::addRow("name ignores case") << "putinaction1=7,8" << QPoint(7, 8);
        QTest::addRow("negative") << "PutinAction1=-5,20" << QPoint(-5, 20);
        QTest::addRow("missing") << "TakeoutAction1=1,2" << QPoint(10, 10);
        QTest::addRow("empty text") << "" << QPoint(10, 10);
        QTest::addRow("zero zero") << "PutinAction1=0,0" << QPoint(10, 10);
        QTest::addRow("zero x only") << "PutinAction1=0,5" << QPoint(0, 5);
        QTest::addRow("no comma") << "PutinAction1=100" << QPoint(10, 10);
        QTest::addRow("first comma") << "PutinAction1=1,2,3" << QPoint(10, 10);
        QTest::addRow("not numbers") << "PutinAction1=x,y" << QPoint(10, 10);
        QTest::addRow("empty value") << "PutinAction1=" << QPoint(10, 10);
    }
    void load()
    {
        QFETCH(QString, menus);
        QFETCH(QPoint, position);
        const QList<RListItems> items =
            LoadDesktopPositions(menus, {QStringLiteral("PutinAction1"), QStringLiteral("B")});
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].Name, QStringLiteral("PutinAction1"));
        QCOMPARE(QPoint(items[0].X, items[0].Y), position);
        // Stored should be true exactly when the text holds the expected "x,y": no default row
        // contains "10,10", so each of those rows expects false.
        QCOMPARE(items[0].Stored,
                 menus.contains(QStringLiteral("%1,%2").arg(position.x()).arg(position.y())));
        // No row holds a line for B, so it always falls back to the default.
        QCOMPARE(QPoint(items[1].X, items[1].Y), QPoint(10, 10));
        QVERIFY(!items[1].Stored);
    }

    // Lines of the array are replaced in place or appended; other lines stay as they were.
    void store_data()
    {
        QTest::addColumn<QString>("menus");
        QTest::addColumn<QString>("stored");
        QTest::addRow("empty") << ""
                               << "A=1,2\r\nB=30,40\r\n";
        // "b=0,0" is replaced in place as B=30,40, while Other and the bare X line stay; A,
        // missing from the text, is appended last.
        QTest::addRow("replace and keep") << "Other=9,9\r\nb=0,0\r\nX\r\n"
                                          << "Other=9,9\r\nB=30,40\r\nX\r\nA=1,2\r\n";
        // LF endings become CRLF in the output, and Z, which is not among the items, is kept
        // unchanged.
        QTest::addRow("lf text") << "A=5,5\nZ=1,1\n"
                                 << "A=1,2\r\nZ=1,1\r\nB=30,40\r\n";
    }
    void store()
    {
        QFETCH(QString, menus);
        QFETCH(QString, stored);
        const QList<RListItems> items{{QStringLiteral("A"), 1, 2}, {QStringLiteral("B"), 30, 40}};
        const QString text = StoreDesktopPositions(menus, items);
        QCOMPARE(text, stored);
        // What is stored loads back.
        const QList<RListItems> back =
            LoadDesktopPositions(text, {QStringLiteral("A"), QStringLiteral("B")});
        QCOMPARE(QPoint(back[0].X, back[0].Y), QPoint(1, 2));
        QCOMPARE(QPoint(back[1].X, back[1].Y), QPoint(30, 40));
    }
};

QTEST_GUILESS_MAIN(TestDesktopPositions)
#include "test_desktoppositions.moc"
