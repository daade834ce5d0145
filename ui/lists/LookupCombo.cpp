/*
 * Implements the combo's fixed lists, the category and pick-list fills, value selection and key
 * handling. Each item keeps its value under Qt::UserRole, and every Get and Select works on that
 * value. Fills clear the combo first and leave nothing selected. Selecting by value clears the
 * choice first, so an unmatched value leaves nothing selected. Every key press emits Change once.
 */
#include "ui/lists/LookupCombo.h"

#include "core/PickList.h"

#include <QKeyEvent>

using namespace Qt::StringLiterals;

TComboBox::TComboBox(QWidget *parent) : TzdComboBox(parent) {}

QStandardItem *TComboBox::item(const QString &text, const QVariant &data)
{
    auto *i = new QStandardItem(text);
    // Qt::UserRole is the role addItem stores its data under, so itemData reads items from both
    // fill paths alike.
    i->setData(data, Qt::UserRole);
    return i;
}

void TComboBox::appendItems(const QList<QStandardItem *> &items)
{
    // One insertion for the whole list: a combo of many thousand rows fills at once.
    auto *m = qobject_cast<QStandardItemModel *>(model());
    // The bulk insert is used only on an empty QStandardItemModel, which then owns the items.
    // Otherwise each item is copied through addItem and then deleted.
    if (m && m->rowCount() == 0 && !items.isEmpty()) {
        m->invisibleRootItem()->appendRows(items);
        return;
    }
    for (QStandardItem *i : items) {
        addItem(i->text(), i->data(Qt::UserRole));
        delete i;
    }
}

void TComboBox::FillSigns()
{
    FreeItems();
    addItem(u"增加"_s, QVariant::fromValue(RSign{1, u"增加"_s}));
    addItem(u"减少"_s, QVariant::fromValue(RSign{-1, u"减少"_s}));
    setCurrentIndex(-1);
}

void TComboBox::FillCheckTypes()
{
    FreeItems();
    addItem(u"已审"_s, true);
    addItem(u"未审"_s, false);
    setCurrentIndex(-1);
}

void TComboBox::FillArvTypes()
{
    FreeItems();
    addItem(u"已完成"_s, 2);
    addItem(u"未完成"_s, 1);
    addItem(u"已中止"_s, 3);
    setCurrentIndex(-1);
}

QVariant TComboBox::GetCheckType() const
{
    // Null() when nothing is selected. GetArvType shares this, since both lists hold plain
    // variants.
    return currentIndex() < 0 ? Null() : itemData(currentIndex());
}

QVariant TComboBox::GetArvType() const
{
    return GetCheckType();
}

void TComboBox::selectValue(const QVariant &value)
{
    setCurrentIndex(-1);
    if (value.isNull() || !value.isValid())
        return;
    for (int i = 0; i < count(); ++i)
        if (itemData(i) == value) {
            setCurrentIndex(i);
            return;
        }
}

void TComboBox::SelectCheckType(const QVariant &value)
{
    // The value is turned into a bool first, so an integer 1 read from a field matches 已审's true.
    selectValue(value.isNull() || !value.isValid() ? value : QVariant(value.toBool()));
}

void TComboBox::SelectArvType(const QVariant &value)
{
    // Likewise the value becomes an int, so a string "2" matches 已完成.
    selectValue(value.isNull() || !value.isValid() ? value : QVariant(value.toInt()));
}

void TComboBox::GetWareCata(RWareCata &r) const
{
    if (currentIndex() < 0)
        r = EmptyWareCata();
    else
        r = itemData(currentIndex()).value<RWareCata>();
}

void TComboBox::SetWareCata(const RWareCata &r)
{
    // Matches by Code, not Id. A category not listed is appended under its Path and selected.
    for (int i = 0; i < count(); ++i)
        if (itemData(i).value<RWareCata>().Code == r.Code) {
            setCurrentIndex(i);
            return;
        }
    addItem(r.Path, QVariant::fromValue(r));
    setCurrentIndex(count() - 1);
}

QVariant TComboBox::GetWareCataId() const
{
    return currentIndex() < 0 ? Null() : QVariant(itemData(currentIndex()).value<RWareCata>().Id);
}

void TComboBox::SelectWareCataId(const QVariant &id)
{
    setCurrentIndex(-1);
    if (id.isNull() || !id.isValid())
        return;
    // When no item has the Id, SelectRecord sets index -1, so an unknown Id leaves nothing
    // selected.
    SelectRecord<RWareCata>(id.toInt());
}

void TComboBox::FillPickList(int key)
{
    FreeItems();
    const QString list = TPickList::GetList(key);
    // Both CRLF and LF text give the same lines, and the empty piece left by a trailing newline is
    // dropped. For example, "a\r\nb\r\n" gives "a" and "b".
    QStringList lines = list.split(u'\n');
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    addItems(lines);
    setCurrentIndex(-1);
}

void TComboBox::keyPressEvent(QKeyEvent *event)
{
    // Delete empties a drop-down-only choice; in a combo one types into it deletes one
    // character, as in any edit. Every key then tells the window once.
    if (event->key() == Qt::Key_Delete && !isEditable()) {
        setCurrentIndex(-1);
        event->accept();
    } else {
        TzdComboBox::keyPressEvent(event);
    }
    // Emitted for each key, handled here or by the base, even when the choice did not change.
    emit Change();
}
