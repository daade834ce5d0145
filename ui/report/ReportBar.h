#pragma once

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QToolBar>
#include <functional>

// The frame of the report windows (preview, designer): a top-level window with a tool
// bar of text buttons above its content.
class TReportWindowFrame
{
public:
    TReportWindowFrame(QDialog *window, const QString &name, const QString &caption,
                       const QString &barName)
        : m_window(window)
    {
        window->setObjectName(name);
        window->setWindowTitle(caption);
        window->setWindowFlags(Qt::Window);
        layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new QToolBar(window);
        bar->setObjectName(barName);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(bar);
    }

    QAction *add(const QString &name, const QString &text, const std::function<void()> &fn)
    {
        QAction *a = bar->addAction(text, m_window, fn);
        a->setObjectName(name);
        return a;
    }

    QVBoxLayout *layout;
    QToolBar *bar;

private:
    QDialog *m_window;
};
