#include "ui/DialogButtons.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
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

QFrame *LayoutDialog(QDialog *dialog, QWidget *client, const QList<QPushButton *> &buttons)
{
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
