/*
 * Builds each master-data list's kind: its right, editor name, blank-record maker and two layout
 * ids. Per kind, it then sets the search fields, the import action and the edit and delete flags.
 * The ware and client lists override the blank record so a new row starts in a caller-chosen
 * category or district. Two free functions serve the purchasing ware dialog. One asks and deletes
 * directly; the other opens the editor from the registry.
 */
#include "ui/lists/Lists.h"

#include "ui/lists/Importers.h"

#include "core/Messages.h"
#include "core/Operator.h"
#include "core/Rights.h"

using namespace Qt::StringLiterals;

namespace {

RUnit blankUnit()
{
    RUnit u;
    // A new unit's Rate starts at 1; its other fields keep RUnit's defaults.
    u.Rate = 1;
    return u;
}

} // namespace

// The second id, 1293, is the layout TComboBox::PickBank opens its picker with.
TBankList::TBankList() : TViewList(FnItemListKind<RBank>(Right::Banks, 1045, 1293)) {}

bool DeleteWareAsked(const RWare &w)
{
    CheckRight(Right::Wares);
    // The question shows code, name, part number and brand, each on its own tab-indented line.
    const QString question = u"\r\n确定需要删除吗?\t\t\r\n\t%1\r\n\t%2\r\n\t%3\r\n\t%4"_s.arg(
        w.Code, w.Name, w.PartNo, w.Brand);
    if (ShowMessage({MsgKind::Warning, MsgButtons::OkCancel, question, {}}) != MsgAnswer::Ok)
        return false;
    bool gone = false;
    // gone keeps TWareSet::Delete's answer, so it also stays false when the lambda never runs.
    DeleteWithIntegrityText([&] {
        gone = TWareSet::Delete(w.Id);
        return true;
    });
    return gone;
}

void EditWareWith(RWare &ware, const std::function<bool(RWare &)> &save)
{
    // Without an editor under ListEditors::Ware, nothing opens and save is never called.
    if (const TRecordEditor<RWare> editor = RecordEditors<RWare>().value(ListEditors::Ware))
        editor(ware, save, {});
}

TWareList::TWareList()
    : TViewList([] {
          // 1027 is the report id ListReports registers, and 1219 is the layout TEdit::PickWare
          // opens its picker with.
          auto k = EditorListKind<RWare>(Right::Wares, ListEditors::Ware, EmptyWare, 1027, 1219);
          k.editOnEmpty = true;
          k.namedDelete = false;
          k.searchFields = {u"LookId"_s, u"Code"_s, u"Name"_s, u"PartNo"_s, u"Barcode"_s};
          k.import = RunWareImport;
          return k;
      }())
{
}

RWare TWareList::BlankRecord() const
{
    // Starts from the kind's blank record, then copies the category in. With DefaultCata left
    // default, those fields stay empty.
    RWare w = TViewList::BlankRecord();
    w.ClassId = DefaultCata.Id;
    w.CataCode = DefaultCata.Code;
    w.CataName = DefaultCata.Name;
    // What the editor's 类别 shows: the name, as for a stored ware.
    w.CataPath = DefaultCata.Name;
    return w;
}

QString TWareList4Ck::EditorName() const
{
    // Only the editor differs: ware rows open in the stock-check editor.
    return ListEditors::WareCk;
}

TDeptList::TDeptList()
    : TViewList(EditorListKind<RDept>(Right::Depts, ListEditors::Dept, EmptyDept, 1030, 1213))
{
}

THouseList::THouseList()
    : TViewList(EditorListKind<RHouse>(Right::Houses, ListEditors::House, EmptyHouse, 2320, 2201))
{
}

TEmployeeList::TEmployeeList()
    : TViewList([] {
          auto k =
              EditorListKind<REmployee>(Right::Employees, ListEditors::Employee, EmptyEmployee, 1029, 1214);
          k.import = RunEmployeeImport;
          return k;
      }())
{
}

TUnitList::TUnitList() : TViewList(EditorListKind<RUnit>(Right::Units, ListEditors::Unit, blankUnit, 58, 280))
{
}

TClientList::TClientList()
    : TViewList([] {
          auto k = EditorListKind<RClient>(Right::Clients, ListEditors::Client, EmptyClient, 28, 286);
          k.import = RunClientImport;
          return k;
      }())
{
}

RClient TClientList::BlankRecord() const
{
    RClient c = TViewList::BlankRecord();
    // The district fields are copied as a whole, so Id, code and name always agree with
    // DefaultDistrict.
    c.DistId = DefaultDistrict.Id;
    c.DistCode = DefaultDistrict.Code;
    c.DistName = DefaultDistrict.Name;
    return c;
}

TSupplierList::TSupplierList()
    : TViewList([] {
          auto k =
              EditorListKind<RSupplier>(Right::Suppliers, ListEditors::Supplier, EmptySupplier, 1028, 1295);
          k.editorDeletes = true;
          k.loadForEdit = true;
          k.searchFields = {u"LookId"_s, u"Name"_s, u"Tel"_s};
          k.import = RunSupplierImport;
          return k;
      }())
{
}
