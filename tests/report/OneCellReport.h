#pragma once

// A report of one data row printed in one cell: what the engine makes of a single value.

#include "report/ReportData.h"
#include "report/ReportEngine.h"

namespace zdtest {

// The pages of `cell` (its text "[d0.V]") in a data band over one row holding `value`.
inline TReportPages OneCellPages(TReportObject cell, const QVariant &value)
{
    TReportTable rows({QStringLiteral("V")});
    rows.AddRow({value});
    TReportEngine e;
    e.AddDataSet(QStringLiteral("d0"), &rows);
    cell.text = QStringLiteral("[d0.V]");
    TReportBand band;
    band.kind = TBandKind::MasterData;
    band.name = BandKindName(band.kind);
    band.height = cell.rect.bottom();
    band.dataSet = QStringLiteral("d0");
    band.objects = {cell};
    e.Report.bands = {band};
    return e.Prepare();
}

} // namespace zdtest
