#pragma once

#include "setup/SetupEnv.h"
#include "setup/SetupInstaller.h"
#include "setup/SetupScript.h"
#include "setup/SetupSettings.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TIniFile;

// The one window of zdsetup: role, connection parameters, connection test, install,
// uninstall and the start of the main program.
class TmainFrm : public QDialog
{
    Q_OBJECT

public:
    // Null (after telling the user) when the script file is missing.
    static std::unique_ptr<TmainFrm> Create(const TSetupEnv &env);
    ~TmainFrm() override;

    static QString Title();

    void UpdateButtons(bool connected, bool asServer);
    bool Connect(const QString &server, const QString &port, const QString &user,
                 const QString &password, bool removeAlias);
    // False (after telling the user) when cfg.ini could not be written.
    bool SaveSettings();
    void Install();
    void Uninstall();

    void RadioButton1Click();
    void RadioButton2Click();
    void BitBtn2Click();
    void btnSetup1Click();
    void btnDetach1Click();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TmainFrm(const TSetupEnv &env, const TSetupScript &script);
    void buildControls();
    void startProgramAndClose();

    TSetupEnv m_env;
    TSetupScript m_script;
    std::unique_ptr<TIniFile> m_ini;
    TSetupSettings m_settings;
    TSetupInstaller m_installer;
    bool m_centred = false;

    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QLineEdit *mssqlServerEdit1 = nullptr;
    QLineEdit *mssqlPortEdit1 = nullptr;
    QLineEdit *mssqlUserEdit1 = nullptr;
    QLineEdit *mssqlPwEdit1 = nullptr;
    QLineEdit *edtDatabase1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *btnSetup1 = nullptr;
    QPushButton *btnDetach1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
};
