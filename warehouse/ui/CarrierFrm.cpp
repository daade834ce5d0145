/*
 * Shows the carry-forward dialog around one TStockCarrier: a warning, an end date that starts at
 * today, a progress bar, and run and cancel buttons. Run asks for confirmation, runs the carrier
 * to the chosen date and closes with mrOk. Cancel closes with mrCancel. The carrier reports
 * progress through CalcProgressEvent, which the constructor sets before any run and which this
 * window turns into bar values and throttled repaints.
 */
#include "warehouse/ui/CarrierFrm.h"

#include "core/Messages.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdMemo.h"
#include "warehouse/stock/StockCarrier.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

TCarrierFrm::TCarrierFrm(QWidget *owner)
    : TModalWindow(owner), m_carrier(std::make_unique<TStockCarrier>())
{
    setObjectName(u"CarrierFrm"_s);
    setWindowTitle(u"结转"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // The fixed size together with the fixed-size dialog hint keeps the window from being resized.
    setFixedSize(438, 305);

    auto *layout = new QGridLayout(this);
    auto *warning = new QLabel(u"警告："_s, this);
    warning->setObjectName(u"Label1"_s);
    warning->setStyleSheet(u"color: red; font-weight: bold;"_s);
    layout->addWidget(warning, 0, 0, 1, 2);

    m_memo = new TzdMemo(this);
    m_memo->setObjectName(u"Memo1"_s);
    m_memo->setReadOnly(true);
    // The warning keeps one colour whatever has the focus (the question box takes it).
    m_memo->setFocusPolicy(Qt::NoFocus);
    QPalette warn = m_memo->palette();
    warn.setColor(QPalette::Base, QColor(Qt::yellow));
    m_memo->setPalette(warn);
    // The empty strings between the points become blank lines once the list is joined with
    // newlines.
    m_memo->setPlainText(QStringList{
        u""_s, u"1.先根据截止日期统计库存及单价并作为期初数据；"_s, u""_s,
        u"2.然后删除截止日期前的所有单据；"_s, u""_s,
        u"3.适当的结转有助于加快库存及成本的核算速度；"_s, u""_s,
        u"4.建议根据实际业务量按每月、每季度或每年结转一次；"_s, u""_s,
        u"再次提醒，该操作将删除截止日期前的所有单据，建议操作前做好"_s, u"数据备份。"_s}
                             .join(QLatin1Char('\n')));
    layout->addWidget(m_memo, 1, 0, 1, 2);

    auto *dateLabel = new QLabel(u"截止日期"_s, this);
    dateLabel->setObjectName(u"Label2"_s);
    layout->addWidget(dateLabel, 2, 0);
    m_date = new TzdDateTimePicker(this);
    m_date->setObjectName(u"dtpCarryDate1"_s);
    m_date->SetAsDate(QDate::currentDate());
    layout->addWidget(m_date, 2, 1);

    auto *progressLabel = new QLabel(u"进度"_s, this);
    progressLabel->setObjectName(u"Label8"_s);
    layout->addWidget(progressLabel, 3, 0);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ProgressBar1"_s);
    m_progress->setValue(0);
    layout->addWidget(m_progress, 3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_run = new QPushButton(u"结转"_s, this);
    m_run->setObjectName(u"Button1"_s);
    buttons->addWidget(m_run);
    m_cancel = new QPushButton(u"取消"_s, this);
    m_cancel->setObjectName(u"Button2"_s);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons, 4, 0, 1, 2);

    m_carrier->CalcProgressEvent = [this](int count, int position) {
        CalcProgress(count, position);
    };
    connect(m_run, &QPushButton::clicked, this, &TCarrierFrm::Button1Click);
    connect(m_cancel, &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });
}

TCarrierFrm::~TCarrierFrm() = default;

void TCarrierFrm::Button1Click()
{
    const QString text = m_date->GetAsDate().toDate().toString(u"yyyy-MM-dd"_s);
    if (ShowMessage(
            {MsgKind::Question, MsgButtons::OkCancel, u"确定要结转至 %1 吗?\t"_s.arg(text), {}}) !=
        MsgAnswer::Ok)
        return;
    // The date read back from its text, without a time part.
    m_carrier->Run(QDate::fromString(text, u"yyyy-MM-dd"_s));
    // This line is reached only when Run returns. An exception out of Run skips both the message
    // and the close.
    ShowInfo(u"结转操作成功!"_s);
    CloseWith(mrOk);
}

void TCarrierFrm::CalcProgress(int count, int position)
{
    // Position equal to count means no ware is done yet, so the bar is reset to empty. This also
    // covers a count of 0.
    if (position == count) {
        m_progress->setValue(0);
        m_painted.Reset();
        return;
    }
    m_progress->setMaximum(count);
    // The bar shows the wares done. Example: count 200 and position 150 give 50 of 200, and
    // position 0 gives 200 of 200, a full bar. Position 0 always repaints, so the full bar is
    // painted whatever the throttle says.
    m_progress->setValue(count - position);
    // The run holds the event loop: the window is painted here, where the question box
    // stood too, without letting any input through inside the transaction.
    if (position == 0 || m_painted.Due())
        repaint();
}
