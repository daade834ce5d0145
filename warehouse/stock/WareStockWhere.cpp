/*
 * Builds the one-row criteria record shared by the stock sets. The constructor declares every
 * criterion field, creates the data set and resets it to defaults. SetAsData copies a request into
 * the row and posts it. The warehouse overload runs the plain overload first, because that one
 * begins with Reset; only then does it reopen the row and write the warehouse, so the warehouse
 * values are not overwritten.
 */
#include "warehouse/stock/WareStockWhere.h"

#include "core/DisplaySettings.h"
#include "warehouse/stock/StockWhere.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

TWareStockWhere::TWareStockWhere()
{
    // Shortcut for the wide-string criteria, where only the name, label and width vary.
    auto text = [this](const QString &name, const QString &label, int size) {
        return AddFieldDef(TFieldType::WideString, name, label, true, size);
    };
    m_endDate = AddFieldDef(TFieldType::DateTime, u"EndDate"_s, u"截止日期"_s, true);
    m_houseId = AddFieldDef(TFieldType::Integer, u"HouseId2"_s, QString(), true);
    m_houseName = text(u"HouseName2"_s, QString(), 50);
    m_classId = text(u"ClassId"_s, QString(), 50);
    m_className = text(u"WareClassName"_s, QString(), 50);
    m_classPath = text(u"WareClassPath"_s, QString(), 250);
    m_lookId = text(u"WareLookId"_s, u"助查码"_s, 20);
    m_code = text(u"WareCode"_s, u"货号"_s, 50);
    m_name = text(u"WareName"_s, LblWareS02, 50);
    m_partNo = text(u"WarePartNo"_s, LblWareS04, 200);
    m_hideZero = AddFieldDef(TFieldType::Boolean, u"HideZero"_s, QString(), true);
    m_warning = AddFieldDef(TFieldType::Boolean, u"Warning"_s, QString(), true);
    // The data set is created only after all fields are declared; Reset follows so that the first
    // row already holds the defaults.
    CreateDataSet();
    Reset();
}

void TWareStockWhere::Reset()
{
    TCustomWhere::Reset();
    // The default end is the current moment, including the time of day; SetAsData replaces it with
    // the start of a day.
    m_endDate->SetAsDateTime(QDateTime::currentDateTime());
    m_hideZero->SetAsBoolean(false);
    m_warning->SetAsBoolean(false);
}

void TWareStockWhere::SetAsData(const RWareStockWhere &w)
{
    Reset();
    // The end date is stored as midnight of the requested day, so a request for a given day
    // becomes that day at 00:00.
    m_endDate->SetAsDateTime(w.EndDate.startOfDay());
    m_classId->SetAsString(w.Cata.Code);
    m_className->SetAsString(w.Cata.Name);
    m_classPath->SetAsString(w.Cata.Path);
    m_lookId->SetAsString(w.LookId);
    m_code->SetAsString(w.Code);
    m_name->SetAsString(w.Name);
    m_partNo->SetAsString(w.PartNo);
    m_hideZero->SetAsBoolean(w.HideZero);
    m_warning->SetAsBoolean(w.Warning);
    Post();
}

void TWareStockWhere::SetAsData(const RWareStockHWhere &w)
{
    SetAsData(static_cast<const RWareStockWhere &>(w));
    // Reopens the row that the plain overload has just posted, so that the warehouse can be added
    // to it.
    Edit();
    m_houseId->SetAsInteger(w.House.Id);
    m_houseName->SetAsString(w.House.Name);
    Post();
}
