// Pictures of the administration windows (scripts/screenshot-admin): the category and
// district editors and pickers, the supplier card in its states and tabs, its document and
// supplied-ware dialogs and its ware picker, over the demonstration data; then the small
// dialogs, the supplier, client and unit pickers and message boxes as the desktop frames them
// (dialog-*.png, picker-*.png, message-*.png).
#include "app/SaveShot.h"
#include "core/Database.h"
#include "core/Factory.h"
#include "core/Operator.h"
#include "core/masterdata/SupplierSet.h"
#include "core/masterdata/WareSet.h"
#include "purchasing/SuppwareSet.h"
#include "shell/CompanyInfoFrm.h"
#include "shell/LoginFrm.h"
#include "shell/ProductTexts.h"
#include "shell/ToolsFrm.h"
#include "shell/admin/OperatorsFrm.h"
#include "shell/admin/SupplierEditorFrm.h"
#include "shell/admin/TreeEditFrm.h"
#include "ui/MessageBoxes.h"
#include "ui/TPubFrm.h"
#include "ui/lists/Lists.h"
#include "ui/lists/PickerFrm.h"
#include "ui/lists/Trees.h"
#include "ui/report/ReporterFrm.h"
#include "warehouse/DemoData.h"

#include <QApplication>
#include <QDate>
#include <QTabBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Output folder, set once in main by ShotFolder before any picture is taken. Every helper below
// joins it with the picture's name and ".png".
QString g_out;

// Grabs only the widget itself, without the desktop frame. SaveShot pumps events before grabbing
// so the window has painted. The window is hidden afterwards so the next picture shows one window
// at a time.
void shoot(QWidget &w, const QString &name)
{
    w.show();
    SaveShot(w, g_out + u'/' + name + u".png"_s);
    w.hide();
}

// Selects the first child of the first top-level node, or that node itself when it has no
// children. An empty tree is left with no selection. The tree is expanded first so the chosen
// child is visible in the picture.
void selectFirstLeafParent(TOutlineView *tree)
{
    if (tree->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *n = tree->topLevelItem(0);
    tree->expandAll();
    tree->setCurrentItem(n->childCount() ? n->child(0) : n);
}

// Shown modally as the program shows it, pictured with its frame, closed.
void shootFramed(QWidget &w, const QString &name)
{
    // Modality is set before show() because Qt applies a window's modality when it is shown.
    w.setWindowModality(Qt::ApplicationModal);
    w.show();
    SaveFramedShot(w, g_out + u'/' + name + u".png"_s);
    w.hide();
}

// The modal window `show` opens, pictured with its frame and closed.
void shootModal(const std::function<void()> &show, const QString &name)
{
    // show() blocks in the modal window's own event loop, so the box can only be caught from a
    // timer running inside that loop. The timer is stopped before saving, so the events that
    // SaveFramedShot pumps cannot fire the handler a second time. Closing the box ends the loop
    // and lets show() return, while the timer and the name it captured are still alive.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            timer.stop();
            SaveFramedShot(*box, g_out + u'/' + name + u".png"_s);
            box->close();
        }
    });
    timer.start(100);
    show();
}

// A picker on all rows of the list, as the bill windows open it.
template <class List> void pickList(int layoutId)
{
    // The list lives on the stack for the length of the picker's run. Its select handler accepts
    // any row, and Refresh loads the rows before the picker opens.
    List list;
    list.OnSelectRecord = [](const typename List::R &) { return true; };
    list.Refresh();
    TPickerFrm::Execute(&list, &list, layoutId, nullptr);
}

void shootDialogs()
{
    // Installed again, this time with the product name, before the dialogs and message boxes below
    // are opened.
    InstallMessageBoxes(ProductTexts().ProductName);
    {
        // Each dialog is built in its own block, so it is destroyed before the next one is built.
        TLoginFrm frm;
        shootFramed(frm, u"dialog-login"_s);
    }
    {
        TCompanyInfoFrm frm;
        shootFramed(frm, u"dialog-company"_s);
    }
    {
        TPasswordChangerFrm frm;
        shootFramed(frm, u"dialog-password"_s);
    }
    {
        TToolsFrm frm;
        shootFramed(frm, u"dialog-tools"_s);
    }
    {
        TReporterFrm frm;
        shootFramed(frm, u"dialog-print"_s);
    }
    // The pickers and the two message boxes run their own modal loops, so each one is caught
    // through shootModal rather than shown directly.
    shootModal([] { pickList<TSupplierList>(1295); }, u"picker-supplier"_s);
    shootModal([] { pickList<TClientList>(286); }, u"picker-client"_s);
    shootModal([] { pickList<TUnitList>(280); }, u"picker-unit"_s);
    shootModal([] { ShowInfo(u"保存成功."_s); }, u"message-info"_s);
    shootModal([] { ConfirmYesNo(u"确定?"_s); }, u"message-question"_s);
}

} // namespace

