#pragma once

// The export wizard (the user picks and orders the fields, then a format and a file) and
// the grid's two direct exports, an Excel workbook and an HTML page.

#include "core/exchange/DataExport.h"
#include "ui/ModalWindow.h"

#include <functional>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TDataSet;
class TzdDBGrid;

// The desktop side of an export: the save dialog and opening a written file with the
// program the desktop associates with it. Tests replace both.
struct TExportDesktop
{
    std::function<QString(QWidget *parent, const QString &filter, const QString &suffix)>
        saveFileName;
    std::function<void(const QString &path)> open;
};
TExportDesktop &ExportDesktop();

class TDataExporterFrm : public TModalWindow
{
    Q_OBJECT

public:
    explicit TDataExporterFrm(TDataSet *dataSet, QWidget *owner = nullptr);

    // Runs the wizard modally over the data set's fields.
    static void Execute(TDataSet *dataSet, QWidget *owner = nullptr);

    // The chosen captions, one a line; writing moves each listed caption to the chosen list.
    QString SelectedFields() const;
    void SetSelectedFields(const QString &captions);

    QListWidget *ListBox1() const { return m_available; }
    QListWidget *ListBox2() const { return m_chosen; }
    QLineEdit *edtFileName1() const { return m_fileName; }
    QPushButton *NxtBtn1() const { return m_next; }
    QPushButton *PriBtn1() const { return m_prior; }
    int Page() const;

    void AddBtn1Click();
    void RemoveBtn1Click();
    void upBtn1Click();
    void downBtn1Click();
    void NxtBtn1Click();
    void PriBtn1Click();
    void RadioGroup1Click(int index);
    void Button2Click();
    // The checks of closing with OK; false keeps the wizard open.
    bool CloseQuery();
    // The chosen format's filter and suffix of the save dialog.
    QString Filter() const { return m_filter; }
    QString DefaultExt() const { return m_suffix; }

private:
    void moveItem(QListWidget *from, QListWidget *to, QPushButton *button);
    void updateButtons();
    void finish();

    TDataSet *m_dataSet;
    QStackedWidget *m_pages;
    QListWidget *m_available;
    QListWidget *m_chosen;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_up;
    QPushButton *m_down;
    QButtonGroup *m_formats;
    QLineEdit *m_fileName;
    QPushButton *m_prior;
    QPushButton *m_next;
    QString m_filter;
    QString m_suffix;
};

// The grid's exports: the visible columns by their captions.
TExportColumns VisibleColumns(const TzdDBGrid &grid);
void GridExportToExcel(TzdDBGrid &grid);
void GridExportToHtml(TzdDBGrid &grid);
// Makes every grid's export items call these (done once at start-up).
void InstallGridExports();
