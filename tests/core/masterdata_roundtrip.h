#pragma once

// The checks every master-data set with a Name must pass, on whatever engine the test runs:
// a new record gets max(Id)+1, an update keeps the Id, a vanished row is not saved, Id -1
// inserts or updates nothing by the kind's rule, SaveRow / DeleteRow mirror the database
// into the open set, and a delete removes exactly one row.

#include "core/masterdata/MasterTable.h"

#include <QtTest>

namespace zdtest {

template <class Set> void CheckNamedKind()
{
    using namespace Qt::StringLiterals;
    using R = typename Set::Record;
    const auto &kind = Set::Kind();
    const int next = NextId(kind.table, kind.key);

    R r{};
    r.Name = u"甲'乙 50%"_s;
    QVERIFY(Set::Save(r));
    QCOMPARE(r.Id, next);

    Set set;
    QVERIFY(set.OpenAll() >= 1);
    QVERIFY(set.Locate(kind.key, r.Id));
    QCOMPARE(set.AsData().Name, r.Name);

    r.Name = u"丙"_s;
    QVERIFY(Set::Save(r));
    QCOMPARE(r.Id, next);

    R ghost = r;
    ghost.Id = 99999;
    ghost.Name = u"无"_s;
    QVERIFY(!Set::Save(ghost));
    QCOMPARE(ghost.Id, 99999);

    R minus{};
    minus.Id = -1;
    minus.Name = u"负"_s;
    const bool positiveRule = kind.updateWhen == TUpdateTest::Positive;
    QCOMPARE(Set::Save(minus), positiveRule);
    QCOMPARE(minus.Id, positiveRule ? next + 1 : -1);

    R added{};
    added.Name = u"丁"_s;
    QVERIFY(set.SaveRow(added));
    QVERIFY(set.Locate(kind.key, added.Id));
    QCOMPARE(set.AsData().Name, added.Name);
    const int rows = set.RecordCount();
    QVERIFY(set.DeleteRow());
    QCOMPARE(set.RecordCount(), rows - 1);
    QVERIFY(!set.Locate(kind.key, added.Id));
    QVERIFY(!Set::Delete(added.Id));

    Set reread;
    reread.OpenAll();
    QVERIFY(reread.Locate(kind.key, r.Id));
    QCOMPARE(reread.AsData().Name, u"丙"_s);

    QVERIFY(Set::Delete(r.Id));
    QVERIFY(!Set::Delete(r.Id));
}

} // namespace zdtest
