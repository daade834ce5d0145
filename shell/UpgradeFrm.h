#pragma once

#include "core/Upgrade.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TzdMemo;

// "数据升级": runs the stored script of the version the user comes from; its hidden page
// "编写" ("升级配置") edits the scripts.
class TDBUpgradeFrm : public QDialog
{
    Q_OBJECT

public:
    enum Page { UpgradePage, EditPage };
    TDBUpgradeFrm(QWidget *owner, Page page);

    // Menu "从旧版本升级...".
    static void ShowUpgrade(QWidget *owner);
    // The editor, with the version (or the first one) selected; the dialog's result.
    static int EditUpgradeScripts(QWidget *owner, const QString &version);

    void Image1DblClick();
    void btnConfig1Click();
    void UpgradeAction1Execute(); // "确定" of page "升级"
    // Page "编写".
    void lbVers1Click();
    void Action1Execute();     // "新增"
    void Action2Execute();     // "重命名"
    void Action3Execute();     // "删除"
    void TestAction4Execute(); // "测试"
    void Button3Click();       // "确定"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload();
    void fillVersions();
    void storeMemo();
    void updateButtons();
    RUpgrade *selected();
    bool runScript(const QString &script, bool commit);

    QStackedWidget *m_pages;
    QComboBox *m_cbVers;
    QProgressBar *m_progress;
    QPushButton *m_upgrade;
    QLabel *m_image;
    QPushButton *m_config;
    int m_imageClicks = 0;
    QListWidget *m_lbVers;
    TzdMemo *m_sqls;
    QPushButton *m_rename;
    QPushButton *m_delete;
    QPushButton *m_test;
    QList<RUpgrade> m_rows;
    QList<int> m_deleted;
    int m_shownRow = -1;
};
