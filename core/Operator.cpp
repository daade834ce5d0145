/*
 * Holds the logged-in operator as one lazily made object and gives it row loading, password
 * checks, rights checks and password changes. A stored password may be a hash or plain text: a
 * successful check replaces plain text with its hash in both the row and the object. Password
 * changes go through an installable dialog factory, and the free functions at the end act on
 * CurrentOperator.
 */
#include "core/Operator.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/PasswordHash.h"
#include "core/Rights.h"

#include <stdexcept>

namespace {

PasswordChangerFactory &changerFactory()
{
    // Empty until SetPasswordChangerFactory; while empty, ChangePassword() throws
    // std::logic_error.
    static PasswordChangerFactory factory;
    return factory;
}

std::unique_ptr<TOperator> &currentOperatorPtr()
{
    // Made by CurrentOperator on first use; ResetCurrentOperator drops it, so the next call
    // returns a fresh, empty operator.
    static std::unique_ptr<TOperator> op;
    return op;
}

const QString kSa = QStringLiteral("sa");

} // namespace

void SetPasswordChangerFactory(PasswordChangerFactory factory)
{
    changerFactory() = std::move(factory);
}

bool HasPasswordChanger()
{
    return bool(changerFactory());
}

bool TOperator::Load(const QString &loginId)
{
    QSqlQuery q = AppDatabase().OpenQuery(
        QStringLiteral("select LoginId, Password, Name, Contact, Note, Rights from operator "
                       "where LoginId=:LoginId"),
        {DBParam(QStringLiteral("LoginId"), loginId)});
    if (!q.next())
        return false;
    // Columns are read into locals first, so a rejected load leaves every member unchanged.
    const QString id = q.value(0).toString();
    const QString password = q.value(1).toString();
    const QString name = q.value(2).toString();
    const QString contact = q.value(3).toString();
    const QString note = q.value(4).toString();
    const QString rights = q.value(5).toString();
    // Login ids compare exactly, whatever the column's collation.
    if (q.next() || id != loginId)
        return false;
    LoginId = id;
    Password = password;
    Name = name;
    Contact = contact;
    Note = note;
    Rights = rights;
    return true;
}

bool TOperator::CheckPassword(const QString &password)
{
    // An operator never loaded has an empty LoginId and always fails, even when both passwords are
    // empty.
    if (LoginId.isEmpty() || !VerifyPassword(Password, password))
        return false;
    // The upgrade's outcome does not change the result: the password was already verified.
    if (!IsPasswordHash(Password))
        upgradePlainPassword(password);
    return true;
}

void TOperator::upgradePlainPassword(const QString &password)
{
    const QString hash = HashPassword(password);
    // Guarded by the old value, so that a password changed meanwhile is not overwritten.
    const QString guard = Password.isEmpty() ? QStringLiteral("(Password is null or Password='')")
                                             : QStringLiteral("Password=:Old");
    TDBParameters params{DBParam(QStringLiteral("Hash"), hash),
                         DBParam(QStringLiteral("LoginId"), LoginId)};
    if (!Password.isEmpty())
        params << DBParam(QStringLiteral("Old"), Password);
    const int rows = AppDatabase().ExecSQL(
        QStringLiteral("update operator set Password=:Hash where LoginId=:LoginId and ") + guard,
        params);
    // When no row matched (the password changed meanwhile), the member keeps the plain text and
    // the next check tries again.
    if (rows == 1)
        Password = hash;
}

bool TOperator::HasRight(int right) const
{
    if (LoginId == kSa)
        return true;
    // Only an entry with a comma on each side matches, so a stored list ",1,100001," grants 1 and
    // 100001 but not 10. Operator sa has every right.
    return Rights.contains(QLatin1Char(',') + QString::number(right) + QLatin1Char(','));
}

bool TOperator::CheckRight(int right, bool abort) const
{
    if (HasRight(right))
        return true;
    // The number alone tells the administrator nothing: the right's caption goes with it.
    const QString caption = RightCaption(right);
    ShowInfo(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(%1).")
                 .arg(caption.isEmpty() ? QString::number(right)
                                        : QStringLiteral("%1 %2").arg(right).arg(caption)));
    if (abort)
        Abort();
    return false;
}

void TOperator::RequireSa() const
{
    if (LoginId == kSa)
        return;
    ShowInfo(QStringLiteral("只有系统用户(sa)才能执行此操作."));
    Abort();
}

void TOperator::SavePassword(const QString &newPassword)
{
    const QString hash = HashPassword(newPassword);
    // The member is set only after the statement returns, so a throwing update leaves the old
    // value in place.
    AppDatabase().Execute(
        QStringLiteral("update operator set Password=:Password where LoginId=:LoginId"),
        {DBParam(QStringLiteral("Password"), hash), DBParam(QStringLiteral("LoginId"), LoginId)});
    Password = hash;
}

void TOperator::ChangePassword()
{
    if (!changerFactory())
        throw std::logic_error("no password dialog installed");
    std::unique_ptr<IPasswordChanger> dialog = changerFactory()();
    ChangePassword(*dialog);
}

void TOperator::ChangePassword(IPasswordChanger &dialog)
{
    dialog.SetUserId(LoginId);
    // The dialog is shown again after a wrong current password or a database error. The loop ends
    // on a successful save or when the dialog is cancelled.
    while (dialog.Execute()) {
        // The current password is checked against the member, which may still be plain text.
        if (!VerifyPassword(Password, dialog.PrePasswd())) {
            ShowInfo(QStringLiteral("当前密码验证失败,请确认并重新输入."));
            continue;
        }
        try {
            SavePassword(dialog.NewPasswd());
        } catch (const EDatabaseError &e) {
            ShowInfo(e.message());
            continue;
        }
        ShowInfo(QStringLiteral("密码更改成功! 下次登陆时请使用新密码."));
        return;
    }
}

TOperator &CurrentOperator()
{
    auto &op = currentOperatorPtr();
    if (!op)
        op = std::make_unique<TOperator>();
    return *op;
}

void ResetCurrentOperator()
{
    currentOperatorPtr().reset();
}

void CheckRight(int right)
{
    CurrentOperator().CheckRight(right, true);
}
bool HasRight(int right)
{
    return CurrentOperator().HasRight(right);
}
void RequireSa()
{
    CurrentOperator().RequireSa();
}
