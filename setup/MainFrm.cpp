/*
 * Runs the setup wizard's single dialog. Create refuses to build it without the script file; the
 * constructor reads the saved connection settings for this computer and builds the controls. 建立连接
 * copies the edits into m_settings and connects through the installer: in the client role a good
 * connection saves the settings and starts the main program, while in the server role it enables
 * 安装数据库 and 卸载数据库. Both of those act on that connection and on the database name from the script.
 */
#include "setup/MainFrm.h"

#include "core/Errors.h"
#include "core/IniFile.h"
#include "core/Messages.h"
#include "ui/ZdApplication.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Shown both when Create finds no script and when Uninstall finds it gone.
const QString kNoScript = QStringLiteral("exf脚本文件不存在");

void showError(const QString &text)
{
    ShowMessage({MsgKind::Error, MsgButtons::Ok, text, {}});
}

bool askOkCancel(const QString &text)
{
    return ShowMessage({MsgKind::Information, MsgButtons::OkCancel, text, {}}) == MsgAnswer::Ok;
}

// Restores the cursor however the block is left.
class WaitCursor
{
public:
    // Qt keeps a stack of override cursors, so each push here is paired with exactly one restore.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

std::unique_ptr<TmainFrm> TmainFrm::Create(const TSetupEnv &env)
{
    // Checked first so TSetupScript::Read never runs on a missing file; the caller gets null.
    if (!TSetupScript::Exists(env.scriptFile)) {
        ShowMessage({MsgKind::Information, MsgButtons::Ok, kNoScript, {}});
        return nullptr;
    }
    return std::unique_ptr<TmainFrm>(
        new TmainFrm(env, TSetupScript::Read(env.scriptFile, env.folder)));
}

QString TmainFrm::Title()
{
    return QStringLiteral("ZDWARE PostgreSQL 安装向导 1.3");
}

TmainFrm::TmainFrm(const TSetupEnv &env, const TSetupScript &script)
    : m_env(env), m_script(script), m_ini(std::make_unique<TIniFile>(env.settingsFile)),
      m_installer(env.loadSchema)
{
    setObjectName(QStringLiteral("mainFrm"));
    setWindowTitle(Title());
    // m_ini is built in the initializer list, so it exists here; the settings are keyed by the
    // environment's computer name.
    m_settings = TSetupSettings::Read(*m_ini, m_env.computerName);
    buildControls();

    mssqlServerEdit1->setText(m_settings.server);
    mssqlPortEdit1->setText(m_settings.port);
    mssqlUserEdit1->setText(m_settings.user);
    mssqlPwEdit1->setText(m_settings.password);
    edtDatabase1->setText(m_settings.database);
    // Always starts unchecked; its state reaches Connect only as removeAlias, which Connect
    // ignores.
    CheckBox1->setChecked(false);
    // setChecked emits no clicked signal, so the role's handler is called by hand; a fresh
    // installer has no connection, so 安装数据库 and 卸载数据库 start disabled.
    if (m_settings.asServer) {
        RadioButton1->setChecked(true);
        RadioButton1Click();
    } else {
        RadioButton2->setChecked(true);
        RadioButton2Click();
    }
}

TmainFrm::~TmainFrm() = default;

void TmainFrm::buildControls()
{
    auto *title = new QLabel(QStringLiteral("欢迎使用 泽达软件 SQL 网络版 安装向导！"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);

    RadioButton1 = new QRadioButton(QStringLiteral("本机为服务端"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("本机为客户端"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));

    auto *grid = new QGridLayout;
    // Each row: caption in column 0 with the edit as its buddy, the edit in column 1, and a hint
    // in column 2 only when one is given (the database row has none).
    auto addEdit = [&](int row, const QString &name, const QString &label, const QString &hint) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        auto *caption = new QLabel(label, this);
        caption->setBuddy(edit);
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        if (!hint.isEmpty())
            grid->addWidget(new QLabel(hint, this), row, 2);
        return edit;
    };
    mssqlServerEdit1 = addEdit(0, QStringLiteral("mssqlServerEdit1"), QStringLiteral("服务器名"),
                               QStringLiteral("(一般为计算机名称或IP地址)"));
    // PostgreSQL's default port stands where the text named SQL Server's.
    mssqlPortEdit1 = addEdit(1, QStringLiteral("mssqlPortEdit1"), QStringLiteral("监听端口"),
                             QStringLiteral("(默认%1动态为空)").arg(TSetupSettings::DefaultPort()));
    mssqlUserEdit1 = addEdit(2, QStringLiteral("mssqlUserEdit1"), QStringLiteral("登陆名"),
                             QStringLiteral("(管理员一般是%1)").arg(TSetupSettings::DefaultUser()));
    mssqlPwEdit1 = addEdit(3, QStringLiteral("mssqlPwEdit1"), QStringLiteral("登陆密码"),
                           QStringLiteral("(如果未设密码请空白)"));
    mssqlPwEdit1->setEchoMode(QLineEdit::Password);
    mssqlPwEdit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    edtDatabase1 =
        addEdit(4, QStringLiteral("edtDatabase1"), QStringLiteral("数据库名"), QString());

    CheckBox1 = new QCheckBox(QStringLiteral("采用智能连接"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setToolTip(QStringLiteral("PostgreSQL按服务器名和端口直接连接, 没有客户端别名, "
                                         "此选项不起作用."));

    auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default, so Enter would press the focused one;
        // turning it off keeps Enter from starting a connect or an install.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("建立连接"));
    btnSetup1 = button(QStringLiteral("btnSetup1"), QStringLiteral("安装数据库"));
    btnDetach1 = button(QStringLiteral("btnDetach1"), QStringLiteral("卸载数据库"));
    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("退出"));

    auto *roles = new QHBoxLayout;
    roles->addWidget(RadioButton1);
    roles->addWidget(RadioButton2);
    roles->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(btnSetup1);
    buttons->addWidget(btnDetach1);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);

    auto *top = new QVBoxLayout(this);
    top->addWidget(title);
    top->addWidget(
        wrappedLabel(QStringLiteral("您必须确定对PostgreSQL数据库服务器有所了解，"
                                    "确定该服务已经启动并能够被正常连接。"),
                     this));
    top->addWidget(
        wrappedLabel(QStringLiteral("选择本机角色，输入连接参数，建立连接；对于服务端，"
                                    "请继续“安装数据库”或“卸载数据库”与PostgreSQL服务建立联系。"),
                     this));
    top->addLayout(roles);
    top->addLayout(grid);
    top->addWidget(CheckBox1);
    top->addStretch();
    top->addLayout(buttons);
    setFixedSize(573, 409);

    connect(RadioButton1, &QRadioButton::clicked, this, &TmainFrm::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TmainFrm::RadioButton2Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TmainFrm::BitBtn2Click);
    connect(btnSetup1, &QPushButton::clicked, this, &TmainFrm::btnSetup1Click);
    connect(btnDetach1, &QPushButton::clicked, this, &TmainFrm::btnDetach1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TmainFrm::BitBtn1Click);
}

void TmainFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred only on the first show; later shows keep wherever the window was moved.
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TmainFrm::UpdateButtons(bool connected, bool asServer)
{
    // Install and uninstall need both a live connection and the server role; connected in the
    // client role leaves both disabled.
    btnSetup1->setEnabled(connected && asServer);
    btnDetach1->setEnabled(btnSetup1->isEnabled());
    // In the server role the database name comes from the script, so the edit is disabled and
    // painted in the window colour.
    edtDatabase1->setEnabled(!asServer);
    QPalette p = edtDatabase1->palette();
    p.setColor(QPalette::Base, asServer ? palette().color(QPalette::Window)
                                        : palette().color(QPalette::Active, QPalette::Base));
    edtDatabase1->setPalette(p);
}

void TmainFrm::RadioButton1Click()
{
    UpdateButtons(m_installer.Connected(), true);
}

void TmainFrm::RadioButton2Click()
{
    UpdateButtons(m_installer.Connected(), false);
}

bool TmainFrm::Connect(const QString &server, const QString &port, const QString &user,
                       const QString &password, bool removeAlias)
{
    Q_UNUSED(removeAlias); // PostgreSQL keeps no client alias
    QString failure;
    {
        // The inner block ends the wait cursor before any error box appears.
        WaitCursor wait;
        try {
            m_installer.Connect({server, port, user, password});
        } catch (const EDatabaseError &e) {
            failure = e.message();
        }
    }
    // Success is judged by Connected(), not by the exception, so a failure without one is reported
    // too, with no extra text.
    if (!m_installer.Connected())
        showError(QStringLiteral("连接失败,请检查录入的参数是否正确,网络连接是否有效.\r\n") +
                  failure);
    return m_installer.Connected();
}

bool TmainFrm::SaveSettings()
{
    m_settings.Write(*m_ini);
    // Write only fills the ini object; UpdateFile puts it on disk, and its error text goes into
    // the message.
    if (m_ini->UpdateFile())
        return true;
    showError(
        QStringLiteral("无法保存设置文件 %1:\r\n%2").arg(m_ini->FileName(), m_ini->ErrorString()));
    return false;
}

void TmainFrm::BitBtn2Click()
{
    m_settings.server = mssqlServerEdit1->text();
    m_settings.port = mssqlPortEdit1->text();
    m_settings.user = mssqlUserEdit1->text();
    m_settings.password = mssqlPwEdit1->text();
    // The database name is taken only in the client role; in the server role the stored one stays
    // until Install replaces it.
    if (edtDatabase1->isEnabled())
        m_settings.database = edtDatabase1->text();
    m_settings.asServer = RadioButton1->isChecked();

    const bool connected = Connect(m_settings.server, m_settings.port, m_settings.user,
                                   m_settings.password, CheckBox1->isChecked());
    // Short-circuited in order: only a client-role connection is saved, and only a saved one
    // offers the start. Cancel falls through, so the buttons update with connected true and the
    // client role, leaving install disabled.
    if (connected && RadioButton2->isChecked() && SaveSettings() &&
        askOkCancel(QStringLiteral("\r\n连接成功! 现在将进入该系统..."))) {
        startProgramAndClose();
        return;
    }
    UpdateButtons(connected, RadioButton1->isChecked());
}

void TmainFrm::Install()
{
    try {
        m_installer.Install(m_script.db, m_script.sql0);
    } catch (const EDatabaseError &) {
        ZdApplication::ReportCurrentException();
        return;
    }
    // Recorded only after a successful install and saved before the start is offered; a failed
    // save stops there.
    m_settings.database = m_script.db;
    if (!SaveSettings())
        return;
    if (askOkCancel(QStringLiteral("\r\n安装成功! 现在将进入该系统...")))
        startProgramAndClose();
}

void TmainFrm::Uninstall()
{
    if (!TSetupScript::Exists(m_env.scriptFile)) {
        ShowMessage({MsgKind::Information, MsgButtons::Ok, kNoScript, {}});
        return;
    }
    const QString question = QStringLiteral("\r\n确定要从服务器 %1 上卸载数据库 %2 吗?\r\n"
                                            "其中的全部数据将被删除, 无法恢复.")
                                 .arg(m_settings.server, m_script.db);
    if (ShowMessage({MsgKind::Warning, MsgButtons::YesNo, question, {}, true}) != MsgAnswer::Yes)
        return;
    // The uninstall statements are read fresh from the file, while the database name still comes
    // from the script read at startup.
    const TSetupScript script = TSetupScript::Read(m_env.scriptFile, m_env.folder);
    try {
        m_installer.Uninstall(m_script.db, script.sql1);
    } catch (const EDatabaseError &) {
        ZdApplication::ReportCurrentException();
        return;
    }
    ShowMessage({MsgKind::Information, MsgButtons::Ok, QStringLiteral("\r\n卸载成功! "), {}});
}

void TmainFrm::btnSetup1Click()
{
    Install();
}

void TmainFrm::btnDetach1Click()
{
    Uninstall();
}

void TmainFrm::BitBtn1Click()
{
    close();
}

void TmainFrm::startProgramAndClose()
{
    // Told before the window closes: with the last window gone the program ends.
    const QString program = TSetupScript::ProgramPath(m_env.folder, m_script.app);
    // Three cases give the error: no program path, no startProgram in the environment, or a start
    // that fails; the message names the path, or the script's app name when the path is empty. The
    // window closes in every case.
    if (program.isEmpty() || !m_env.startProgram || !m_env.startProgram(program))
        showError(
            QStringLiteral("无法启动程序 %1").arg(program.isEmpty() ? m_script.app : program));
    close();
}
