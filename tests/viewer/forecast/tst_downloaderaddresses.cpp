#include "viewer/forecast/DownloaderAddresses.h"

#include "core/layout/ProgramLayout.h"
#include "platform/ProgramLayout.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QByteArray kLocalSearch = "[Main]\nPlaceSearchAddress=http://127.0.0.1:8650/search?name={name}\n";

} // namespace

// The viewer asks the servers the downloader asks: the addresses come from the
// settings file of the downloader it runs, wherever that file lives.
class tst_DownloaderAddresses : public QObject
{
    Q_OBJECT
private slots:
    void followTheDownloadersSettings_data();
    void followTheDownloadersSettings();
};

void tst_DownloaderAddresses::followTheDownloadersSettings_data()
{
    QTest::addColumn<bool>("installed");
    // Where each settings file is written: beside the downloader ("portable"),
    // in the shipped folder ("shipped") or in the user's config folder ("user").
    QTest::addColumn<QByteArray>("portable");
    QTest::addColumn<QByteArray>("shipped");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QString>("placeSearch");
    QTest::addColumn<QString>("forecast");

    const QString shippedSearch = QString::fromStdString(core::weather::AddressTemplates{}.placeSearch);
    const QString shippedForecast = QString::fromStdString(core::weather::AddressTemplates{}.forecast);
    const QString localSearch = QStringLiteral("http://127.0.0.1:8650/search?name={name}");
    QTest::newRow("portable, beside the downloader")
        << false << kLocalSearch << QByteArray() << QByteArray() << localSearch << shippedForecast;
    QTest::newRow("portable, without a settings file")
        << false << QByteArray() << QByteArray() << QByteArray() << shippedSearch << shippedForecast;
    QTest::newRow("keys in any case") << false
                                      << QByteArray("[main]\nforecastaddress=http://127.0.0.1:8650/f?a={latitude}"
                                                    "&o={longitude}\n")
                                      << QByteArray() << QByteArray() << shippedSearch
                                      << "http://127.0.0.1:8650/f?a={latitude}&o={longitude}";
    QTest::newRow("an address the downloader refuses stays shipped")
        << false << QByteArray("[Main]\nPlaceSearchAddress=http://127.0.0.1:8650/search\n") << QByteArray()
        << QByteArray() << shippedSearch << shippedForecast;
    QTest::newRow("installed, the user's own file")
        << true << QByteArray() << QByteArray("[Main]\nPlaceSearchAddress=http://127.0.0.1:9/shipped?q={name}\n")
        << kLocalSearch << localSearch << shippedForecast;
    QTest::newRow("installed, the shipped file while the user has none")
        << true << QByteArray() << kLocalSearch << QByteArray() << localSearch << shippedForecast;
}

void tst_DownloaderAddresses::followTheDownloadersSettings()
{
    QFETCH(bool, installed);
    QFETCH(QByteArray, portable);
    QFETCH(QByteArray, shipped);
    QFETCH(QByteArray, user);
    QFETCH(QString, placeSearch);
    QFETCH(QString, forecast);

    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString downloader = prefix.filePath(QStringLiteral("bin/zdk"));
    QVERIFY(writeFile(downloader, "#!/bin/sh\n"));
    if (installed)
        QVERIFY(QDir().mkpath(prefix.filePath(QStringLiteral("share/ovzdusak2"))));
    QVERIFY(platform::ProgramLayout(downloader).isInstalled() == installed);
    if (!portable.isEmpty())
        QVERIFY(writeFile(downloader + QStringLiteral(".ini"), portable));
    if (!shipped.isEmpty())
        QVERIFY(writeFile(prefix.filePath(QStringLiteral("share/ovzdusak2/zdk.ini")), shipped));
    const QString userFile = QString::fromStdString(core::userConfigFolder()) + QStringLiteral("/zdk.ini");
    const auto removeUserFile = qScopeGuard([&] { QFile::remove(userFile); });
    if (!user.isEmpty())
        QVERIFY(writeFile(userFile, user));

    const core::weather::AddressTemplates templates = downloaderAddressTemplates(downloader);
    QCOMPARE(QString::fromStdString(templates.placeSearch), placeSearch);
    QCOMPARE(QString::fromStdString(templates.forecast), forecast);
}

QTEST_GUILESS_MAIN(tst_DownloaderAddresses)
#include "tst_downloaderaddresses.moc"
