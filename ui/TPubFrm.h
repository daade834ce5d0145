#pragma once

#include "ui/ImageList.h"

#include <QObject>

// The shared data module: the image list of every window and the handler of every
// exception that no window caught. Made once at start-up, before the main window.
class TPubFrm : public QObject
{
    Q_OBJECT

public:
    explicit TPubFrm(QObject *parent = nullptr);
    ~TPubFrm() override;

    const TImageList &ImageList1() const { return m_images; }

    // Tells the user about the error and offers to send a report.
    void ApplicationEvents1Exception(const QString &className, const QString &message);

private:
    TImageList m_images;
};

// The module made at start-up (nullptr before and after).
TPubFrm *PubFrm();