int main(int argc, char *argv[])
{
    // The order matters here. The temporary database must be open before the demonstration data
    // goes into it, and the settings are loaded from that data. The operator is set before any
    // window reads it.
    QApplication app(argc, argv);
    g_out = ShotFolder(argc, argv);
    InstallMessageBoxes();
    TShotDatabase db;
    InstallDemoData(AppDatabase(), QDate::currentDate());
    TFactory::LoadSettings();
    TPubFrm pub;
    CurrentOperator().LoginId = u"sa"_s;

    {
        TTreeEditFrm frm(WarecataEditKind());
        selectFirstLeafParent(frm.TreeView1());
        shoot(frm, u"tree-category-editor"_s);
    }
    {
        TTreeEditFrm frm(DistrictEditKind());
        selectFirstLeafParent(frm.TreeView1());
        shoot(frm, u"tree-district-editor"_s);
    }
    {
        // The tree is filled after the picker has been built around it.
        auto *tree = new TWarecataTree;
        TTreePickerFrm frm(tree, u"设置"_s, {});
        tree->LoadTree();
        shoot(frm, u"tree-category-picker"_s);
    }
    {
        auto *tree = new TDistTree;
        TTreePickerFrm frm(tree, u"设置..."_s, {});
        tree->LoadNodes(nullptr);
        shoot(frm, u"tree-district-picker"_s);
    }

    // The stored supplier is the current row after OpenAll, or an empty record when there are no
    // suppliers.
    TSupplierSet suppliers;
    suppliers.OpenAll();
    RSupplier stored = suppliers.IsEmpty() ? EmptySupplier() : suppliers.AsData();
    TWareSet wares;
    wares.Query();
    // A supplied-ware row at price 12.5 is written only when the supplier has a positive Id and at
    // least one ware exists. This gives the wares tab and the ware dialog a line to show.
    if (stored.Id > 0 && !wares.IsEmpty()) {
        RWare w = wares.AsData();
        RSuppware r;
        r.SupplierId = stored.Id;
        r.SuppName = stored.Name;
        r.WareId = w.Id;
        r.WareS01 = w.Code;
        r.WareS02 = w.Name;
        r.Price = 12.5;
        TSuppwareSet::Save(r);
    }
    {
        // One card shows all four states. It is pictured first empty, then with the stored
        // supplier on tabs 0, 1 and 2.
        TSupplierEditorFrm frm;
        frm.SetSupplier(EmptySupplier());
        shoot(frm, u"supplier-new"_s);
        frm.SetSupplier(stored);
        shoot(frm, u"supplier-general"_s);
        frm.TabControl1()->setCurrentIndex(1);
        shoot(frm, u"supplier-documents"_s);
        frm.TabControl1()->setCurrentIndex(2);
        shoot(frm, u"supplier-wares"_s);

        // The document dialog is parented to the card and given a document dated today, with the
        // operator as handler and biller.
        TSupDocsEditorFrm docs(&frm);
        RSupplierDoc doc;
        doc.BizDate = QDate::currentDate();
        doc.Handman = doc.Billman = u"sa"_s;
        doc.BillTime = QDateTime::currentDateTime();
        docs.SetDoc(doc);
        shoot(docs, u"supplier-document-dialog"_s);

        TSuppwareEditFrm ware;
        // Without any supplied ware, the dialog is pictured blank.
        if (!frm.Suppwares()->IsEmpty())
            ware.SetSuppware(frm.Suppwares()->AsData());
        shoot(ware, u"supplier-ware-dialog"_s);

        // The card with its ware picker shown under the wares.
        frm.show();
        // The card was hidden by the last shoot, so it is shown again before the button click
        // opens its ware picker.
        frm.btnAddSuppware1Click();
        shoot(frm, u"supplier-ware-picker"_s);
    }
    // The framed dialogs come last, after all the unframed grabs.
    shootDialogs();
    return 0;
}
