#include "core/record/Record.h"
#include "core/weather/Conversion.h"
#include "core/weather/RecordShape.h"

#include "WeatherTestSupport.h"

#include <QTest>

using core::weather::BodyKind;

Q_DECLARE_METATYPE(BodyKind)

namespace {

QByteArray file(const char *name)
{
    return QByteArray::fromStdString(fixture(QString::fromLatin1(name)));
}

// Most fixtures were measured on 2024-01-15 about noon UTC.
const QByteArray kReadAt = "2024-01-15T13:00:00Z";

core::weather::Conversion convert(const QByteArray &body, const QByteArray &contentType = {},
                                  const QByteArray &listName = {}, const QByteArray &address = {},
                                  const QByteArray &now = kReadAt)
{
    const std::string listNameText = listName.toStdString();
    const std::string addressText = address.toStdString();
    return core::weather::convertBody(body.toStdString(), contentType.toStdString(), {listNameText, addressText},
                                      isoUtc(now.constData()));
}

// A clientraw.txt line of a station whose owner named it with bars.
QByteArray clientrawNamed(const QByteArray &name)
{
    QList<QByteArray> values(40, "0.0");
    values[0] = "12345";
    values[1] = "5.8";
    values[3] = "292";
    values[4] = "-3.6";
    values[32] = name;
    return values.join(' ');
}

const QByteArray kNoaa = "Zdroj: NOAA National Weather Service||https://www.weather.gov/";
const QByteArray kForecastSource = "Zdroj: Open-Meteo.com, CC BY 4.0, upraveno";
const QByteArray kNationalSource = "Zdroj: ČHMÚ, CC BY 4.0, upraveno||https://opendata.chmi.cz/";

} // namespace

class tst_WeatherBodyKind : public QObject
{
    Q_OBJECT

private slots:
    void recognisesKind_data();
    void recognisesKind();
    void convertsToRecord_data();
    void convertsToRecord();
    void recordPassesThroughByteForByte_data();
    void recordPassesThroughByteForByte();
    void refusesWhatIsNotWeather_data();
    void refusesWhatIsNotWeather();
    void refusesWeatherThatIsNotCurrent_data();
    void refusesWeatherThatIsNotCurrent();
    void recordShapeAgreesWithTheRecogniser_data();
    void recordShapeAgreesWithTheRecogniser();
};

