#pragma once

#include "ui/FormBase.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QStackedWidget;
class TDataSet;
class TzdEdit;

// "过滤": pick one text field, then a keyword; the data set shows the rows whose field
// contains it.
class TFltrDlgFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TFltrDlgFrm(QWidget *parent = nullptr);

    void Fill(TDataSet *dataSet);
    void Button1Click(); // "下一步"
    void Button3Click(); // "确定"
    bool OnKeywordPage() const;

    // Runs the dialog on the data set; true when a filter was set.
    static bool Execute(TDataSet *dataSet, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDataSet *m_dataSet = nullptr;
    QStackedWidget *m_pages;
    QListWidget *m_list;
    QPushButton *m_next;
    TzdEdit *m_edit;
};
