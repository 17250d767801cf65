/*
 * Loads the drawn forecast page in a real web view and checks the words and colours a user would
 * see there. A test sets an answer on a local HTTP server, lets show() draw and load the page,
 * then reads it back through pageText(). Loading can end before the script has its answer, so
 * tests that expect a forecast or an error message poll for the text. The functions ending in
 * _data fill the rows that their namesakes fetch by column name. Server and browser live for one
 * row.
 */
#include "viewer/forecast/ForecastPage.h"

#include "platform/web/ProgramPages.h"
#include "platform/web/WebBrowser.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/WidgetTestMain.h"

#include <QFile>
#include <QPalette>
#include <QSignalSpy>
#include <memory>

namespace {

const StationPlace kBrno{49.2, 16.6};

// A file that cannot be opened gives an empty array and no failure here; it shows later, when the
// page lacks the expected days.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QPalette kLight = schemePalette(Qt::white, Qt::black);
const QPalette kDark = schemePalette(QColor(0x23, 0x26, 0x29), QColor(0xef, 0xf0, 0xf1));

// A port on 127.0.0.1 where nothing listens: a server's, after it has ended.
quint16 closedPort()
{
    // The temporary lives to the end of this expression, so the port is read while the server
    // still listens and is given up before the caller uses it.
    return TestHttpServer().port();
}

} // namespace

// The page as the web view shows it: drawn by the program, its script asking
// a forecast service on 127.0.0.1 that answers with fixtures of the API's shape.
class tst_ForecastPage : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around each data row, so routes and recorded requests do
    // not carry over from one row to the next.
    void init();
    void cleanup();

    void showsThreeDaysInTheRecordsWords_data();
    void showsThreeDaysInTheRecordsWords();
    void drawnInTheSchemesColours_data();
    void drawnInTheSchemesColours();
    void saysWhatWentWrongWithTheService_data();
    void saysWhatWentWrongWithTheService();
    void withoutAPlaceItSaysHowToChooseOne_data();
    void withoutAPlaceItSaysHowToChooseOne();

private:
    // Shows the page drawn for the station and place, with the forecast
    // service at `forecastTemplate`.
    void show(const QString &station, const std::optional<StationPlace> &place, const QString &forecastTemplate,
              const QPalette &palette = kLight);
    QString pageText() const;
    QString forecastTemplateAt(quint16 port) const;

    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<platform::WebBrowser> m_browser;
};

void tst_ForecastPage::init()
{
    m_server = std::make_unique<TestHttpServer>();
    QVERIFY(m_server->port() != 0);
    m_server->allowAnyOrigin();
}

void tst_ForecastPage::cleanup()
{
    // The browser goes first, so that no page is left to ask a server that has ended.
    m_browser.reset();
    m_server.reset();
}

QString tst_ForecastPage::forecastTemplateAt(quint16 port) const
{
    // Only %1 is meant for arg(), which fills the lowest numbered marker and so leaves the %2 in
    // Europe%2FPrague alone; a second arg() would spoil the time zone. The names in braces stay
    // for the program to fill. This template asks for two days while
    // showsThreeDaysInTheRecordsWords() expects three in the request, so that test also shows that
    // the configured count is replaced.
    return QStringLiteral("http://127.0.0.1:%1/v1/forecast?latitude={latitude}&longitude={longitude}"
                          "&daily=weather_code,temperature_2m_max,temperature_2m_min,wind_speed_10m_max,"
                          "wind_direction_10m_dominant&wind_speed_unit=ms&timezone=Europe%2FPrague&forecast_days=2")
        .arg(port);
}

// Has to return void, because a failing QVERIFY leaves the function with a plain return. The
// finished load says that the document is there, not that the service has answered; waiting for
// that is left to the callers.
void tst_ForecastPage::show(const QString &station, const std::optional<StationPlace> &place,
                            const QString &forecastTemplate, const QPalette &palette)
{
    core::weather::AddressTemplates addresses;
    QVERIFY(addresses.set("ForecastAddress", forecastTemplate.toStdString()));
    const GraphColours colours = GraphColours::fromPalette(palette);
    m_browser = std::make_unique<platform::WebBrowser>();
    // Captures copies, as the browser outlives this call while the arguments may not.
    m_browser->servePages([=](const QString &name) {
        return name == QLatin1String(kForecastPageName) ? forecastPage(station, place, addresses, colours)
                                                        : QByteArray();
    });
    m_browser->resize(800, 600);
    m_browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_browser.get()));
    // The spy must exist before Navigate(), or an early signal would be missed and the wait would
    // run out.
    QSignalSpy loaded(m_browser.get(), &platform::WebBrowser::loadFinished);
    m_browser->Navigate(QLatin1String(platform::kProgramPageScheme) + u':' + QLatin1String(kForecastPageName));
    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.last().first().toBool(), true);
}

