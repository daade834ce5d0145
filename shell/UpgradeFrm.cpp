/*
 * Shows one dialog in two pages on a stacked widget: page "升级" runs the stored SQL script of the
 * version picked in the combo box, and page "编写" edits the versions and their scripts. Both pages
 * read the same m_rows, which reload() loads from the database. The combo box, the list and m_rows
 * keep one order, so a row index in either widget indexes m_rows. The memo is written back into
 * the row it shows (m_shownRow) before any change of row, test or save. Edits reach the database
 * only through Button3Click, together with the ids gathered in m_deleted.
 */
#include "shell/UpgradeFrm.h"

#include "core/AppPaths.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "shell/ShellPrompts.h"
#include "ui/TzdMemo.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

namespace {

QPushButton *button(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

TDBUpgradeFrm::TDBUpgradeFrm(QWidget *owner, Page page) : QDialog(owner)
{
    setObjectName(QStringLiteral("DBUpgradeFrm"));
    m_pages = new QStackedWidget;

    // Page "升级".
    auto *upgrade = new QWidget;
    upgrade->setObjectName(QStringLiteral("TabSheet1"));
    m_cbVers = new QComboBox;
    m_cbVers->setObjectName(QStringLiteral("cbVers1"));
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_upgrade = button("Button1", QStringLiteral("确定"));
    auto *cancel = button("Button2", QStringLiteral("取消"));
    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48, 48));
    // The event filter catches double-clicks on the picture; the third one reveals m_config, which
    // starts hidden below.
    m_image->installEventFilter(this);
    m_config = button("btnConfig1", QStringLiteral("设置"));
    m_config->setVisible(false);
    auto *u = new QGridLayout(upgrade);
    u->addWidget(m_image, 0, 0, 3, 1);
    u->addWidget(new QLabel(QStringLiteral("请选择原版本：")), 0, 1);
    u->addWidget(m_cbVers, 0, 2);
    u->addWidget(new QLabel(QStringLiteral("注意！数据升级将会删除当前的数据。")), 1, 1, 1, 2);
    u->addWidget(m_progress, 2, 1, 1, 2);
    auto *ub = new QHBoxLayout;
    ub->addWidget(m_config);
    ub->addStretch();
    ub->addWidget(m_upgrade);
    ub->addWidget(cancel);
    u->addLayout(ub, 3, 0, 1, 3);

    // Page "编写".
    auto *edit = new QWidget;
    edit->setObjectName(QStringLiteral("TabSheet2"));
    m_lbVers = new QListWidget;
    m_lbVers->setObjectName(QStringLiteral("lbVers1"));
    m_sqls = new TzdMemo;
    m_sqls->setObjectName(QStringLiteral("mmSqls1"));
    // Also filtered: when the memo loses focus, its text is stored into its row.
    m_sqls->installEventFilter(this);
    auto *add = button("Button5", QStringLiteral("新增"));
    m_rename = button("btnRename1", QStringLiteral("重命名"));
    m_delete = button("btnDelete1", QStringLiteral("删除"));
    m_test = button("Button6", QStringLiteral("测试"));
    auto *ok = button("Button3", QStringLiteral("确定"));
    auto *editCancel = button("Button4", QStringLiteral("取消"));
    auto *e = new QGridLayout(edit);
    e->addWidget(new QLabel(QStringLiteral("版本")), 0, 0);
    e->addWidget(new QLabel(QStringLiteral(
                     "SQL脚本(第一行填数据库文件名或数据库名,//注释,msg:信息,cnf:确认)")),
                 0, 1);
    e->addWidget(m_lbVers, 1, 0);
    e->addWidget(m_sqls, 1, 1);
    e->setColumnStretch(1, 1);
    auto *eb = new QHBoxLayout;
    for (QPushButton *b : {add, m_rename, m_delete, m_test})
        eb->addWidget(b);
    eb->addStretch();
    eb->addWidget(ok);
    eb->addWidget(editCancel);
    e->addLayout(eb, 2, 0, 1, 2);

    // The order of addWidget makes UpgradePage index 0 and EditPage index 1, matching the enum, so
    // setCurrentIndex(page) picks the right page.
    m_pages->addWidget(upgrade);
    m_pages->addWidget(edit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);

