#include "tests/support/CompositorScreen.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The background colour run-on-weston.sh gives the compositor.
constexpr QRgb kBackground = qRgb(0, 255, 0);

} // namespace

QImage compositorScreen()
{
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!QTest::qWaitFor([&shooter] { return shooter.state() == QProcess::NotRunning; }, 10000)
        || shooter.exitCode() != 0)
        return {};
    const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
    return shots.isEmpty() ? QImage()
                           : QImage(folder.filePath(shots.constFirst())).convertToFormat(QImage::Format_RGB32);
}

QRect shownOnCompositorScreen(const QImage &screen)
{
    QRect found;
    for (int y = 0; y < screen.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if ((line[x] & RGB_MASK) != (kBackground & RGB_MASK))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}