// Reads the text the view holds at this moment. It returns a value and so cannot use QVERIFY;
// after ten seconds without an answer it gives a substitute text, on which a check for expected
// words fails.
QString tst_ForecastPage::pageText() const
{
    // Shared with the callback, which may come after a wait has given up.
    auto text = std::make_shared<std::optional<QString>>();
    m_browser->readPageText([text](const QString &plain) { *text = plain; });
    return QTest::qWaitFor([text] { return text->has_value(); }, 10000) ? **text : QStringLiteral("(no text came)");
}

void tst_ForecastPage::showsThreeDaysInTheRecordsWords_data()
{
    QTest::addColumn<QByteArray>("answer");
    // Each string must stand in the page text unbroken, blank lines included. The row in miles per
    // hour expects the same winds as the one in m/s, so both the number and the word for the wind
    // must come from the converted speed.
    QTest::addColumn<QStringList>("texts");

    // Each day: its date, sky, temperatures and wind, a paragraph each.
    QTest::newRow("summer days in m/s")
        << fixture(QStringLiteral("brno-three-days.json"))
        << QStringList{"st 3. 7.\n\nskoro jasno\n\nnejvyšší 29 °C, nejnižší 16 °C\n\n"
                       "slabý vítr od jihovýchodu (až 3 m/s)",
                       "čt 4. 7.\n\noblačno s bouřkami\n\nnejvyšší 32 °C, nejnižší 19 °C\n\n"
                       "čerstvý vítr od jihozápadu (až 10 m/s)",
                       "pá 5. 7.\n\nzataženo se slabým deštěm\n\nnejvyšší 22 °C, nejnižší 16 °C\n\n"
                       "mírný vítr od západu (až 6 m/s)"};
    // The service writes miles per hour so.
    QTest::newRow("summer days in mp/h")
        << fixture(QStringLiteral("brno-three-days-mph.json"))
        << QStringList{"slabý vítr od jihovýchodu (až 3 m/s)", "čerstvý vítr od jihozápadu (až 10 m/s)",
                       "mírný vítr od západu (až 6 m/s)"};
    // Rounded as the record rounds: half away from zero, no "-0"; a day
    // without values shows its date alone.
    QTest::newRow("winter days in km/h, one without values")
        << fixture(QStringLiteral("winter-kmh.json"))
        << QStringList{"po 13. 1.\n\nzataženo se sněžením\n\nnejvyšší 0 °C, nejnižší −3 °C\n\n"
                       "čerstvý vítr od západu (až 10 m/s)\n\nút 14. 1.\nst 15. 1.\n\nmlhavo\n\n"
                       "nejvyšší 1 °C, nejnižší −6 °C\n\nbezvětří"};
}

void tst_ForecastPage::showsThreeDaysInTheRecordsWords()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, texts);
    m_server->route(QStringLiteral("/v1/forecast"), 200, answer, "application/json");

    show(QStringLiteral("Brno"), kBrno, forecastTemplateAt(m_server->port()));
    // The macro calls pageText() anew on each try, until the script has put the first temperatures
    // into the page.
    QTRY_VERIFY_WITH_TIMEOUT(pageText().contains(QStringLiteral("nejvyšší")), 20000);
    const QString text = pageText();
    for (const QString &day : texts)
        QVERIFY2(text.contains(day), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Předpověď na 3 dny – Brno")));
    QVERIFY(text.contains(QStringLiteral("49,2° s. š., 16,6° v. d.")));
    // The licence asks for the source, its licence and its address.
    QVERIFY(text.contains(QStringLiteral("Zdroj: Open-Meteo.com, CC BY 4.0, upraveno – https://open-meteo.com/")));

    // One question, for the station's place and three days.
    QCOMPARE(m_server->requestedPaths().size(), 1);
    // The comparison above returns when it fails, so constFirst() does not meet an empty list. The
    // request writes 49.2 with a point, where the page shows the same latitude as 49,2.
    const QString asked = m_server->requestedPaths().constFirst();
    QVERIFY2(asked.contains(QStringLiteral("latitude=49.2&longitude=16.6&")), qPrintable(asked));
    QVERIFY2(asked.endsWith(QStringLiteral("&forecast_days=3")), qPrintable(asked));
}

void tst_ForecastPage::drawnInTheSchemesColours_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light scheme") << kLight;
    QTest::newRow("dark scheme") << kDark;
}

