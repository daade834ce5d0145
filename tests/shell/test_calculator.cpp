/*
 * Checks that FindCalculator picks up a calculator placed first on PATH, and that StartCalculator
 * launches it and reports through its callback whether the window was moved. The launched program
 * writes its pid, frame, size and work area to the file named by ZD_STANDIN_REPORT; readPlacement
 * parses that file each time it is polled. Only on the xcb platform is a move expected, ending
 * centred in the work area at 300×200.
 */
#include "shell/DesktopPrograms.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <signal.h>

using namespace Qt::StringLiterals;

namespace {

// What the stand-in last wrote of itself.
struct Placement
{
    qint64 pid = 0;
    QRect frame;
    QSize size;
    QRect workArea;
};

// A missing file, or one that does not split into exactly 11 space-separated fields, gives no
// placement, so the polling below simply tries again.
std::optional<Placement> readPlacement(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> v = file.readAll().split(' ');
    if (v.size() != 11)
        return std::nullopt;
    auto n = [&v](int i) { return v[i].toInt(); };
    return Placement{v[0].toLongLong(), QRect(n(1), n(2), n(3), n(4)), QSize(n(5), n(6)),
                     QRect(n(7), n(8), n(9), n(10))};
}

// One pixel of slack on each axis: a frame centred at x 500 in an area centred at 501 still
// passes.
bool centredIn(const QRect &frame, const QRect &area)
{
    return qAbs(frame.center().x() - area.center().x()) <= 1 &&
           qAbs(frame.center().y() - area.center().y()) <= 1;
}

} // namespace

class TestCalculator : public QObject
{
    Q_OBJECT

private slots:
    void startedCalculatorIsCentred();
};

// The calculator of the tools menu, found on the path as the desktop's calculator would be.
void TestCalculator::startedCalculatorIsCentred()
{
    QTemporaryDir dir;
    const QString calculator = dir.filePath(u"gnome-calculator"_s);
    QVERIFY(QFile::link(QStringLiteral(ZD_CALCULATOR_STANDIN), calculator));
    const QByteArray path = qgetenv("PATH");
    // The temporary directory goes in front of PATH so the lookup finds the link before any
    // installed calculator; PATH is restored right after the lookup.
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);
    const QString report = dir.filePath(u"placement"_s);
    // This variable stays set because the launched program reads it.
    qputenv("ZD_STANDIN_REPORT", QFile::encodeName(report));
    const QString program = FindCalculator();
    qputenv("PATH", path);
    QCOMPARE(program, calculator);

    std::optional<bool> placed;
    QVERIFY(StartCalculator(program, [&placed](bool moved) { placed = moved; }));
    QTRY_VERIFY_WITH_TIMEOUT(readPlacement(report).has_value(), 60000);
    // The pid is only known once the report exists, so the guard can be set up only after the
    // first wait.
    const qint64 pid = readPlacement(report)->pid;
    // The guard sends SIGTERM on every exit from the test, including a failed check further down.
    auto stop = qScopeGuard([pid] { ::kill(pid_t(pid), SIGTERM); });
    QTRY_VERIFY_WITH_TIMEOUT(placed.has_value(), 60000);

    if (QGuiApplication::platformName() != u"xcb"_s) {
        // No desktop whose windows can be moved: nothing more happens.
        QCOMPARE(*placed, false);
        return;
    }
    QVERIFY(*placed);
    QTRY_VERIFY_WITH_TIMEOUT(
        centredIn(readPlacement(report)->frame, readPlacement(report)->workArea), 60000);
    QCOMPARE(readPlacement(report)->size, QSize(300, 200));
}

QTEST_MAIN(TestCalculator)
#include "test_calculator.moc"
