// 上一单/下一单 over a finder's list, headless: the walk over lists in each order they come
// in, with bills deleted meanwhile, against the bills a clerk reads off the list by hand.

#include "core/ClientDataSet.h"
#include "core/Field.h"
#include "core/docs/ListStep.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>
#include <algorithm>

namespace {

// Bills 1 to `count` were stored; `deleted` went since the list was made.
struct TStore
{
    // Bills numbered above count lie past the store's end, and both walked and the random test
    // treat them as never loadable.
    int count = 12;
    QSet<int> deleted;

    // Returns the nearest bill that is still kept, starting from `from` in direction dir (+1 up,
    // -1 down), found by stepping one number at a time. It gives 0 when no bill is left before 1
    // or after count. With count 12 and 7 deleted, neighbour(6, 1) passes over 7 and gives 8,
    // while neighbour(12, 1) gives 0. `from` itself is never returned.
    int neighbour(int from, int dir) const
    {
        for (int id = from + dir; id >= 1 && id <= count; id += dir)
            if (!deleted.contains(id))
                return id;
        return 0;
    }
};

// Builds a list with one column whose rows hold the ids in the given order, each appended and
// posted in turn. First() then puts the cursor on the head row, so a list that is never located
// still starts there.
void fill(TZdClientDataSet &list, const QList<int> &ids)
{
    TField *id =
        list.AddFieldDef(TFieldType::Integer, QStringLiteral("Id"), QStringLiteral("Id"), false);
    list.CreateDataSet();
    for (int v : ids) {
        list.Append();
        id->SetAsInteger(v);
        list.Post();
    }
    list.First();
}

// The bills shown by `presses` presses of one button from bill `held` (cursor on it).
QList<int> walked(TDataSet *list, const TStore &store, int held, int by, TListEnd end,
                  bool keepToList, int presses)
{
    // The cursor is placed on the held bill so that the step starts from that bill's place in the
    // list. A held id of 0, or no list, leaves the cursor where it is.
    if (list && held > 0)
        list->Locate(QStringLiteral("Id"), held);
    const TStoreNeighbour byStore = [&store](int from, int dir) {
        return store.neighbour(from, dir);
    };
    QList<int> shown;
    for (int i = 0; i < presses; ++i) {
        // Each press asks for the next bill from the held one and passes over any the store can't
        // load, being outside 1..count or deleted. A bill that is found becomes the new held bill,
        // so the next press starts from it. A press that finds none (0) shows nothing and keeps
        // the held bill as it was.
        const int id = WalkToLoadable(
            held, [&](int from) { return StepOverList(list, from, by, end, keepToList, byStore); },
            [&store](int id) {
                return id >= 1 && id <= store.count && !store.deleted.contains(id);
            });
        if (id > 0)
            shown << (held = id);
    }
    return shown;
}

} // namespace

class TestListStep : public QObject
{
    Q_OBJECT

private slots:
    void runOfTheList_data();
    void runOfTheList();
    void walk_data();
    void walk();
    void walkNeverLoopsNorSticks();
};

void TestListStep::runOfTheList_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("run");
    // ListRunByNumber gives 1 when the ids rise, -1 when they fall, and 0 when they follow neither
    // order, as with 11, 6, 12, 7. A single bill counts as rising.
    QTest::newRow("by number") << QList<int>{5, 6, 8} << 1;
    QTest::newRow("newest first") << QList<int>{12, 11, 9} << -1;
    QTest::newRow("by date") << QList<int>{11, 6, 12, 7} << 0;
    QTest::newRow("one bill") << QList<int>{4} << 1;
}

void TestListStep::runOfTheList()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, run);
    TZdClientDataSet list;
    fill(list, ids);
    QCOMPARE(ListRunByNumber(list), run);
}

