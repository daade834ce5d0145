#pragma once

#include "ui/FormBase.h"

#include <QDialog>
#include <QStringList>

class TzdComboBox;
class TzdEdit;

// "修改": one field and a value for every selected row of a grid.
class TBatchUpdateFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TBatchUpdateFrm(QWidget *parent = nullptr);

    // Items shown by label; each keeps its field name.
    void Fill(const QList<QPair<QString, QString>> &fieldsAndLabels);
    QString FieldName() const;
    QString Value() const;
    void Button1Click(); // "确定": refused while no field is chosen

    TzdComboBox *ComboBox1() const { return m_combo; }
    TzdEdit *Edit1() const { return m_edit; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    TzdComboBox *m_combo;
    TzdEdit *m_edit;
};