void tst_WeatherBodyKind::recognisesKind_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<BodyKind>("kind");

    QTest::newRow("record") << file("other/record.txt") << QByteArray() << BodyKind::WeatherRecord;
    QTest::newRow("record served as a web page")
        << file("other/record.txt") << QByteArray("text/html; charset=utf-8") << BodyKind::WeatherRecord;
    QTest::newRow("record with blank lines around it")
        << QByteArray("\r\n\r\nBrno|270|3||jasno|5||||\r\n\r\n") << QByteArray() << BodyKind::WeatherRecord;
    QTest::newRow("METAR file") << file("metar/LKPR.TXT") << QByteArray("text/plain") << BodyKind::MetarFile;
    QTest::newRow("bare METAR report") << QByteArray("LKPR 151230Z 24012KT CAVOK 05/01\n") << QByteArray()
                                       << BodyKind::MetarReport;
    QTest::newRow("forecast") << file("forecast/vsetin.json") << QByteArray("application/json")
                              << BodyKind::ForecastJson;
    QTest::newRow("forecast without current values")
        << QByteArray(R"({"latitude":49.3,"daily":{"time":[]}})") << QByteArray() << BodyKind::ForecastJson;
    QTest::newRow("place search") << file("geocoding/vsetin.json") << QByteArray() << BodyKind::GeocodingJson;
    QTest::newRow("place search that found nothing")
        << file("geocoding/nothing-found.json") << QByteArray() << BodyKind::GeocodingJson;
    QTest::newRow("ten-minute values") << file("national/10m-0-20000-0-11406-20240115.json") << QByteArray()
                                       << BodyKind::TenMinuteJson;
    QTest::newRow("station list") << file("national/meta1-20240115.json") << QByteArray() << BodyKind::StationListJson;
    QTest::newRow("realtime.txt") << file("stationfiles/realtime.txt") << QByteArray() << BodyKind::RealtimeTxt;
    QTest::newRow("clientraw.txt") << file("stationfiles/clientraw.txt") << QByteArray("application/octet-stream")
                                   << BodyKind::ClientrawTxt;
    QTest::newRow("error page") << file("other/not-found.html") << QByteArray("text/html") << BodyKind::Unrecognised;
    QTest::newRow("a page on one line with a bar in it")
        << QByteArray("<html><title>A | B</title></html>") << QByteArray() << BodyKind::Unrecognised;
    QTest::newRow("JSON with a bar in it") << QByteArray(R"({"a":"x|y"})") << QByteArray() << BodyKind::Unrecognised;
    QTest::newRow("two lines with bars") << QByteArray("a|b\nc|d\n") << QByteArray() << BodyKind::Unrecognised;
    QTest::newRow("a bar and a NUL") << QByteArray("a|b\0c", 5) << QByteArray() << BodyKind::Unrecognised;
    QTest::newRow("a NUL far past the start")
        << QByteArray(100 * 1024, 'x') + "|" + QByteArray(1, '\0') << QByteArray() << BodyKind::Unrecognised;
    QTest::newRow("markup after the first character")
        << QByteArray("Brno|<b>5</b>|3") << QByteArray() << BodyKind::Unrecognised;
    QTest::newRow("clientraw.txt whose name holds bars")
        << clientrawNamed("Brno|1|2|3-14:05:07") << QByteArray() << BodyKind::ClientrawTxt;
    QTest::newRow("bare METAR with a bar in its remarks")
        << QByteArray("LKPR 151230Z 24012KT CAVOK 05/01 Q1020 RMK A|B") << QByteArray() << BodyKind::MetarReport;
    QTest::newRow("realtime.txt with a bar in a value")
        << QByteArray("15/01/24 13:45:02 -2.4|9 78 -5.6 3.1 4.0 247 0.0 0.0 1021.4 WSW 2 m/s C hPa") << QByteArray()
        << BodyKind::RealtimeTxt;
    QTest::newRow("METAR file after a byte order mark and blank lines")
        << "\xEF\xBB\xBF\r\n\r\n" + file("metar/LKPR.TXT") << QByteArray() << BodyKind::MetarFile;
}

void tst_WeatherBodyKind::recognisesKind()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(BodyKind, kind);

    const auto recognition = core::weather::recogniseBody(body.toStdString(), contentType.toStdString());
    QCOMPARE(recognition.kind, kind);
    QCOMPARE(recognition.whatCameBack.empty(), kind != BodyKind::Unrecognised);
}

