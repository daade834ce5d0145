#include "ui/GridDelegate.h"

#include "core/DataSetModel.h"
#include "ui/TzdDBGrid.h"
#include "ui/TzdEdit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

TGridDelegate::TGridDelegate(TzdDBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QRect TGridDelegate::ButtonRect(const QRect &cell)
{
    const int w = qMin(16, cell.width());
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

QWidget *TGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                     const QModelIndex &index) const
{
    auto *edit = new TzdEdit(parent);
    m_editor = edit;
    edit->SetTabOnEnter(false);
    edit->setFrame(false);
    edit->SetParentColor(true);
    const TColumnEh *c = m_grid->ColumnOfLogical(index.column());
    // No more typed than the column holds: the data layer would refuse it on saving.
    const TField *f = c && m_grid->DataSet() ? m_grid->DataSet()->FindField(c->fieldName) : nullptr;
    if (f && (f->DataType() == TFieldType::String || f->DataType() == TFieldType::WideString) &&
        f->Size() > 0)
        edit->setMaxLength(f->Size());
    if (c && c->ellipsis) {
        QPixmap pm(12, 12);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(Qt::black);
        p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("..."));
        p.end();
        // A button inside the editor, at its right (the text overload would only add an action).
        auto *button = new QAction(QIcon(pm), QStringLiteral("..."), edit);
        button->setObjectName(QStringLiteral("EllipsisButton"));
        edit->addAction(button, QLineEdit::TrailingPosition);
        const QPersistentModelIndex at(index);
        connect(button, &QAction::triggered, m_grid, [grid = m_grid, at] {
            if (at.isValid())
                grid->ClickEditButton(at);
        });
    }
    // The first key typed puts the row in edit state: a stored bill turns 修改 and its
    // 保存 can be pressed while the editor is still open.
    connect(edit, &QLineEdit::textEdited, m_grid,
            [grid = m_grid, at = QPersistentModelIndex(index)] {
                if (at.isValid() && grid->Model())
                    grid->Model()->EditRow(at.row());
            });
    edit->installEventFilter(const_cast<TGridDelegate *>(this));
    return edit;
}

void TGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void TGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    // An unchanged text leaves the row as it is (no edit state for nothing).
    if (edit->text() == index.data(Qt::EditRole).toString())
        return;
    model->setData(index, edit->text(), Qt::EditRole);
}

bool TGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Up || k == Qt::Key_Down) {
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            m_grid->EditorKey(key);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void TGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    m_grid->PrepareCell(index, *option);
}

void TGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    const TColumnEh *c = m_grid->ColumnOfLogical(index.column());
    if (!c || !c->ellipsis || index != m_grid->currentIndex()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The value beside the button, not under it (a right-aligned figure would be hidden).
    QStyleOptionViewItem beside = option;
    const QRect buttonRect = ButtonRect(option.rect);
    beside.rect.setRight(buttonRect.left() - 1);
    QStyledItemDelegate::paint(painter, beside, index);
    QStyleOptionButton button;
    button.rect = buttonRect;
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}
