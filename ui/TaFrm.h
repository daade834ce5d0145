#pragma once

#include "ui/FormBase.h"

#include <QWidget>

// Base of every plain window of the program (bill windows, finders, pickers, reports).
// A window that must free itself on close sets Qt::WA_DeleteOnClose.
class TaFrm : public QWidget, public TFormBase
{
    Q_OBJECT

public:
    explicit TaFrm(QWidget *owner = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};
