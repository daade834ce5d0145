#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TConfiger;
class TDatabase;

// The connection dialog: shows the settings, and on OK stores the edits in them and
// saves cfg.ini.
class TDBConfigFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TDBConfigFrm(TConfiger &settings, QWidget *parent = nullptr);

    // Runs the dialog modally under the program's caption; true when it closed with OK.
    static bool Execute(TConfiger &settings, const QString &caption, QWidget *parent = nullptr);

    // Checks the port, copies the edits into the settings, saves them and closes.
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void loadValues();
    void setDefaultConnection(bool on);
    void chooseFile();

    TConfiger &m_settings;
    QComboBox *m_provider = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLineEdit *m_server = nullptr;
    QLineEdit *m_database = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_port = nullptr;
    QCheckBox *m_smartConnect = nullptr;
    QLineEdit *m_jetFile = nullptr;
    QLineEdit *m_jetUser = nullptr;
    QLineEdit *m_jetPassword = nullptr;
    QPushButton *m_jetFileButton = nullptr;
    QCheckBox *m_jetDefault = nullptr;
    QLineEdit *m_jqzUrl = nullptr;
    QLineEdit *m_jqzUser = nullptr;
};

// The start-up loop with the connection dialog on cfg.ini beside the program, the dialog
// headed by the program's caption.
bool ConnectOrConfigure(TDatabase &db, const QString &caption);
