#include "viewer/history/HistoryCsv.h"
#include "viewer/history/HistoryGraph.h"
#include "viewer/history/HistoryStore.h"
#include "viewer/window/MainWindow.h"

#include "platform/Error.h"
#include "platform/HandlerGuard.h"
#include "platform/web/ProgramPages.h"
#include "platform/web/WebBrowser.h"

#include <QAction>
#include <QFileDialog>

namespace {

const QString kGraphPage = QStringLiteral("graf");
constexpr int kGraphDays = 7;

} // namespace

void MainWindow::createHistory()
{
    m_history = std::make_unique<HistoryStore>();
    m_webView->servePages([this](const QString &name) { return drawProgramPage(name); });

    m_exportDialog = new QFileDialog(this, QStringLiteral("Uložit historii jako CSV"));
    m_exportDialog->setObjectName(QStringLiteral("historyExportDialog"));
    m_exportDialog->setOption(QFileDialog::DontUseNativeDialog);
    m_exportDialog->setAcceptMode(QFileDialog::AcceptSave);
    m_exportDialog->setNameFilters({QStringLiteral("CSV (*.csv)"), QStringLiteral("Všechny soubory (*)")});
    m_exportDialog->setDefaultSuffix(QStringLiteral("csv"));

    connect(m_temperatureGraphAction, &QAction::triggered, this, platform::guarded([this] {
                m_webView->Navigate(QLatin1String(platform::kProgramPageScheme) + u':' + kGraphPage);
            }));
    connect(m_exportHistoryAction, &QAction::triggered, this, platform::guarded([this] { exportHistory(); }));
}

void MainWindow::keepInHistory(const QString &record)
{
    const Reading reading = readingOfRecord(record, QDateTime::currentDateTimeUtc());
    m_historyStation = reading.station;
    m_history->add(reading);
}

// The station whose reading is shown; before the first record of this run,
// the one heard from last.
QString MainWindow::historyStation()
{
    if (m_lastRecordAtMs)
        return m_historyStation;
    return m_history->newestStation();
}

// Drawn anew on every load, so the page timer's refresh shows new readings.
QByteArray MainWindow::drawProgramPage(const QString &name)
{
    if (name != kGraphPage)
        return {};
    const GraphColours colours = GraphColours::fromPalette(palette());
    try {
        const QString station = historyStation();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QList<Reading> readings =
            station.isEmpty() ? QList<Reading>() : m_history->readings(station, now.addDays(-kGraphDays));
        return historyGraphPage(station, readings, now, colours);
    } catch (const platform::Error &error) {
        return historyErrorPage(error.message(), colours);
    }
}

void MainWindow::exportHistory()
{
    const QString station = historyStation();
    QString name = station.isEmpty() ? QStringLiteral("historie.csv") : QStringLiteral("historie %1.csv").arg(station);
    m_exportDialog->selectFile(name.replace(u'/', u'-'));
    // The file accepted, not what the dialog shows once it has closed: the
    // name proposed may come back when the folder has been read.
    QString chosen;
    const auto choice =
        connect(m_exportDialog, &QFileDialog::fileSelected, this, [&chosen](const QString &file) { chosen = file; });
    m_exportDialog->exec();
    disconnect(choice);
    if (chosen.isEmpty())
        return;
    writeHistoryCsv(chosen, station.isEmpty() ? QList<Reading>() : m_history->readings(station));
}
