/*
 * Routes requests to open bills and windows to handlers that other modules register, keyed by bill
 * kind or by window. Both tables sit in one static registry shared by every Tmall. OpenBill and
 * Open look the handler up, check its right, set the cursor and call it. AfterLogin then brings up
 * the company editor, the welcome page and the tips, each only when its conditions hold.
 */
#include "shell/Mall.h"

#include "core/Company.h"
#include "core/KeyValue.h"
#include "core/Operator.h"
#include "core/SettingsKeys.h"
#include "core/docs/DocKind.h"
#include "ui/CursorGuard.h"

#include <QHash>

namespace {

// Points to the latest Tmall constructed; the destructor clears it only while it still points to
// that instance.
Tmall *g_mall = nullptr;

struct Registry
{
    QHash<int, TBillOpener> bills;
    QHash<int, TWindowOpener> windows;
};

// Built on first use and shared by every Tmall, until ClearOpeners empties it.
Registry &registry()
{
    static Registry r;
    return r;
}

bool validKind(int kind)
{
    // Accepts 0 through BillKind::Last, except BillKind::None.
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

// RightNone skips the check; RightSa goes to RequireSa instead of CheckRight.
void checkRight(int right)
{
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
    if (HasRight(10000) && !AppCompany().NameEntered())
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
    // An invalid kind is dropped without notice; a second opener for the same kind replaces the
    // first.
    if (validKind(kind))
        registry().bills.insert(kind, std::move(opener));
}

void Tmall::RegisterWindowOpener(TMallWindow window, TWindowOpener opener)
{
    registry().windows.insert(int(window), std::move(opener));
}

bool Tmall::HasBillOpener(int kind)
{
    // A missing key yields an empty std::function, so a kind that was never registered and one
    // registered with an empty function both read false.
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
    // The document scheme's right wins. E.g. kind 10, unknown to TDocKinds, gives 16, and any
    // unlisted kind gives RightNone.
    if (const TDocKind *k = TDocKinds::Find(kind))
        return k->openRight;
    // Documents that are not kinds of the document scheme yet.
    switch (kind) {
    case 9:
        return 1054;
    case 10:
        return 16;
    case 14:
        return 59;
    default:
        return RightNone;
    }
}

int Tmall::WindowRight(TMallWindow window)
{
    switch (window) {
    case TMallWindow::Wares:
        return 1014;
    case TMallWindow::Clients:
        return 10;
    case TMallWindow::Depts:
        return 1012;
    case TMallWindow::Houses:
        return 2013;
    case TMallWindow::Employees:
        return 1011;
    case TMallWindow::Suppliers:
        return 1010;
    case TMallWindow::PutinSum:
    case TMallWindow::PutinDetail:
        return 2032;
    case TMallWindow::TakeoutSum:
    case TMallWindow::TakeoutDetail:
        return 2033;
    case TMallWindow::HouseDetail:
    case TMallWindow::WareDetail:
    case TMallWindow::DeptDetail:
        return 2023;
    case TMallWindow::Options:
        return 1008;
    case TMallWindow::Operators:
        return 100001;
    case TMallWindow::HouseRights:
        return 2030;
    case TMallWindow::Backup:
    case TMallWindow::ClearData:
    case TMallWindow::Upgrade:
        return RightSa;
    case TMallWindow::Tools:
        return 10007;
    case TMallWindow::IotypeList:
        return 2015;
    case TMallWindow::Carrier:
        return 2020;
    default:
        return RightNone; // the window checks its own right, or needs none
    }
}

int Tmall::OpenBill(int kind, QWidget *owner, int id)
{
    // A copy of the opener, so changes to the registry during the call do not touch it; the result
    // is 0 whether or not anything opened.
    const TBillOpener opener = registry().bills.value(kind);
    if (!validKind(kind) || !opener)
        return 0;
    // The right is checked before the busy cursor goes up; the guard holds that cursor until the
    // opener returns.
    checkRight(BillRight(kind));
    TCursorGuard cursor(Qt::BusyCursor);
    opener(owner, id);
    return 0;
}

bool Tmall::Open(TMallWindow window, const TOpenRequest &request)
{
    const TWindowOpener opener = registry().windows.value(int(window));
    if (!opener)
        return false;
    checkRight(WindowRight(window));
    // Only the five reports in heavyReport get the wait cursor. The result is the opener's, or
    // false when none is registered.
    if (heavyReport(window)) {
        TCursorGuard cursor(Qt::WaitCursor);
        return opener(request);
    }
    return opener(request);
}

void Tmall::ShowWares(QWidget *sender, const QString &listClass)
{
    Open(TMallWindow::Wares, {sender, listClass});
}
