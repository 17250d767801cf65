#include "viewer/places/StationPlaces.h"

#include "viewer/downloads/FileDownload.h"
#include "viewer/forecast/DownloaderAddresses.h"
#include "viewer/program/ListFiles.h"

#include "core/Limits.h"
#include "core/files/PrivateFolder.h"
#include "core/layout/ProgramLayout.h"
#include "core/weather/NationalServiceJson.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/HandlerGuard.h"

#include <QFile>

namespace {

constexpr qint64 kRetryAfterFailureMs = 60 * 60 * 1000;
const QString kNationalPrefix = QStringLiteral("chmu:");
const char kKeptList[] = "seznam-stanic-chmu.json";
const char kDownload[] = "stazeno.json";

QString folderPath()
{
    return QFile::decodeName(QByteArray::fromStdString(core::userCacheFolder())) + QStringLiteral("/stanice");
}

QHash<QString, StationPlace> placesInList(std::string_view list)
{
    QHash<QString, StationPlace> places;
    for (const core::weather::NationalStation &station : core::weather::readStationListJson(list))
        places.insert(QString::fromStdString(station.id), {station.latitude, station.longitude});
    return places;
}

std::chrono::sys_days utcDay(std::chrono::system_clock::time_point moment)
{
    return std::chrono::floor<std::chrono::days>(moment);
}

} // namespace

StationPlaces::StationPlaces(Settings settings, QObject *parent)
      : QObject(parent), m_settings(std::move(settings)), m_download(new FileDownload(this))
{
    connect(m_download, &FileDownload::succeeded, this, platform::guarded([this] { onListFetched(); }));
    connect(m_download, &FileDownload::failed, this,
            [this](const QString &reason) { platform::runGuarded([&] { onListFailed(reason); }); });
}

StationPlaces::~StationPlaces() = default;

StationPlaces::Answer StationPlaces::placeOf(int position)
{
    if (position < 0)
        return {std::nullopt, QStringLiteral("Není vybrána žádná stanice.")};
    const QString list = thermometerListPath();
    return placeOf(readListField(list, position, u'P'), readListField(list, position, u'C'));
}

StationPlaces::Answer StationPlaces::placeOf(const QString &placeKey, const QString &parameters)
{
    if (const auto own = placeFromText(placeKey))
        return {own, {}};
    if (const auto said = placeOfStation(parameters, downloaderAddressTemplates(m_settings.downloader())))
        return {said, {}};
    const QString first = platform::splitCommandLine(parameters).value(0);
    if (first.startsWith(kNationalPrefix, Qt::CaseInsensitive))
        return nationalStationPlace(first.mid(kNationalPrefix.size()));
    if (!placeKey.trimmed().isEmpty())
        return {std::nullopt,
                QStringLiteral("Poloha „%1“ v seznamu stanic není zeměpisná šířka a délka "
                               "(například 49.3387,17.9962).")
                    .arg(placeKey.trimmed())};
    return {std::nullopt, QStringLiteral("Parametry stanice neudávají, kde leží.")};
}

StationPlaces::Answer StationPlaces::nationalStationPlace(const QString &id)
{
    readKeptList();
    if (const auto found = m_nationalStations.constFind(id); found != m_nationalStations.cend())
        return {*found, {}};
    if (listIsDue())
        fetchList();
    if (m_download->isRunning())
        return {std::nullopt, QStringLiteral("Poloha stanice se hledá v seznamu stanic ČHMÚ…")};
    if (m_nationalStations.isEmpty())
        return {std::nullopt,
                m_listProblem.isEmpty()
                    ? QStringLiteral("Seznam stanic ČHMÚ, který polohu stanice udává, zatím není stažen.")
                    : QStringLiteral("Seznam stanic ČHMÚ, který polohu stanice udává, nelze stáhnout: %1")
                          .arg(m_listProblem)};
    return {std::nullopt, QStringLiteral("Stanice %1 v seznamu stanic ČHMÚ není.").arg(id)};
}

// Once per run: a later list comes through onListFetched.
void StationPlaces::readKeptList()
{
    if (m_keptListRead)
        return;
    m_keptListRead = true;
    const core::PrivateFolder folder(QFile::encodeName(folderPath()).toStdString());
    const auto kept = folder.read(kKeptList, core::limits::kStationListBytes);
    if (!kept)
        return;
    m_nationalStations = placesInList(kept->bytes);
    if (!m_nationalStations.isEmpty())
        m_listDay = utcDay(kept->modified);
}

bool StationPlaces::listIsDue() const
{
    if (m_settings.offline() || m_download->isRunning())
        return false;
    if (m_listDay && *m_listDay >= utcDay(std::chrono::system_clock::now()))
        return false;
    return !m_failedAtMs || platform::clockMs() - *m_failedAtMs >= kRetryAfterFailureMs;
}

void StationPlaces::fetchList()
{
    const core::PrivateFolder folder(QFile::encodeName(folderPath()).toStdString());
    if (!folder.isOpen()) {
        onListFailed(QStringLiteral("složku %1 nelze použít (musí patřit jen vám).").arg(folderPath()));
        return;
    }
    const std::chrono::year_month_day today{utcDay(std::chrono::system_clock::now())};
    const QString address = QString::fromStdString(
        core::weather::stationListAddress(downloaderAddressTemplates(m_settings.downloader()), today));
    m_download->start(m_settings.downloader(), address, folderPath() + u'/' + QLatin1String(kDownload),
                      core::limits::kStationListBytes);
}

// Kept only when it names stations: an error page leaves the list there was.
void StationPlaces::onListFetched()
{
    const core::PrivateFolder folder(QFile::encodeName(folderPath()).toStdString());
    const auto fetched = folder.read(kDownload, core::limits::kStationListBytes);
    folder.remove(kDownload);
    QHash<QString, StationPlace> places = fetched ? placesInList(fetched->bytes) : QHash<QString, StationPlace>();
    if (places.isEmpty()) {
        onListFailed(QStringLiteral("odpověď není seznam stanic."));
        return;
    }
    folder.replace(kKeptList, fetched->bytes);
    m_nationalStations = std::move(places);
    m_listDay = utcDay(std::chrono::system_clock::now());
    m_failedAtMs.reset();
    m_listProblem.clear();
    emit placesChanged();
}

void StationPlaces::onListFailed(const QString &reason)
{
    m_failedAtMs = platform::clockMs();
    m_listProblem = reason;
    qWarning("Seznam stanic ČHMÚ nelze stáhnout: %s", qPrintable(reason));
    emit placesChanged();
}
