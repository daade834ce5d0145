/*
 * Holds the single company record. It is read from table Company, written back by an upsert keyed
 * on Id, and edited through a dialog that the shell supplies as a factory. Edit fills the dialog
 * from the members, copies its values back on OK and saves, showing the dialog again after a
 * failed save. AppCompany hands out one shared instance, made with defaults on first use.
 * ResetAppCompany drops that instance.
 */
#include "core/Company.h"

#include "core/Database.h"
#include "core/Errors.h"
#include "core/KeyValue.h"
#include "core/Messages.h"
#include "core/Upsert.h"

#include <stdexcept>

namespace {

// Function-local statics are created on their first call, so they exist before any use, whatever
// order static objects in other files start in.
CompanyDialogFactory &dialogFactory()
{
    static CompanyDialogFactory f;
    return f;
}

std::unique_ptr<TCompany> &companyPtr()
{
    static std::unique_ptr<TCompany> p;
    return p;
}

// Bytes of the text in code page 936: one per ASCII character, two per Chinese one.
int gbkLength(const QString &text)
{
    int n = 0;
    for (const char32_t c : text.toUcs4())
        n += c < 0x80 ? 1 : 2;
    return n;
}

} // namespace

void SetCompanyDialogFactory(CompanyDialogFactory factory)
{
    dialogFactory() = std::move(factory);
}

void TCompany::Load()
{
    QSqlQuery q = AppDatabase().OpenQuery(
        QStringLiteral("select Id, CompanyName, Manager, Tel, Fax, Address, Zip, Profile, Updated "
                       "from Company order by Id"));
    *this = TCompany();
    // The members were reset just above, so an empty table leaves them all at their defaults, with
    // Id 0. With several rows, only the one with the lowest Id is read.
    if (!q.next())
        return;
    Id = VariantToInt(q.value(0));
    CompanyName = q.value(1).toString();
    Manager = q.value(2).toString();
    Tel = q.value(3).toString();
    Fax = q.value(4).toString();
    Address = q.value(5).toString();
    Zip = q.value(6).toString();
    Profile = q.value(7).toString();
    Updated = VariantToBool(q.value(8));
}

bool TCompany::Exists() const
{
    QSqlQuery q = AppDatabase().OpenQuery(QStringLiteral("select 1 from Company where Id=:Id"),
                                          {DBParam(QStringLiteral("Id"), Id)});
    // True only when exactly one row has this Id; a second matching row makes it false.
    return q.next() && !q.next();
}

void TCompany::Save() const
{
    const QStringList columns{QStringLiteral("CompanyName"), QStringLiteral("Manager"),
                              QStringLiteral("Tel"),         QStringLiteral("Fax"),
                              QStringLiteral("Address"),     QStringLiteral("Zip"),
                              QStringLiteral("Profile"),     QStringLiteral("Updated")};
    AppDatabase().Execute(UpsertStatement(QStringLiteral("Company"), QStringLiteral("Id"), columns),
                          {DBParam(columns[0], CompanyName), DBParam(columns[1], Manager),
                           DBParam(columns[2], Tel), DBParam(columns[3], Fax),
                           DBParam(columns[4], Address), DBParam(columns[5], Zip),
                           DBParam(columns[6], Profile), DBParam(columns[7], Updated),
                           DBParam(QStringLiteral("Id"), Id)});
}

bool TCompany::NameEntered() const
{
    // Example: "ABC公司" counts 3 + 2×2 = 7 bytes and fails, while one more Chinese character makes
    // 9 and passes.
    return gbkLength(CompanyName) > 7;
}

void TCompany::Edit(bool readOnly)
{
    if (!dialogFactory())
        throw std::logic_error("no company dialog installed");
    std::unique_ptr<ICompanyDialog> dialog = dialogFactory()();
    Edit(*dialog, readOnly);
}

void TCompany::Edit(ICompanyDialog &dialog, bool readOnly)
{
    dialog.SetOkEnabled(!readOnly);
    dialog.SetValues({CompanyName, Manager, Tel, Fax, Address, Zip, Profile});
    // Each OK copies the values into the members and tries to save. A cancel ends the loop and
    // leaves the members as they stand.
    while (dialog.Execute()) {
        const ICompanyDialog::Values v = dialog.GetValues();
        CompanyName = v.CompanyName;
        // The dialog's Lawman is stored as Manager. Id and Updated are neither shown nor changed
        // here.
        Manager = v.Lawman;
        Tel = v.Tel;
        Fax = v.Fax;
        Address = v.Address;
        Zip = v.Zip;
        Profile = v.Profile;
        try {
            Save();
            return;
        } catch (const EDatabaseError &e) {
            ShowInfo(e.message());
            // The dialog keeps what the user typed; the members go back to the stored row.
            Load();
        }
    }
}

TCompany &AppCompany()
{
    auto &p = companyPtr();
    // The instance is made with default members only; Load is not called here.
    if (!p)
        p = std::make_unique<TCompany>();
    return *p;
}

void ResetAppCompany()
{
    companyPtr().reset();
}
