#include "sales/ui/SalesFinders.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "sales/SalesQueries.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"

using namespace Qt::StringLiterals;

namespace {

void setId(TField *f, int id)
{
    if (id > 0)
        f->SetAsInteger(id);
}

void setText(TField *f, const TzdEdit *e)
{
    f->SetAsString(e->text().trimmed());
}

int clientId(const TEdit *e)
{
    RClient r;
    e->GetClient(r);
    return r.Id;
}

int deptId(const TComboBox *c)
{
    RDept r;
    c->GetDept(r);
    return r.Id;
}

} // namespace

// --- quotations ----------------------------------------------------------------------------

TQuotationFinderFrm::TQuotationFinderFrm(QWidget *owner)
    : TBillFinderFrm(owner, u"QuotationFinderFrm"_s), m_where(std::make_unique<TQuotWhere>())
{
    AddDates(u"时间段"_s, u"至"_s);
    m_client = AddPickEdit(u"edtClient1"_s, {}, u"客户"_s, [](TEdit *e) { e->PickClient(); });
    m_dept = AddCombo(u"lkpDept1"_s, {}, u"部门"_s);
    m_code = AddEdit(u"edtCode1"_s, {}, u"编号"_s);
    m_billCode = AddEdit(u"edtBillCode1"_s, {}, u"单号"_s);
    m_wareCode = AddEdit(u"edtWareCode1"_s, {}, u"货号"_s);
    m_wareLookId = AddEdit(u"edtWareLookId1"_s, {}, u"助查码"_s);
    m_wareName = AddEdit(u"edtWareName1"_s, u"LblWareS02"_s, LblWareS02);
    m_dept->FillDepts();
    m_list = new TQuotSet;
    InitFinder(m_list, 262);
}

TQuotationFinderFrm::~TQuotationFinderFrm() = default;

void TQuotationFinderFrm::openList(bool fromControls, int)
{
    // Nothing is listed before the first query.
    if (!fromControls)
        return;
    TQuotWhere &w = *m_where;
    w.Clear();
    w.Edit();
    w.BeginDateFld()->SetValue(BeginDate());
    w.EndDateFld()->SetValue(EndDate());
    setId(w.ClientIdFld(), clientId(m_client));
    setId(w.DeptIdFld(), deptId(m_dept));
    setText(w.CodeFld(), m_code);
    setText(w.BillCodeFld(), m_billCode);
    setText(w.WareCodeXFld(), m_wareCode);
    setText(w.WareLookIdXFld(), m_wareLookId);
    setText(w.WareNameXFld(), m_wareName);
    w.Post();
    m_list->Query(&w);
}

// --- orders --------------------------------------------------------------------------------

TOrderFinderFrm::TOrderFinderFrm(QWidget *owner)
    : TBillFinderFrm(owner, u"OrderFinderFrm"_s), m_where(std::make_unique<TOrderWhere>())
{
    AddDates(u"时间段"_s, u"至"_s);
    m_client = AddPickEdit(u"edtClient1"_s, {}, u"客户"_s, [](TEdit *e) { e->PickClient(); });
    m_dept = AddCombo(u"lkpDept1"_s, {}, u"部门"_s);
    m_userCode = AddEdit(u"edtUserCode1"_s, {}, u"单号"_s);
    m_saleman = AddCombo(u"lkpSaleman1"_s, {}, u"业务员"_s);
    m_ware = AddPickEdit(u"edtWare1"_s, {}, u"货物"_s, [](TEdit *e) { e->PickWare(); });
    m_cata = AddPickEdit(u"edtWareCata1"_s, {}, u"货品类别"_s, [](TEdit *e) { e->PickWareCata(); });
    m_wareCode = AddEdit(u"edtWareCode1"_s, {}, u"货号"_s);
    m_wareLookId = AddEdit(u"edtWareLookId1"_s, {}, u"助查码"_s);
    m_wareName = AddEdit(u"edtWareName1"_s, u"LblWareS02"_s, LblWareS02);
    m_limit = AddDate(u"dtpTimeLimit1"_s, u"交货期"_s);
    m_type = AddCombo(u"lkpType1"_s, {}, u"类别"_s);
    m_dept->FillDepts();
    m_saleman->FillEmployees();
    m_type->FillSlOrderTypes();
    m_list = new TOrderSet;
    InitFinder(m_list, 253);
}

TOrderFinderFrm::~TOrderFinderFrm() = default;

void TOrderFinderFrm::openList(bool fromControls, int)
{
    if (!fromControls)
        return;
    TOrderWhere &w = *m_where;
    w.Reset();
    w.UnFinishedFld()->SetAsBoolean(false);
    w.BeginDateFld()->SetValue(BeginDate());
    w.EndDateFld()->SetValue(EndDate());
    setId(w.ClientIdFld(), clientId(m_client));
    setId(w.DeptIdFld(), deptId(m_dept));
    setText(w.UserCodeFld(), m_userCode);
    REmployee saleman;
    m_saleman->GetEmployee(saleman);
    setId(w.SalemanIdFld(), saleman.Id);
    RWare ware;
    m_ware->GetWare(ware);
    setId(w.WareIdFld(), ware.Id);
    RWareCata cata;
    m_cata->GetWareCata(cata);
    w.WareClassIdFld()->SetAsString(cata.Code);
    setText(w.WareCodeXFld(), m_wareCode);
    setText(w.WareLookIdXFld(), m_wareLookId);
    setText(w.WareNameXFld(), m_wareName);
    w.TimeLimitFld()->SetValue(m_limit->GetAsDate());
    RslOrderType type;
    m_type->GetSlOrderType(type);
    w.TypeIdFld()->SetAsInteger(type.Id > 0 ? type.Id : -1);
    w.Post();
    m_list->Query(w);
}
