// The grid's menu actions and the dialogs they run.
#include "ui/TzdDBGrid.h"

#include "core/DataSetModel.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/Rights.h"
#include "core/Uncaptioned.h"
#include "core/masterdata/RowFilter.h"
#include "ui/GridDelegate.h"
#include "ui/GridHooks.h"
#include "ui/TBatchUpdateFrm.h"
#include "ui/TFltrDlgFrm.h"
#include "ui/TSortFrm.h"
#include "ui/TxVisibleFrm.h"
#include "ui/TzdPopupMenu.h"

#include <QMouseEvent>

// Opens the sort dialog on a copy of the data set's sort text; the data set is changed only when
// the dialog is accepted, and the title markers are rebuilt afterwards so they match the new
// order.
void TzdDBGrid::SortClick()
{
    if (!CheckDataSet())
        return;
    QString sort = m_dataSet->Sort();
    if (!TSortFrm::Execute(*m_dataSet, sort, this))
        return;
    m_dataSet->SetSort(sort);
    rebuildSortMarks();
}

void TzdDBGrid::FilterClick()
{
    if (!CheckDataSet())
        return;
    // The filter dialog works over the same shown text columns, with the same titles, that the
    // quick filter and search use.
    TFltrDlgFrm::Execute(m_dataSet, ShownTextFields(), this);
}

void TzdDBGrid::PickColumnsClick()
{
    GridCheckRight(Right::GridColumns);
    RColItems items;
    // Only columns whose field is not found, or is offerable under the column's title, are listed;
    // each item keeps its index into m_columns, so columns left out keep their visibility.
    for (int i = 0; i < m_columns.size(); ++i)
        if (const TField *f = m_dataSet ? m_dataSet->FindField(m_columns.at(i).fieldName) : nullptr;
            !f || IsOfferable(*f, m_columns.at(i).title))
            items.append({i, m_columns.at(i).title, m_columns.at(i).visible});
    if (!TxVisibleFrm::Execute(items, this))
        return;
    for (const RColItem &item : items)
        if (item.index >= 0 && item.index < m_columns.size())
            m_columns[item.index].visible = item.visible;
    applyColumns();
}

void TzdDBGrid::SaveLayoutClick()
{
    GridCheckRight(Right::SaveGridLayout);
    // A layout id of zero or less falls back to the tag: for example, layout id 0 and tag 17 save
    // under 17.
    const int id = m_layoutId > 0 ? m_layoutId : m_tag;
    // Success is told only when the layout row was written.
    if (SaveLayout(id))
        ShowInfo(QStringLiteral("列样式保存成功."));
    else
        ShowInfo(QStringLiteral("列样式保存失败."));
}

void TzdDBGrid::ExportToExcel()
{
    // Without a registered hook the export does nothing.
    if (GridExportHooks().toExcel)
        GridExportHooks().toExcel(*this);
}

void TzdDBGrid::ExportToHtml()
{
    if (GridExportHooks().toHtml)
        GridExportHooks().toHtml(*this);
}

void TzdDBGrid::SaveToExcelClick()
{
    GridCheckRight(Right::Export);
    ExportToExcel();
}

void TzdDBGrid::SaveToHtmlClick()
{
    GridCheckRight(Right::Export);
    ExportToHtml();
}

void TzdDBGrid::ExportClick()
{
    GridCheckRight(Right::Export);
    // The export wizard runs only for an active data set.
    if (m_dataSet && m_dataSet->Active() && GridExportHooks().wizard)
        GridExportHooks().wizard(*this);
}

void TzdDBGrid::PopupButtonClick(QWidget *sender)
{
    // The menu opens just below the sender's bottom-left corner.
    if (sender)
        m_popup->popup(sender->mapToGlobal(QPoint(0, sender->height())));
}

void TzdDBGrid::BatchUpdateClick()
{
    if (!m_dataSet) {
        ShowInfo(QStringLiteral("没有指定数据集DataSet, 操作被取消."));
        return;
    }
    if (!BatchProc) {
        ShowInfo(QStringLiteral("没有指定更新过程BatchProc, 操作被取消."));
        return;
    }
    QList<QPair<QString, QString>> fields;
    // Offers only visible, modifiable, offerable fields, as name and label pairs for the dialog.
    for (int i = 0; i < m_columns.size(); ++i) {
        const TField *f = ColumnField(i);
        if (f && f->Visible() && f->CanModify() && IsOfferable(*f))
            fields.append({f->FieldName(), f->DisplayLabel()});
    }
    TBatchUpdateFrm dlg(this);
    dlg.Fill(fields);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // When the chosen name yields no field, ApplyBatchValue returns at its null check.
    ApplyBatchValue(m_dataSet->FindField(dlg.FieldName()), dlg.Value());
}

void TzdDBGrid::ApplyBatchValue(TField *field, const QString &value)
{
    if (!m_dataSet || !m_dataSet->Active() || !field)
        return;
    // The selected bookmarks are taken before the walk, because moving through the rows changes
    // the current row.
    const QList<TBookmark> selected = SelectedRows();
    const TBookmark back = m_dataSet->Bookmark();
    // Back to the row and the controls on, also when a post fails.
    struct Restore
    {
        TDataSet *ds;
        TBookmark bm;
        ~Restore()
        {
            if (ds->BookmarkValid(bm))
                ds->GotoBookmark(bm);
            ds->EnableControls();
        }
    };
    // Controls are disabled before Restore exists, so its destructor re-enables them exactly once,
    // even when a post throws.
    m_dataSet->DisableControls();
    Restore restore{m_dataSet, back};
    m_dataSet->First();
    // Walks every row from the first; only the selected rows are edited and posted, each followed
    // by BatchProc.
    while (!m_dataSet->Eof()) {
        if (selected.contains(m_dataSet->Bookmark())) {
            m_dataSet->Edit();
            field->SetAsString(value);
            m_dataSet->Post();
            BatchProc();
        }
        m_dataSet->Next();
    }
}

void TzdDBGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex idx = indexAt(event->position().toPoint());
    const TColumnEh *c = idx.isValid() ? ColumnOfLogical(idx.column()) : nullptr;
    // A left click on the "..." button of the current cell runs the edit button; other clicks go
    // to the normal table handling.
    if (c && c->ellipsis && idx == currentIndex() && event->button() == Qt::LeftButton &&
        TGridDelegate::ButtonRect(visualRect(idx)).contains(event->position().toPoint())) {
        ClickEditButton(idx);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}
