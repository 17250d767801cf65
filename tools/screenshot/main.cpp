// Saves a picture of the X screen, for the demo run on a machine with no
// display of its own: all of it, or a part enlarged by a whole factor (pixel
// for pixel, so that a tray icon's pixels stay as they are).
//
// Usage: screenshot FILE.png [X Y WIDTH HEIGHT [FACTOR]]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: screenshot FILE.png [X Y WIDTH HEIGHT [FACTOR]]\n");
        return 2;
    }
    int part[5] = {0, 0, -1, -1, 1};
    for (int i = 2; i < argc; ++i)
        part[i - 2] = QByteArray(argv[i]).toInt();
    if (part[4] < 1) {
        std::fprintf(stderr, "screenshot: the factor must be a whole number from 1\n");
        return 2;
    }
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, part[0], part[1], part[2], part[3]);
    if (part[4] > 1)
        shot = shot.scaled(shot.size() * part[4], Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "screenshot: cannot save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
