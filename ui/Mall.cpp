/*
 * Implements the navigation facade. Two registries shared by the whole process map bill kinds and
 * window names to openers. Open and OpenBill look up the opener, check the right from the facade's
 * table and call the opener, under a busy cursor where needed. The registries are function-local
 * statics, so openers can be registered before any Tmall exists and every facade shares them.
 * g_mall holds the facade constructed last, for AppMall; AfterLogin then brings up the start-up
 * dialogs and pages.
 */
#include "ui/Mall.h"

#include "core/Company.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/SettingsKeys.h"
#include "core/docs/DocKind.h"
#include "ui/CursorGuard.h"
#include "core/Rights.h"

#include <QHash>

namespace {

// Set by each constructor and cleared only by the destructor of the facade it points at, so
// destroying an older facade leaves a newer one in place.
Tmall *g_mall = nullptr;

struct Registry
{
    QHash<int, TBillOpener> bills;
    QHash<int, TWindowOpener> windows;
};

Registry &registry()
{
    // Made on first use, so registering works at any point of start-up.
    static Registry r;
    return r;
}

bool validKind(int kind)
{
    // Accepts 0 to BillKind::Last (20) except BillKind::None (13): 17 passes, 13 and 21 do not.
    return kind >= 0 && kind <= BillKind::Last && kind != BillKind::None;
}

// The reports that take a while to build show the hourglass while they do.
bool heavyReport(TMallWindow window)
{
    switch (window) {
    case TMallWindow::StockH:
    case TMallWindow::StockAll:
    case TMallWindow::HouseTotal:
    case TMallWindow::WareTotal:
    case TMallWindow::WcataTotal:
        return true;
    default:
        return false;
    }
}

void checkRight(int right)
{
    // RightSa asks for the system user, RightNone checks nothing, and any other number goes to
    // CheckRight.
    if (right == RightSa)
        RequireSa();
    else if (right != RightNone)
        CheckRight(right);
}

} // namespace

Tmall *AppMall()
{
    return g_mall;
}

Tmall::Tmall(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("mall"));
    g_mall = this;
}

Tmall::~Tmall()
{
    if (g_mall == this)
        g_mall = nullptr;
}

void Tmall::AfterLogin()
{
    // The company dialog comes first, so the welcome page and the tip appear after it closes.
    if (HasRight(Right::Company) && !AppCompany().NameEntered())
        AppCompany().Edit(false);
    // The pages' own check boxes decide whether they come up at start-up (the welcome
    // page's box writes the key's text value).
    if (HasWindowOpener(TMallWindow::Welcome) &&
        VariantToBool(TKeyValue::GetValue(SettingsKey::StartPrompt)))
        Open(TMallWindow::Welcome);
    if (HasWindowOpener(TMallWindow::Tips) && AppKeyValue2().DailyTipPrompt())
        Open(TMallWindow::Tips);
}

void Tmall::RegisterBillOpener(int kind, TBillOpener opener)
{
    if (validKind(kind))
        registry().bills.insert(kind, std::move(opener));
}

void Tmall::RegisterWindowOpener(TMallWindow window, TWindowOpener opener)
{
    // Window names are not checked, and a repeated name replaces the earlier opener.
    registry().windows.insert(int(window), std::move(opener));
}

bool Tmall::HasBillOpener(int kind)
{
    // value() gives an empty std::function for a kind that was never registered, so that case is
    // false, as is an empty opener that was registered.
    return bool(registry().bills.value(kind));
}

bool Tmall::HasWindowOpener(TMallWindow window)
{
    return bool(registry().windows.value(int(window)));
}

void Tmall::ClearOpeners()
{
    registry().bills.clear();
    registry().windows.clear();
}

int Tmall::BillRight(int kind)
{
    // Every subsystem adds its kinds before it registers their openers.
    const TDocKind *k = TDocKinds::Find(kind);
    // A kind that TDocKinds does not know opens without a right check.
    return k ? k->openRight : RightNone;
}

int Tmall::WindowRight(TMallWindow window)
{
    switch (window) {
    case TMallWindow::Wares:
        return Right::Wares;
    case TMallWindow::Clients:
        return Right::Clients;
    case TMallWindow::Depts:
        return Right::Depts;
    case TMallWindow::Houses:
        return Right::Houses;
    case TMallWindow::Employees:
        return Right::Employees;
    case TMallWindow::Suppliers:
        return Right::Suppliers;
    case TMallWindow::PutinSum:
    case TMallWindow::PutinDetail:
        return Right::PutinReports;
    case TMallWindow::TakeoutSum:
    case TMallWindow::TakeoutDetail:
        return Right::TakeoutReports;
    case TMallWindow::HouseDetail:
    case TMallWindow::WareDetail:
    case TMallWindow::DeptDetail:
        return Right::Ledger;
    case TMallWindow::Options:
        return Right::Options;
    case TMallWindow::Operators:
        return Right::Operators;
    case TMallWindow::HouseRights:
        return Right::HouseRights;
    case TMallWindow::Backup:
    case TMallWindow::ClearData:
    case TMallWindow::Upgrade:
        return RightSa;
    case TMallWindow::Tools:
        return Right::MyTools;
    case TMallWindow::IotypeList:
        return Right::Iotypes;
    case TMallWindow::Carrier:
        return Right::Carrier;
    // MoveSum, MoveDetail, StockH, StockAll, WareCatas, Districts, Welcome, Tips, About and
    // Feedback fall here, among others.
    default:
        return RightNone; // the window checks its own right, or needs none
    }
}

int Tmall::OpenBill(int kind, QWidget *owner, int id)
{
    const TBillOpener opener = registry().bills.value(kind);
    // An invalid kind or a missing opener returns before the right check, so nothing is asked of
    // the user.
    if (!validKind(kind) || !opener)
        return 0;
    // The right is checked before the cursor changes, so a prompt from the check shows the normal
    // cursor.
    checkRight(BillRight(kind));
    // The guard lives until the function returns, so the busy cursor covers the whole opener call.
    TCursorGuard cursor(Qt::BusyCursor);
    opener(owner, id);
    // The opener's result is dropped.
    return 0;
}

bool Tmall::Open(TMallWindow window, const TOpenRequest &request)
{
    const TWindowOpener opener = registry().windows.value(int(window));
    if (!opener)
        return false;
    checkRight(WindowRight(window));
    // Only the five reports in heavyReport get the hourglass; the guard's block ends with the
    // opener's return.
    if (heavyReport(window)) {
        TCursorGuard cursor(Qt::WaitCursor);
        return opener(request);
    }
    return opener(request);
}

void Tmall::ShowWares(QWidget *sender, const QString &listClass)
{
    // The sender becomes the window's owner, and listClass is passed on unchanged.
    Open(TMallWindow::Wares, {sender, listClass});
}
