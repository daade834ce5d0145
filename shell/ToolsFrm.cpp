/*
 * Edits and runs the user's tool links. TToolsFrm lists the stored links, keeping each id in its
 * item's user data. It opens TToolEditorFrm to create a link (id -1) or change one, and it deletes
 * the selected link. The editor loads the link and switches its fields between web address and
 * file; CloseQuery checks the fields and then inserts or updates the link. RunToolLink opens a
 * stored link through the desktop or starts it as a program.
 */
#include "shell/ToolsFrm.h"

#include "core/Messages.h"
#include "shell/ShellPrompts.h"
#include "ui/DesktopOpen.h"
#include "ui/TzdEdit.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

void pickFirst()
{
    MsgRequest r;
    r.text = QStringLiteral("请先从列表中选中一个项目再操作.");
    r.title = QStringLiteral("提示");
    ShowMessage(r);
}

// A named edit with no parent; the layout it is added to takes it over.
TzdEdit *edit(const char *name)
{
    auto *e = new TzdEdit;
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

TToolsFrm::TToolsFrm(QWidget *owner) : TAInfoDlgFrm(owner)
{
    setObjectName(QStringLiteral("ToolsFrm"));
    setWindowTitle(QStringLiteral("工具菜单设置"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("ListBox1"));
    auto *add = new QPushButton(QStringLiteral("创建新链接..."));
    add->setObjectName(QStringLiteral("Button1"));
    auto *props = new QPushButton(QStringLiteral("属性..."));
    props->setObjectName(QStringLiteral("Button2"));
    auto *del = new QPushButton(QStringLiteral("删除(&D)"));
    del->setObjectName(QStringLiteral("Button3"));
    auto *layout = new QGridLayout(ClientArea());
    layout->addWidget(new QLabel(QStringLiteral("要新建链接，请单击“创建新链接”按钮。")), 0, 0, 1,
                      2);
    layout->addWidget(m_list, 1, 0, 4, 1);
    layout->addWidget(add, 1, 1);
    layout->addWidget(props, 2, 1);
    layout->addWidget(del, 3, 1);
    auto *hint = new QLabel(
        QStringLiteral("要删除或修改项目，请先选定列表中的项目，然后单击“删除”或“属性”按钮"));
    hint->setWordWrap(true);
    layout->addWidget(hint, 5, 0, 1, 2);
    connect(add, &QPushButton::clicked, this, &TToolsFrm::Button1Click);
    connect(props, &QPushButton::clicked, this, &TToolsFrm::Button2Click);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TToolsFrm::Button2Click);
    connect(del, &QPushButton::clicked, this, &TToolsFrm::Button3Click);
    FillList();
}

void TToolsFrm::FillList()
{
    m_list->clear();
    // The list is rebuilt from storage, in LoadAll's order.
    for (const TLink &l : TLink::LoadAll()) {
        auto *item = new QListWidgetItem(l.Title, m_list);
        item->setData(Qt::UserRole, l.Id);
    }
}

bool TToolsFrm::selectedId(int *id)
{
    QListWidgetItem *item = m_list->currentItem();
    // A current item alone is not enough: it must also be selected, or the user is told to pick
    // one first.
    if (!item || !item->isSelected()) {
        pickFirst();
        return false;
    }
    *id = item->data(Qt::UserRole).toInt();
    return true;
}

void TToolsFrm::Button1Click()
{
    TToolEditorFrm editor(this, -1);
    // The whole list is reloaded, so the new link appears with its stored id.
    if (editor.exec() == QDialog::Accepted)
        FillList();
}

void TToolsFrm::Button2Click()
{
    int id = 0;
    if (!selectedId(&id))
        return;
    TToolEditorFrm editor(this, id);
    if (editor.exec() == QDialog::Accepted)
        m_list->currentItem()->setText(editor.Link().Title);
}

void TToolsFrm::Button3Click()
{
    int id = 0;
    if (!selectedId(&id))
        return;
    if (!ConfirmDelete(m_list->currentItem()->text()))
        return;
    TLink link;
    // The row leaves the list even when the link no longer loads. takeItem hands the item over, so
    // it is deleted here.
    if (link.Load(id))
        link.Delete();
    delete m_list->takeItem(m_list->currentRow());
}

void TToolsFrm::Execute(QWidget *owner)
{
    TToolsFrm frm(owner);
    frm.exec();
}

TToolEditorFrm::TToolEditorFrm(QWidget *owner, int id) : TADlgFrm(owner)
{
    setObjectName(QStringLiteral("ToolEditorFrm"));
    setWindowTitle(QStringLiteral("工具属性"));
    m_title = edit("edtTitle");
    m_web = new QRadioButton(QStringLiteral("网页链接"));
    m_web->setObjectName(QStringLiteral("RadioButton1"));
    m_url = edit("edtUrl");
    m_file = new QRadioButton(QStringLiteral("文档或应用程序"));
    m_file->setObjectName(QStringLiteral("RadioButton2"));
    m_path = edit("edtFile");
    m_browse = new QPushButton(QStringLiteral("浏览(&D)..."));
    m_browse->setObjectName(QStringLiteral("Button1"));
    m_note = edit("edtNote");
    auto *layout = new QGridLayout(ClientArea());
    layout->addWidget(new QLabel(QStringLiteral("标题")), 0, 0);
    layout->addWidget(m_title, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("(必填)")), 0, 2);
    layout->addWidget(m_web, 1, 0, 1, 3);
    layout->addWidget(m_url, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("(网址)")), 2, 2);
    layout->addWidget(m_file, 3, 0, 1, 3);
    layout->addWidget(m_path, 4, 1);
    layout->addWidget(m_browse, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("描述")), 5, 0);
    layout->addWidget(m_note, 5, 1, 1, 2);
    connect(m_web, &QRadioButton::clicked, this, &TToolEditorFrm::RadioButton1Click);
    connect(m_file, &QRadioButton::clicked, this, &TToolEditorFrm::RadioButton1Click);
    connect(m_browse, &QPushButton::clicked, this, &TToolEditorFrm::Button1Click);

    if (id < 0 || !m_link.Load(id)) {
        m_link = TLink();
        m_web->setChecked(true);
        m_url->setText(QStringLiteral("http://"));
    } else {
        m_title->setText(m_link.Title);
        m_note->setText(m_link.Note);
        if (m_link.IsWebLink()) {
            m_web->setChecked(true);
            m_url->setText(m_link.lpParameters);
        } else {
            m_file->setChecked(true);
            m_path->setText(m_link.lpFile);
        }
    }
    // Brings the enabled fields and the path text in line with the checked button.
    RadioButton1Click();
}

