/*
 * Lets the user clear either the business records alone or all data. The two clearing functions
 * are passed in, so Execute decides what they do. The work happens in CloseQuery when the dialog
 * is accepted, inside one transaction, and success is followed by a restart of the program.
 */
#include "shell/ClearDataFrm.h"

#include "core/DataClearing.h"
#include "core/Database.h"
#include "core/Messages.h"
#include "shell/ShellPrompts.h"

#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

TClearDataFrm::TClearDataFrm(QWidget *owner, Clearing business, Clearing all)
    : TADlgFrm(owner), m_clearBusiness(std::move(business)), m_clearAll(std::move(all))
{
    setObjectName(QStringLiteral("ClearDataFrm"));
    setWindowTitle(QStringLiteral("数据清理"));
    m_business = new QRadioButton(QStringLiteral("仅业务数据，指各类单据，包括："));
    m_business->setObjectName(QStringLiteral("RadioButton1"));
    m_all = new QRadioButton(QStringLiteral("所有数据，包括基础资料部份"));
    m_all->setObjectName(QStringLiteral("RadioButton2"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(new QLabel(QStringLiteral("请选择清除范围:")));
    layout->addWidget(m_business);
    layout->addWidget(new QLabel(QStringLiteral("计划、申请、订单、到货、发票、付款、其他应付单，"
                                                "入库单、出库单、调拨单、盘点单、库存结转等")));
    layout->addWidget(m_all);
    auto *note = new QLabel(QStringLiteral(
        "除以上的各类单据外，还包括清除所有的基础资料数据，初次使用时可选用此项来初始化"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(new QLabel(QStringLiteral("警告：")));
    layout->addWidget(new QLabel(QStringLiteral("数据清除之后将不可恢复！")));
}

bool TClearDataFrm::CloseQuery(int result)
{
    // Cancelling or closing always goes through.
    if (result != Accepted)
        return true;
    // Returning false keeps the dialog open for another choice.
    if (!m_business->isChecked() && !m_all->isChecked()) {
        ShowInfo(QStringLiteral("必须选择要清除的数据范围!"));
        return false;
    }
    if (!ConfirmDelete(QStringLiteral("所选中的数据")))
        return false;
    {
        TDatabase &db = AppDatabase();
        Transaction tx(db); // an error rolls back and reaches the error reporter
        // Business data is cleared in either case; "所有数据" adds m_clearAll on top, and the commit
        // takes both together.
        m_clearBusiness(db);
        if (m_all->isChecked())
            m_clearAll(db);
        tx.commit();
    }
    // Reached only after the commit; an error leaves through the exception without a restart.
    ShowText(QStringLiteral("\r\n数据初始完成,软件将重新启动!"));
    // The restart closes the main window: after this dialog has ended.
    QTimer::singleShot(0, [] { ShellPrompts().restart(); });
    return true;
}

void TClearDataFrm::Execute(QWidget *owner)
{
    // qOverload picks the overloads that take only the database.
    TClearDataFrm frm(owner, qOverload<TDatabase &>(&ClearBusinessData),
                      qOverload<TDatabase &>(&ClearAllData));
    frm.exec();
}
