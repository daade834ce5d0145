/*
 * Dialog that edits the database connection settings held in a TConfiger. The provider combo
 * chooses among three pages of a stacked widget, added in the same order as its entries: server,
 * database file and broker. loadValues copies the settings into the controls when the dialog is
 * built. accept checks the port, writes every control back, saves and closes. Execute runs the
 * dialog modally. ConnectOrConfigure hands Execute to the core connect routine as its way of
 * letting the user edit the settings.
 */
#include "ui/DBConfigFrm.h"

#include "core/Configer.h"
#include "core/ConnectOrConfigure.h"
#include "core/Messages.h"
#include "ui/FileDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Adds a labelled edit to the form under the given object name; masked edits echo as passwords.
QLineEdit *addEdit(QFormLayout *form, const QString &label, const QString &name,
                   bool masked = false)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    form->addRow(label, edit);
    return edit;
}

} // namespace

TDBConfigFrm::TDBConfigFrm(TConfiger &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("DBConfigFrm"));
    auto *layout = new QVBoxLayout(this);
    for (const QString &hint :
         {QStringLiteral("注意，程序无法正常连接到指定的数据库。"),
          QStringLiteral("1.单机版用户，请检查数据库文件是否存在或者已被破坏；"),
          QStringLiteral("2.网络版用户，请检查网络是否畅通以及数据库服务器是否启动。"),
          QStringLiteral("另外，请检查以下连接参数是否正确：")})
        layout->addWidget(new QLabel(hint));

    auto *top = new QFormLayout;
    // The entry index is both the page index and the providerIdx stored in the settings, so the
    // entry order must match the order in which the pages are added below.
    m_provider = new QComboBox;
    m_provider->setObjectName(QStringLiteral("ComboBox1"));
    // The entries say what they open; cfg.ini keeps their index, as before.
    m_provider->addItems({QStringLiteral("PostgreSQL 服务器"),
                          QStringLiteral("SQLite 数据库文件"),
                          QStringLiteral("JQZ 代理 (PostgreSQL 服务器)")});
    top->addRow(QStringLiteral("提供者"), m_provider);
    layout->addLayout(top);

    auto *group = new QGroupBox(QStringLiteral("参数"));
    auto *groupLayout = new QVBoxLayout(group);
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("Notebook1"));
    groupLayout->addWidget(m_pages);
    layout->addWidget(group);

    auto *serverPage = new QWidget;
    auto *serverForm = new QFormLayout(serverPage);
    m_server = addEdit(serverForm, QStringLiteral("服务器"), QStringLiteral("mssqlServerEdit1"));
    m_database = addEdit(serverForm, QStringLiteral("数据库名"), QStringLiteral("mssqlDbEdit1"));
    m_user = addEdit(serverForm, QStringLiteral("登陆名"), QStringLiteral("mssqlUserEdit1"));
    m_password = addEdit(serverForm, QStringLiteral("密 码"), QStringLiteral("mssqlPwEdit1"), true);
    m_port = addEdit(serverForm, QStringLiteral("端口"), QStringLiteral("mssqlPortEdit1"));
    // Only a starting text; loadValues replaces it with the stored port.
    m_port->setText(QStringLiteral("5432"));
    m_smartConnect = new QCheckBox(QStringLiteral("采用智能连接"));
    m_smartConnect->setObjectName(QStringLiteral("CheckBox1"));
    serverForm->addRow(m_smartConnect);
    m_pages->addWidget(serverPage);

    auto *filePage = new QWidget;
    auto *fileForm = new QFormLayout(filePage);
    m_jetFile = new QLineEdit;
    m_jetFile->setObjectName(QStringLiteral("jetfileEdit1"));
    m_jetFileButton = new QPushButton(QStringLiteral("..."));
    m_jetFileButton->setObjectName(QStringLiteral("jetFileButton1"));
    // Not auto-default, so Enter in the dialog does not open the file chooser.
    m_jetFileButton->setAutoDefault(false);
    m_jetFileButton->setMaximumWidth(40);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_jetFile);
    fileRow->addWidget(m_jetFileButton);
    fileForm->addRow(QStringLiteral("数据库文件:"), fileRow);
    m_jetUser = addEdit(fileForm, QStringLiteral("用户名:"), QStringLiteral("jetUserEdit1"));
    m_jetPassword = addEdit(fileForm, QStringLiteral("密码:"), QStringLiteral("jetPwEdit1"), true);
    m_jetDefault = new QCheckBox(QStringLiteral("使用默认连接"));
    m_jetDefault->setObjectName(QStringLiteral("jetDefaultCheckBox1"));
    fileForm->addRow(m_jetDefault);
    m_pages->addWidget(filePage);

    auto *brokerPage = new QWidget;
    auto *brokerForm = new QFormLayout(brokerPage);
    m_jqzUrl = addEdit(brokerForm, QStringLiteral("JQZ地址"), QStringLiteral("edtJqzUrl1"));
    m_jqzUser = addEdit(brokerForm, QStringLiteral("JQZ用户"), QStringLiteral("edtJqzUser1"));
    m_pages->addWidget(brokerPage);

    auto *ok = new QPushButton(QStringLiteral("确定(&Y)"));
    ok->setObjectName(QStringLiteral("Button1"));
    auto *cancel = new QPushButton(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("Button2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The provider index maps straight to a page because the three pages are added in entry order.
    connect(m_provider, &QComboBox::currentIndexChanged, m_pages, &QStackedWidget::setCurrentIndex);
    connect(m_jetDefault, &QCheckBox::toggled, this, &TDBConfigFrm::setDefaultConnection);
    connect(m_jetFileButton, &QPushButton::clicked, this, &TDBConfigFrm::chooseFile);
    connect(ok, &QPushButton::clicked, this, &TDBConfigFrm::accept);
    connect(cancel, &QPushButton::clicked, this, &TDBConfigFrm::reject);

    // Called after the connections, so setting the provider and default-connection values also
    // updates the page and the file controls.
    loadValues();
}

void TDBConfigFrm::loadValues()
{
    const TConfiger &s = m_settings;
    m_server->setText(s.mssqlServer);
    m_database->setText(s.mssqlDb);
    m_user->setText(s.mssqlUser);
    m_password->setText(s.mssqlPw);
    m_port->setText(QString::number(s.mssqlPort));
    m_smartConnect->setChecked(s.removeAlias);
    m_jetFile->setText(s.jetfile);
    m_jetUser->setText(s.jetUser);
    m_jetPassword->setText(s.jetPw);
    m_jetDefault->setChecked(s.defaultCon);
    // Called directly because setChecked emits toggled only on a change; an unchecked box that
    // stays unchecked would otherwise never set its colours.
    setDefaultConnection(s.defaultCon);
    m_jqzUrl->setText(s.jqzUrl);
    m_jqzUser->setText(s.jqzUser);
    m_provider->setCurrentIndex(s.providerIdx);
    // A stored index outside the three entries leaves the combo at -1; qMax then shows the server
    // page.
    m_pages->setCurrentIndex(qMax(0, m_provider->currentIndex()));
}

void TDBConfigFrm::setDefaultConnection(bool on)
{
    const QPalette app = QApplication::palette();
    // With the default connection on, the file, user and password edits are disabled and painted
    // in the button colour; off, they get the normal base colour back.
    const QColor base = on ? app.color(QPalette::Button) : app.color(QPalette::Base);
    for (QWidget *w : {static_cast<QWidget *>(m_jetFile), static_cast<QWidget *>(m_jetUser),
                       static_cast<QWidget *>(m_jetPassword)}) {
        w->setEnabled(!on);
        QPalette p = w->palette();
        p.setColor(QPalette::Base, base);
        w->setPalette(p);
    }
    m_jetFileButton->setEnabled(!on);
}

void TDBConfigFrm::chooseFile()
{
    // An empty answer means the chooser was cancelled, so the current path is kept.
    const QString file = AskOpenFileName(this, QString(), m_jetFile->text());
    if (!file.isEmpty())
        m_jetFile->setText(file);
}

void TDBConfigFrm::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on to the next control; a focused button still takes it as a click.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !qobject_cast<QPushButton *>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDBConfigFrm::accept()
{
    bool portOk = false;
    // The port is trimmed before parsing: " 5433 " gives 5433, while an empty or non-numeric text
    // fails.
    const int port = m_port->text().trimmed().toInt(&portOk);
    if (!portOk) {
        ShowInfo(QStringLiteral("端口必须是一个整数,请重新输入."));
        // Switches to the server page first so the port edit is visible when it takes focus.
        m_provider->setCurrentIndex(0);
        m_port->setFocus();
        m_port->selectAll();
        return;
    }
    TConfiger &s = m_settings;
    s.mssqlServer = m_server->text();
    s.mssqlDb = m_database->text();
    s.mssqlUser = m_user->text();
    s.mssqlPw = m_password->text();
    s.mssqlPort = port;
    s.jetfile = m_jetFile->text();
    s.jetUser = m_jetUser->text();
    s.jetPw = m_jetPassword->text();
    s.jqzUrl = m_jqzUrl->text();
    s.jqzUser = m_jqzUser->text();
    s.removeAlias = m_smartConnect->isChecked();
    s.defaultCon = m_jetDefault->isChecked();
    // With no entry chosen (-1), the stored provider index is kept.
    if (m_provider->currentIndex() >= 0)
        s.providerIdx = m_provider->currentIndex();
    // A failed save is reported, but the dialog still accepts, so the edited values stay in the
    // caller's settings for this run.
    if (!s.SaveConfig())
        ShowInfo(QStringLiteral("无法保存连接设置文件 %1:\r\n%2").arg(s.FileName(), s.SaveError()));
    QDialog::accept();
}

bool TDBConfigFrm::Execute(TConfiger &settings, const QString &caption, QWidget *parent)
{
    TDBConfigFrm dialog(settings, parent);
    dialog.setWindowTitle(caption);
    // True only when the user accepted; cancelling leaves the settings as they were.
    return dialog.exec() == QDialog::Accepted;
}

bool ConnectOrConfigure(TDatabase &db, const QString &caption)
{
    TConfiger settings;
    // A fresh TConfiger is handed to the core routine, and the callback opens this dialog on it
    // with the given caption.
    return ConnectOrConfigure(
        db, settings, [&caption](TConfiger &s) { return TDBConfigFrm::Execute(s, caption); });
}