void tst_WeatherBodyKind::convertsToRecord_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("listName");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("now");
    QTest::addColumn<QByteArray>("record");

    const QByteArray lkpr = "Praha-Ruzyně|210|6||polojasno|-2||" + kNoaa + "|2024-01-15T12:30:00+00:00|||240";
    QTest::newRow("METAR file") << file("metar/LKPR.TXT") << QByteArray() << QByteArray() << kReadAt << lkpr;
    QTest::newRow("METAR file after a byte order mark and blank lines")
        << "\xEF\xBB\xBF\r\n\r\n" + file("metar/LKPR.TXT") << QByteArray() << QByteArray() << kReadAt << lkpr;
    QTest::newRow("METAR, calm and CAVOK") << file("metar/LKTB.TXT") << QByteArray() << QByteArray() << kReadAt
                                           << "Brno-Tuřany||0||jasno|1||" + kNoaa + "|2024-01-15T12:00:00+00:00";
    QTest::newRow("METAR, variable, fog, M00")
        << file("metar/LKMT.TXT") << QByteArray() << QByteArray() << QByteArray("2024-01-15T07:00:00Z")
        << "Ostrava-Mošnov||1||zataženo|0||" + kNoaa + "|2024-01-15T06:00:00+00:00||mlha";
    QTest::newRow("METAR, snow and gusts")
        << file("metar/LKKV.TXT") << QByteArray() << QByteArray() << kReadAt
        << "Karlovy Vary|180|8||zataženo|-3||" + kNoaa + "|2024-01-15T12:00:00+00:00|14|slabé sněžení|270";
    QTest::newRow("METAR of an airport without a Czech name")
        << QByteArray("EDDM 151220Z 24012KT CAVOK 05/01") << QByteArray() << QByteArray() << kReadAt
        << "EDDM|210|6||jasno|5||" + kNoaa + "|2024-01-15T12:20:00+00:00|||240";
    QTest::newRow("METAR under the user's name")
        << file("metar/LKPR.TXT") << QByteArray("Letiště Praha") << QByteArray() << kReadAt
        << "Letiště Praha|210|6||polojasno|-2||" + kNoaa + "|2024-01-15T12:30:00+00:00|||240";
    QTest::newRow("forecast") << file("forecast/vsetin.json") << QByteArray("Vsetín") << QByteArray() << kReadAt
                              << "Vsetín|203|3||oblačno|-3||" + kForecastSource
            + "|Zítra bude zataženo se slabým sněžením, ráno kolem −3 °C, odpoledne kolem "
              "2 °C, mírný vítr od severozápadu.|https://open-meteo.com/|2024-01-15T12:15:00+00:00|8|slabé sněžení|247";
    QTest::newRow("forecast with nulls") << file("forecast/nulls.json") << QByteArray("Praha") << QByteArray()
                                         << kReadAt
                                         << "Praha||0|||||" + kForecastSource
            + "|Zítra ráno kolem −4 °C.|https://open-meteo.com/|2024-01-15T12:15:00+00:00";
    QTest::newRow("ten-minute values") << file("national/10m-0-20000-0-11406-20240115.json") << QByteArray()
                                       << QByteArray() << kReadAt
                                       << "0-20000-0-11406|183|3|||-3||" + kNationalSource
            + "|2024-01-15T12:30:00+00:00|6||267";
    QTest::newRow("ten-minute values under the station's name")
        << file("national/10m-0-20000-0-11406-20240115.json") << QByteArray("Cheb") << QByteArray() << kReadAt
        << "Cheb|183|3|||-3||" + kNationalSource + "|2024-01-15T12:30:00+00:00|6||267";
    QTest::newRow("realtime.txt, credited to its server without the password")
        << file("stationfiles/realtime.txt") << QByteArray("Na kopci")
        << QByteArray("http://pocasi:tajne@meteo.example.cz:8080/data/realtime.txt") << kReadAt
        << QByteArray("Na kopci|203|3|||-2||Zdroj: meteo.example.cz:8080||http://meteo.example.cz:8080/"
                      "|2024-01-15T12:45:02+00:00|6||247");
    QTest::newRow("realtime.txt in mph and °F")
        << file("stationfiles/realtime-mph-fahrenheit.txt") << QByteArray("X") << QByteArray() << kReadAt
        << QByteArray("X|0|3|||-2|||||2024-01-15T12:45:02+00:00|||90");
    QTest::newRow("realtime.txt at minus zero")
        << QByteArray("15/01/24 13:45:02 -0.4 78 -5.6 1.0 4.0 90 0.0 0.0 1021.4 E 1 m/s C hPa") << QByteArray("X")
        << QByteArray() << kReadAt << QByteArray("X|0|1|||0|||||2024-01-15T12:45:02+00:00|||90");
    QTest::newRow("clientraw.txt") << file("stationfiles/clientraw.txt") << QByteArray()
                                   << QByteArray("https://pocasi.example.cz/clientraw.txt?t=5") << kReadAt
                                   << QByteArray(
                                          "Horni Becva|158|3|||-4||Zdroj: pocasi.example.cz||https://pocasi.example.cz/"
                                          "|2024-01-15T13:05:07+00:00|5||292");
    QTest::newRow("clientraw.txt whose name holds bars")
        << clientrawNamed("Brno|1|2|3-14:05:07") << QByteArray() << QByteArray() << kReadAt
        << QByteArray("Brno123|158|3|||-4||||||0||292");
}

