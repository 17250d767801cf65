#include "viewer/history/History.h"

#include "viewer/history/HistoryCsv.h"
#include "viewer/history/HistoryGraph.h"
#include "viewer/history/HistoryStore.h"
#include "viewer/reading/RepeatedReading.h"
#include "viewer/window/NamedControls.h"

#include "platform/Error.h"
#include "platform/web/ProgramPages.h"

#include <QFileDialog>

namespace {

const QString kGraphPage = QStringLiteral("graf");
// The first filter is chosen at first: the form a spreadsheet in Czech opens into columns.
const QString kCzechSpreadsheetFilter =
    QStringLiteral("CSV pro tabulkový procesor v češtině: středníky, desetinná čárka (*.csv)");
const QString kCommaFilter = QStringLiteral("CSV s čárkami a desetinnou tečkou (*.csv)");
constexpr int kGraphDays = 7;

} // namespace

History::History(QWidget *window) : QObject(window), m_window(window), m_store(std::make_unique<HistoryStore>())
{
    m_exportDialog = named(new QFileDialog(window, QStringLiteral("Uložit historii jako CSV")), "historyExportDialog");
    m_exportDialog->setOption(QFileDialog::DontUseNativeDialog);
    m_exportDialog->setAcceptMode(QFileDialog::AcceptSave);
    m_exportDialog->setNameFilters({kCzechSpreadsheetFilter, kCommaFilter, QStringLiteral("Všechny soubory (*)")});
    m_exportDialog->setDefaultSuffix(QStringLiteral("csv"));
}

History::~History() = default;

void History::keep(const QString &record, std::optional<qint64> periodSeconds)
{
    const Reading reading = readingOfRecord(record, QDateTime::currentDateTimeUtc());
    // A reading of no station could never be shown or told apart.
    if (reading.station.trimmed().isEmpty())
        return;
    m_station = reading.station;
    if (!repeatsLastKept(reading, m_store->lastReading(reading.station), periodSeconds))
        m_store->add(reading);
}

// The station whose reading is shown; before the first record of this run,
// the one heard from last.
QString History::station()
{
    return m_station ? *m_station : m_store->newestStation();
}

QString History::graphAddress()
{
    return QLatin1String(platform::kProgramPageScheme) + u':' + kGraphPage;
}

// Drawn anew on every load, so the page timer's refresh shows new readings.
QByteArray History::drawPage(const QString &name, int viewWidth)
{
    if (name != kGraphPage)
        return {};
    const GraphColours colours = GraphColours::fromPalette(m_window->palette());
    try {
        const QString shown = station();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QList<Reading> readings =
            shown.isEmpty() ? QList<Reading>() : m_store->readings(shown, now.addDays(-kGraphDays));
        return historyGraphPage(shown, readings, now, colours, viewWidth);
    } catch (const platform::Error &error) {
        return historyErrorPage(error.message(), colours);
    }
}

void History::exportCsv()
{
    const QString shown = station();
    QString name = shown.isEmpty() ? QStringLiteral("historie.csv") : QStringLiteral("historie %1.csv").arg(shown);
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
    const CsvForm form =
        m_exportDialog->selectedNameFilter() == kCommaFilter ? CsvForm::Comma : CsvForm::CzechSpreadsheet;
    writeHistoryCsv(chosen, shown.isEmpty() ? QList<Reading>() : m_store->readings(shown), form);
}