void TestListStep::walk_data()
{
    QTest::addColumn<QList<int>>("ids"); // the list, in its order
    QTest::addColumn<bool>("beyond");
    QTest::addColumn<QList<int>>("deleted");
    QTest::addColumn<int>("held");
    QTest::addColumn<int>("by");
    QTest::addColumn<QList<int>>("shown");
    const QList<int> byNumber{5, 6, 7, 8}, newest{12, 11, 10, 9, 8, 7, 6, 5, 4, 3},
        byDate{11, 6, 12, 7, 8, 9, 10};
    // Here 7 is deleted and the walk goes up from 5. It shows 6 and 8 from the list, then, past
    // the list's end, the store's numbers 9 to 12, and nothing beyond count 12.
    QTest::newRow("by number, on past the end")
        << byNumber << true << QList<int>{7} << 5 << 1 << QList<int>{6, 8, 9, 10, 11, 12};
    QTest::newRow("by number, back past the start")
        << byNumber << true << QList<int>{6, 3} << 8 << -1 << QList<int>{7, 5, 4, 2, 1};
    QTest::newRow("by number, its last bill gone")
        << byNumber << true << QList<int>{8} << 7 << 1 << QList<int>{9, 10, 11, 12};
    // Stay ends the walk at the list's last bill, so with 6 deleted only 7 and 8 are shown from 5.
    QTest::newRow("by number, staying")
        << byNumber << false << QList<int>{6} << 5 << 1 << QList<int>{7, 8};
    QTest::newRow("by number, staying, its last bill gone")
        << byNumber << false << QList<int>{8} << 7 << 1 << QList<int>{};
    QTest::newRow("newest first, on to older bills")
        << newest << true << QList<int>{10, 3} << 12 << 1 << QList<int>{11, 9, 8, 7, 6, 5, 4, 2, 1};
    QTest::newRow("newest first, back to newer bills")
        << newest << true << QList<int>{} << 4 << -1 << QList<int>{5, 6, 7, 8, 9, 10, 11, 12};
    // Going on by number from 10 would come back into the list at 11 and round again.
    QTest::newRow("by date, to its end")
        << byDate << true << QList<int>{12} << 6 << 1 << QList<int>{7, 8, 9, 10};
    // Walking back follows the list's own order rather than the numbers, so from 10 the bills
    // before it are 9, 8, 7, 12, 6, 11.
    QTest::newRow("by date, to its start")
        << byDate << true << QList<int>{} << 10 << -1 << QList<int>{9, 8, 7, 12, 6, 11};
    // Nothing after 7 is left in the list, and the list runs by neither number, so even Beyond
    // shows nothing.
    QTest::newRow("by date, every bill after gone")
        << byDate << true << QList<int>{8, 9, 10} << 7 << 1 << QList<int>{};
}

void TestListStep::walk()
{
    QFETCH(QList<int>, ids);
    QFETCH(bool, beyond);
    QFETCH(QList<int>, deleted);
    QFETCH(int, held);
    QFETCH(int, by);
    QFETCH(QList<int>, shown);
    TZdClientDataSet list;
    fill(list, ids);
    TStore store;
    store.deleted = QSet<int>(deleted.begin(), deleted.end());
    // store.count + 2 presses are more than any row has bills to show. The extra presses therefore
    // check that the walk stops instead of showing a bill again.
    QCOMPARE(walked(&list, store, held, by, beyond ? TListEnd::Beyond : TListEnd::Stay, false,
                    store.count + 2),
             shown);
}

// Lists of random bills in random orders, with random bills deleted: one way, every press
// shows a bill not shown before or none, never a deleted one, and the list's bills from
// the start on come in the list's order.
void TestListStep::walkNeverLoopsNorSticks()
{
    // A fixed seed makes every round the same on each run, so a failing round can be replayed.
    QRandomGenerator random(74);
    for (int round = 0; round < 300; ++round) {
        TStore store;
        store.count = 20;
        QList<int> ids;
        for (int id = 1; id <= store.count; ++id)
            if (random.bounded(2))
                ids << id;
        // The list needs at least one bill, or ids.at(start) below would have no row to read.
        if (ids.isEmpty())
            ids << 1 + random.bounded(store.count);
        // The list comes rising by number, falling, or in a random order with no run.
        switch (random.bounded(3)) {
        case 0:
            break;
        case 1:
            std::reverse(ids.begin(), ids.end());
            break;
        default:
            std::shuffle(ids.begin(), ids.end(), random);
        }
        // About one bill in four is deleted, whether it is in the list or not, and the start bill
        // may be among them.
        for (int id = 1; id <= store.count; ++id)
            if (random.bounded(4) == 0)
                store.deleted << id;
        const int start = int(random.bounded(qsizetype(ids.size())));
        const int by = random.bounded(2) ? 1 : -1;
        const bool beyond = random.bounded(2);
        TZdClientDataSet list;
        fill(list, ids);
        // 25 presses are more than the 20 bills in the store, so a walk that loops would have to
        // repeat a bill.
        const QList<int> shown = walked(&list, store, ids.at(start), by,
                                        beyond ? TListEnd::Beyond : TListEnd::Stay, false, 25);
        QList<int> listed;
        // These are the list's own bills after the start, in the direction of the presses, minus
        // the deleted ones. They must be the first bills shown, in this order, whatever the end
        // rule does afterwards.
        for (int i = start + by; i >= 0 && i < ids.size(); i += by)
            if (!store.deleted.contains(ids.at(i)))
                listed << ids.at(i);
        QStringList listText;
        for (int id : ids)
            listText << QString::number(id);
        const QString what = QStringLiteral("round %1: list %2, %3 deleted, from %4 by %5")
                                 .arg(round)
                                 .arg(listText.join(u','))
                                 .arg(store.deleted.size())
                                 .arg(ids.at(start))
                                 .arg(by);
        QVERIFY2(shown.mid(0, listed.size()) == listed, qPrintable(what));
        // The set and the list have the same size only if no bill was shown twice.
        QVERIFY2(QSet<int>(shown.begin(), shown.end()).size() == shown.size(), qPrintable(what));
        for (int id : shown)
            QVERIFY2(!store.deleted.contains(id) && id != ids.at(start), qPrintable(what));
    }
}

QTEST_GUILESS_MAIN(TestListStep)
#include "test_liststep.moc"