void tst_WeatherBodyKind::convertsToRecord()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, listName);
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, now);
    QFETCH(QByteArray, record);

    const auto conversion = convert(body, {}, listName, address, now);
    QVERIFY2(conversion.record, conversion.refusal.c_str());
    QCOMPARE(QByteArray::fromStdString(*conversion.record), record);
    QVERIFY(conversion.refusal.empty());
}

void tst_WeatherBodyKind::recordPassesThroughByteForByte_data()
{
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("UTF-8 with a line end") << file("other/record.txt");
    QTest::newRow("Windows-1250") << QByteArray("Sn\x9Ezka|225|12||zata\x9E"
                                                "eno|-7||||");
    QTest::newRow("fewer fields") << QByteArray("Brno|270");
    QTest::newRow("a name the list would write differently") << QByteArray("  Brno |  |");
}

void tst_WeatherBodyKind::recordPassesThroughByteForByte()
{
    QFETCH(QByteArray, body);

    const auto conversion = convert(body, "text/plain", "Jiné jméno", "http://127.0.0.1/");
    QCOMPARE(conversion.kind, BodyKind::WeatherRecord);
    QVERIFY(conversion.record);
    QCOMPARE(QByteArray::fromStdString(*conversion.record), body);
}

void tst_WeatherBodyKind::refusesWhatIsNotWeather_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<BodyKind>("kind");
    QTest::addColumn<QString>("refusal");

    const auto unrecognised = BodyKind::Unrecognised;
    QTest::newRow("error page") << file("other/not-found.html") << QByteArray("text/html") << unrecognised
                                << "Místo údajů o počasí přišla stránka HTML „404 Not Found“ (třeba chybová stránka "
                                   "serveru nebo přihlášení do sítě).";
    QTest::newRow("captive portal") << file("other/captive-portal.html") << QByteArray("text/html") << unrecognised
                                    << "Místo údajů o počasí přišla stránka HTML „Přihlášení k Wi-Fi | Hotel U Lípy“ "
                                       "(třeba chybová stránka serveru nebo přihlášení do sítě).";
    QTest::newRow("page without a title") << QByteArray("  <p>Chyba</p>") << QByteArray() << unrecognised
                                          << "Místo údajů o počasí přišla stránka HTML (třeba chybová stránka serveru "
                                             "nebo přihlášení do sítě).";
    QTest::newRow("XML") << QByteArray("<?xml version=\"1.0\"?><rss><channel/></rss>") << QByteArray() << unrecognised
                         << "Místo údajů o počasí přišel dokument XML.";
    QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QByteArray() << unrecognised
                             << "Místo údajů o počasí přišla binární data, třeba obrázek nebo archiv.";
    QTest::newRow("a NUL inside a METAR")
        << QByteArray("2024/01/15 12:30\nLKPR 151230Z 2") + '\0' + "9012KT CAVOK 05/01" << QByteArray("text/plain")
        << unrecognised
        << "Místo údajů o počasí přišla binární data (text/plain), třeba obrázek nebo "
           "archiv.";
    QTest::newRow("picture by its type") << QByteArray("Brno|270|3") << QByteArray("image/jpeg; q=1") << unrecognised
                                         << "Místo údajů o počasí přišla binární data (image/jpeg), třeba obrázek "
                                            "nebo archiv.";
    QTest::newRow("empty") << QByteArray() << QByteArray() << unrecognised
                           << "Místo údajů o počasí přišla prázdná odpověď.";
    QTest::newRow("blank lines only") << QByteArray(" \r\n\t\n") << QByteArray() << unrecognised
                                      << "Místo údajů o počasí přišla prázdná odpověď.";
    QTest::newRow("the service's error") << file("other/service-error.json") << QByteArray() << unrecognised
                                         << "Služba počasí ohlásila chybu: „Latitude must be in range of -90 to 90°. "
                                            "Given: 91.0.“.";
    QTest::newRow("JSON of another shape") << QByteArray(R"({"temperature":5})") << QByteArray() << unrecognised
                                           << "Místo údajů o počasí přišla data JSON neznámého tvaru.";
    QTest::newRow("JSON cut off") << file("forecast/truncated.json") << QByteArray() << unrecognised
                                  << "Místo údajů o počasí přišla poškozená nebo neúplná data JSON.";
    QTest::newRow("some text") << QByteArray("Service Unavailable\n") << QByteArray() << unrecognised
                               << "Místo údajů o počasí přišel text neznámého tvaru: „Service Unavailable“.";
    QTest::newRow("a long text is cut") << QByteArray(100, 'x') << QByteArray() << unrecognised
                                        << "Místo údajů o počasí přišel text neznámého tvaru: „" + QString(80, u'x')
            + "…“.";
    QTest::newRow("METAR file cut off in its time") << file("metar/truncated.TXT") << QByteArray() << unrecognised
                                                    << "Místo údajů o počasí přišel text neznámého tvaru: "
                                                       "„2024/01/15 12:3“.";
    QTest::newRow("place search") << file("geocoding/vsetin.json") << QByteArray() << BodyKind::GeocodingJson
                                  << "Místo údajů o počasí přišel výsledek hledání místa.";
    QTest::newRow("station list") << file("national/meta1-20240115.json") << QByteArray() << BodyKind::StationListJson
                                  << "Místo údajů o počasí přišel seznam stanic.";
    QTest::newRow("warnings") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<alert xmlns=\"urn:oasis:names:tc:emergency:cap:1.2\">"
                                            "<identifier>1</identifier></alert>\n")
                              << QByteArray("application/xml") << BodyKind::WarningsXml
                              << "Místo údajů o počasí přišly výstrahy před nebezpečnými jevy.";
    QTest::newRow("METAR without a report") << QByteArray("LKPR 151200Z NIL=") << QByteArray() << BodyKind::MetarReport
                                            << "Přišla zpráva METAR, ale bez jediného údaje o počasí.";
    QTest::newRow("forecast without values")
        << QByteArray(R"({"current":{"time":"2024-01-15T12:00"}})") << QByteArray() << BodyKind::ForecastJson
        << "Přišla předpověď pro místo, ale bez jediného údaje o počasí.";
    QTest::newRow("realtime.txt of NULLs")
        << QByteArray("15/01/24 13:45:02 NULL 78 -5.6 NULL 4.0 NULL 0.0 0.0 1021.4 E 1 m/s C hPa") << QByteArray()
        << BodyKind::RealtimeTxt << "Přišel soubor realtime.txt, ale bez jediného údaje o počasí.";
}

