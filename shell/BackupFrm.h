#pragma once

#include "ui/TADlgFrm.h"

class QButtonGroup;
class QPushButton;
class TzdEdit;

// "备份设置与恢复": the schedule and folder of the automatic backup, a backup now and a
// restore.
class TFrmBackup : public TADlgFrm
{
    Q_OBJECT

public:
    explicit TFrmBackup(QWidget *owner = nullptr);

    int Schedule() const;
    void SetSchedule(int typeId);
    // The folder, with a trailing separator added when missing.
    QString BackDir() const;
    void SetBackDir(const QString &dir);

    void Button2Click(); // "..."
    void Button3Click(); // "备份"
    void Restore();      // "恢复"

    // Menu "备份设置与恢复": the dialog on the stored settings, which OK stores.
    static bool EditBackupSettings(QWidget *owner);

private:
    QButtonGroup *m_schedule;
    TzdEdit *m_backDir;
};
