/*
 * Builds the frameless start-up window: a picture above one line of hint text, centred on the
 * primary screen. The picture is splash.jpg beside the program when it loads; otherwise one is
 * drawn from the product name and edition.
 */
#include "shell/SplashFrm.h"

#include "core/AppPaths.h"
#include "shell/ProductTexts.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPixmap builtInPicture()
{
    QPixmap pm(420, 220);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(0x20, 0x4a, 0x87));
    g.setColorAt(1, QColor(0x72, 0x9f, 0xcf));
    p.fillRect(pm.rect(), g);
    // A row of boxes for a warehouse shelf.
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    // Six boxes 52 pixels wide at a 64-pixel step, with x running from 24 to 344, each more opaque
    // than the last, from alpha 40 to 90.
    for (int i = 0; i < 6; ++i)
        p.fillRect(QRect(24 + i * 64, 150, 52, 40), QColor(255, 255, 255, 40 + i * 10));
    QFont f = p.font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 40, pm.width(), 50), Qt::AlignCenter, ProductTexts().ProductName);
    f.setPixelSize(14);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 95, pm.width(), 30), Qt::AlignCenter, ProductTexts().Edition);
    return pm;
}

} // namespace

TSplashFrm::TSplashFrm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashFrm"));
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_label = new QLabel(QStringLiteral("正在创建数据连接..."), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setContentsMargins(8, 4, 8, 6);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_image);
    layout->addWidget(m_label);

    const QString file =
        QFileInfo(AppPaths::ProgramFilePath()).absolutePath() + QStringLiteral("/splash.jpg");
    QPixmap picture;
    // A missing or unreadable file leaves the pixmap null, which selects the drawn picture.
    if (QFileInfo::exists(file))
        picture.load(file);
    m_image->setPixmap(picture.isNull() ? builtInPicture() : picture);
    // The size is fixed first, so the centring below works on the real size.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void TSplashFrm::ShowHint(const QString &text)
{
    // E.g. hint "A", then an empty text, gives "A.". repaint() paints at once, where update()
    // would wait for the event loop.
    m_label->setText(text.isEmpty() ? m_label->text() + QLatin1Char('.') : text);
    m_label->repaint();
}

QString TSplashFrm::Hint() const
{
    return m_label->text();
}
