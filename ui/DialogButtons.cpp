#include "ui/DialogButtons.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

QPushButton *MakeDialogButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFixedSize(75, 25);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

namespace {

// The buttons are made before the fields a dialog adds, and Qt gives a window that opens
// without a focus widget none: what a clerk types at once would go nowhere. At each show
// the dialog opens in its first field that takes text, unless it chose another; a tab bar,
// a radio button or a fixed list before it would swallow the keys.
class KeyboardInFirstField : public QObject
{
public:
    KeyboardInFirstField(QDialog *dialog, QWidget *client) : QObject(dialog), m_client(client)
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            focusFirstField(static_cast<QWidget *>(watched));
        return false;
    }

private:
    void focusFirstField(QWidget *dialog)
    {
        if (dialog->focusWidget())
            return;
        QWidget *first = nullptr;
        for (QWidget *w = m_client->nextInFocusChain(); w != m_client; w = w->nextInFocusChain()) {
            if (!m_client->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) ||
                !w->isEnabled() || !w->isVisibleTo(dialog))
                continue;
            if (takesText(w)) {
                w->setFocus();
                return;
            }
            if (!first)
                first = w;
        }
        // A dialog of choices only opens on the first of them.
        if (first)
            first->setFocus();
    }

    // An edit, memo, number box or typed combo that is not read-only.
    static bool takesText(const QWidget *w)
    {
        if (const auto *e = qobject_cast<const QLineEdit *>(w))
            return !e->isReadOnly();
        if (const auto *e = qobject_cast<const QPlainTextEdit *>(w))
            return !e->isReadOnly();
        if (const auto *e = qobject_cast<const QTextEdit *>(w))
            return !e->isReadOnly();
        if (const auto *e = qobject_cast<const QAbstractSpinBox *>(w))
            return !e->isReadOnly();
        if (const auto *e = qobject_cast<const QComboBox *>(w))
            return e->isEditable();
        return false;
    }

    QWidget *m_client;
};

} // namespace

QFrame *LayoutDialog(QDialog *dialog, QWidget *client, const QList<QPushButton *> &buttons)
{
    new KeyboardInFirstField(dialog, client);
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(client, 1);

    auto *band = new QFrame(dialog);
    band->setObjectName(QStringLiteral("BgBevel1"));
    band->setFixedHeight(48);
    auto *bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    bandLayout->setSpacing(0);
    auto *line = new QFrame(band);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    bandLayout->addWidget(line);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 10, 0);
    row->setSpacing(6);
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    bandLayout->addLayout(row, 1);
    outer->addWidget(band);
    return band;
}

void FixDialogSize(QWidget *dialog)
{
    dialog->setFixedSize(dialog->size().expandedTo(dialog->minimumSizeHint()));
}
