#pragma once

#include "ui/TADlgFrm.h"

class TzdMemo;

// "错误与缺陷报告": the report text for the user to complete, sent on OK.
class TBuggerFrm : public TADlgFrm
{
    Q_OBJECT

public:
    TBuggerFrm(QWidget *owner, const QString &exceptionMessage, const QString &exceptionClass);

    TzdMemo *Memo1() const { return m_memo; }

protected:
    // OK sends the report; a failed send keeps the dialog open for another try.
    bool CloseQuery(int result) override;

private:
    TzdMemo *m_memo;
};
