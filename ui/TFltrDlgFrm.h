#pragma once

#include "ui/FormBase.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QStackedWidget;
class TDataSet;
class TzdEdit;
struct TSearchedField;

// "过滤": pick one text field, then a keyword; the data set shows the rows whose field
// contains it.
class TFltrDlgFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TFltrDlgFrm(QWidget *parent = nullptr);

    // Offers the fields a search of the set goes over, by the captions the clerk reads
    // (SearchedTextFields), or the fields given.
    void Fill(TDataSet *dataSet);
    void Fill(TDataSet *dataSet, const QList<TSearchedField> &fields);
    void Button1Click(); // "下一步"
    void Button3Click(); // "确定"
    bool OnKeywordPage() const;

    // Runs the dialog on the data set; true when a filter was set.
    static bool Execute(TDataSet *dataSet, QWidget *parent = nullptr);
    static bool Execute(TDataSet *dataSet, const QList<TSearchedField> &fields,
                        QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDataSet *m_dataSet = nullptr;
    QStackedWidget *m_pages;
    QListWidget *m_list;
    QPushButton *m_next;
    TzdEdit *m_edit;
};
