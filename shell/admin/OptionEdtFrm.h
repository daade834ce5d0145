#pragma once

#include "core/Labels.h"
#include "ui/TADlgFrm.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TzdEdit;

// The company-wide options: bill prices, decimals, pick lists and captions. OK writes them
// all in one transaction and reloads the display settings.
class TOptionEdtFrm : public TADlgFrm
{
    Q_OBJECT

public:
    explicit TOptionEdtFrm(QWidget *owner = nullptr);

    static bool Execute(QWidget *owner);

protected:
    bool CloseQuery(int result) override;

private:
    void save();
    void storeLabels();
    void showLabels(QTreeWidgetItem *node);

    QComboBox *m_priceIn, *m_priceOut, *m_priceMove, *m_priceRegulate, *m_minusStock;
    TzdEdit *m_batchNo;
    QCheckBox *m_allowRepeat;
    QSpinBox *m_qtyDecimals, *m_priceDecimals;
    QListWidget *m_lists;
    QPlainTextEdit *m_listText;
    QTreeWidget *m_labelTree;
    QTableWidget *m_labelEditor;
    TLabels m_labels;
    int m_shownList = -1;
};