    connect(m_cbVers, &QComboBox::currentIndexChanged, this, &TDBUpgradeFrm::updateButtons);
    connect(m_upgrade, &QPushButton::clicked, this, &TDBUpgradeFrm::UpgradeAction1Execute);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_config, &QPushButton::clicked, this, &TDBUpgradeFrm::btnConfig1Click);
    connect(m_lbVers, &QListWidget::currentRowChanged, this, &TDBUpgradeFrm::lbVers1Click);
    connect(m_sqls, &QPlainTextEdit::textChanged, this, &TDBUpgradeFrm::updateButtons);
    connect(add, &QPushButton::clicked, this, &TDBUpgradeFrm::Action1Execute);
    connect(m_rename, &QPushButton::clicked, this, &TDBUpgradeFrm::Action2Execute);
    connect(m_delete, &QPushButton::clicked, this, &TDBUpgradeFrm::Action3Execute);
    connect(m_test, &QPushButton::clicked, this, &TDBUpgradeFrm::TestAction4Execute);
    connect(ok, &QPushButton::clicked, this, &TDBUpgradeFrm::Button3Click);
    connect(editCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_pages->setCurrentIndex(page);
    if (page == UpgradePage) {
        setWindowTitle(QStringLiteral("数据升级"));
    } else {
        setWindowTitle(QStringLiteral("升级配置"));
        setWindowState(Qt::WindowMaximized);
    }
    reload();
}

void TDBUpgradeFrm::reload()
{
    m_rows = LoadUpgrades(AppDatabase());
    m_deleted.clear();
    fillVersions();
}

void TDBUpgradeFrm::fillVersions()
{
    // Reset first: clearing the list can change its current row, and lbVers1Click's storeMemo must
    // then copy no memo text into the freshly loaded rows.
    m_shownRow = -1;
    m_cbVers->clear();
    m_lbVers->clear();
    for (const RUpgrade &r : m_rows) {
        m_cbVers->addItem(r.Version);
        m_lbVers->addItem(r.Version);
    }
    // No version is preselected, so the upgrade button stays disabled until the user picks the one
    // they come from.
    m_cbVers->setCurrentIndex(-1);
    lbVers1Click();
}

RUpgrade *TDBUpgradeFrm::selected()
{
    const int row = m_lbVers->currentRow();
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

void TDBUpgradeFrm::storeMemo()
{
    // m_shownRow is -1 while the memo shows no row, and then nothing is written.
    if (m_shownRow >= 0 && m_shownRow < m_rows.size())
        m_rows[m_shownRow].SqlText = m_sqls->toPlainText();
}

void TDBUpgradeFrm::updateButtons()
{
    m_upgrade->setEnabled(m_cbVers->currentIndex() >= 0);
    const bool any = selected() != nullptr;
    m_rename->setEnabled(any);
    m_delete->setEnabled(any);
    // Read-only with no selected row, so no text can be typed that has no row to go into.
    m_sqls->setReadOnly(!any);
    m_test->setEnabled(!m_sqls->toPlainText().isEmpty());
}

bool TDBUpgradeFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_image && event->type() == QEvent::MouseButtonDblClick)
        Image1DblClick();
    else if (watched == m_sqls && event->type() == QEvent::FocusOut)
        storeMemo();
    // Events are never swallowed; the widgets still get their double-clicks and focus changes.
    return QDialog::eventFilter(watched, event);
}

void TDBUpgradeFrm::Image1DblClick()
{
    // The count never resets while the dialog lives: double-clicks 1 and 2 do nothing, and the 3rd
    // and later ones show the button.
    if (++m_imageClicks >= 3)
        m_config->setVisible(true);
}

void TDBUpgradeFrm::btnConfig1Click()
{
    // Opens the editor as a second modal dialog on the current version; once it is accepted, the
    // rows are reloaded from the database so this page sees the saved scripts.
    if (EditUpgradeScripts(this, m_cbVers->currentText()) == QDialog::Accepted) {
        QThread::msleep(100);
        reload();
    }
}

bool TDBUpgradeFrm::runScript(const QString &script, bool commit)
{
    // The callbacks drive the progress bar: its maximum is the count given at start and its value
    // the line reached. commit is true for the real upgrade and false for the test button.
    TUpgradeRunner runner(AppDatabase(), QFileInfo(AppPaths::ProgramFilePath()).absolutePath());
    runner.onStart = [this](int count) {
        m_progress->setMaximum(count);
        m_progress->setValue(0);
    };
    runner.onProgress = [this](int line) { m_progress->setValue(line); };
    return runner.RunScript(script, commit);
}

