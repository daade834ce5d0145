/*
 * Builds the search windows of the quotation and order lists. Each constructor adds its controls
 * through the base finder's Add methods and binds a fresh list with InitFinder. A query runs only
 * when openList is called from the controls: it resets the kept criteria record, fills the dates,
 * client, department and ware texts through ReadShared, then adds the kind's own fields, posts the
 * record and queries the list with it. ReadShared reads the ware text edits, so each finder's
 * constructor must call AddWareTexts before any query can run.
 */
#include "sales/ui/SalesFinders.h"

#include "core/DisplaySettings.h"
#include "core/Field.h"
#include "sales/SalesQueries.h"
#include "sales/SalesTypeSets.h"
#include "ui/TzdDateTimePicker.h"
#include "ui/TzdEdit.h"
#include "ui/lists/LookupCombo.h"
#include "ui/lists/LookupEdit.h"

using namespace Qt::StringLiterals;

namespace {

void setId(TField *f, int id)
{
    // An id of zero or less writes nothing, so that criterion stays as Clear or Reset left it.
    if (id > 0)
        f->SetAsInteger(id);
}

void setTrimmed(TField *f, const TzdEdit *e)
{
    // Always written, even when the trimmed text is empty; unlike setId, nothing is skipped.
    f->SetAsString(e->text().trimmed());
}

} // namespace

TSalesFinderFrm::TSalesFinderFrm(QWidget *owner, const QString &name) : TBillFinderFrm(owner, name)
{
    AddDates(u"时间段"_s, u"至"_s);
    m_client = AddPickEdit(u"edtClient1"_s, {}, u"客户"_s, [](TEdit *e) { e->PickClient(); });
    m_dept = AddCombo(u"lkpDept1"_s, {}, u"部门"_s);
    m_dept->FillDepts();
}

void TSalesFinderFrm::AddWareTexts()
{
    m_wareCode = AddEdit(u"edtWareCode1"_s, {}, u"货号"_s);
    m_wareLookId = AddEdit(u"edtWareLookId1"_s, {}, u"助查码"_s);
    m_wareName = AddEdit(u"edtWareName1"_s, u"LblWareS02"_s, LblWareS02);
}

void TSalesFinderFrm::ReadShared(TSalesWhere &w) const
{
    w.BeginDateFld()->SetValue(BeginDate());
    w.EndDateFld()->SetValue(EndDate());
    RClient client;
    // Only a positive client Id becomes a criterion, through setId.
    m_client->GetClient(client);
    setId(w.ClientIdFld(), client.Id);
    RDept dept;
    m_dept->GetDept(dept);
    setId(w.DeptIdFld(), dept.Id);
    setTrimmed(w.WareCodeXFld(), m_wareCode);
    setTrimmed(w.WareLookIdXFld(), m_wareLookId);
    setTrimmed(w.WareNameXFld(), m_wareName);
}

// --- quotations ----------------------------------------------------------------------------

TQuotationFinderFrm::TQuotationFinderFrm(QWidget *owner)
    : TSalesFinderFrm(owner, u"QuotationFinderFrm"_s), m_where(std::make_unique<TQuotWhere>())
{
    m_code = AddEdit(u"edtCode1"_s, {}, u"编号"_s);
    m_billCode = AddEdit(u"edtBillCode1"_s, {}, u"单号"_s);
    AddWareTexts();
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
    // Every field is emptied, then the record is opened for writing before ReadShared and the two
    // code texts fill it; Post closes it before the query.
    w.Clear();
    w.Edit();
    ReadShared(w);
    setTrimmed(w.CodeFld(), m_code);
    setTrimmed(w.BillCodeFld(), m_billCode);
    w.Post();
    m_list->Query(&w);
}

// --- orders --------------------------------------------------------------------------------

TOrderFinderFrm::TOrderFinderFrm(QWidget *owner)
    : TSalesFinderFrm(owner, u"OrderFinderFrm"_s), m_where(std::make_unique<TOrderWhere>())
{
    m_userCode = AddEdit(u"edtUserCode1"_s, {}, u"单号"_s);
    m_saleman = AddCombo(u"lkpSaleman1"_s, {}, u"业务员"_s);
    m_ware = AddPickEdit(u"edtWare1"_s, {}, u"货物"_s, [](TEdit *e) { e->PickWare(); });
    m_cata = AddPickEdit(u"edtWareCata1"_s, {}, u"货品类别"_s, [](TEdit *e) { e->PickWareCata(); });
    AddWareTexts();
    m_limit = AddDate(u"dtpTimeLimit1"_s, u"交货期"_s);
    m_type = AddCombo(u"lkpType1"_s, {}, u"类别"_s);
    m_saleman->FillEmployees();
    m_type->FillFrom<TOrderTypeSet>();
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
    // The unfinished flag is written false on every query, before the shared criteria.
    w.UnFinishedFld()->SetAsBoolean(false);
    ReadShared(w);
    setTrimmed(w.UserCodeFld(), m_userCode);
    REmployee saleman;
    m_saleman->GetEmployee(saleman);
    setId(w.SalemanIdFld(), saleman.Id);
    RWare ware;
    m_ware->GetWare(ware);
    setId(w.WareIdFld(), ware.Id);
    RWareCata cata;
    m_cata->GetWareCata(cata);
    w.WareClassIdFld()->SetAsString(cata.Code);
    // The delivery date goes in exactly as the picker holds it, with no check here.
    w.TimeLimitFld()->SetValue(m_limit->GetAsDate());
    RslOrderType type;
    m_type->GetRecord(type, TComboBox::idMinusOne);
    // Unlike setId, a type id of zero or less is not skipped but written as -1.
    w.TypeIdFld()->SetAsInteger(type.Id > 0 ? type.Id : -1);
    w.Post();
    m_list->Query(w);
}
