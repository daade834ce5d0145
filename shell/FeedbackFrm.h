#pragma once

#include "core/Feedback.h"
#include "ui/TADlgFrm.h"

class QCheckBox;
class TzdEdit;
class TzdMemo;

// "用户反馈表": the user's remarks and contact, posted as one form field to the page of the
// error reports (a setting, none by default). Without a page nothing is sent: the clerk is
// told so, and may save the text to a file; the form keeps it until then.
class TFeedbackFrm : public TADlgFrm
{
    Q_OBJECT

public:
    explicit TFeedbackFrm(QWidget *owner = nullptr);

    TFeedback Values() const;
    void CheckBox1Click();
    void OkBtn1Click(); // "提交(&S)"

    static void Execute(QWidget *owner);

private:
    void keepUnsent();

    TzdMemo *m_note;
    TzdEdit *m_company;
    TzdEdit *m_address;
    TzdEdit *m_zip;
    TzdEdit *m_linkman;
    TzdEdit *m_linkTel;
    TzdEdit *m_email;
    QCheckBox *m_prompt;
};
