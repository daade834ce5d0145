/*
 * Edits the automatic backup's schedule and folder, and runs a backup or a restore on the spot.
 * EditBackupSettings loads the stored settings into the dialog and stores them again on OK. The
 * backup and restore buttons act at once, apart from OK, and ask for a file starting in the folder
 * the edit names. A restore ends with the dialog closing and the program restarting.
 */
#include "shell/BackupFrm.h"

#include "core/Backup.h"
#include "core/ChosenPath.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "shell/ShellPrompts.h"
#include "ui/FileDialogs.h"
#include "ui/TzdEdit.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmBackup::TFrmBackup(QWidget *owner) : TADlgFrm(owner)
{
    setObjectName(QStringLiteral("FrmBackup"));
    setWindowTitle(QStringLiteral("备份设置与恢复"));

    auto *plan = new QGroupBox(QStringLiteral("备份计划"));
    plan->setObjectName(QStringLiteral("RadioGroup1"));
    m_schedule = new QButtonGroup(this);
    auto *planLayout = new QVBoxLayout(plan);
    const QStringList items{QStringLiteral("不备份"), QStringLiteral("每次系统退出时备份"),
                            QStringLiteral("每周星期一备份"), QStringLiteral("每月一号备份")};
    // Button ids are the indexes 0 to 3, and the checked id is the schedule value that gets
    // stored.
    for (int i = 0; i < items.size(); ++i) {
        auto *r = new QRadioButton(items[i]);
        r->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        m_schedule->addButton(r, i);
        planLayout->addWidget(r);
    }

    auto *dirBox = new QGroupBox(QStringLiteral("备份目录"));
    m_backDir = new TzdEdit;
    m_backDir->setObjectName(QStringLiteral("edtBackDir1"));
    m_backDir->setPlaceholderText(QStringLiteral("不填写时备份到数据文件夹 %1")
                                      .arg(QDir::toNativeSeparators(AutoBackupFolder(QString()))));
    auto *pick = new QPushButton(QStringLiteral("..."));
    pick->setObjectName(QStringLiteral("Button2"));
    auto *dirLayout = new QGridLayout(dirBox);
    dirLayout->addWidget(m_backDir, 0, 0);
    dirLayout->addWidget(pick, 0, 1);
    // The backup is written by this program, so the folder is one of this machine.
    dirLayout->addWidget(new QLabel(QStringLiteral("注意：这里指的是运行本程序的机器的目录.")), 1,
                         0, 1, 2);

    auto *backup = new QPushButton(QStringLiteral("备份"));
    backup->setObjectName(QStringLiteral("Button3"));
    auto *restore = new QPushButton(QStringLiteral("恢复"));
    restore->setObjectName(QStringLiteral("Button1"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(backup);
    buttons->addWidget(restore);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(plan);
    layout->addWidget(dirBox);
    layout->addLayout(buttons);

    connect(pick, &QPushButton::clicked, this, &TFrmBackup::Button2Click);
    connect(backup, &QPushButton::clicked, this, &TFrmBackup::Button3Click);
    connect(restore, &QPushButton::clicked, this, &TFrmBackup::Restore);
}

int TFrmBackup::Schedule() const
{
    // -1 when no button is checked.
    return m_schedule->checkedId();
}

void TFrmBackup::SetSchedule(int typeId)
{
    // An unknown id leaves the buttons as they are.
    if (QAbstractButton *b = m_schedule->button(typeId))
        b->setChecked(true);
}

QString TFrmBackup::BackDir() const
{
    return WithTrailingSeparator(m_backDir->text());
}

void TFrmBackup::SetBackDir(const QString &dir)
{
    m_backDir->setText(dir);
}

void TFrmBackup::Button2Click()
{
    // Cancelling the choice keeps the current text.
    const QString dir = ShellPrompts().chooseDirectory(this, m_backDir->text());
    if (!dir.isEmpty())
        m_backDir->setText(dir);
}

void TFrmBackup::Button3Click()
{
    const QString file =
        ShellPrompts().chooseBackupFile(this, AutoBackupFolder(m_backDir->text()), true);
    // Stops on a cancelled choice, or when PathServes refuses the file for writing.
    if (file.isEmpty() || !PathServes(file, TPathUse::WriteFile, QStringLiteral("备份文件")))
        return;
    try {
        BackupDatabase(AppDatabase(), file);
    } catch (const EDatabaseError &e) {
        // On failure the error text is shown and the success message is skipped.
        ShowText(QStringLiteral("\r\n") + e.message());
        return;
    }
    ShowText(QStringLiteral("\r\n备份操作执行成功!"));
}

void TFrmBackup::Restore()
{
    const QString file =
        ShellPrompts().chooseBackupFile(this, AutoBackupFolder(m_backDir->text()), false);
    if (file.isEmpty() || !PathServes(file, TPathUse::ReadFile, QStringLiteral("要恢复的备份文件")))
        return;
    MsgRequest ask;
    ask.kind = MsgKind::Warning;
    ask.buttons = MsgButtons::OkCancel;
    ask.text = QStringLiteral("\r\n您确定要进行数据恢复操作吗?\t");
    // Any answer but OK leaves the database untouched.
    if (ShowMessage(ask) != MsgAnswer::Ok)
        return;
    try {
        RestoreDatabase(AppDatabase(), file);
    } catch (const EDatabaseError &e) {
        ShowText(QStringLiteral("\r\n") + e.message());
        return;
    }
    ShowText(QStringLiteral("\r\n恢复操作执行成功,软件将重新启动!"));
    // Nothing read before the restore may stay in memory: start afresh.
    reject();
    ShellPrompts().restart();
}

bool TFrmBackup::EditBackupSettings(QWidget *owner)
{
    TBackupSettings s = LoadBackupSettings(AppDatabase());
    TFrmBackup frm(owner);
    frm.SetSchedule(s.TypeId);
    frm.SetBackDir(s.BackDir);
    // A failed save shows the error and reopens the same dialog, still holding the user's entries;
    // only a cancel or a successful save ends the loop.
    for (;;) {
        if (frm.exec() != QDialog::Accepted)
            return false;
        try {
            SaveBackupSettings(AppDatabase(), {frm.Schedule(), frm.BackDir()});
        } catch (const EDatabaseError &e) {
            ShowInfo(e.message());
            continue;
        }
        // Warns only after a successful save, and only when a schedule other than BackupNever has
        // no folder.
        if (frm.Schedule() != BackupNever && frm.BackDir().isEmpty())
            ShowInfo(QStringLiteral("没有填写备份目录,自动备份将写入数据文件夹:\r\n%1")
                         .arg(QDir::toNativeSeparators(AutoBackupFolder(QString()))));
        return true;
    }
}
