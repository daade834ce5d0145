#pragma once

#include "ui/TaFrm.h"

// Stay-on-top list window that always frees itself when closed, whatever its own
// closeEvent decided about deletion.
class TWinFrm : public TaFrm
{
    Q_OBJECT

public:
    explicit TWinFrm(QWidget *owner = nullptr);

protected:
    bool event(QEvent *event) override;
};
