#include "core/Refusals.h"

#include "core/Messages.h"

bool DeleteOrTellRefusal(const std::function<bool()> &remove,
                         const std::function<void(const QString &driverMessage)> &referenced)
{
    try {
        return remove();
    } catch (const EReferenced &e) {
        referenced(e.message());
    } catch (const ELockWaitExpired &) {
        ShowInfo(QStringLiteral("另一个程序正占用着数据库, 等待超时.\r\n"
                                "本次没有删除任何内容, 请等它用完后再试."));
    }
    return false;
}

void ShowStatementRefusal(const EDatabaseError &e, const QString &sql)
{
    // A refusal in plain words (another program's lock, input no engine stores) is no
    // fault of the statement.
    if (dynamic_cast<const ERefused *>(&e)) {
        ShowInfo(e.message());
        return;
    }
    // The data layer appends the statement to the driver's text; the box shows them apart.
    QString driver = e.message();
    const QString tail = QStringLiteral("\r\n") + sql;
    if (driver.endsWith(tail))
        driver.chop(tail.size());
    ShowInfo(QStringLiteral("SQL语句错误,原文如下:\r\n") + sql +
             QStringLiteral("\r\n\r\n错误提示:\r\n") + driver);
}
