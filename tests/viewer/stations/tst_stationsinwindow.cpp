#include "viewer/update/UpdateCycle.h"
#include "viewer/window/MainWindow.h"

#include "platform/ProfileFile.h"
#include "platform/web/WebBrowser.h"
#include "tests/downloader/ZdkProcess.h"
#include "tests/support/Controls.h"
#include "tests/support/DialogAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WidgetTestMain.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

namespace {

const QString kSearchPath = QStringLiteral("/v1/search");
const QString kForecastPage = QStringLiteral("ovzdusak2:predpoved");

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A user choosing a station in the list.
void chooseStation(MainWindow *window, int position)
{
    auto *stations = control<QComboBox>(window, "stationCombo");
    stations->setCurrentIndex(position);
    Q_EMIT stations->activated(position);
}

} // namespace

// The station search and the forecast page as the window offers them: from
// the settings panel, and in the page list.
class tst_StationsInWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void stationAddedJoinsTheListAndIsChosen();
    void forecastPageFollowsTheChosenStation_data();
    void forecastPageFollowsTheChosenStation();

private:
    void start(int page);

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void tst_StationsInWindow::init()
{
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Kopec\n1C=poloha:49.5,17.5\n"
                                                       "2N=Údolí\n2C=poloha:49.1,16.6\n");
    m_folder->writeDataFile(QStringLiteral("pwc.ini"), "[Main]\n1N=Předpověď na 3 dny\n1C=ovzdusak2:predpoved\n"
                                                       "2N=Jiná stránka\n2C=http://127.0.0.1:9/stranka\n");
}

void tst_StationsInWindow::cleanup()
{
    m_window.reset();
    m_folder.reset();
}

// Shown, with its page loaded once.
void tst_StationsInWindow::start(int page)
{
    m_folder->writeSettings(QStringLiteral("[Obecne]\nStartOvz=0\n[Main]\nOnLineOvz=1\nPocWebCam=%1\n")
                                .arg(page)
                                .toUtf8());
    m_window = std::make_unique<MainWindow>();
    QSignalSpy loaded(control<platform::WebBrowser>(m_window.get(), "webView"), &platform::WebBrowser::loadFinished);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
}

void tst_StationsInWindow::stationAddedJoinsTheListAndIsChosen()
{
    TestHttpServer server;
    server.route(kSearchPath, 200, fixture(QStringLiteral("vsetin.json")), "application/json");
    ZdkCopy zdk;
    zdk.writeSettings({{QStringLiteral("Program"), QStringLiteral("Ovzdušák2")},
                       {QStringLiteral("PlaceSearchAddress"), server.url(kSearchPath + QStringLiteral("?name={name}"))}});
    start(1);
    control<QAction>(m_window.get(), "settingsAction")->trigger();
    control<QLineEdit>(m_window.get(), "downloaderPathEdit")->setText(zdk.program());

    bool searched = false;
    DialogAnswerer answerer(
        QStringLiteral("addStationDialog"),
        [&searched](QDialog *dialog) {
            auto *places = control<QListWidget>(dialog, "placeList");
            if (!searched) {
                auto *name = control<QLineEdit>(dialog, "placeNameEdit");
                QTest::keyClicks(name, QStringLiteral("Vsetin"));
                QTest::keyClick(name, Qt::Key_Return);
                searched = true;
            }
            if (places->count() == 0)
                return false;
            places->setCurrentRow(0);
            QTest::mouseClick(control<QPushButton>(dialog, "addButton"), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(dialog, "closeButton"), Qt::LeftButton);
            return true;
        },
        60000);
    QTest::mouseClick(control<QPushButton>(m_window.get(), "addStationButton"), Qt::LeftButton);
    QVERIFY2(answerer.answeredInTime(), qPrintable(answerer.failure()));

    auto *stations = control<QComboBox>(m_window.get(), "stationCombo");
    QCOMPARE(stations->count(), 3);
    QCOMPARE(stations->itemText(2), QStringLiteral("Vsetín (okres Vsetín)"));
    QCOMPARE(stations->currentIndex(), 2);
    QVERIFY(part<UpdateCycle>(m_window.get())->stationParameters().startsWith(QStringLiteral("poloha:")));
    QCOMPARE(platform::ProfileFile(platform::settingsFilePath()).readInteger(QStringLiteral("Main"),
                                                                            QStringLiteral("OnLineOvz"), -1),
             2);
}

void tst_StationsInWindow::forecastPageFollowsTheChosenStation_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("drawnAnew");
    QTest::newRow("forecast page shown") << 0 << true;
    QTest::newRow("another page shown") << 1 << false;
}

void tst_StationsInWindow::forecastPageFollowsTheChosenStation()
{
    QFETCH(int, page);
    QFETCH(bool, drawnAnew);
    start(page);
    auto *view = control<platform::WebBrowser>(m_window.get(), "webView");
    QCOMPARE(view->currentAddress() == kForecastPage, page == 0);

    QSignalSpy loads(view, &platform::WebBrowser::loadRequested);
    chooseStation(m_window.get(), 0);
    QCOMPARE(loads.size(), drawnAnew ? 1 : 0);
}

WIDGET_TEST_MAIN(tst_StationsInWindow)
#include "tst_stationsinwindow.moc"
