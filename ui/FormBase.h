#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;
class QMouseEvent;

// How a window stands among the others.
enum class TFormStyle { fsNormal, fsStayOnTop, fsEmbedded };

// The answer of the borderless resize hit-test.
enum class THitTest {
    Platform, // not a resize edge: the platform decides
    TopLeft,
    TopRight,
    BottomRight,
    BottomLeft,
    Left,
    Top,
    Right,
    Bottom
};

// Top-left corner for a window of the given size centred on the cursor and kept on the
// screen (20 pixels from the left, top and right edges, 50 from the bottom).
QPoint PlaceAtCursorPos(const QPoint &cursor, const QSize &window, const QSize &screen);
// The same within an area of the desktop (screen coordinates), and never above its top, so
// that what lies above the area (the main window's menus) stays reachable.
QPoint PlaceAtCursorIn(const QPoint &cursor, const QSize &window, const QRect &area);
// Resize zone of a borderless window at client point (x, y): corners 10 pixels deep, edges 5.
THitTest BorderlessHitTest(int x, int y, int width, int height);
// Help topic of a window: its name less the last three characters ("PutinBillFrm" -> "PutinBill").
QString HelpTopicOf(const QString &windowName);
// The topic's page in the program's help folder (the contents for a topic without a page).
QUrl HelpTopicUrl(const QString &topic);

using HelpOpener = std::function<void(const QUrl &)>;
// Replaces the opener of help pages (tests); returns the previous one. Empty restores the
// desktop's.
HelpOpener SetHelpOpener(HelpOpener opener);

// The behaviour every window of the program shares, whatever Qt class it is built on:
// font, placement at the cursor when shown, F1 help, resizing when borderless.
// TaFrm (plain windows) and the dialog bases (on QDialog) carry one each.
class TFormBase
{
public:
    explicit TFormBase(QWidget *window);
    virtual ~TFormBase() = default;
    TFormBase(const TFormBase &) = delete;
    TFormBase &operator=(const TFormBase &) = delete;

    // Opens the help topic; an empty topic means the window's own (HelpTopicOf its name).
    virtual void ShowHelp(const QString &topic = QString());
    // Placed at the cursor within the main window's work area (below its menu and tool
    // bars) while the main window is shown, else within the screen.
    void PlaceAtCursor();
    // Shows the window with its top-left corner at `topLeft` instead of at the cursor (a
    // window made from another opens beside it).
    void ShowAt(const QPoint &topLeft);

    TFormStyle FormStyle() const { return m_style; }
    void SetFormStyle(TFormStyle style);
    bool Borderless() const { return m_borderless; }
    void SetBorderless(bool borderless);

    QWidget *Window() const { return m_window; }

protected:
    // The show step: normal and stay-on-top windows are placed at the cursor.
    void DoShow();
    // Starts a system resize when a borderless window is pressed on one of its edges.
    bool BorderlessMousePress(QMouseEvent *event);

private:
    QWidget *m_window;
    TFormStyle m_style = TFormStyle::fsNormal;
    bool m_borderless = false;
    bool m_placed = false; // by ShowAt, for the show under way
};

// The form-level view of any window of the program (nullptr for foreign widgets).
TFormBase *AsForm(QWidget *widget);
