#pragma once

#include "ui/FormBase.h"

#include <QCoreApplication>
#include <QDate>
#include <QMainWindow>
#include <QStringList>
#include <functional>

class QLabel;
class QListWidgetItem;
class QMenu;
class TActionListView;

// The application's main window: the main menu, today's date, the logged-in operator and
// the operator's desktop of icons. Closing it runs the program's shut-down steps.
class TmainCkFrm : public QMainWindow, public TFormBase
{
    Q_OBJECT

public:
    explicit TmainCkFrm(QWidget *parent = nullptr);
    ~TmainCkFrm() override;

    // With allowCommandLine and exactly three arguments after the program, the first two
    // are tried as login id and password; otherwise, or when they fail, the login dialog.
    // On success the operator is shown and the desktop filled.
    bool Login(bool allowCommandLine, const QStringList &arguments = QCoreApplication::arguments());

    // The operator's desktop: icons of every action, at the stored places.
    void FillDesktop();
    // Stores the places of the desktop icons in the operator's Menus.
    void SaveDesktop(const QString &loginId);
    // The Tools menu: its five fixed items, then one item per tool link.
    void BuildToolItems();
    // The close steps; they run once, also when the window was never shown.
    void ShutDown();
    bool IsShutDown() const { return m_shutDown; }

    // The actions of the desktop and the menus, in their order.
    const QList<QAction *> &ActionList1() const { return m_actions; }
    QAction *FindAction(const QString &name) const;
    // The action behind the selected icon of the view, when an icon is selected.
    void OpenIcon(TActionListView *view);

    TActionListView *ListView1() const { return m_listView1; }
    TActionListView *ListView2() const { return m_listView2; }
    QMenu *PopupMenu1() const { return m_popup; }
    QMenu *ToolsMenu() const { return m_toolsMenu; }
    QLabel *lblLoginId1() const { return m_loginId; }
    // Enables the popup's items for the icons selected in the view.
    void UpdatePopup(TActionListView *view);

    // 'yyyy年mm月dd日' and the weekday.
    static QString SolarDateText(const QDate &date);
    // The tips of "每日一贴".
    static QStringList DailyTips();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createDesktop();
    void closeOtherWindows();
    void showCompany();

    QList<QAction *> m_actions;
    TActionListView *m_listView1 = nullptr;
    TActionListView *m_listView2 = nullptr;
    TActionListView *m_popupView = nullptr;
    QMenu *m_popup = nullptr;
    QMenu *m_toolsMenu = nullptr;
    QLabel *m_solarDate = nullptr;
    QLabel *m_lunarDate = nullptr;
    QLabel *m_loginId = nullptr;
    bool m_shutDown = false;
};
