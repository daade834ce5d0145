/*
 * Gives a window the shared behaviour of the program's forms through a TFormBase attached to it:
 * the font, F1 help, placement near the mouse cursor, the stay-on-top style and resizing of a
 * borderless window from its edges. The constructor stores itself in a window property, so AsForm
 * can find it from the widget. Placement and hit-testing are pure functions on points and sizes,
 * called by PlaceAtCursor and BorderlessMousePress. Help goes to a replaceable opener, or else to
 * the document opener, with a page named after the window.
 */
#include "ui/FormBase.h"

#include "ui/HelpFiles.h"
#include "ui/WindowStacking.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

// Centres the window on the cursor in screen coordinates, keeping 20 pixels from the left and
// right and 50 above the bottom. Example: cursor (100, 300) and a 400 x 200 window on a 1920 x
// 1080 screen give left -100, moved to 20, and top 200.
QPoint PlaceAtCursorPos(const QPoint &cursor, const QSize &window, const QSize &screen)
{
    const int w = window.width();
    const int h = window.height();
    int left = cursor.x() - w / 2;
    if (left < 0)
        left = 20;
    else if (left > screen.width() - w - 20)
        left = screen.width() - w - 20;
    int top = cursor.y() - h / 2;
    if (top < 0)
        top = 20;
    else if (top + h > screen.height() - 50)
        top = screen.height() - h - 50;
    return {left, top};
}

QPoint PlaceAtCursorIn(const QPoint &cursor, const QSize &window, const QRect &area)
{
    // Works in the area's own coordinates, then moves the point back. The last step keeps the top
    // inside the area even when a tall window has been pushed up past it.
    QPoint p = PlaceAtCursorPos(cursor - area.topLeft(), window, area.size()) + area.topLeft();
    p.setY(qMax(p.y(), area.top()));
    return p;
}

THitTest BorderlessHitTest(int x, int y, int width, int height)
{
    // Corners take 10 pixels and are tested first, edges take 5. At width 400, x 395 and y 3 is
    // the top right corner, not the top edge.
    if (x < 10 && y < 10)
        return THitTest::TopLeft;
    if (x > width - 10 && y < 10)
        return THitTest::TopRight;
    if (x > width - 10 && y > height - 10)
        return THitTest::BottomRight;
    if (x < 10 && y > height - 10)
        return THitTest::BottomLeft;
    if (x < 5)
        return THitTest::Left;
    if (y < 5)
        return THitTest::Top;
    if (x > width - 5)
        return THitTest::Right;
    if (y > height - 5)
        return THitTest::Bottom;
    return THitTest::Platform;
}

QString HelpTopicOf(const QString &windowName)
{
    // Drops the last three characters: "MainFrm" gives "Main", and a name of three characters or
    // fewer gives an empty topic.
    return windowName.chopped(qMin(3, int(windowName.size())));
}

QUrl HelpTopicUrl(const QString &topic)
{
    // A window without a page of its own gets the contents.
    const QString page = IsHelpTopic(topic) ? topic : QStringLiteral("main");
    return QUrl::fromLocalFile(HelpFolder() + QLatin1Char('/') + page + QStringLiteral(".htm"));
}

namespace {

HelpOpener &helpOpener()
{
    static HelpOpener opener;
    return opener;
}

Qt::Edges edgesOf(THitTest hit)
{
    switch (hit) {
    case THitTest::TopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case THitTest::TopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case THitTest::BottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    case THitTest::BottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case THitTest::Left:
        return Qt::LeftEdge;
    case THitTest::Top:
        return Qt::TopEdge;
    case THitTest::Right:
        return Qt::RightEdge;
    case THitTest::Bottom:
        return Qt::BottomEdge;
    case THitTest::Platform:
        break;
    }
    return {};
}

const char kFormProperty[] = "zdForm";

} // namespace

HelpOpener SetHelpOpener(HelpOpener opener)
{
    HelpOpener old = helpOpener();
    helpOpener() = std::move(opener);
    return old;
}

TFormBase::TFormBase(QWidget *window) : m_window(window)
{
    QFont font = window->font();
    font.setFamilies(
        {QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(9);
    window->setFont(font);
    // AsForm reads this pointer back.
    window->setProperty(kFormProperty, QVariant::fromValue(static_cast<void *>(this)));

    // F1 reaches the window whatever control has the focus.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), window);
    help->setContext(Qt::WindowShortcut);
    QObject::connect(help, &QShortcut::activated, window, [this] { ShowHelp(QString()); });
}

void TFormBase::ShowHelp(const QString &topic)
{
    const QString t = topic.isEmpty() ? HelpTopicOf(m_window->objectName()) : topic;
    const QUrl url = HelpTopicUrl(t);
    if (helpOpener())
        helpOpener()(url);
    else
        OpenDocumentFile(url.toLocalFile());
}

void TFormBase::PlaceAtCursor()
{
    const QPoint cursor = QCursor::pos();
    QScreen *screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = MainWorkArea(m_window);
    if (!area.isEmpty()) {
        m_window->move(PlaceAtCursorIn(cursor, m_window->size(), area));
        return;
    }
    const QRect sg = screen->geometry();
    const QPoint p = PlaceAtCursorPos(cursor - sg.topLeft(), m_window->size(), sg.size());
    m_window->move(p + sg.topLeft());
}

void TFormBase::ShowAt(const QPoint &topLeft)
{
    // m_placed is true only during show(), so a DoShow run within that call keeps this position.
    m_window->move(topLeft);
    m_placed = true;
    m_window->show();
    m_placed = false;
}

void TFormBase::SetFormStyle(TFormStyle style)
{
    m_style = style;
    KeepAboveMainWindow(m_window, style == TFormStyle::fsStayOnTop);
}

void TFormBase::SetBorderless(bool borderless)
{
    m_borderless = borderless;
    m_window->setWindowFlag(Qt::FramelessWindowHint, borderless);
}

void TFormBase::DoShow()
{
    // Places only top-level windows of the normal or stay-on-top style, and not when ShowAt chose
    // the spot.
    if (m_window->isWindow() && !m_placed &&
        (m_style == TFormStyle::fsNormal || m_style == TFormStyle::fsStayOnTop))
        PlaceAtCursor();
}

bool TFormBase::BorderlessMousePress(QMouseEvent *event)
{
    if (!m_borderless || event->button() != Qt::LeftButton)
        return false;
    const QPoint p = event->position().toPoint();
    const Qt::Edges edges =
        edgesOf(BorderlessHitTest(p.x(), p.y(), m_window->width(), m_window->height()));
    // Platform hits, and windows without a native handle yet, are left to the caller by returning
    // false.
    if (!edges || !m_window->windowHandle())
        return false;
    return m_window->windowHandle()->startSystemResize(edges);
}

TFormBase *AsForm(QWidget *widget)
{
    if (!widget)
        return nullptr;
    // A widget without the property yields a null pointer.
    return static_cast<TFormBase *>(widget->property(kFormProperty).value<void *>());
}
