#pragma once

#include "ui/FormBase.h"

#include <QDialog>

class QCheckBox;

// "首次使用": the first steps, and whether the page is shown again (keyvalue key 2).
class TWelcomeFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TWelcomeFrm(QWidget *owner = nullptr);

    QCheckBox *CheckBox1() const { return m_check; }
    void CheckBox1Click();

    // Menu "首次使用": the page, modal.
    static void Execute(QWidget *owner);

protected:
    // Shown at the size it opens with, as the other small dialogs.
    void showEvent(QShowEvent *event) override;

private:
    QCheckBox *m_check;
};
