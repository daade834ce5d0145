/*
 * Filters a data set in two steps on a stacked widget. The first page lists fields by caption,
 * each item carrying its field name, and Next or a double click moves to the second page once an
 * item is current. There OK, or Enter in the keyword edit, sets the data set's filter to rows
 * whose field contains the keyword, turns filtering on and accepts. Fill always starts on the
 * first page, and Execute builds, fills and runs the dialog, answering whether it was accepted.
 */
#include "ui/TFltrDlgFrm.h"

#include "core/DataSet.h"
#include "core/masterdata/RowFilter.h"
#include "ui/TzdEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

TFltrDlgFrm::TFltrDlgFrm(QWidget *parent) : QDialog(parent), TFormBase(this)
{
    setObjectName(QStringLiteral("FltrDlgFrm"));
    setWindowTitle(QStringLiteral("过滤"));
    SetFormStyle(TFormStyle::fsStayOnTop);
    m_pages = new QStackedWidget(this);

    auto *panel1 = new QWidget(m_pages);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto *l1 = new QVBoxLayout(panel1);
    l1->addWidget(new QLabel(QStringLiteral("请选择过滤项目"), panel1));
    m_list = new QListWidget(panel1);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    l1->addWidget(m_list, 1);
    l1->addWidget(new QLabel(QStringLiteral("双击选择快捷确认"), panel1));
    m_next = new QPushButton(QStringLiteral("下一步"), panel1);
    m_next->setObjectName(QStringLiteral("Button1"));
    // Next stays disabled until the list has a current row; the currentRowChanged connection below
    // enables it, and disables it again when the row becomes -1, as after clear.
    m_next->setEnabled(false);
    auto *cancel1 = new QPushButton(QStringLiteral("取消"), panel1);
    cancel1->setObjectName(QStringLiteral("Button2"));
    auto *b1 = new QHBoxLayout;
    b1->addStretch(1);
    b1->addWidget(m_next);
    b1->addWidget(cancel1);
    l1->addLayout(b1);

    auto *panel2 = new QWidget(m_pages);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto *l2 = new QVBoxLayout(panel2);
    l2->addWidget(new QLabel(QStringLiteral("请输入关键字"), panel2));
    m_edit = new TzdEdit(panel2);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->SetTabOnEnter(false);
    l2->addWidget(m_edit);
    l2->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("确定"), panel2);
    ok->setObjectName(QStringLiteral("Button3"));
    auto *cancel2 = new QPushButton(QStringLiteral("取消"), panel2);
    cancel2->setObjectName(QStringLiteral("Button4"));
    auto *b2 = new QHBoxLayout;
    b2->addStretch(1);
    b2->addWidget(ok);
    b2->addWidget(cancel2);
    l2->addLayout(b2);

    m_pages->addWidget(panel1);
    m_pages->addWidget(panel2);
    (new QVBoxLayout(this))->addWidget(m_pages);

    // No button becomes default on focus, so Enter in the keyword edit runs Button3Click only
    // through returnPressed and presses no button as well.
    for (QPushButton *b : {m_next, cancel1, ok, cancel2})
        b->setAutoDefault(false);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_next->setEnabled(row >= 0); });
    // The click of a double click makes the item current first, so Button1Click finds it and goes
    // on to the keyword page.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TFltrDlgFrm::Button1Click);
    connect(m_next, &QPushButton::clicked, this, &TFltrDlgFrm::Button1Click);
    connect(ok, &QPushButton::clicked, this, &TFltrDlgFrm::Button3Click);
    connect(m_edit, &QLineEdit::returnPressed, this, &TFltrDlgFrm::Button3Click);
    connect(cancel1, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancel2, &QPushButton::clicked, this, &QDialog::reject);
    resize(300, 320);
}

void TFltrDlgFrm::Fill(TDataSet *dataSet)
{
    // dataSet is dereferenced here, so it must not be null.
    Fill(dataSet, SearchedTextFields(*dataSet));
}

void TFltrDlgFrm::Fill(TDataSet *dataSet, const QList<TSearchedField> &fields)
{
    // Kept for Button3Click, which does nothing while it is null.
    m_dataSet = dataSet;
    m_list->clear();
    for (const TSearchedField &s : fields) {
        auto *item = new QListWidgetItem(s.caption, m_list);
        // s.field is dereferenced, so each given field must be set.
        item->setData(Qt::UserRole, s.field->FieldName());
    }
    m_pages->setCurrentIndex(0);
}

bool TFltrDlgFrm::OnKeywordPage() const
{
    return m_pages->currentIndex() == 1;
}

void TFltrDlgFrm::Button1Click()
{
    // Without a current item the dialog stays on the first page.
    if (!m_list->currentItem())
        return;
    m_pages->setCurrentIndex(1);
    // Focus goes to the keyword edit so typing and Enter work at once.
    m_edit->setFocus();
}

void TFltrDlgFrm::Button3Click()
{
    if (!m_dataSet || !m_list->currentItem())
        return;
    // The field name stored with the item, not its caption, names the filter's field.
    const QString field = m_list->currentItem()->data(Qt::UserRole).toString();
    const QString keyword = m_edit->text();
    // Any typed character, a quote or a wild card too, is only searched for.
    m_dataSet->SetFilter(keyword.isEmpty() ? QString() : TDataSet::FilterContains(field, keyword));
    // Filtering is turned on either way; with an empty keyword the filter just set is empty.
    m_dataSet->SetFiltered(true);
    accept();
}

void TFltrDlgFrm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        DoShow();
    QDialog::showEvent(event);
}

bool TFltrDlgFrm::Execute(TDataSet *dataSet, QWidget *parent)
{
    // dataSet is dereferenced here, so it must not be null.
    return Execute(dataSet, SearchedTextFields(*dataSet), parent);
}

bool TFltrDlgFrm::Execute(TDataSet *dataSet, const QList<TSearchedField> &fields, QWidget *parent)
{
    // The dialog lives on the stack and exec blocks, so the filter is already on the data set when
    // this returns true.
    TFltrDlgFrm dlg(parent);
    dlg.Fill(dataSet, fields);
    return dlg.exec() == Accepted;
}