void tst_WeatherBodyKind::refusesWhatIsNotWeather()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(BodyKind, kind);
    QFETCH(QString, refusal);

    const auto conversion = convert(body, contentType, "Brno", "http://127.0.0.1/");
    QCOMPARE(conversion.kind, kind);
    QVERIFY(!conversion.record);
    QCOMPARE(QString::fromStdString(conversion.refusal), refusal);
}

void tst_WeatherBodyKind::refusesWeatherThatIsNotCurrent_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("now");
    // What comes back: a refusal, or with "|" in it the record's field 11.
    QTest::addColumn<QString>("outcome");

    const QByteArray lkpr = file("metar/LKPR.TXT"); // 12:30 UTC
    const QString tooOld = "; za současné počasí se nevydávají údaje starší než 3 hodiny.";
    const QString ahead = " v budoucnosti; zkontrolujte datum a čas tohoto počítače i zdroje.";
    QTest::newRow("three hours old") << lkpr << QByteArray("2024-01-15T15:30:00Z") << "|2024-01-15T12:30:00+00:00";
    QTest::newRow("three hours and a minute old") << lkpr << QByteArray("2024-01-15T15:31:00Z")
                                                  << "Přišla zpráva METAR s údaji změřenými před 3 h 1 min" + tooOld;
    QTest::newRow("ten minutes ahead") << lkpr << QByteArray("2024-01-15T12:20:00Z") << "|2024-01-15T12:30:00+00:00";
    QTest::newRow("eleven minutes ahead")
        << lkpr << QByteArray("2024-01-15T12:19:00Z") << "Přišla zpráva METAR s časem měření o 11 min" + ahead;
    QTest::newRow("a year and more ahead")
        << lkpr << QByteArray("2022-01-15T12:30:00Z") << "Přišla zpráva METAR s časem měření o 730 dny" + ahead;
    QTest::newRow("a forecast of two years ago")
        << file("forecast/vsetin.json") << QByteArray("2026-01-15T12:15:00Z")
        << "Přišla předpověď pro místo s údaji změřenými před 731 dny" + tooOld;
    QTest::newRow("ten-minute values of yesterday")
        << file("national/10m-0-20000-0-11406-20240115.json") << QByteArray("2024-01-16T12:30:00Z")
        << "Přišla desetiminutová data stanice s údaji změřenými před 24 h" + tooOld;
    QTest::newRow("realtime.txt of the morning")
        << file("stationfiles/realtime.txt") << QByteArray("2024-01-15T18:00:00Z")
        << "Přišel soubor realtime.txt s údaji změřenými před 5 h 14 min" + tooOld;
    QTest::newRow("without a time, as current as it gets")
        << clientrawNamed("Kopec") << QByteArray("2030-01-01T00:00:00Z") << "|";
}

