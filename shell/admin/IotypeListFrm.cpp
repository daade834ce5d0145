/*
 * One window edits two dictionaries, put-in types and take-out types, which are both opened in the
 * constructor. The radio buttons decide which one current() returns, and that set feeds the grid,
 * printing, modify and delete. A stack holds two pages: the view page with the toolbar and grid,
 * and an edit page with a single name box. Add and modify switch to the edit page; OK saves to the
 * current set and goes back only on success, while Cancel always goes back.
 */
#include "shell/admin/IotypeListFrm.h"

#include "core/Operator.h"
#include "core/schema/SchemaModel.h"
#include "shell/admin/Tell.h"
#include "ui/TzdPopupMenu.h"
#include "ui/lists/Grids.h"
#include "ui/lists/ViewList.h"
#include "core/Rights.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TIotypeListFrm::TIotypeListFrm(QWidget *owner) : TaFrm(owner)
{
    setObjectName(u"IotypeListFrm"_s);
    setWindowTitle(u"出入库类型"_s);
    SetFormStyle(TFormStyle::fsStayOnTop);
    setGeometry(30, 50, 660, 460);
    m_putinTypes.OpenAll();
    m_takeoutTypes.OpenAll();

    auto *main = new QVBoxLayout(this);
    m_pages = new QStackedWidget;
    main->addWidget(m_pages);

    m_view = new QWidget;
    m_view->setObjectName(u"pnlView1"_s);
    auto *view = new QVBoxLayout(m_view);
    auto *radios = new QHBoxLayout;
    m_in = new QRadioButton(u"入库类型"_s);
    m_in->setObjectName(u"RadioButton1"_s);
    m_out = new QRadioButton(u"出库类型"_s);
    m_out->setObjectName(u"RadioButton2"_s);
    radios->addWidget(m_in);
    radios->addWidget(m_out);
    radios->addStretch(1);
    view->addLayout(radios);
    auto *tools = new QToolBar;
    tools->setObjectName(u"ToolBar1"_s);
    view->addWidget(tools);
    m_grid = new TDBGrid;
    m_grid->setObjectName(u"DBGrid1"_s);
    m_grid->SetReadOnly(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // 2098 is the layout id that showDictionary loads and that printing uses as well.
    m_grid->SetTag(2098);
    view->addWidget(m_grid, 1);
    m_pages->addWidget(m_view);

    auto action = [this, tools](const char *name, const QString &caption, auto handler) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        tools->addAction(a);
        return a;
    };
    TzdPopupMenu *popup = m_grid->PopupMenuZd();
    // The first three actions are also placed in the grid's popup menu, at slots 0 to 2, with a
    // separator at 3.
    popup->AddActionItem(action("Action1", u"添加"_s, [this] { Action1Execute(); }), 0);
    popup->AddActionItem(action("Action2", u"修改"_s, [this] { Action2Execute(); }), 1);
    popup->AddActionItem(action("Action3", u"删除"_s, [this] { Action3Execute(); }), 2);
    popup->AddSeparator(3);
    action("Action6", u"导出"_s, [this] { m_grid->ExportClick(); });
    action("Action7", u"排序"_s, [this] { m_grid->SortClick(); });
    action("Action8", u"打印"_s, [this] { PrintDataSets({&current()}, 2098); });
    QAction *settings = action("ToolButton4", u" 设置 "_s, [] {});
    // The button is looked up when the action fires, so the grid's popup is anchored at the
    // toolbar widget of the Settings action.
    connect(settings, &QAction::triggered, this, [this, tools, settings] {
        m_grid->PopupButtonClick(tools->widgetForAction(settings));
    });
    action("Action4", u"退出"_s, [this] { close(); });

    m_edit = new QWidget;
    m_edit->setObjectName(u"pnlEdit1"_s);
    auto *edit = new QVBoxLayout(m_edit);
    m_type = new QLabel;
    m_type->setObjectName(u"lblType1"_s);
    m_name = new QLineEdit;
    m_name->setObjectName(u"edtTypeName1"_s);
    auto *ok = new QPushButton(u"确定"_s);
    ok->setObjectName(u"btnOk1"_s);
    auto *cancel = new QPushButton(u"取消"_s);
    cancel->setObjectName(u"btnCancel1"_s);
    edit->addWidget(m_type);
    edit->addWidget(m_name);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    edit->addLayout(buttons);
    edit->addStretch(1);
    m_pages->addWidget(m_edit);

    connect(m_in, &QRadioButton::clicked, this, &TIotypeListFrm::showDictionary);
    connect(m_out, &QRadioButton::clicked, this, &TIotypeListFrm::showDictionary);
    connect(ok, &QPushButton::clicked, this, &TIotypeListFrm::btnOk1Click);
    connect(cancel, &QPushButton::clicked, this, &TIotypeListFrm::btnCancel1Click);
    m_in->setChecked(true);
    // setChecked does not emit clicked, so the first dictionary is shown here by an explicit call.
    showDictionary();
}

