#pragma once

#include <QString>
#include <functional>
#include <memory>

class TDatabase;

// The change-password dialog as the core sees it; the shell installs the real window
// (SetPasswordChangerFactory), tests a scripted one.
class IPasswordChanger
{
public:
    virtual ~IPasswordChanger() = default;
    virtual void SetUserId(const QString &userId) = 0;
    // Shows the dialog modally; true when it closed with OK (the two new entries agree).
    virtual bool Execute() = 0;
    virtual QString PrePasswd() const = 0;
    virtual QString NewPasswd() const = 0;
};

using PasswordChangerFactory = std::function<std::unique_ptr<IPasswordChanger>()>;
void SetPasswordChangerFactory(PasswordChangerFactory factory);

// One operator row. `Password` holds what the row stores: a salted hash, or plain text in a
// database that predates hashing (replaced by its hash at the first successful check).
class TOperator
{
public:
    QString LoginId;
    QString Password;
    QString Name;
    QString Contact;
    QString Note;
    QString Rights;

    // Loads the operator whose login id is exactly loginId; an unknown id changes nothing.
    bool Load(const QString &loginId);
    bool CheckPassword(const QString &password);
    bool HasRight(int right) const;
    // Tells the user about a missing right; with abort set, then ends the operation silently.
    bool CheckRight(int right, bool abort = true) const;
    void RequireSa() const;
    void SavePassword(const QString &newPassword);
    void ChangePassword();
    void ChangePassword(IPasswordChanger &dialog);

private:
    void upgradePlainPassword(const QString &password);
};

// The logged-in operator of the process.
TOperator &CurrentOperator();
void ResetCurrentOperator();

// Shortcuts on CurrentOperator; the right is a full integer (100001 stays 100001).
void CheckRight(int right);
bool HasRight(int right);
void RequireSa();
