#include "viewer/about/AboutDialog.h"
#include "viewer/program/ApplicationSetup.h"
#include "viewer/window/MainWindow.h"
#include "viewer/program/ProgramIdentity.h"

#include "platform/ProfileFile.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QSystemTrayIcon>
#include <memory>

namespace {

// The pictures of a window's _NET_WM_ICON, by size, as the X server holds
// them for window lists and task switchers.
QMap<int, QImage> iconsOnTheServer(const QWidget *window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("-notype"),
                 QStringLiteral("-f"), QStringLiteral("_NET_WM_ICON"), QStringLiteral("32c"),
                 QStringLiteral("_NET_WM_ICON")});
    if (!xprop.waitForFinished(10000))
        return {};
    const QByteArray output = xprop.readAllStandardOutput();
    const qsizetype equals = output.indexOf('=');
    if (equals < 0)
        return {};
    QList<quint32> numbers;
    for (const QByteArray &number : output.mid(equals + 1).split(','))
        numbers.append(number.trimmed().toUInt());
    // Width, height, then the pixels row by row; again for each size.
    QMap<int, QImage> icons;
    for (qsizetype at = 0; at + 2 <= numbers.size();) {
        const int width = int(numbers[at]);
        const int height = int(numbers[at + 1]);
        at += 2;
        if (width <= 0 || at + qsizetype(width) * height > numbers.size())
            break;
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, numbers[at++]);
        }
        icons.insert(width, image);
    }
    return icons;
}

} // namespace

// The program's own icon on its windows; the tray keeps the temperature.
class tst_ProgramIcon : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowsShowTheProgramIcon_data();
    void windowsShowTheProgramIcon();
    void trayKeepsItsOwnPictures();

private:
    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void tst_ProgramIcon::initTestCase()
{
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeSettings("[Obecne]\nStartOvz=0\n");
    configureApplication();
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_ProgramIcon::cleanupTestCase()
{
    m_window.reset();
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

void tst_ProgramIcon::windowsShowTheProgramIcon_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "mainWindow";
    QTest::newRow("About box") << "aboutDialog";
}

void tst_ProgramIcon::windowsShowTheProgramIcon()
{
    QFETCH(QString, window);
    QWidget *shown = m_window.get();
    if (window != m_window->objectName()) {
        shown = m_window->findChild<QWidget *>(window);
        QVERIFY(shown);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
    }

    // The largest size does not fit in a window property beside the others.
    const QList<int> sizes{16, 22, 24, 32, 48, 64, 128};
    QMap<int, QImage> icons;
    QTRY_COMPARE((icons = iconsOnTheServer(shown)).keys(), sizes);
    for (const int size : sizes) {
        // Through a pixmap's premultiplied colours, as the window's icon goes.
        const QImage drawn = QImage(QStringLiteral(":/icons/ovzdusak2-%1.png").arg(size))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                 .convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!drawn.isNull(), qPrintable(QString::number(size)));
        QCOMPARE(icons.value(size), drawn);
    }
    if (shown != m_window.get())
        shown->hide();
}

void tst_ProgramIcon::trayKeepsItsOwnPictures()
{
    const QIcon tray = control<QSystemTrayIcon>(m_window.get(), "trayIcon")->icon();
    QVERIFY(!tray.isNull());
    QVERIFY(tray.pixmap(16).toImage() != programIcon().pixmap(16).toImage());
}

WIDGET_TEST_MAIN(tst_ProgramIcon)
#include "tst_programicon.moc"
