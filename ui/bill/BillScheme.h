#pragma once

// The rules every bill window follows, as plain functions: which actions a state allows,
// the required-field and line checks, and how a line's price and amount are completed.

#include "core/docs/LinePrice.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>

// 0 新建 (never saved), 1 修改 (stored, edited), 2 浏览 (stored as shown), 3 关闭 (nothing
// shown), 4 审核 (checked, read-only).
enum TBillState { bsNew = 0, bsModified = 1, bsBrowse = 2, bsClosed = 3, bsChecked = 4 };

struct TBillActions
{
    bool save = false; // and cancel
    bool copy = false; // and print
    bool drop = false; // and check
    bool uncheck = false;
    bool navigate = false; // new, prior, next, find
    bool lines = false;    // add and delete lines; header and grid editable
    bool generate = false; // making a follow-up bill from a checked one
};

TBillActions BillActions(int state);
QString BillStateWord(int state);
// The state of a shown record: 0 when never saved, else 4 when checked, else 2.
int ShownBillState(int id, bool checked);
// The first change of a stored bill makes it 修改; other states stay.
int ChangedBillState(int state);

// "类型, 仓库" of the captions not selected, in order; empty when all are.
struct TRequiredField
{
    QString caption;
    bool selected = false;
    // Where a choice that has no rows yet is made ("它右边的"...""); empty when it has rows.
    QString createdWith = {};
};
QString MissingFields(const QList<TRequiredField> &fields);
QString RequiredMessage(const QString &missing);
// One line for each missing field whose choices are still to be made, saying where.
QString NoChoicesHints(const QList<TRequiredField> &fields);

struct TLineFacts
{
    QVariant wareId;
    QVariant qty;
};
// The line findings, each beginning "\r\n": no lines; quantities not above 0 (when
// checked); every pair of lines with the same ware, once (unless repeats are allowed).
QString CheckLineFacts(const QList<TLineFacts> &lines, bool checkQty, bool allowRepeats);
// The quantity test of the document windows: the 1-based numbers of the lines whose quantity
// is empty ("\r\n明细表第 1, 3 数量不能为空\t"); a quantity of 0 passes.
QString EmptyQtyFindings(const QList<QVariant> &quantities);
// The findings of lines that each name a line of an earlier document: no lines, and every
// ordered pair naming the same one ("\r\n明细第 i 行与第 j 行的记录重复.").
QString LinkedLineFindings(const QList<int> &links);

// The close question of a bill with unsaved edits (Yes, No, Cancel): whether it may close.
enum class TCloseAnswer { Save, Discard, Keep };
bool BillMayClose(bool saveEnabled, TCloseAnswer answer, const std::function<bool()> &save);