void tst_WeatherBodyKind::refusesWeatherThatIsNotCurrent()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, now);
    QFETCH(QString, outcome);

    const auto conversion = convert(body, {}, "Brno", "http://127.0.0.1/", now);
    if (outcome.startsWith(u'|')) {
        QVERIFY2(conversion.record, conversion.refusal.c_str());
        QCOMPARE("|" + QString::fromStdString(core::extractField(*conversion.record, '|', 11)), outcome);
        QVERIFY(!conversion.notCurrent);
        return;
    }
    QVERIFY(!conversion.record);
    QVERIFY(conversion.notCurrent);
    QCOMPARE(QString::fromStdString(conversion.refusal), outcome);
}

void tst_WeatherBodyKind::recordShapeAgreesWithTheRecogniser_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("passes");

    QTest::newRow("a record") << file("other/record.txt") << true;
    QTest::newRow("a record after a byte order mark") << "\xEF\xBB\xBF" + file("other/record.txt") << true;
    QTest::newRow("a record between blank lines") << QByteArray("\r\n Brno|270|3 \r\n\r\n") << true;
    QTest::newRow("clientraw.txt whose name holds bars") << clientrawNamed("Brno|1|2|3") << false;
    QTest::newRow("bare METAR with a bar") << QByteArray("LKPR 151230Z 24012KT CAVOK 05/01 RMK A|B") << false;
    QTest::newRow("METAR report after its kind")
        << QByteArray("METAR COR LKPR 151230Z 24012KT CAVOK 05/01 RMK |") << false;
    QTest::newRow("realtime.txt with a bar")
        << QByteArray("15/01/24 13:45:02 -2.4|9 78 -5.6 3.1 4.0 247 0.0 0.0 1021.4 WSW 2 m/s C hPa") << false;
    QTest::newRow("markup after the first character") << QByteArray("Brno|<b>5</b>") << false;
    QTest::newRow("a NUL after the record") << QByteArray("Brno|270|3\0x", 12) << false;
    QTest::newRow("JSON with a bar") << QByteArray(R"({"a":"x|y"})") << false;
}

// zdk decides by the record's shape alone whether to load the readers: it
// must never call a source's document a record that the readers would read.
void tst_WeatherBodyKind::recordShapeAgreesWithTheRecogniser()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, passes);

    QCOMPARE(core::weather::passesAsRecord(body.toStdString(), "text/plain"), passes);
    const auto kind = core::weather::recogniseBody(body.toStdString(), "text/plain").kind;
    QCOMPARE(kind == BodyKind::WeatherRecord, passes);
}

QTEST_APPLESS_MAIN(tst_WeatherBodyKind)
#include "tst_weatherbodykind.moc"
