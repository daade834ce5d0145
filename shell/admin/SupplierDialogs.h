/*
 * Declares the supplier card's two dialogs. Each is a QDialog and a TFormBase, and each lets its
 * OnSave callback decide whether OK closes it.
 */
#pragma once

// The supplier card's dialogs: one stored document, one supplied-ware row.

#include "core/masterdata/Records.h"
#include "purchasing/SuppwareSet.h"
#include "ui/FormBase.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TzdDateTimePicker;
class TzdEdit;
class TzdMemo;

class TSupDocsEditorFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TSupDocsEditorFrm(QWidget *owner = nullptr);

    static void Execute(QWidget *owner, const RSupplierDoc &doc,
                        const std::function<bool(RSupplierDoc &)> &onSave);
    void SetDoc(const RSupplierDoc &doc);
    void Button1Click(); // "选择..."
    void Button2Click(); // "确定"
    // The file chosen with "选择..." (tests replace the file dialog).
    static std::function<QString(QWidget *owner)> &FileChooser();

    // Receives the edited copy of the record. True accepts the dialog, and false keeps it open.
    std::function<bool(RSupplierDoc &)> OnSave;

private:
    RSupplierDoc m_doc;
    // m_file shows the chosen path in native form, or the stored name of a stored document.
    QLabel *m_label, *m_file;
    QPushButton *m_choose;
    QLineEdit *m_name, *m_handman, *m_billman, *m_billTime;
    TzdDateTimePicker *m_date;
    TzdMemo *m_notes;
};

class TSuppwareEditFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TSuppwareEditFrm(QWidget *owner = nullptr);

    static bool Execute(const RSuppware &r, const std::function<bool(RSuppware &)> &onSave);
    void SetSuppware(const RSuppware &r);
    void Button1Click(); // "确定"

    // Same contract as the document dialog's OnSave: true closes the dialog, false keeps it open.
    std::function<bool(RSuppware &)> OnSave;

private:
    RSuppware m_record;
    QList<QLineEdit *> m_shown; // Edit1..Edit6
    TzdEdit *m_price, *m_taxPrice;
    QLineEdit *m_notes;
};
