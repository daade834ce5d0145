#pragma once

#include "ui/FormBase.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class TzdMemo;

// "每日一贴": one tip drawn at random from those its opener adds.
class TTipsFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TTipsFrm(QWidget *owner = nullptr);

    void AddTip(const QString &text) { m_tips << text; }
    void ShowRandomTip();
    void CheckBox1Click();
    QString Tip() const;

    // Menu "每日一贴": the program's tips, one drawn, modal.
    static void Execute(QWidget *owner, const QStringList &tips);

protected:
    // Shown at the size it opens with, as the other small dialogs.
    void showEvent(QShowEvent *event) override;

private:
    QStringList m_tips;
    TzdMemo *m_memo;
    QCheckBox *m_prompt;
};
