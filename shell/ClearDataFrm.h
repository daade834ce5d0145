#pragma once

#include "ui/TADlgFrm.h"

#include <functional>

class QRadioButton;
class TDatabase;

// "数据清理": empties the business documents, or everything including the master data, in
// one transaction, and then restarts the program.
class TClearDataFrm : public TADlgFrm
{
    Q_OBJECT

public:
    using Clearing = std::function<bool(TDatabase &db)>;
    TClearDataFrm(QWidget *owner, Clearing business, Clearing all);

    // Menu "初始化数据...".
    static void Execute(QWidget *owner);

protected:
    bool CloseQuery(int result) override;

private:
    QRadioButton *m_business;
    QRadioButton *m_all;
    Clearing m_clearBusiness;
    Clearing m_clearAll;
};
