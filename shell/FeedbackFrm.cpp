/*
 * Shows the feedback form, prefilled from the company details, and on submit posts its text to the
 * configured error-report page. With no page set it offers to save the text to a file instead; the
 * dialog stays open until a post is attempted or a file is written. The prompt checkbox stores its
 * setting the moment it is clicked.
 */
#include "shell/FeedbackFrm.h"

#include "core/AppPaths.h"
#include "core/ChosenPath.h"
#include "core/Company.h"
#include "core/Httper.h"
#include "core/KeyValue.h"
#include "core/Messages.h"
#include "shell/ShellPrompts.h"
#include "ui/BugReport.h"
#include "ui/CursorGuard.h"
#include "ui/TzdEdit.h"
#include "ui/TzdMemo.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>

TFeedbackFrm::TFeedbackFrm(QWidget *owner) : TADlgFrm(owner)
{
    setObjectName(QStringLiteral("FeedbackFrm"));
    setWindowTitle(QStringLiteral("用户反馈表"));
    auto *layout = new QGridLayout(ClientArea());
    // row counts up as widgets are added, so inserting a line anywhere shifts everything below it
    // without renumbering.
    int row = 0;
    layout->addWidget(new QLabel(QStringLiteral("您可以就以下问题提出您的宝贵意见:")), row++, 0, 1,
                      2);
    for (const QString &topic :
         {QStringLiteral("1.您希望添加哪些新功能"),
          QStringLiteral("2.现有功能哪些是做得不够好，需要改进或是无用的，可以删除"),
          QStringLiteral("3.与您曾经用过的软件相比较，哪些是值得借鉴的"),
          QStringLiteral("4.您希望本公司将来研制哪一类软件"),
          QStringLiteral("5.本类软件，您的心理价位是多少"),
          QStringLiteral("6.您的需求及其他值得反馈的内容")})
        layout->addWidget(new QLabel(topic), row++, 0, 1, 2);
    m_note = new TzdMemo;
    m_note->setObjectName(QStringLiteral("MmNote1"));
    layout->addWidget(m_note, row++, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("请留下您的联系方式(不是必须)")), row++, 0, 1, 2);
    auto edit = [&](const char *name, const QString &caption) {
        auto *e = new TzdEdit;
        e->setObjectName(QLatin1String(name));
        layout->addWidget(new QLabel(caption), row, 0);
        layout->addWidget(e, row++, 1);
        return e;
    };
    m_company = edit("edtCompany1", QStringLiteral("用户名称："));
    m_address = edit("edtAddress1", QStringLiteral("通信地址："));
    m_zip = edit("edtZip1", QStringLiteral("邮政编码："));
    m_linkman = edit("edtLinkman1", QStringLiteral("联系人："));
    m_linkTel = edit("edtLinkTel1", QStringLiteral("联系电话："));
    m_email = edit("edtEmail1", QStringLiteral("E-mail："));
    m_prompt = new QCheckBox(QStringLiteral("退出系统时请显示此反馈表单"));
    m_prompt->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(m_prompt, row++, 0, 1, 2);

    OkBtn1()->setText(QStringLiteral("提交(&S)"));
    // The submit button sends first; the dialog ends after the answer.
    disconnect(OkBtn1(), nullptr, this, nullptr);
    connect(OkBtn1(), &QPushButton::clicked, this, &TFeedbackFrm::OkBtn1Click);

    // Set before clicked is connected, and setChecked does not emit clicked anyway, so loading
    // never writes the setting back.
    m_prompt->setChecked(AppKeyValue2().FeedbackPrompt());
    const TCompany &c = AppCompany();
    m_company->setText(c.CompanyName);
    m_address->setText(c.Address);
    m_zip->setText(c.Zip);
    // The company's manager serves as the contact person; E-mail has no company field and starts
    // empty.
    m_linkman->setText(c.Manager);
    m_linkTel->setText(c.Tel);
    connect(m_prompt, &QCheckBox::clicked, this, &TFeedbackFrm::CheckBox1Click);
}

TFeedback TFeedbackFrm::Values() const
{
    return {m_company->text(), m_address->text(), m_zip->text(),        m_linkman->text(),
            m_linkTel->text(), m_email->text(),   m_note->toPlainText()};
}

void TFeedbackFrm::CheckBox1Click()
{
    // Saved on each click rather than on submit, so the choice holds even when the form is
    // cancelled.
    AppKeyValue2().SetFeedbackPrompt(m_prompt->isChecked());
}

void TFeedbackFrm::OkBtn1Click()
{
    // The feedback goes to the error reports' page: one setting, empty by default.
    const QString page = BugReportSettings().url;
    if (page.isEmpty()) {
        keepUnsent();
        return;
    }
    QString reply;
    bool sent = false;
    {
        // The cursor guard and the HTTP object end with this block, so the wait cursor is gone
        // before any message is shown.
        TCursorGuard cursor(Qt::WaitCursor);
        THttper http;
        // The post is encoded as GBK, with the whole form as one value named Data.
        http.SetEncoding("GBK");
        http.SetValue(QStringLiteral("Data"), FeedbackText(Values()));
        sent = http.Post(reply, page);
    }
    if (sent)
        ShowText(QStringLiteral(":) 反馈成功！谢谢您的支持！"));
    else
        ShowText(reply.isEmpty() ? BugSendFailedText() : reply);
    accept();
}

void TFeedbackFrm::keepUnsent()
{
    MsgRequest ask;
    ask.kind = MsgKind::Question;
    ask.buttons = MsgButtons::YesNo;
    ask.text = QStringLiteral("本程序没有设置接收反馈的网页(cfg.ini 中 [BugReport] 的 Url),"
                              "反馈内容没有发送,仍保留在表单中.\r\n\r\n要把反馈内容保存到文件吗?");
    if (ShowMessage(ask) != MsgAnswer::Yes)
        return;
    // Suggests feedback.txt in the data folder; an empty choice means the clerk cancelled.
    const QString suggested = AppPaths::DataFolder() + QStringLiteral("/feedback.txt");
    const QString file = ShellPrompts().chooseSaveFile(this, suggested);
    if (file.isEmpty())
        return;
    // A non-empty refusal means the chosen path may not be written; the form stays open with its
    // text.
    if (const QString refusal =
            ChosenPathRefusal(file, TPathUse::WriteFile, QStringLiteral("保存反馈内容的文件"));
        !refusal.isEmpty()) {
        ShowText(refusal + QStringLiteral("\r\n反馈内容仍保留在表单中."));
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file untouched. The file is UTF-8, unlike the GBK post.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(FeedbackText(Values()).toUtf8()) < 0 ||
        !out.commit()) {
        ShowText(QStringLiteral("无法写入文件 %1,反馈内容仍保留在表单中.")
                     .arg(QDir::toNativeSeparators(file)));
        return;
    }
    ShowText(QStringLiteral("反馈内容已保存到:\r\n%1").arg(QDir::toNativeSeparators(file)));
    // Only a written file closes the dialog; every earlier return keeps the form open with its
    // text.
    accept();
}

void TFeedbackFrm::Execute(QWidget *owner)
{
    TFeedbackFrm frm(owner);
    frm.exec();
}
