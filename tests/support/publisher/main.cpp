// A receiving window for delivery tests: a window with the given caption and
// one edit with the given text, published on the session bus. A button
// "Button" beside the edit is not offered, as a real window's other controls. Every text set
// into the edit is appended to the log file inside the change handler, then
// the edit goes back to its first text, as a real receiver does.
//
// Usage: window-publisher <caption> <edit text> <log file>
#include "platform/windowtext/WindowPublisher.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: window-publisher <caption> <edit text> <log file>\n");
        return 2;
    }
    const QString ready = arguments[2];
    QFile log(arguments[3]);
    if (!log.open(QIODevice::Append)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(arguments[3]));
        return 2;
    }

    QWidget window;
    window.setWindowTitle(arguments[1]);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QPushButton(QStringLiteral("Button"), &window));
    auto *edit = new QLineEdit(ready, &window);
    layout->addWidget(edit);
    QObject::connect(edit, &QLineEdit::textChanged, [&](const QString &text) {
        if (text == ready)
            return;
        log.write(text.toUtf8() + '\n');
        log.flush();
        edit->setText(ready);
    });

    platform::WindowPublisher publisher;
    publisher.addWindow(&window, {edit});
    if (!publisher.isPublished()) {
        std::fprintf(stderr, "no session bus\n");
        return 2;
    }
    window.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}
