#pragma once

#include "ui/TADlgFrm.h"

class TzdEdit;
class TzdMemo;

// The company's name, manager, telephone, fax, address, post code and profile, shown and
// edited by TCompany::Edit.
class TCompanyInfoFrm : public TADlgFrm
{
    Q_OBJECT

public:
    explicit TCompanyInfoFrm(QWidget *owner = nullptr);

    QString CompanyName() const;
    void SetCompanyName(const QString &text);
    QString Lawman() const;
    void SetLawman(const QString &text);
    QString Tel() const;
    void SetTel(const QString &text);
    QString Address() const;
    void SetAddress(const QString &text);
    QString Zip() const;
    void SetZip(const QString &text);
    QString Fax() const;
    void SetFax(const QString &text);
    QString Profile() const;
    void SetProfile(const QString &text);

private:
    TzdEdit *m_company;
    TzdEdit *m_lawman;
    TzdEdit *m_tel;
    TzdEdit *m_address;
    TzdEdit *m_zip;
    TzdEdit *m_fax;
    TzdMemo *m_profile;
};

// Makes TCompany::Edit show this dialog.
void InstallCompanyDialog();
