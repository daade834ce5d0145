// Stands in for the desktop's calculator: a small window away from the middle of the screen.
// Ten times a second it writes its process id, frame, size and the work area Qt reads
// ("pid x y w h cw ch ax ay aw ah") to the file named by ZD_STANDIN_REPORT. It ends itself
// after a while.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("calculator"));
    window.resize(300, 200);
    window.move(20, 30);
    window.show();
    const QString path = qEnvironmentVariable("ZD_STANDIN_REPORT");
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        const QRect f = window.frameGeometry();
        const QRect a = window.screen()->availableGeometry();
        QFile file(path + QStringLiteral(".part"));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
                       .arg(QCoreApplication::applicationPid())
                       .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
                       .arg(window.width()).arg(window.height())
                       .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
                       .toLatin1());
        file.close();
        QFile::remove(path);
        QFile::rename(file.fileName(), path);
    });
    report.start(100);
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    return app.exec();
}
