/*
 * Edits the company's seven details in a dialog and plugs that dialog into the company store.
 * InstallCompanyDialog registers a factory that makes a CompanyDialog, which wraps a
 * TCompanyInfoFrm. The store pushes values in through SetValues, runs Execute, and reads them back
 * with GetValues.
 */
#include "shell/CompanyInfoFrm.h"

#include "core/Company.h"
#include "ui/TzdEdit.h"
#include "ui/TzdMemo.h"
#include "ui/WindowStacking.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Creates an unparented edit with the given object name; adding it to the grid later gives it the
// dialog as parent.
TzdEdit *makeEdit(const char *name)
{
    auto *edit = new TzdEdit;
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// The dialog as the company store sees it.
class CompanyDialog : public ICompanyDialog
{
public:
    // The form is parented to ModalOwner() and lives exactly as long as this adapter, so each
    // dialog the factory makes starts from a fresh form.
    CompanyDialog() : m_frm(ModalOwner()) {}

    void SetOkEnabled(bool enabled) override { m_frm.OkBtn1()->setEnabled(enabled); }
    void SetValues(const Values &v) override
    {
        m_frm.SetCompanyName(v.CompanyName);
        m_frm.SetLawman(v.Lawman);
        m_frm.SetTel(v.Tel);
        m_frm.SetFax(v.Fax);
        m_frm.SetAddress(v.Address);
        m_frm.SetZip(v.Zip);
        m_frm.SetProfile(v.Profile);
    }
    Values GetValues() const override
    {
        // Braced initialisation fills Values member by member in declaration order, so this list
        // must match that order; swapping two entries would put, say, the fax into Tel.
        return {m_frm.CompanyName(), m_frm.Lawman(), m_frm.Tel(),    m_frm.Fax(),
                m_frm.Address(),     m_frm.Zip(),    m_frm.Profile()};
    }
    // True only when the dialog closed as Accepted; any other ending gives false.
    bool Execute() override { return m_frm.exec() == QDialog::Accepted; }

private:
    TCompanyInfoFrm m_frm;
};

} // namespace

TCompanyInfoFrm::TCompanyInfoFrm(QWidget *owner) : TADlgFrm(owner)
{
    setObjectName(QStringLiteral("CompanyInfoFrm"));
    setWindowTitle(QStringLiteral("公司信息"));
    m_company = makeEdit("EdtCompany1");
    m_lawman = makeEdit("EdtLawMan1");
    m_tel = makeEdit("EdtTel1");
    m_address = makeEdit("EdtAddress1");
    m_zip = makeEdit("edtZip1");
    m_fax = makeEdit("EdtFax1");
    m_profile = new TzdMemo;
    m_profile->setObjectName(QStringLiteral("MemIntrol1"));

    // Four columns: labels in 0 and 2, fields in 1 and 3.
    auto *grid = new QGridLayout(ClientArea());
    grid->setContentsMargins(16, 12, 16, 8);
    // Puts the label at column c and its field right of it; span 3 lets a field that starts at
    // column 1 run through column 3, as for the name and the address.
    auto row = [grid](int r, int c, const QString &label, QWidget *w, int span = 1) {
        grid->addWidget(new QLabel(label), r, c);
        grid->addWidget(w, r, c + 1, 1, span);
    };
    row(0, 0, QStringLiteral("企业名称"), m_company, 3);
    row(1, 0, QStringLiteral("负责人"), m_lawman);
    row(1, 2, QStringLiteral("联系电话"), m_tel);
    row(2, 0, QStringLiteral("传真号码"), m_fax);
    row(2, 2, QStringLiteral("邮编"), m_zip);
    row(3, 0, QStringLiteral("地址"), m_address, 3);
    // The profile's label sits at the top of its cell, and row 4 takes all spare height on resize,
    // so only the memo grows.
    grid->addWidget(new QLabel(QStringLiteral("公司简介")), 4, 0, Qt::AlignTop);
    grid->addWidget(m_profile, 4, 1, 1, 3);
    grid->setRowStretch(4, 1);
    resize(520, 360);
}

QString TCompanyInfoFrm::CompanyName() const
{
    return m_company->text();
}
void TCompanyInfoFrm::SetCompanyName(const QString &text)
{
    m_company->setText(text);
}
QString TCompanyInfoFrm::Lawman() const
{
    return m_lawman->text();
}
void TCompanyInfoFrm::SetLawman(const QString &text)
{
    m_lawman->setText(text);
}
QString TCompanyInfoFrm::Tel() const
{
    return m_tel->text();
}
void TCompanyInfoFrm::SetTel(const QString &text)
{
    m_tel->setText(text);
}
QString TCompanyInfoFrm::Address() const
{
    return m_address->text();
}
void TCompanyInfoFrm::SetAddress(const QString &text)
{
    m_address->setText(text);
}
QString TCompanyInfoFrm::Zip() const
{
    return m_zip->text();
}
void TCompanyInfoFrm::SetZip(const QString &text)
{
    m_zip->setText(text);
}
QString TCompanyInfoFrm::Fax() const
{
    return m_fax->text();
}
void TCompanyInfoFrm::SetFax(const QString &text)
{
    m_fax->setText(text);
}
QString TCompanyInfoFrm::Profile() const
{
    // Read and written as plain text, so no rich-text markup reaches the store.
    return m_profile->toPlainText();
}
void TCompanyInfoFrm::SetProfile(const QString &text)
{
    m_profile->setPlainText(text);
}

void InstallCompanyDialog()
{
    // Each call of the factory makes a new CompanyDialog, and with it a new form.
    SetCompanyDialogFactory([] { return std::make_unique<CompanyDialog>(); });
}
