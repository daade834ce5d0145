#pragma once

#include "report/Rep.h"

#include <QList>

class TDataSet;
struct RDocStamp;
struct RSupplier;

// A report that carries the company's and the operator's variables; its class
// operations are the only ways windows print.
class TProjRep : public TRep
{
public:
    TProjRep();

    // The chooser of the group over the data sets ("d0", "d1", ...); right 10002 to
    // print, 10003 to design.
    static void PrintDataSets(const QList<TDataSet *> &dataSets, int groupId);
    // The same for a report the caller filled (and frees).
    static void ShowReports(TRep *rep, int groupId);
};

// The print variables Code, Billman, BillTime, Checkman and CheckTime of a document.
void AddStampVariables(TRep &rep, const RDocStamp &bill);
// The print variables of a bill's supplier: Supplier and its linkman, telephone, fax,
// address, bank, account name and account.
void AddSupplierVariables(TRep &rep, const RSupplier &supplier);

// Installs the preview, the designer, the file dialogs and the print hooks of the
// windows that print; and makes new databases get the ready templates that the
// subsystems added (RegisterWarehouseReports and the like).
void InstallReportPrinting();
