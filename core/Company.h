#pragma once

#include <QString>
#include <functional>
#include <memory>

// The company dialog as the core sees it; the shell installs the real window.
class ICompanyDialog
{
public:
    struct Values
    {
        QString CompanyName, Lawman, Tel, Fax, Address, Zip, Profile;
    };
    virtual ~ICompanyDialog() = default;
    virtual void SetOkEnabled(bool enabled) = 0;
    virtual void SetValues(const Values &values) = 0;
    virtual Values GetValues() const = 0;
    // Shows the dialog modally; true when it closed with OK.
    virtual bool Execute() = 0;
};

using CompanyDialogFactory = std::function<std::unique_ptr<ICompanyDialog>()>;
void SetCompanyDialogFactory(CompanyDialogFactory factory);

// The one row of table Company.
class TCompany
{
public:
    int Id = 0;
    QString CompanyName;
    QString Manager;
    QString Tel;
    QString Fax;
    QString Address;
    QString Zip;
    QString Profile;
    bool Updated = false;

    void Load();
    bool Exists() const;
    void Save() const;
    // A name of more than 7 bytes in code page 936 (four Chinese characters pass, three fail).
    bool NameEntered() const;
    void Edit(bool readOnly);
    void Edit(ICompanyDialog &dialog, bool readOnly);
};

TCompany &AppCompany();
void ResetAppCompany();
