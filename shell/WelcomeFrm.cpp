/*
 * Shows the "首次使用" page with five numbered steps and a check box that stops the page from being
 * shown again. The box is the inverse of the StartPrompt setting: it is checked when the stored
 * value is false. Each click writes the new inverse at once, so the choice holds however the
 * dialog is closed.
 */
#include "shell/WelcomeFrm.h"

#include "core/KeyValue.h"
#include "core/SettingsKeys.h"
#include "ui/DialogButtons.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TWelcomeFrm::TWelcomeFrm(QWidget *owner) : QDialog(owner), TFormBase(this)
{
    setObjectName(QStringLiteral("WelcomeFrm"));
    setWindowTitle(QStringLiteral("首次使用"));
    auto *layout = new QGridLayout(this);
    auto *heading = new QLabel(QStringLiteral("快速使用本软件"));
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);
    layout->addWidget(heading, 0, 0, 1, 2);
    const QStringList steps{QStringLiteral("1.了解学习"),
                            QStringLiteral("通过演示数据快速了解软件功能及界面，并理解设计思路"),
                            QStringLiteral("2.初始化演示数据,准备试用"),
                            QStringLiteral("文件 -> 初始化数据"),
                            QStringLiteral("3.设置必要的基础资料"),
                            QStringLiteral("在资料菜单下的仓库、货品、客户、供应商、部门及员工"),
                            QStringLiteral("4.初始库存及价格"),
                            QStringLiteral("分别为各个仓库做盘点单(盘盈)来初始化库存及价格"),
                            QStringLiteral("5.库存查询校正,开始日常业务操作"),
                            QStringLiteral("库存初始完成后,即可开始正常的出入库工作")};
    // Steps come in pairs, title then text: pair i=0 fills grid rows 1 and 2, and the last pair
    // (i=8) fills rows 9 and 10.
    for (int i = 0; i < steps.size(); i += 2) {
        auto *title = new QLabel(steps[i]);
        QFont tf = title->font();
        tf.setBold(true);
        title->setFont(tf);
        layout->addWidget(title, 1 + i, 0, 1, 2);
        layout->addWidget(new QLabel(steps[i + 1]), 2 + i, 1);
    }
    m_check = new QCheckBox(QStringLiteral("我已经看过了，以后请不要再显示此页面"));
    m_check->setObjectName(QStringLiteral("CheckBox1"));
    auto *close = new QPushButton(QStringLiteral("关闭"));
    close->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(m_check, 12, 0, 1, 2);
    layout->addWidget(close, 13, 1, Qt::AlignRight);

    // Set before the connect; clicked fires only on user clicks, so this does not write the
    // setting back.
    m_check->setChecked(!VariantToBool(TKeyValue::GetValue(SettingsKey::StartPrompt)));
    connect(m_check, &QCheckBox::clicked, this, &TWelcomeFrm::CheckBox1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TWelcomeFrm::CheckBox1Click()
{
    TKeyValue::SetValue(SettingsKey::StartPrompt, !m_check->isChecked());
}

void TWelcomeFrm::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, e.g. restoring the window; only the program's
    // own show resizes the dialog.
    if (!event->spontaneous())
        FixDialogSize(this);
    QDialog::showEvent(event);
}

void TWelcomeFrm::Execute(QWidget *owner)
{
    TWelcomeFrm frm(owner);
    frm.exec();
}
