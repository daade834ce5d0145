/*
 * Asks for one field and a value: Fill lists field labels in the combo box, each item carrying its
 * field name as data, and clears both controls; FieldName and Value read the choice back after the
 * dialog is accepted. OK accepts only when a field is chosen; Cancel rejects.
 */
#include "ui/TBatchUpdateFrm.h"

#include "ui/TzdComboBox.h"
#include "ui/TzdEdit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TBatchUpdateFrm::TBatchUpdateFrm(QWidget *parent) : QDialog(parent), TFormBase(this)
{
    setObjectName(QStringLiteral("BatchUpdateFrm"));
    setWindowTitle(QStringLiteral("修改"));
    auto *group = new QGroupBox(QStringLiteral("批量更新"), this);
    m_combo = new TzdComboBox(group);
    m_combo->setObjectName(QStringLiteral("ComboBox1"));
    m_edit = new TzdEdit(group);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("项目"), m_combo);
    form->addRow(QStringLiteral("值为"), m_edit);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    // Neither button becomes the default when it has focus, so the dialog itself presses neither
    // of them on Enter.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TBatchUpdateFrm::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

void TBatchUpdateFrm::Fill(const QList<QPair<QString, QString>> &fieldsAndLabels)
{
    m_combo->clear();
    for (const auto &[field, label] : fieldsAndLabels)
        m_combo->addItem(label, field);
    // No item is current after filling, so FieldName is empty and OK is refused until the user
    // picks a field; an empty list gives the same.
    m_combo->setCurrentIndex(-1);
    m_edit->clear();
}

QString TBatchUpdateFrm::FieldName() const
{
    return m_combo->currentData().toString();
}

QString TBatchUpdateFrm::Value() const
{
    return m_edit->text();
}

void TBatchUpdateFrm::Button1Click()
{
    // Index -1, as Fill leaves it, means no field: the dialog stays open.
    if (m_combo->currentIndex() < 0)
        return;
    accept();
}

void TBatchUpdateFrm::showEvent(QShowEvent *event)
{
    // DoShow runs only for shows the program makes, not the window system's.
    if (!event->spontaneous())
        DoShow();
    QDialog::showEvent(event);
}