TIotypeListFrm::~TIotypeListFrm()
{
    m_grid->SetDataSet(nullptr);
}

// Editing is true while the edit page is shown.
bool TIotypeListFrm::Editing() const
{
    return m_pages->currentWidget() == m_edit;
}

TDataSet &TIotypeListFrm::current()
{
    // When neither radio is checked, the put-in set is used.
    if (m_out->isChecked())
        return m_takeoutTypes;
    return m_putinTypes;
}

void TIotypeListFrm::showDictionary()
{
    // The grid is rebound and its layout reloaded. Because the view page is then shown, switching
    // the radio during an edit abandons the edit.
    m_grid->SetDataSet(&current());
    m_grid->LoadLayout(2098);
    m_pages->setCurrentWidget(m_view);
}

void TIotypeListFrm::showEditor()
{
    m_type->setText((m_out->isChecked() ? m_out : m_in)->text());
    // The name box is limited to the schema width of Name in the table that matches the checked
    // radio.
    m_name->setMaxLength(SchemaTextWidth(m_out->isChecked() ? u"takeoutype"_s : u"putintype"_s,
                                         u"Name"_s));
    m_pages->setCurrentWidget(m_edit);
}

void TIotypeListFrm::Action1Execute()
{
    CheckRight(Right::Iotypes);
    m_name->clear();
    // Id 0 is passed to SaveRow for an add. A modify on an empty set passes 0 too.
    m_editId = 0;
    showEditor();
}

void TIotypeListFrm::Action2Execute()
{
    CheckRight(Right::Iotypes);
    TDataSet &rows = current();
    const bool empty = rows.IsEmpty();
    m_name->setText(empty ? QString() : rows.FieldByName(u"Name"_s)->AsString());
    m_editId = empty ? 0 : rows.FieldByName(u"Id"_s)->AsInteger();
    showEditor();
}

void TIotypeListFrm::Action3Execute()
{
    CheckRight(Right::Iotypes);
    TDataSet &rows = current();
    // Nothing is deleted when the set is empty or the user declines the confirmation.
    if (rows.IsEmpty() || !ConfirmDelete(rows.FieldByName(u"Name"_s)->AsString()))
        return;
    if (m_out->isChecked())
        m_takeoutTypes.DeleteRow();
    else
        m_putinTypes.DeleteRow();
}

void TIotypeListFrm::btnOk1Click()
{
    // A name that is only whitespace gets a warning and focus; nothing is saved. A valid name is
    // saved untrimmed.
    if (m_name->text().trimmed().isEmpty()) {
        ShowMessage({MsgKind::Warning, MsgButtons::Ok, u"\r\n类型名称必须填写.\t\t"_s, {}});
        m_name->setFocus();
        return;
    }
    bool saved;
    if (m_out->isChecked()) {
        RTakeoutType t;
        t.Id = m_editId;
        t.Name = m_name->text();
        saved = m_takeoutTypes.SaveRow(t);
    } else {
        RPutinType t;
        t.Id = m_editId;
        t.Name = m_name->text();
        saved = m_putinTypes.SaveRow(t);
    }
    // When SaveRow fails, the edit page stays open with the typed name.
    if (saved)
        m_pages->setCurrentWidget(m_view);
}

void TIotypeListFrm::btnCancel1Click()
{
    m_pages->setCurrentWidget(m_view);
}
