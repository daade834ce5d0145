#pragma once

#include "ui/TzdEdit.h"
#include "ui/lists/LookupEdit.h"

// An id criterion counts only when something was chosen.
inline void SetCriterionId(TField *f, int id)
{
    if (id > 0)
        f->SetAsInteger(id);
}

// The chosen ware and category and the three ware texts as typed, into a criteria record.
template <class Where>
void SetWareCriteria(Where &w, TEdit *ware, TEdit *cata, const TzdEdit *s01, const TzdEdit *s02,
                     const TzdEdit *s03)
{
    RWare r;
    ware->GetWare(r);
    if (!ware->text().isEmpty())
        SetCriterionId(w.WareIdFld(), r.Id);
    RWareCata c;
    cata->GetWareCata(c);
    if (!cata->text().isEmpty())
        w.CataCodeFld()->SetAsString(c.Code);
    w.Fld("WareS01")->SetAsString(s01->text().trimmed());
    w.Fld("WareS02")->SetAsString(s02->text().trimmed());
    w.Fld("WareS03")->SetAsString(s03->text().trimmed());
}