void tst_ForecastPage::drawnInTheSchemesColours()
{
    QFETCH(QPalette, palette);
    // Derived from the palette the same way as in show(), so the picture is compared with the
    // colours the page was given.
    const GraphColours colours = GraphColours::fromPalette(palette);
    m_server->route(QStringLiteral("/v1/forecast"), 200, fixture(QStringLiteral("brno-three-days.json")),
                    "application/json");

    show(QStringLiteral("Brno"), kBrno, forecastTemplateAt(m_server->port()), palette);
    QTRY_VERIFY_WITH_TIMEOUT(pageText().contains(QStringLiteral("nejvyšší")), 20000);
    // The chart's line of the highest and of the lowest temperatures.
    const QImage shot = settledOnScreen(m_browser.get(), [&colours](const QImage &picture) {
        // Both lines must cover more than 200 pixels near their colours, so a picture taken before
        // the chart is drawn, or one with a line missing, does not count.
        return pixelsNear(picture, colours.temperature) > 200 && pixelsNear(picture, colours.minimum) > 200;
    });
    QVERIFY2(!shot.isNull(), "no picture of both lines that held still");
    // A point just inside the top left corner stands for the page's background.
    QVERIFY(coloursNear(shot.pixelColor(2, 2), colours.background));
}

void tst_ForecastPage::saysWhatWentWrongWithTheService_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("serverDown");
    // Holds %1 where the port belongs, as the port is known only when the test runs.
    QTest::addColumn<QString>("message");

    QTest::newRow("an error answer") << 400
                                     << QByteArray(
                                            R"({"error":true,"reason":"Latitude must be in range of -90 to 90°."})")
                                     << false
                                     << "Služba předpovědi 127.0.0.1:%1 dotaz odmítla (stav HTTP 400): "
                                        "„Latitude must be in range of -90 to 90°.“.";
    // The body is no JSON, so there is no reason to quote and the message ends with the status.
    QTest::newRow("a server error page") << 503 << QByteArray("<html><title>Service Unavailable</title></html>")
                                         << false << "Služba předpovědi 127.0.0.1:%1 dotaz odmítla (stav HTTP 503).";
    // A status of 200 is not enough: readable JSON without daily values must give a message of its
    // own.
    QTest::newRow("an answer without days")
        << 200 << QByteArray(R"({"latitude":49.2,"longitude":16.6,"current":{"temperature_2m":20}})") << false
        << "Odpověď služby předpovědi 127.0.0.1:%1 nelze přečíst: nejsou v ní předpovědi po dnech.";
    // Status and answer are placeholders in this row, since the test sets no route when the server
    // is down.
    QTest::newRow("the service cannot be reached")
        << 0 << QByteArray() << true
        << "Předpověď nelze načíst: služba předpovědi 127.0.0.1:%1 není dosažitelná. "
           "Zkontrolujte připojení k internetu.";
}

void tst_ForecastPage::saysWhatWentWrongWithTheService()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(bool, serverDown);
    QFETCH(QString, message);
    const quint16 port = serverDown ? closedPort() : m_server->port();
    if (!serverDown)
        m_server->route(QStringLiteral("/v1/forecast"), status, answer, "application/json");

    show(QStringLiteral("Brno"), kBrno, forecastTemplateAt(port));
    QTRY_VERIFY_WITH_TIMEOUT(pageText().contains(message.arg(port)), 20000);
    QVERIFY(!pageText().contains(QStringLiteral("nejvyšší")));
    // The source is named even when there is no forecast to show.
    QVERIFY(pageText().contains(QStringLiteral("Zdroj: Open-Meteo.com")));
}

void tst_ForecastPage::withoutAPlaceItSaysHowToChooseOne_data()
{
    QTest::addColumn<QString>("station");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("a station without a place")
        << "Sněžka"
        << QStringList{"Stanice Sněžka nemá známou polohu, a proto pro ni předpověď nelze ukázat.",
                       "poloha:49.3387,17.9962", "metar:LKPR", "„Přidat stanici…“"};
    // The view's plain text must still contain the tags. Had the name gone into the page as
    // markup, the text would read "Stanice Kopec" and the check would fail.
    QTest::newRow("a name with markup is text")
        << "<b>Kopec</b>" << QStringList{"Stanice <b>Kopec</b> nemá známou polohu"};
    QTest::newRow("no station chosen") << "" << QStringList{"Není vybrána žádná stanice. Vyberte ji v seznamu stanic."};
}

void tst_ForecastPage::withoutAPlaceItSaysHowToChooseOne()
{
    QFETCH(QString, station);
    QFETCH(QStringList, texts);

    show(station, std::nullopt, forecastTemplateAt(m_server->port()));
    // One reading without polling is enough, because these words are in the document itself and no
    // script has to add them.
    const QString text = pageText();
    for (const QString &expected : texts)
        QVERIFY2(text.contains(expected), qPrintable(text));
    // Nothing to ask the service for: the page has no script.
    QVERIFY(!forecastPage(station, std::nullopt, {}, GraphColours::fromPalette(kLight)).contains("<script"));
    // The page was drawn with the address of a running server, so an empty list means that it did
    // not ask.
    QVERIFY(m_server->requestedPaths().isEmpty());
}

WIDGET_TEST_MAIN(tst_ForecastPage)
#include "tst_forecastpage.moc"
