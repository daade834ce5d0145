/*
 * Each function here reads only its arguments and keeps no state, so a window combines them
 * itself: state numbers follow TBillState, and every finding string starts with "\r\n" so findings
 * can be joined in sequence into one message.
 */
#include "ui/bill/BillScheme.h"

#include "core/Variants.h"

#include <algorithm>

// Worked example: state 2 (浏览) allows copy, drop and navigate, and lines too since 2 < 3; state 3
// (关闭) allows navigate only.
TBillActions BillActions(int state)
{
    TBillActions a;
    a.save = state < 2;
    a.copy = state == 2 || state == 4;
    a.drop = state == 2;
    a.uncheck = state == 4;
    a.navigate = state >= 2;
    a.lines = state < 3;
    a.generate = state == 4;
    return a;
}

QString BillStateWord(int state)
{
    // The list order must match TBillState; a state outside 0..4 yields an empty word.
    static const QStringList words{QStringLiteral("新建"), QStringLiteral("修改"),
                                   QStringLiteral("浏览"), QStringLiteral("关闭"),
                                   QStringLiteral("审核")};
    return state >= 0 && state < words.size() ? words.at(state) : QString();
}

int ShownBillState(int id, bool checked)
{
    // An id of 0 or less counts as never saved whatever the checked flag says.
    if (id <= 0)
        return bsNew;
    return checked ? bsChecked : bsBrowse;
}

int ChangedBillState(int state)
{
    return state == bsBrowse ? bsModified : state;
}

QString MissingFields(const QList<TRequiredField> &fields)
{
    QStringList missing;
    for (const TRequiredField &f : fields)
        if (!f.selected)
            missing << f.caption;
    return missing.join(QStringLiteral(", "));
}

QString RequiredMessage(const QString &missing)
{
    return QStringLiteral("\r\n必须填写以下项目: %1").arg(missing);
}

QString NoChoicesHints(const QList<TRequiredField> &fields)
{
    QString hints;
    for (const TRequiredField &f : fields)
        if (!f.selected && !f.createdWith.isEmpty())
            hints += QStringLiteral("\r\n\"%1\" 还没有可选的项目,请先用%2建立.")
                         .arg(f.caption, f.createdWith);
    return hints;
}

// With no lines the single "empty" finding is returned at once, so the quantity and repeat checks
// never run.
QString CheckLineFacts(const QList<TLineFacts> &lines, bool checkQty, bool allowRepeats)
{
    if (lines.isEmpty())
        return QStringLiteral("\r\n明细不能为空,至少需要添加一条记录");
    QString msg;
    if (checkQty)
        for (int n = 0; n < lines.size(); ++n) {
            const QVariant &q = lines.at(n).qty;
            if (q.isNull() || !q.isValid() || q.toDouble() <= 0)
                msg += QStringLiteral("\r\n明细第 %1 行数量必须大于0").arg(n + 1);
        }
    if (!allowRepeats)
        for (int a = 0; a < lines.size(); ++a)
            for (int b = a + 1; b < lines.size(); ++b)
                if (lines.at(a).wareId.toInt() == lines.at(b).wareId.toInt())
                    msg += QStringLiteral("\r\n明细第 %1 行与第 %2 行的记录重复")
                               .arg(a + 1)
                               .arg(b + 1);
    return msg;
}

// Without save enabled there are no unsaved edits to ask about, so the answer is ignored.
bool BillMayClose(bool saveEnabled, TCloseAnswer answer, const std::function<bool()> &save)
{
    if (!saveEnabled)
        return true;
    switch (answer) {
    case TCloseAnswer::Save:
        return save();
    case TCloseAnswer::Discard:
        return true;
    case TCloseAnswer::Keep:
        break;
    }
    // Keep breaks out of the switch to reach this false: the window stays open.
    return false;
}

QString EmptyQtyFindings(const QList<QVariant> &quantities)
{
    QStringList empty;
    for (int i = 0; i < quantities.size(); ++i)
        if (VarIsClear(quantities.at(i)))
            empty << QString::number(i + 1);
    if (empty.isEmpty())
        return {};
    return QStringLiteral("\r\n明细表第 %1 数量不能为空\t").arg(empty.join(QStringLiteral(", ")));
}

// Empty input gives the same wording as CheckLineFacts.
QString LinkedLineFindings(const QList<int> &links)
{
    if (links.isEmpty())
        return QStringLiteral("\r\n明细不能为空,至少需要添加一条记录");
    QString msg;
    for (int i = 0; i < links.size(); ++i)
        for (int j = i + 1; j < links.size(); ++j)
            if (links.at(i) == links.at(j))
                msg +=
                    QStringLiteral("\r\n明细第 %1 行与第 %2 行的记录重复.").arg(i + 1).arg(j + 1);
    return msg;
}