void TToolEditorFrm::RadioButton1Click()
{
    // Switching to web overwrites the path with the opener's name, so a typed file path is lost.
    // Switching back clears the path only when it still holds that name.
    const bool web = m_web->isChecked();
    m_url->setEnabled(web);
    m_path->setEnabled(!web);
    m_browse->setEnabled(!web);
    // A web link opens with the desktop's opener; the stored name stays the link's mark.
    if (web)
        m_path->setText(PlatformOpenerName());
    else if (m_path->text() == PlatformOpenerName())
        m_path->clear();
}

void TToolEditorFrm::Button1Click()
{
    const QString file = ShellPrompts().chooseFile(this);
    // A cancelled prompt returns empty and leaves the path as it was.
    if (!file.isEmpty())
        m_path->setText(file);
}

bool TToolEditorFrm::CloseQuery(int result)
{
    // Any close other than OK passes without checks or saving.
    if (result != Accepted)
        return true;
    const bool web = m_web->isChecked();
    const QString file = m_path->text().trimmed();
    const QStringList problems = ToolLinkProblems(m_title->text(), web, m_url->text(), file,
                                                  !web && QFileInfo::exists(file));
    if (!problems.isEmpty()) {
        MsgRequest r;
        r.text = ToolLinkProblemText(problems);
        r.title = QStringLiteral("提示");
        ShowMessage(r);
        // Returning false keeps the editor open after the message.
        return false;
    }
    m_link.Title = m_title->text();
    m_link.lpFile = web ? TLink::WebFile : file;
    // A document or program takes no parameters: nothing typed elsewhere reaches it.
    m_link.lpParameters = web ? m_url->text().trimmed() : QString();
    m_link.Note = m_note->text();
    // The link's Id chooses insert or update, and the storage call's result decides whether the
    // editor closes.
    return m_link.Id < 0 ? m_link.Insert() : m_link.Update();
}

void RunToolLink(int id)
{
    TLink link;
    if (!link.Load(id))
        return;
    if (link.IsWebLink()) {
        // A web link whose stored address fails IsWebAddress opens nothing.
        if (IsWebAddress(link.lpParameters))
            OpenWithDesktop(QUrl(link.lpParameters.trimmed()));
        return;
    }
    const QFileInfo file(link.lpFile);
    // startDetached is tried only for an existing executable file. Anything else, or a start that
    // fails, is handed to the desktop as a local file, so a document opens in its associated
    // program.
    if (!file.isFile() || !file.isExecutable() ||
        !QProcess::startDetached(file.absoluteFilePath(), {}))
        OpenWithDesktop(QUrl::fromLocalFile(file.absoluteFilePath()));
}
