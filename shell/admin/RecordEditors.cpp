// The eight editor dialogs of the master-data lists, each stated as its fields.
#include "core/DisplaySettings.h"
#include "core/Rights.h"
#include "core/masterdata/Kinds.h"
#include "core/masterdata/WareSet.h"
#include "shell/admin/RecordEditorFrm.h"
#include "ui/lists/Lists.h"

using namespace Qt::StringLiterals;

namespace {

// Returns a caption that ignores the record, so adding and editing show the same title. fnItemKind
// and buWareKind instead pick their caption from the record's Id.
template <class R> std::function<QString(const R &)> fixedCaption(const QString &caption)
{
    return [caption](const R &) { return caption; };
}

// The name edit is "edtName1" in every kind that uses this. With trimmed false, a name made only
// of blanks counts as filled and passes the check. R is not used in the body.
template <class R> TEditorRequiredField nameRequired()
{
    return {u"edtName1"_s, NameEmptyText(), false};
}

// Has no right, store, focus or note. Without a store, RunRecordEditor leaves every maxLength at
// 0, so the edits have no width limit. The caption follows the Id: 0 gives "添加" and 5 gives "修改".
TEditorKind<RFnItem> fnItemKind()
{
    TEditorKind<RFnItem> k;
    k.caption = [](const RFnItem &r) { return AddOrEditCaption(r.Id); };
    k.fields = {TextField(u"edtName1"_s, u"名称"_s, &RFnItem::Name),
                TextField(u"edtNote1"_s, u"备注"_s, &RFnItem::Note)};
    k.required = {nameRequired<RFnItem>()};
    return k;
}

// Departments and warehouses show the same five fields.
template <class R>
TEditorKind<R> contactKind(const QString &caption, int right, const TMasterKind<R> &(*store)())
{
    // R must have QString members Name, Mgr, Tel, Addr and Note, because TextField takes a QString
    // R::* pointer. The store gives each of the five edits the width of the column it writes.
    TEditorKind<R> k;
    k.caption = fixedCaption<R>(caption);
    k.right = right;
    k.store = store;
    k.fields = {TextField(u"edtName1"_s, u"名称"_s, &R::Name),
                TextField(u"edtMgr1"_s, u"负责人"_s, &R::Mgr),
                TextField(u"edtTel1"_s, u"电话"_s, &R::Tel),
                TextField(u"edtAddr1"_s, u"地址"_s, &R::Addr),
                TextField(u"edtNote1"_s, u"备注"_s, &R::Note)};
    k.required = {nameRequired<R>()};
    k.focus = u"edtName1"_s;
    return k;
}

// The unit dialog has no right of its own, so the list's own check is the only one.
TEditorKind<RUnit> unitKind()
{
    TEditorKind<RUnit> k;
    k.caption = fixedCaption<RUnit>(u"包装单位"_s);
    k.store = UnitKind;
    const QString nameLabel = u"单位名称"_s;
    k.fields = {TextField(u"edtName1"_s, nameLabel, &RUnit::Name),
                {{u"edtRate1"_s, u"基本单位换算率"_s, TEditorControl::Number, {}, 0},
                 [](const RUnit &r) { return QVariant(r.Rate); },
                 [](RUnit &r, const QVariant &v) { r.Rate = v.toDouble(); }},
                TextField(u"edtNote1"_s, u"备注"_s, &RUnit::NoteX)};
    // The message is the label followed by "必须填写\t", which gives "单位名称必须填写\t".
    k.required = {{u"edtName1"_s, nameLabel + u"必须填写\t"_s, false}};
    return k;
}

// Two columns and a fixed size hold the client's thirteen fields. Only the name is required.
TEditorKind<RClient> clientKind()
{
    TEditorKind<RClient> k;
    k.caption = fixedCaption<RClient>(u"客户"_s);
    k.store = ClientKind;
    k.right = Right::Clients;
    k.columns = 2;
    k.size = {560, 380};
    k.fields = {TextField(u"edtName1"_s, u"单位名称"_s, &RClient::Name),
                TextField(u"edtLookId1"_s, u"助查码"_s, &RClient::LookId),
                TextField(u"edtLinkman1"_s, u"联系人"_s, &RClient::Linkman),
                TextField(u"edtTel1"_s, u"联系电话"_s, &RClient::Tel),
                TextField(u"edtFax1"_s, u"传真号码"_s, &RClient::Fax),
                TextField(u"edtAddr1"_s, u"联系地址"_s, &RClient::Addr),
                TextField(u"edtZip1"_s, u"邮编"_s, &RClient::Zip),
                TextField(u"edtBank1"_s, u"开户银行"_s, &RClient::Bank),
                TextField(u"edtBankId1"_s, u"银行帐号"_s, &RClient::BankId),
                TextField(u"edtUrl1"_s, u"网址"_s, &RClient::Url),
                TextField(u"edtEmail1"_s, u"电子邮件"_s, &RClient::Email),
                {{u"edtDistrictName1"_s, u"区域"_s, TEditorControl::DistrictEdit, {}, 0},
                 [](const RClient &r) {
                     // A Null DistId becomes district Id 0, which the district edit reads as no
                     // district.
                     RDistrict d = EmptyDistrict();
                     d.Id = r.DistId.isNull() ? 0 : r.DistId.toInt();
                     d.Code = r.DistCode;
                     d.Name = r.DistName;
                     return QVariant::fromValue(d);
                 },
                 [](RClient &r, const QVariant &v) {
                     const RDistrict d = v.value<RDistrict>();
                     // Any Id of 0 or less is stored back as Null. So a client without a district
                     // goes through the dialog as Null → 0 → Null and is never saved as 0.
                     r.DistId = d.Id > 0 ? QVariant(d.Id) : QVariant();
                     r.DistCode = d.Code;
                     r.DistName = d.Name;
                 }},
                TextField(u"edtNote1"_s, u"备注"_s, &RClient::Note, TEditorControl::Memo)};
    k.required = {nameRequired<RClient>()};
    k.focus = u"edtName1"_s;
    return k;
}

// The sex combo offers only its two fixed items. Its text is written straight into REmployee::Sex.
TEditorKind<REmployee> employeeKind()
{
    TEditorKind<REmployee> k;
    k.caption = fixedCaption<REmployee>(u"职员"_s);
    k.store = EmployeeKind;
    k.right = Right::Employees;
    k.fields = {TextField(u"edtName1"_s, u"姓名"_s, &REmployee::Name),
                TextField(u"cmbSex1"_s, u"性别"_s, &REmployee::Sex, TEditorControl::Combo,
                          {u"男"_s, u"女"_s}),
                TextField(u"edtTel1"_s, u"联系电话"_s, &REmployee::Tel),
                TextField(u"edtAddr1"_s, u"联系地址"_s, &REmployee::Addr),
                TextField(u"mmNote1"_s, u"备注"_s, &REmployee::Note, TEditorControl::Memo)};
    k.required = {nameRequired<REmployee>()};
    k.focus = u"edtName1"_s;
    return k;
}

// The ware's category as a record of the tree.
QVariant wareCata(const RWare &w)
{
    // Starts from NullWareCata so that the category fields not copied from the ware keep their
    // null state. A Null ClassId maps to category Id 0.
    RWareCata c;
    NullWareCata(c);
    c.Id = w.ClassId.isNull() ? 0 : w.ClassId.toInt();
    c.Code = w.CataCode;
    c.Name = w.CataName;
    c.Path = w.CataPath;
    return QVariant::fromValue(c);
}

// The code and name edits are required with trimmed set, so a value of blanks only counts as
// empty. The required list is checked in order, so a missing code is reported before a missing
// name.
TEditorKind<RWare> buWareKind()
{
    TEditorKind<RWare> k;
    k.caption = [](const RWare &r) { return AddOrEditCaption(r.Id); };
    k.store = WareKind;
    k.right = Right::Wares;
    k.columns = 2;
    k.size = {600, 470};
    // The edit names and label numbers do not line up. edtS01 holds LookId under LblWareS03,
    // edtS02 holds Code under LblWareS01, and edtS03 holds Name under LblWareS02. The required
    // entries name edtS02 and edtS03.
    k.fields = {{{u"edtClassName1"_s, u"类别"_s, TEditorControl::CataEdit, {}, 0},
                 wareCata,
                 [](RWare &w, const QVariant &v) {
                     const RWareCata c = v.value<RWareCata>();
                     // As with districts, a category Id of 0 or less is stored as a Null ClassId.
                     w.ClassId = c.Id > 0 ? QVariant(c.Id) : QVariant();
                     w.CataCode = c.Code;
                     w.CataName = c.Name;
                     w.CataPath = c.Path;
                 }},
                TextField(u"edtS01"_s, LblWareS03, &RWare::LookId),
                TextField(u"edtS02"_s, LblWareS01, &RWare::Code),
                TextField(u"edtS03"_s, LblWareS02, &RWare::Name),
                TextField(u"edtS04"_s, LblWareS04, &RWare::PartNo),
                TextField(u"edtS05"_s, LblWareS05, &RWare::Brand),
                TextField(u"edtS06"_s, LblWareS06, &RWare::Package),
                TextField(u"edtS07"_s, LblWareS07, &RWare::Barcode),
                TextField(u"edtS08"_s, LblWareS08, &RWare::S08),
                TextField(u"edtS09"_s, LblWareS09, &RWare::S09),
                TextField(u"edtS10"_s, LblWareS10, &RWare::S10),
                TextField(u"edtS11"_s, LblWareS11, &RWare::S11),
                TextField(u"edtS12"_s, LblWareS12, &RWare::Unit),
                NumberField(u"edtF01"_s, LblWareF01, &RWare::F01),
                NumberField(u"edtF02"_s, LblWareF02, &RWare::F02),
                NumberField(u"edtF03"_s, LblWareF03, &RWare::F03),
                NumberField(u"edtF04"_s, LblWareF04, &RWare::F04),
                NumberField(u"edtF05"_s, LblWareF05, &RWare::F05),
                TextField(u"edtNote1"_s, u"备注"_s, &RWare::Note, TEditorControl::Memo)};
    k.required = {{u"edtS02"_s, u"\r\n请填写%1.\t\t"_s.arg(LblWareS01), true},
                  {u"edtS03"_s, u"\r\n请填写%1.\t\t"_s.arg(LblWareS02), true}};
    // The captions of the texts are the user's own.
    k.note = u"标签可以在文件菜单下选项中设置!"_s;
    return k;
}

// Without a right, the list that opens this dialog checks its own. The focus starts on the code,
// although only the name and the costing method are required.
TEditorKind<RWare> wareCkKind()
{
    TEditorKind<RWare> k;
    k.caption = fixedCaption<RWare>(u"货品资料"_s);
    k.store = WareKind;
    k.columns = 2;
    k.size = {656, 415};
    k.fields = {
        {{u"edtClassName1"_s, u"类别"_s, TEditorControl::CataCombo, {}, 0},
         wareCata,
         [](RWare &w, const QVariant &v) {
             const RWareCata c = v.value<RWareCata>();
             w.ClassId = c.Id > 0 ? QVariant(c.Id) : QVariant();
             w.CataCode = c.Code;
             w.CataName = c.Name;
             w.CataPath = c.Name;
         }},
        TextField(u"edtCode1"_s, u"货号"_s, &RWare::Code),
        TextField(u"edtLookId1"_s, u"助查码"_s, &RWare::LookId),
        TextField(u"cmbWareName1"_s, LblWareS02, &RWare::Name, TEditorControl::EditCombo, {}, 2002),
        TextField(u"cmbWarePartNo1"_s, LblWareS04, &RWare::PartNo, TEditorControl::EditCombo, {},
                  2003),
        TextField(u"cmbWareBrand1"_s, LblWareS05, &RWare::Brand, TEditorControl::EditCombo, {},
                  2004),
        TextField(u"cmbWarePackage1"_s, LblWareS06, &RWare::Package, TEditorControl::EditCombo, {},
                  2005),
        TextField(u"cmbUnit1"_s, u"单位"_s, &RWare::Unit, TEditorControl::EditCombo, {}, 0),
        TextField(u"edtBarCode1"_s, LblWareS07, &RWare::Barcode),
        NumberField(u"edtInPrice1"_s, u"入库参考价"_s, &RWare::InPrice),
        NumberField(u"edtOutPrice1"_s, u"出库参考价"_s, &RWare::OutPrice),
        NumberField(u"edtMinQty1"_s, u"库存下限"_s, &RWare::MinQty),
        NumberField(u"edtMaxQty1"_s, u"库存上限"_s, &RWare::MaxQty),
        {{u"cmbCost1"_s, u"计价法"_s, TEditorControl::CostCombo, {}, 0},
         [](const RWare &w) { return w.CostId; },
         [](RWare &w, const QVariant &v) { w.CostId = v; }},
        TextField(u"edtLocation1"_s, LblLocation, &RWare::Location),
        TextField(u"edtNote1"_s, u"备注"_s, &RWare::Note, TEditorControl::Memo)};
    // The cost combo yields Null when no method is chosen, which this entry reports before the
    // save.
    k.required = {{u"cmbWareName1"_s, LblWareS02 + u"必须填写\t"_s, false},
                  {u"cmbCost1"_s, u"必须选择一种成本核算法.\t"_s, false}};
    k.focus = u"edtCode1"_s;
    return k;
}

// Registers the dialog under name. kind() runs again on every open, so the labels and widths are
// read fresh each time. The onDelete argument is ignored and RunRecordEditor's result is dropped:
// the record only changes when save stored it.
template <class R> void install(const QString &name, TEditorKind<R> (*kind)())
{
    SetRecordEditor<R>(
        name, [name, kind](R &r, const TSaveRecord<R> &save, const std::function<bool(int)> &) {
            RunRecordEditor(name, kind(), r, save);
        });
}

// Departments and houses share contactKind. Each one brings its own caption, right and store.
TEditorKind<RDept> deptKind()
{
    return contactKind<RDept>(u"部门"_s, Right::Depts, DeptKind);
}
TEditorKind<RHouse> houseKind()
{
    return contactKind<RHouse>(u"仓库"_s, Right::Houses, HouseKind);
}

} // namespace

// Each install replaces or adds the editor a list looks up by that name. This must run before any
// list opens its editor.
void InstallRecordEditors()
{
    install(FnItemEditor, fnItemKind);
    install(ListEditors::Dept, deptKind);
    install(ListEditors::House, houseKind);
    install(ListEditors::Unit, unitKind);
    install(ListEditors::Client, clientKind);
    install(ListEditors::Employee, employeeKind);
    install(ListEditors::Ware, buWareKind);
    install(ListEditors::WareCk, wareCkKind);
}
