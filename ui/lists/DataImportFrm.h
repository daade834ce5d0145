#pragma once

// The import wizard: a workbook, one of its sheets, the mapping of the target fields to
// the sheet's columns, the rows to look at and correct, then the commit.

#include "core/exchange/Workbook.h"
#include "ui/ModalWindow.h"

#include <memory>

class IRecordImport;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TDBGrid;
class TField;
class TZdClientDataSet;
class TzdDBGrid;

class TDataImportFrm : public TModalWindow
{
    Q_OBJECT

public:
    explicit TDataImportFrm(QWidget *owner = nullptr);
    ~TDataImportFrm() override;

    void SetImport(IRecordImport *import);
    void SetExample(const QString &path);
    void SetLayoutId(int layoutId);

    QStackedWidget *Pages() const { return m_pages; }
    QLineEdit *edtExcelFile1() const { return m_file; }
    QComboBox *cmbTables1() const { return m_tables; }
    QTableWidget *ValueListEditor1() const { return m_mapping; }
    TzdDBGrid *DBGrid1() const { return m_rowsGrid; }
    const TSheet *Sheet() const;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void cmbTables1Select(int index);
    void NxtBtn1Click();
    void Button9Click();
    void N2Click();
    void Button11Click();
    void Button6Click();
    // The source column chosen for a mapping row (empty: none).
    QString SourceOf(int row) const;
    void SetSourceOf(int row, const QString &column);

private:
    // The import's fields a clerk can map: those captioned in words.
    QList<TField *> targetFields() const;
    QWidget *pageExcel();
    QWidget *pageTable();
    QWidget *pageFields();
    QWidget *pageDone();
    QPushButton *button(QWidget *parent, const QString &name, const QString &text);
    // Buttons at the right of a new row of the page; the last one cancels the wizard.
    QList<QPushButton *> buttonRow(QWidget *page, const QList<QPair<QString, QString>> &buttons);

    IRecordImport *m_import = nullptr;
    QList<TSheet> m_sheets;
    std::unique_ptr<TZdClientDataSet> m_sheetRows;
    QStackedWidget *m_pages;
    QLineEdit *m_file = nullptr;
    QLineEdit *m_example = nullptr;
    QComboBox *m_tables = nullptr;
    TDBGrid *m_sheetGrid = nullptr;
    QTableWidget *m_mapping = nullptr;
    QProgressBar *m_progress1 = nullptr;
    QProgressBar *m_progress2 = nullptr;
    TzdDBGrid *m_rowsGrid = nullptr;
};
