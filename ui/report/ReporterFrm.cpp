/*
 * Provides a chooser dialog that lists the report templates of one group, previews the chosen one,
 * and creates, renames, deletes or designs templates. FillList reloads the list from TRepSet for
 * m_groupId and stores each template id in its item. GetSelected reads that id back for every
 * handler. SetGroupId fills the list. Preview and Design also need m_rep and do nothing without
 * it. New, rename and delete call static TRep functions and then refill the list. On each show,
 * ReporterPlacement moves the window near the mouse.
 */
#include "ui/report/ReporterFrm.h"

#include "core/Messages.h"
#include "report/Rep.h"
#include "report/RepSet.h"
#include "ui/DialogButtons.h"
#include "ui/WindowStacking.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Example: on a 1920x1080 screen, a 330x300 window and the cursor at (100,200) fit; top is
// 200-75=125 and left is 100-165=-65, which snaps to 10. With the cursor at (1800,900) the window
// would run off the screen, so it is centred at (795,390).
QPoint ReporterPlacement(const QPoint &cursor, const QSize &window, const QSize &screen)
{
    const int sw = screen.width(), sh = screen.height(), w = window.width(), h = window.height();
    int top, centre;
    if (cursor.y() + h > sh || cursor.x() + w > sw) {
        top = sh / 2 - h / 2;
        centre = sw / 2;
    } else {
        top = cursor.y() - h / 4;
        centre = cursor.x();
    }
    // A negative top snaps to 10, not 0; a window taller than the screen gets top 10.
    if (top < 0)
        top = 10;
    else if (top > sh - h)
        top = sh - h;
    int left = centre - w / 2;
    if (left < 0)
        left = 10;
    else if (left > sw - w)
        left = sw - w;
    return QPoint(left, top);
}

// Returned by reference, so callers can replace the prompt. The default prompt writes into value
// only when the user accepts, and returns that choice.
TReporterFrm::TInputQuery &TReporterFrm::InputQuery()
{
    static TInputQuery query = [](const QString &caption, const QString &prompt, QString &value) {
        bool ok = false;
        const QString text = QInputDialog::getText(ModalOwner(), caption, prompt,
                                                   QLineEdit::Normal, value, &ok);
        if (ok)
            value = text;
        return ok;
    };
    return query;
}

TReporterFrm::TReporterFrm(QWidget *owner) : QDialog(owner), TFormBase(this)
{
    setObjectName(u"ReporterFrm"_s);
    setWindowTitle(u"打印"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    resize(330, 300);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(u"ToolBar1"_s);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_new = bar->addAction(u"新建"_s, this, &TReporterFrm::tbNew1Click);
    m_new->setObjectName(u"tbNew1"_s);
    m_delete = bar->addAction(u"删除"_s, this, &TReporterFrm::tbDelete1Click);
    m_delete->setObjectName(u"tbDelete1"_s);
    m_rename = bar->addAction(u"重命名"_s, this, &TReporterFrm::tbRename1Click);
    m_rename->setObjectName(u"tbRename1"_s);
    m_design = bar->addAction(u"设计"_s, this, &TReporterFrm::tbDesign1Click);
    m_design->setObjectName(u"tbDesign1"_s);
    layout->addWidget(bar);

    auto *label = new QLabel(u"请选择一种打印样式"_s, this);
    label->setObjectName(u"Label1"_s);
    layout->addWidget(label);
    auto *row = new QHBoxLayout;
    m_list = new QListWidget(this);
    m_list->setObjectName(u"ListBox1"_s);
    m_list->setUniformItemSizes(true);
    m_list->setStyleSheet(u"QListWidget::item { height: 25px; }"_s);
    row->addWidget(m_list, 1);
    m_preview = new QPushButton(u"预览"_s, this);
    m_preview->setObjectName(u"Button4"_s);
    m_preview->setDefault(true);
    auto *side = new QVBoxLayout;
    side->addWidget(m_preview);
    side->addStretch(1);
    row->addLayout(side);
    layout->addLayout(row, 1);

    connect(m_preview, &QPushButton::clicked, this, &TReporterFrm::Button4Click);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { Button4Click(); });
}

void TReporterFrm::showEvent(QShowEvent *event)
{
    // FixDialogSize runs only for shows the application triggers, not ones the window system
    // sends.
    if (!event->spontaneous())
        FixDialogSize(this);
    QDialog::showEvent(event);
    if (QScreen *screen = this->screen())
        move(ReporterPlacement(QCursor::pos(), frameGeometry().size(), screen->availableSize()));
}

void TReporterFrm::SetGroupId(int groupId)
{
    m_groupId = groupId;
    FillList();
}

void TReporterFrm::SetCanDesign(bool canDesign)
{
    m_canDesign = canDesign;
    // The four editing actions are always switched together; Preview stays available.
    for (QAction *a : {m_new, m_delete, m_rename, m_design})
        a->setEnabled(canDesign);
}

void TReporterFrm::FillList()
{
    // Cleared first so a refill after new, rename or delete does not duplicate rows.
    m_list->clear();
    TRepSet set;
    set.OpenGroup(m_groupId);
    for (set.First(); !set.Eof(); set.Next()) {
        auto *item = new QListWidgetItem(set.TitleField()->AsString(), m_list);
        // The template id is kept in UserRole; GetSelected reads it back for every handler.
        item->setData(Qt::UserRole, set.IdField()->AsInteger());
    }
    // The first row is preselected so Preview works without a click.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

bool TReporterFrm::GetSelected(QString &title, int &id)
{
    QListWidgetItem *item = m_list->currentItem();
    // A current item can exist while unselected, so both are required before acting.
    if (!item || !item->isSelected()) {
        ShowInfo(u"请先从左框列表中选中您要操作的项目."_s);
        return false;
    }
    title = item->text();
    id = item->data(Qt::UserRole).toInt();
    return true;
}

void TReporterFrm::Button4Click()
{
    QString title;
    int id = 0;
    if (!GetSelected(title, id) || !m_rep)
        return;
    m_rep->Preview(id);
    // The chooser closes only after Preview(id) has returned.
    accept();
}

void TReporterFrm::tbDesign1Click()
{
    QString title;
    int id = 0;
    if (!GetSelected(title, id) || !m_rep)
        return;
    m_rep->Design(id);
}

void TReporterFrm::tbNew1Click()
{
    QString title;
    // The name starts empty; cancelling creates nothing.
    if (!InputQuery()(u"添加报表"_s, u"请输入报表名称:\t\t"_s, title))
        return;
    TRep::NewTemplate(title, m_groupId);
    FillList();
}

void TReporterFrm::tbRename1Click()
{
    QString title;
    int id = 0;
    if (!GetSelected(title, id))
        return;
    // The prompt opens with the current title, which is replaced only when accepted.
    if (!InputQuery()(u"修改报表标题"_s, u"请输入新的报表名称:\t\t"_s, title))
        return;
    TRep::RenameTemplate(id, title);
    FillList();
}

void TReporterFrm::tbDelete1Click()
{
    QString title;
    int id = 0;
    if (!GetSelected(title, id))
        return;
    const MsgAnswer answer = ShowMessage(MsgRequest{MsgKind::Warning, MsgButtons::OkCancel,
                                                    u"确定要删除"_s + title + u"吗?"_s, QString()});
    // The template is deleted only on Ok.
    if (answer != MsgAnswer::Ok)
        return;
    TRep::DeleteTemplate(id);
    FillList();
}
