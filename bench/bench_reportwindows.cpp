// Opening the warehouse report windows with their default criteria and running them,
// beside the computation of their data set alone, on the warehouse benchmark's data.
//   bench_reportwindows [S|M]     (or ZD_BENCH_SIZE=S|M; S by default)
#include "bench/BenchSupport.h"
#include "bench/WarehouseData.h"
#include "core/AppSettings.h"
#include "core/Operator.h"
#include "core/masterdata/Records.h"
#include "core/masterdata/WareSet.h"
#include "tests/support/TestDb.h"
#include "ui/TzdDateTimePicker.h"
#include "warehouse/InOutLists.h"
#include "warehouse/stock/HouseDetailSet.h"
#include "warehouse/stock/StockWhere.h"
#include "warehouse/stock/WareDetailSetH.h"
#include "warehouse/stock/WareStockSet.h"
#include "warehouse/ui/BillListReports.h"
#include "warehouse/ui/StockReports.h"

#include <QApplication>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zdbench;

namespace {

// Runs three rounds of pending events, so that work the window queued while showing or during Find
// (repaints, posted layouts) is done inside the timed span instead of spilling into the next run.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The window made, shown, run and closed.
template <class Make> double window(Make make)
{
    // The span covers the whole life of one window: construction by the make callable, show, Find,
    // the event rounds, close, and then delivery of any pending deleteLater requests, so a
    // deletion posted on close is paid for in this run.
    return timeMs([&] {
        TWhReportFrm *frm = make();
        frm->show();
        frm->Find();
        settle();
        frm->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

// Looks the two date pickers up by object name; the names given must be those of pickers the
// window actually holds, since the result of findChild is used without a check.
void setDates(TWhReportFrm *frm, const char *begin, const char *end, const QDate &b, const QDate &e)
{
    frm->findChild<TzdDateTimePicker *>(QString::fromLatin1(begin))->SetAsDate(b);
    frm->findChild<TzdDateTimePicker *>(QString::fromLatin1(end))->SetAsDate(e);
}

// Each engine gets a fresh database with the schema and freshly generated warehouse data, with
// settings reset and the operator set to sa first. Each block below pairs the best bare query time
// with the best time of the matching window and prints them as one row.
void runEngine(const QString &engine, const TWarehouseSize &size)
{
    zdtest::TestDb t(engine, zdtest::TestDb::WithSchema);
    ResetAppSettings();
    CurrentOperator().LoginId = u"sa"_s;
    const TWarehouseData d = TWarehouseGenerator(t.db(), size).Generate();
    // The ledgers run over the last month of the data (their default, this month, is empty
    // here).
    const QDate e = d.last;
    // The first day of the month that holds the last data day, so a last day on the 17th gives the
    // 1st to the 17th of that month.
    const QDate b(e.year(), e.month(), 1);
    const int runs = 3;
    std::printf("\n== %s, size %s\n", qPrintable(engine), size.name);
    printTableHeader();

    {
        // The window is opened with its default criteria, so the bare query is given only what
        // those defaults amount to: an end date of today over all warehouses. The set is built
        // outside timeMs, so only Query is timed.
        const double bare = best(runs, [] {
            TWareStockSetAll set;
            RWareStockWhere w;
            w.EndDate = QDate::currentDate();
            return timeMs([&] { set.Query(w); });
        });
        // The false flag gives the all-warehouses window; the next block passes true for the
        // per-warehouse one.
        const double ms = best(
            runs, [] { return window([] { return new TWareStockReportFrm(nullptr, false); }); });
        printTableRow("库存一览表 (all warehouses)", 0, ms, bare, "<= 1.2 x");
    }
    {
        const double bare = best(runs, [] {
            TWareStockSetH set;
            RWareStockHWhere w;
            w.EndDate = QDate::currentDate();
            // Warehouse 1 is the row's first warehouse.
            w.House.Id = 1;
            return timeMs([&] { set.Query(w); });
        });
        const double ms = best(
            runs, [] { return window([] { return new TWareStockReportFrm(nullptr, true); }); });
        printTableRow("分仓库存 (first warehouse)", 0, ms, bare, "<= 1.2 x");
    }
    {
        const double bare = best(runs, [&] {
            THouseDetailSet set;
            return timeMs([&] {
                // The criterion is formed inline; its house comes from an immediately invoked
                // lambda that takes EmptyHouse and sets only the id.
                set.Query({b, e, [] {
                               RHouse h = EmptyHouse();
                               h.Id = 1;
                               return h;
                           }()});
            });
        });
        const double ms = best(runs, [&] {
            // The dates are set before window() calls Find, so the window and the bare query cover
            // the same month.
            return window([&] {
                auto *f = new TBillLedgerReportFrm(nullptr, false);
                setDates(f, "dtpBeginDate1", "dtpEndDate1", b, e);
                return f;
            });
        });
        printTableRow("仓库收发明细账 (first warehouse, a month)", 0, ms, bare, "<= 1.2 x");
    }
    {
        const double bare = best(runs, [&] {
            TDeptDetailSet set;
            RDept dept = EmptyDept();
            dept.Id = 1;
            return timeMs([&] { set.Query({dept, b, e}); });
        });
        const double ms = best(runs, [&] {
            return window([&] {
                // The true flag gives the department ledger, whose pickers carry names other than
                // the warehouse ledger's.
                auto *f = new TBillLedgerReportFrm(nullptr, true);
                setDates(f, "edtBizDate1", "edtBizDate2", b, e);
                return f;
            });
        });
        printTableRow("部门收发明细账 (first department, a month)", 0, ms, bare, "<= 1.2 x");
    }
    {
        // The busiest ware is loaded once, outside any timing, so the bare query and the window
        // both work on the same record.
        RWare ware = EmptyWare();
        TWareSet::Load(d.busiestWare, ware);
        const double bare = best(runs, [&] {
            TWareDetailSetH set;
            RWareDetailWhereH w;
            w.House.Id = 1;
            w.BeginDate = b;
            w.EndDate = e;
            w.Ware = ware;
            return timeMs([&] { set.Query(w); });
        });
        const double ms = best(runs, [&] {
            return window([&] {
                auto *f = new TWareDetailReportFrm(nullptr);
                setDates(f, "edtBizDate1", "edtBizDate2", b, e);
                // Hands the window the ware as a pick would, before Find runs on it.
                f->WarePicked(ware);
                return f;
            });
        });
        printTableRow("存货明细账 (busiest ware, first warehouse, a month)", 0, ms, bare,
                      "<= 1.2 x");
    }
    // The bill lists with no criterion: every bill, every ware, the newest lines.
    const auto billList = [&](const char *name, int item, auto bare) {
        const double bareMs = best(runs, [&] { return timeMs(bare); });
        const double ms = best(runs, [&] {
            return window([&] {
                auto *f = new TPutinReportFrm(nullptr);
                f->SelectReport(item);
                return f;
            });
        });
        printTableRow(name, 0, ms, bareMs, "<= 1.2 x");
    };
    // EmptyPutinWhere stands for no criterion, matching the window's default.
    billList("入库汇总表 (all)", 0, [] {
        TPutinWareSumSet set;
        set.QueryWhere(EmptyPutinWhere());
    });
    billList("入库明细表 (all, capped)", 1, [] {
        TPutinWareSet set;
        set.QueryWhere(EmptyPutinWhere());
    });
    billList("入库单列表 (all)", 2, [] {
        TPutinSet set;
        set.QueryWhere(EmptyPutinWhere());
    });
}

} // namespace

int main(int argc, char **argv)
{
    // The platform must be set before QApplication is constructed, because the platform plugin is
    // chosen there; offscreen lets the windows be shown with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The first argument overrides the environment. Any name but M (in any case) gives size S.
    QString sizeName = qEnvironmentVariable("ZD_BENCH_SIZE", u"S"_s);
    if (argc > 1)
        sizeName = QString::fromLocal8Bit(argv[1]);
    const TWarehouseSize size =
        sizeName.compare(u"M"_s, Qt::CaseInsensitive) == 0 ? kSizeM : kSizeS;
    std::printf("Report windows: open, run with the default criteria and close, beside the "
                "data set's query alone (best of 3)\n");
    // Each engine runs on its own database, one after the other.
    for (const QString &engine : engines())
        runEngine(engine, size);
    return 0;
}
