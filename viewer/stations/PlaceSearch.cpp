#include "viewer/stations/PlaceSearch.h"

#include "viewer/forecast/DownloaderAddresses.h"

#include "core/ExitStatus.h"
#include "core/weather/BodyKind.h"
#include "core/Limits.h"
#include "platform/Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QString kAnswerFile = QStringLiteral("mista.json");

// The answer is for this search alone: zdk hands it to no window and shows no
// box of its own (the dialog shows its message).
QProcessEnvironment searchEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OVZDUSAK2_RECIPIENT"), QStringLiteral("none"));
    return environment;
}

QString quoted(const QString &text)
{
    return u'„' + text + u'“';
}

// One sentence for each way the downloader ends without the answer. Its own
// words are for a terminal (they go on to stderr): a technical line in
// English, an address with its parameters.
QString downloaderFailure(int status, const QString &server)
{
    switch (ExitStatus(status)) {
    case ExitStatus::NoConnection:
        return QStringLiteral("Místa nelze hledat, protože počítač není připojen k internetu.");
    case ExitStatus::FetchFailed:
        return QStringLiteral("Služba hledání míst %1 neodpověděla, zkuste to prosím později.").arg(server);
    case ExitStatus::NotDelivered:
        return QStringLiteral("Služba hledání míst %1 hledání odmítla, zkuste to prosím později.").arg(server);
    case ExitStatus::SettingsUnreadable:
        return QStringLiteral("Místa nelze hledat, protože nastavení programu pro stahování (zdk.ini) nelze použít.");
    case ExitStatus::OutputFailed:
        return QStringLiteral("Místa nelze hledat, protože odpověď služby nelze uložit do dočasné složky.");
    default:
        return QStringLiteral("Místo se nepodařilo vyhledat, program pro stahování skončil se stavem %1.").arg(status);
    }
}

} // namespace

PlaceSearch::PlaceSearch(QObject *parent) : QObject(parent)
{
    m_timeLimit.setSingleShot(true);
    m_timeLimit.setInterval(core::limits::kPlaceSearchMs);
    connect(&m_timeLimit, &QTimer::timeout, this, &PlaceSearch::onTimedOut);
}

PlaceSearch::~PlaceSearch()
{
    stop();
}

void PlaceSearch::start(const QString &downloaderPath, const QString &name)
{
    stop();
    m_name = name.trimmed();
    m_downloader = platform::resolveProgram(downloaderPath);
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        fail(QStringLiteral("Místa nelze hledat, protože nelze vytvořit dočasnou složku (%1).")
                 .arg(m_folder->errorString()));
        return;
    }
    const QString address = QString::fromStdString(
        core::weather::placeSearchAddress(m_name.toStdString(), downloaderAddressTemplates(downloaderPath)));
    m_server = QUrl(address).host();

    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(searchEnvironment());
    m_process->setWorkingDirectory(m_folder->path());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_process.get(), &QProcess::finished, this, &PlaceSearch::onFinished);
    connect(m_process.get(), &QProcess::errorOccurred, this, &PlaceSearch::onProcessError);
    m_timeLimit.start();
    m_process->start(m_downloader, {address, QStringLiteral("W"), m_folder->filePath(kAnswerFile)});
}

void PlaceSearch::cancel()
{
    stop();
}

// Ends the downloader of this search, if it still runs, and collects it. The
// process object goes later: this may run inside one of its own signals.
void PlaceSearch::stop()
{
    m_timeLimit.stop();
    if (m_process) {
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished();
        }
        m_process.release()->deleteLater();
    }
    m_folder.reset();
}

void PlaceSearch::fail(const QString &message)
{
    stop();
    emit failed(message);
}

void PlaceSearch::onProcessError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    const QFileInfo program(m_downloader);
    // The system's reason is in English: it goes to stderr.
    qWarning("%s: %s", qPrintable(m_downloader), qPrintable(m_process->errorString()));
    fail(program.exists()
             ? QStringLiteral("Program pro stahování %1 nelze spustit, zkontrolujte cestu k ZDK v Nastavení.")
                   .arg(quoted(m_downloader))
             : QStringLiteral("Program pro stahování %1 nebyl nalezen, zkontrolujte cestu k ZDK v Nastavení.")
                   .arg(quoted(m_downloader)));
}

void PlaceSearch::onTimedOut()
{
    fail(QStringLiteral("Hledání místa %1 trvalo déle než %2 s, zkuste to prosím později.")
             .arg(quoted(m_name))
             .arg((m_timeLimit.interval() + 999) / 1000));
}

void PlaceSearch::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (exitStatus != QProcess::NormalExit) {
        fail(QStringLiteral("Program pro stahování %1 při hledání místa neočekávaně skončil.")
                 .arg(quoted(m_downloader)));
        return;
    }
    if (exitCode != 0) {
        fail(downloaderFailure(exitCode, m_server));
        return;
    }
    readAnswer();
}

void PlaceSearch::readAnswer()
{
    QFile file(m_folder->filePath(kAnswerFile));
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("Místo se nepodařilo vyhledat, program pro stahování nezapsal odpověď služby (%1).")
                 .arg(file.errorString()));
        return;
    }
    const QByteArray answer = file.read(core::limits::kPlaceSearchAnswerBytes + 1);
    if (answer.size() > core::limits::kPlaceSearchAnswerBytes) {
        fail(QStringLiteral("Odpověď služby hledání míst %1 je příliš velká na seznam míst.").arg(m_server));
        return;
    }
    const std::string_view text(answer.constData(), size_t(answer.size()));
    const core::weather::Recognition kind = core::weather::recogniseBody(text);
    if (kind.kind != core::weather::BodyKind::GeocodingJson) {
        fail(QStringLiteral("Služba hledání míst %1 neposlala seznam míst, zkuste to prosím později.").arg(m_server));
        return;
    }
    const std::vector<core::weather::Place> places = core::weather::readGeocodingJson(text);
    if (places.empty()) {
        fail(QStringLiteral("Místo %1 se nenašlo, zkuste jiný tvar jména, například s diakritikou, "
                            "bez předložky nebo jen jeho začátek.")
                 .arg(quoted(m_name)));
        return;
    }
    stop();
    emit placesFound(QList<core::weather::Place>(places.begin(), places.end()));
}
