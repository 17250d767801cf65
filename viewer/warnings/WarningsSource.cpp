#include "viewer/warnings/WarningsSource.h"

#include "viewer/downloads/FileDownload.h"
#include "viewer/forecast/DownloaderAddresses.h"

#include "core/Limits.h"
#include "core/files/PrivateFolder.h"
#include "core/layout/ProgramLayout.h"
#include "core/warnings/DocumentReader.h"
#include "core/warnings/Verification.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"

#include <QFile>
#include <algorithm>

namespace {

using core::warnings::Moment;

constexpr qint64 kMinuteMs = 60 * 1000;
// After failures in a row the next try comes after 2, 4, 8 … minutes, at
// most the usual period.
constexpr int kFirstRetryMinutes = 2;

const char kKept[] = "vystrahy.xml";
const char kDownload[] = "stazeno.xml";

QString folderPath()
{
    return QFile::decodeName(QByteArray::fromStdString(core::userCacheFolder())) + QStringLiteral("/vystrahy");
}

core::PrivateFolder folder()
{
    return core::PrivateFolder(QFile::encodeName(folderPath()).toStdString());
}

Moment momentOf(std::chrono::system_clock::time_point time)
{
    return std::chrono::floor<std::chrono::seconds>(time);
}

} // namespace

Moment warningsNow()
{
    return momentOf(std::chrono::system_clock::now());
}

WarningsSource::WarningsSource(Settings settings, QObject *parent)
      : QObject(parent), m_settings(std::move(settings)), m_download(new FileDownload(this))
{
    connect(m_download, &FileDownload::succeeded, this, platform::guarded([this] { onFetched(); }));
    connect(m_download, &FileDownload::failed, this,
            [this](const QString &problem) { platform::runGuarded([&] { onFailed(problem); }); });
}

WarningsSource::~WarningsSource() = default;

void WarningsSource::setNeeded(bool needed)
{
    m_needed = needed;
    if (!needed)
        return;
    readKept();
    fetchIfDue();
}

void WarningsSource::fetch()
{
    if (!m_needed || m_settings.offline() || m_download->isRunning())
        return;
    if (!folder().isOpen()) {
        onFailed(
            QStringLiteral("Výstrahy nelze stáhnout: složku %1 nelze použít (musí patřit jen vám).").arg(folderPath()));
        return;
    }
    const QString address = QString::fromStdString(downloaderAddressTemplates(m_settings.downloader()).warnings);
    m_download->start(m_settings.downloader(), address, folderPath() + u'/' + QLatin1String(kDownload),
                      core::limits::kWarningsDocumentBytes);
    emit changed();
}

// The first fetch of a run comes at once; the later ones on the schedule.
void WarningsSource::fetchIfDue()
{
    if (!m_lastFetchMs || (m_settings.periodic() && platform::clockMs() - *m_lastFetchMs >= waitAfterLastFetchMs()))
        fetch();
}

qint64 WarningsSource::waitAfterLastFetchMs() const
{
    if (m_failures == 0)
        return kFetchMinutes * kMinuteMs;
    const int minutes = kFirstRetryMinutes << std::min(m_failures - 1, 3);
    return std::min(minutes, kFetchMinutes) * kMinuteMs;
}

void WarningsSource::setOffline(bool offline)
{
    if (!offline)
        fetch();
}

bool WarningsSource::isFetching() const
{
    return m_download->isRunning();
}

bool WarningsSource::isPending() const
{
    return !m_document && !m_lastFetchMs && isFetching();
}

bool WarningsSource::isVerified(Moment now) const
{
    return m_document && m_problem.isEmpty() && core::warnings::warningsVerified(m_readAt, now);
}

// Once per run: the last good document of an earlier one, with the time it was read.
void WarningsSource::readKept()
{
    if (m_keptRead)
        return;
    m_keptRead = true;
    const auto kept = folder().read(kKept, core::limits::kWarningsDocumentBytes);
    if (!kept)
        return;
    core::warnings::WarningsReading reading = core::warnings::readWarningsDocument(kept->bytes);
    if (!reading.document)
        return;
    m_document = std::move(reading.document);
    m_readAt = momentOf(kept->modified);
    emit changed();
}

// Kept only when it reads well: a broken or hostile answer leaves the last good one.
void WarningsSource::onFetched()
{
    const core::PrivateFolder cache = folder();
    const auto fetched = cache.read(kDownload, core::limits::kWarningsDocumentBytes);
    cache.remove(kDownload);
    if (!fetched) {
        onFailed(QStringLiteral("Výstrahy nelze stáhnout: ZDK nezapsal soubor %1.").arg(QLatin1String(kDownload)));
        return;
    }
    core::warnings::WarningsReading reading = core::warnings::readWarningsDocument(fetched->bytes);
    if (!reading.document) {
        if (!reading.detail.empty())
            qWarning("%s: %s", kDownload, reading.detail.c_str());
        onFailed(QString::fromStdString(reading.problem));
        return;
    }
    cache.replace(kKept, fetched->bytes);
    m_document = std::move(reading.document);
    m_readAt = warningsNow();
    m_problem.clear();
    m_failures = 0;
    m_lastFetchMs = platform::clockMs();
    emit changed();
}

void WarningsSource::onFailed(const QString &problem)
{
    if (problem != m_problem)
        qWarning("%s", qPrintable(problem));
    m_problem = problem;
    ++m_failures;
    m_lastFetchMs = platform::clockMs();
    emit changed();
}
