/*
 * Shows a modal daily-tip dialog. Execute fills it with the given tips and shows one picked at
 * random, and each of the two browse buttons picks another at random. The check box writes the
 * start-up prompt setting as soon as the user clicks it.
 */
#include "shell/TipsFrm.h"

#include "core/KeyValue.h"
#include "ui/DialogButtons.h"
#include "ui/TzdMemo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShowEvent>

TTipsFrm::TTipsFrm(QWidget *owner) : QDialog(owner), TFormBase(this)
{
    setObjectName(QStringLiteral("TipsFrm"));
    setWindowTitle(QStringLiteral("每日一贴"));
    m_memo = new TzdMemo;
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_prompt = new QCheckBox(QStringLiteral("启动时显示每日一贴"));
    m_prompt->setObjectName(QStringLiteral("CheckBox1"));
    auto button = [](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto *prior = button("Button1", QStringLiteral("前一贴"));
    auto *next = button("Button2", QStringLiteral("后一贴"));
    auto *close = button("CloseBtn1", QStringLiteral("关闭"));
    auto *help = button("HelpBtn1", QStringLiteral("帮助"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("您知道吗？")), 0, 0, 1, 4);
    layout->addWidget(m_memo, 1, 0, 1, 4);
    layout->addWidget(m_prompt, 2, 0, 1, 4);
    layout->addWidget(prior, 3, 0);
    layout->addWidget(next, 3, 1);
    layout->addWidget(close, 3, 2);
    layout->addWidget(help, 3, 3);
    m_prompt->setChecked(AppKeyValue2().DailyTipPrompt());
    // Both buttons draw at random, so neither one follows an order through the tips.
    connect(prior, &QPushButton::clicked, this, &TTipsFrm::ShowRandomTip);
    connect(next, &QPushButton::clicked, this, &TTipsFrm::ShowRandomTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    // clicked fires only on the user's click, so the setChecked above writes nothing back.
    connect(m_prompt, &QCheckBox::clicked, this, &TTipsFrm::CheckBox1Click);
}

void TTipsFrm::ShowRandomTip()
{
    // With no tips, the memo keeps its text.
    if (m_tips.isEmpty())
        return;
    const int i = int(QRandomGenerator::global()->bounded(int(m_tips.size())));
    // The index lies between 0 and size-1. Tip's trimmed() removes the leading blank lines again.
    m_memo->setPlainText(QStringLiteral("\r\n\r\n") + m_tips[i]);
}

QString TTipsFrm::Tip() const
{
    return m_memo->toPlainText().trimmed();
}

void TTipsFrm::CheckBox1Click()
{
    AppKeyValue2().SetDailyTipPrompt(m_prompt->isChecked());
}

void TTipsFrm::showEvent(QShowEvent *event)
{
    // Only shows the program asks for (show or exec) fix the size; shows sent by the window
    // system, such as a restore from minimised, do not.
    if (!event->spontaneous())
        FixDialogSize(this);
    QDialog::showEvent(event);
}

void TTipsFrm::Execute(QWidget *owner, const QStringList &tips)
{
    TTipsFrm frm(owner);
    for (const QString &t : tips)
        frm.AddTip(t);
    frm.ShowRandomTip();
    frm.exec();
}
