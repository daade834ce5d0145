#pragma once

// The part of a window that holds its tool panes (a bill's line picker) under its main
// part, in a splitter the clerk sizes. A pane is shown and hidden within the window: the
// keyboard never leaves it for another window, so no window manager decides where a key
// lands. The first time a pane shows, the window grows to make room for it, as far as its
// screen allows.

#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QSplitter>

class TPaneArea : public QSplitter
{
    Q_OBJECT

public:
    // `main` is the window's part above the panes.
    TPaneArea(QWidget *main, QWidget *parent);

    // The widget the keys go back to when a pane that had them hides.
    void SetMainFocus(QWidget *widget) { m_mainFocus = widget; }
    // Takes the pane under the main part, hidden.
    void AddPane(QWidget *pane);
    // Shows the pane at the height it was left with (its first: kPaneHeight).
    void ShowPane(QWidget *pane);
    // Hides the pane; keys left in it go back to the window's main part.
    void HidePane(QWidget *pane);

    static constexpr int kPaneHeight = 270;

    // The pane area a pane of `owner` goes into: the one inside its window (nullptr: none).
    static TPaneArea *Of(QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The window taller by `more` pixels, as far as its screen's work area allows with its
    // frame; whether it asked to grow.
    bool growWindow(int more);
    // The window with its frame (known, or as expected) wholly within its screen's work area.
    void keepOnScreen(const QMargins &frame);
    // The pane shown last at its height, the main part keeping its least.
    void fitShowing();

    QPointer<QWidget> m_mainFocus;
    QHash<QWidget *, int> m_heights; // each pane's height when it last hid
    QPointer<QWidget> m_showing;
    int m_showHeight = kPaneHeight;
    bool m_fitPending = false;
};
