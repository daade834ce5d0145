#pragma once

#include "ui/FormBase.h"

#include <QDialog>

class QLabel;

// "关于...": the product, its version and code, where it is installed, where its data
// is, and the maker's addresses.
class TaboutFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TaboutFrm(QWidget *owner = nullptr);

    void lblExePath1Click();
    void Button1Click(); // "用户信息"

    static void Execute(QWidget *owner);
};
