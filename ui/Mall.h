#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// The windows that the facade opens by name: its own list, report and editor openers, and
// the windows behind the main window's menu items and icons.
enum class TMallWindow {
    Wares,
    Clients,
    Depts,
    Houses,
    Employees,
    Suppliers,
    PutinSum,
    PutinDetail,
    TakeoutSum,
    TakeoutDetail,
    MoveSum,
    MoveDetail,
    StockH,
    StockAll,
    HouseTotal,
    HouseDetail,
    WareTotal,
    WareDetail,
    WcataTotal,
    DeptDetail,
    WareCatas,   // the ware-category editor
    Districts,   // the district editor
    Options,     // 系统设置
    Operators,   // 操作员及权限
    HouseRights, // 操作员与仓库权限
    Backup,      // 备份设置与恢复
    ClearData,   // 初始化数据...
    Upgrade,     // 从旧版本升级...
    Tools,       // 设置我的工具...
    Welcome,     // 首次使用
    Tips,        // 每日一贴
    About,       // 关于...
    Feedback,    // 用户反馈表 (also at shut-down)
    IotypeList,  // 出入库类型
    Carrier,     // 库存结转
    Count
};

// What a window opener is given.
struct TOpenRequest
{
    QWidget *owner = nullptr;
    QString listClass; // Wares: the ware list class the window works through
};

// Opens a window; true when it did (the tree editors: when something changed).
using TWindowOpener = std::function<bool(const TOpenRequest &request)>;
// Opens the bill window of one kind on the bill id (0 or less: the newest bill); true when
// a bill was loaded.
using TBillOpener = std::function<bool(QWidget *owner, int id)>;

// Rights of the facade's table: RightNone opens without a check (the window may check
// itself), RightSa is the system user only.
inline constexpr int RightNone = 0;
inline constexpr int RightSa = -1;

// The navigation facade: opens bill windows by kind and the other windows by name. Each
// window's work registers its opener once at start-up; an opener that is not registered
// opens nothing (no right check, no cursor, no message). The facade checks the right of
// its table before calling an opener, so registered openers never check it again.
class Tmall : public QObject
{
    Q_OBJECT

public:
    explicit Tmall(QObject *parent = nullptr);
    ~Tmall() override;

    // Run once after the start-up login: the company dialog when the name is still
    // missing and the operator may edit it, then the welcome page and the daily tip when
    // their settings are on.
    virtual void AfterLogin();

    static void RegisterBillOpener(int kind, TBillOpener opener);
    static void RegisterWindowOpener(TMallWindow window, TWindowOpener opener);
    static bool HasBillOpener(int kind);
    static bool HasWindowOpener(TMallWindow window);
    // Drops every opener (tests).
    static void ClearOpeners();

    static int BillRight(int kind);
    static int WindowRight(TMallWindow window);

    // The right, then the kind's opener under the application-start cursor. Always 0.
    static int OpenBill(int kind, QWidget *owner, int id);
    // The right, then the window's opener (under the hourglass for the heavy reports).
    static bool Open(TMallWindow window, const TOpenRequest &request = {});

    static void ShowWares(QWidget *sender, const QString &listClass);
    static void ShowClients() { Open(TMallWindow::Clients); }
    static void ShowDepts() { Open(TMallWindow::Depts); }
    static void ShowHouses() { Open(TMallWindow::Houses); }
    static void ShowEmployees() { Open(TMallWindow::Employees); }
    static void ShowSuppliers(QWidget *owner) { Open(TMallWindow::Suppliers, {owner, {}}); }
    static void ShowPutinSum(QWidget *owner) { Open(TMallWindow::PutinSum, {owner, {}}); }
    static void ShowPutinDetail(QWidget *owner) { Open(TMallWindow::PutinDetail, {owner, {}}); }
    static void ShowTakeoutSum(QWidget *owner) { Open(TMallWindow::TakeoutSum, {owner, {}}); }
    static void ShowTakeoutDetail(QWidget *owner) { Open(TMallWindow::TakeoutDetail, {owner, {}}); }
    static void ShowMoveSum(QWidget *owner) { Open(TMallWindow::MoveSum, {owner, {}}); }
    static void ShowMoveDetail(QWidget *owner) { Open(TMallWindow::MoveDetail, {owner, {}}); }
    static void ShowStockH(QWidget *owner) { Open(TMallWindow::StockH, {owner, {}}); }
    static void ShowStockAll(QWidget *owner) { Open(TMallWindow::StockAll, {owner, {}}); }
    static void ShowHouseTotal(QWidget *owner) { Open(TMallWindow::HouseTotal, {owner, {}}); }
    static void ShowHouseDetail(QWidget *owner) { Open(TMallWindow::HouseDetail, {owner, {}}); }
    static void ShowWareTotal(QWidget *owner) { Open(TMallWindow::WareTotal, {owner, {}}); }
    static void ShowWareDetail() { Open(TMallWindow::WareDetail); }
    static void ShowWcataTotal(QWidget *owner) { Open(TMallWindow::WcataTotal, {owner, {}}); }
    static void ShowDeptDetail(QWidget *owner) { Open(TMallWindow::DeptDetail, {owner, {}}); }
    static bool EditWareCatas() { return Open(TMallWindow::WareCatas); }
    static bool EditDistricts() { return Open(TMallWindow::Districts); }
};

// The facade made by the program entry (nullptr before).
Tmall *AppMall();

// Bill kinds that are also warehouse movement types.
namespace BillKind {
inline constexpr int Putin = 17;
inline constexpr int Takeout = 18;
inline constexpr int Move = 19;
inline constexpr int Regulate = 20;
inline constexpr int None = 13;
inline constexpr int Last = 20;
} // namespace BillKind
