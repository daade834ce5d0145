#pragma once

#include "core/ToolLink.h"
#include "ui/TADlgFrm.h"
#include "ui/TAInfoDlgFrm.h"

class QListWidget;
class QPushButton;
class QRadioButton;
class TzdEdit;

// "工具菜单设置": the user's Tools-menu links, with buttons to add, change and delete one.
class TToolsFrm : public TAInfoDlgFrm
{
    Q_OBJECT

public:
    explicit TToolsFrm(QWidget *owner = nullptr);

    QListWidget *ListBox1() const { return m_list; }
    void FillList();
    void Button1Click(); // "创建新链接..."
    void Button2Click(); // "属性..."
    void Button3Click(); // "删除(&D)"

    // Menu "设置我的工具...".
    static void Execute(QWidget *owner);

private:
    // The selected link's id, or nothing after telling the user to pick one.
    bool selectedId(int *id);

    QListWidget *m_list;
};

// "工具属性": one link, a web page or a document or program.
class TToolEditorFrm : public TADlgFrm
{
    Q_OBJECT

public:
    // id < 0: a new web link.
    TToolEditorFrm(QWidget *owner, int id);

    const TLink &Link() const { return m_link; }
    void RadioButton1Click();
    void Button1Click(); // "浏览(&D)..."

protected:
    bool CloseQuery(int result) override;

private:
    TLink m_link;
    TzdEdit *m_title;
    QRadioButton *m_web;
    QRadioButton *m_file;
    TzdEdit *m_url;
    TzdEdit *m_path;
    QPushButton *m_browse;
    TzdEdit *m_note;
};

// Opens a link: a web address with the desktop's browser, a program started with no
// shell, a document with the desktop's handler. A link gone from the table does nothing.
void RunToolLink(int id);