void TDBUpgradeFrm::UpgradeAction1Execute()
{
    if (m_cbVers->currentIndex() < 0) {
        ShowText(QStringLiteral("必须选择升级方式"));
        return;
    }
    // The version is found by its text rather than by the combo index; with two rows of the same
    // text, the first one's script runs.
    const QString version = m_cbVers->currentText();
    const RUpgrade *found = nullptr;
    for (const RUpgrade &r : m_rows)
        if (r.Version == version) {
            found = &r;
            break;
        }
    if (!found) {
        ShowText(QStringLiteral("没有定位到该版本记录"));
        return;
    }
    // On failure the dialog stays open; on success it closes and the user is asked to restart.
    if (!runScript(found->SqlText, true))
        return;
    ShowText(QStringLiteral("\r\n恭喜! 数据库升级成功,软件将重新启动!"));
    accept();
    ShellPrompts().restart();
}

void TDBUpgradeFrm::lbVers1Click()
{
    // The memo is saved into the row it showed before switching, then the newly selected row's
    // script is shown and m_shownRow follows the selection.
    storeMemo();
    const RUpgrade *r = selected();
    m_shownRow = r ? m_lbVers->currentRow() : -1;
    m_sqls->setPlainText(r ? r->SqlText : QString());
    updateButtons();
}

void TDBUpgradeFrm::Action1Execute()
{
    QString name;
    if (!ShellPrompts().inputQuery(this, QStringLiteral("新增"), QStringLiteral("版本代号 "),
                                   name) ||
        name.isEmpty())
        return;
    // The shown row's edits are stored before the new row is added and selected.
    storeMemo();
    // Id 0: Action3Execute records for deletion only ids above 0, so removing this row before
    // saving leaves m_deleted unchanged.
    m_rows << RUpgrade{0, name, QString()};
    m_lbVers->addItem(name);
    m_cbVers->addItem(name);
    // Selecting the new row emits currentRowChanged, which runs lbVers1Click and shows the empty
    // script.
    m_lbVers->setCurrentRow(m_lbVers->count() - 1);
}

void TDBUpgradeFrm::Action2Execute()
{
    RUpgrade *r = selected();
    if (!r)
        return;
    QString name = r->Version;
    if (!ShellPrompts().inputQuery(this, QStringLiteral("重命名"), QStringLiteral("版本代号 "),
                                   name) ||
        name.isEmpty())
        return;
    // One row index names the item in both the list and the combo box, since both follow the order
    // of m_rows.
    const int row = m_lbVers->currentRow();
    r->Version = name;
    m_lbVers->item(row)->setText(name);
    m_cbVers->setItemText(row, name);
}

void TDBUpgradeFrm::Action3Execute()
{
    RUpgrade *r = selected();
    if (!r)
        return;
    const int row = m_lbVers->currentRow();
    // Rows with an id above 0 are remembered so Button3Click can pass them to SaveUpgrades.
    if (r->Id > 0)
        m_deleted << r->Id;
    // Cleared before removal: afterwards the index would name the next row, and storeMemo would
    // copy the removed row's memo into it.
    m_shownRow = -1;
    m_rows.removeAt(row);
    m_cbVers->removeItem(row);
    delete m_lbVers->takeItem(row);
    // Shows the script of whatever row is now current, or an empty read-only memo.
    lbVers1Click();
}

void TDBUpgradeFrm::TestAction4Execute()
{
    if (!selected()) {
        ShowText(QStringLiteral("必须选择一个版本"));
        return;
    }
    // The memo is stored first so the row keeps the tested text; the run is made with commit
    // false.
    storeMemo();
    if (runScript(m_sqls->toPlainText(), false))
        ShowText(QStringLiteral("\r\nOK! 测试成功!!!"));
}

void TDBUpgradeFrm::Button3Click()
{
    // The memo's latest text goes into m_rows before all rows are saved with the ids to delete;
    // m_deleted is then cleared so those ids are not passed again.
    storeMemo();
    SaveUpgrades(AppDatabase(), m_rows, m_deleted);
    m_deleted.clear();
    ShowText(QStringLiteral("保存成功"));
    accept();
}

void TDBUpgradeFrm::ShowUpgrade(QWidget *owner)
{
    TDBUpgradeFrm frm(owner, UpgradePage);
    frm.exec();
}

int TDBUpgradeFrm::EditUpgradeScripts(QWidget *owner, const QString &version)
{
    TDBUpgradeFrm frm(owner, EditPage);
    // Selects the row whose text equals version exactly, or row 0 when none does; setting the row
    // shows its script through lbVers1Click. The result of exec() is what btnConfig1Click compares
    // with Accepted.
    if (frm.m_lbVers->count() > 0) {
        const auto found = frm.m_lbVers->findItems(version, Qt::MatchExactly);
        frm.m_lbVers->setCurrentRow(found.isEmpty() ? 0 : frm.m_lbVers->row(found.first()));
    }
    return frm.exec();
}
