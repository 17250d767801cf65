#include "viewer/window/MainWindow.h"

#include "viewer/compact/CompactMode.h"
#include "viewer/display/Footer.h"
#include "viewer/display/ReadingsPanel.h"
#include "viewer/display/RecordReception.h"
#include "viewer/forecast/DownloaderAddresses.h"
#include "viewer/forecast/ForecastPage.h"
#include "viewer/forecast/StationPlace.h"
#include "viewer/history/History.h"
#include "viewer/menus/Menus.h"
#include "viewer/page/PageView.h"
#include "viewer/places/StationPlaces.h"
#include "viewer/program/ListFiles.h"
#include "viewer/program/ProgramIdentity.h"
#include "viewer/reading/MeasurementInterval.h"
#include "viewer/reading/WeatherRecord.h"
#include "viewer/settings/SettingsPanel.h"
#include "viewer/stations/AddStationDialog.h"
#include "viewer/tray/TrayPresence.h"
#include "viewer/update/UpdateCycle.h"
#include "viewer/warnings/Warnings.h"
#include "viewer/warnings/WarningsLine.h"
#include "viewer/warnings/WarningsPage.h"
#include "viewer/window/Fonts.h"
#include "viewer/window/TopPanel.h"
#include "viewer/window/WorkArea.h"

#include "platform/Clock.h"
#include "platform/DateTimeText.h"
#include "platform/DesktopNotifications.h"
#include "platform/FrameWatcher.h"
#include "platform/HandlerGuard.h"
#include "platform/ProfileFile.h"
#include "platform/web/ProgramPages.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

constexpr QSize kClientSize(451, 416);
constexpr int kTopPanelHeight = 87;
// Between the settings panel and the forecast under it.
constexpr int kSettingsGap = 4;

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Ovzdusak2"));
    setFont(sansFont(11));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(m_client);
    createParts();
    connectParts();
    m_client->installEventFilter(this);

    setMinimumSize(minimumWindowSize());
    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    fitIntoWorkArea(this);
    // The window manager's frame comes later, and may take the room at the bottom.
    connect(new platform::FrameWatcher(this), &platform::FrameWatcher::frameChanged, this, platform::guarded([this] {
                if (!m_compact->hasCompactLayout())
                    fitIntoWorkArea(this);
            }));
}

// The top panel's width, and the height at which the page, however short,
// still covers the whole settings panel above the forecast's two lines and
// the status bar: smaller, the panel's controls would show through them.
QSize MainWindow::minimumWindowSize() const
{
    return {kClientSize.width(),
            settingsBottom() + Footer::minimumHeight() + menuBar()->sizeHint().height()};
}

int MainWindow::settingsBottom() const
{
    return m_settings->area().bottom() + 1 + kSettingsGap;
}

MainWindow::~MainWindow() = default;

QLineEdit *MainWindow::recordEdit() const
{
    return m_reception->edit();
}

// Controls stack, and take the keyboard focus, in the order they are made:
// the parts with controls come in the window's order, the record edit last.
// Each part reads the settings it needs where they are held, at the moment
// it needs them, through the calls given here.
void MainWindow::createParts()
{
    m_topPanel = new TopPanel(m_client);
    m_readings = new ReadingsPanel(m_topPanel);
    m_settings = new SettingsPanel(m_client);
    m_footer = new Footer(m_client);
    m_page = new PageView({[this] { return m_topPanel->forecastInterval(); },
                           [this] { return m_topPanel->webcamInterval(); }, [this] { return m_settings->isOffline(); },
                           [this] { return m_settings->noPeriodicPageRefresh(); }},
                          m_client);
    m_places = new StationPlaces(
        {[this] { return m_settings->downloaderPath(); }, [this] { return m_settings->isOffline(); }}, this);
    m_warnings =
        new Warnings({[this] { return m_settings->downloaderPath(); }, [this] { return m_settings->isOffline(); },
                      [this] { return m_updates->periodSeconds().has_value(); }},
                     m_places, m_client);
    m_reception = new RecordReception(m_client);
    m_compact =
        new CompactMode(this, {[this] { return m_settings->opacity(); }, [this] { return m_settings->staysOnTop(); }},
                        {[this](bool compact) { arrangeForCompactMode(compact); }, [this] { alignControls(); },
                         [this] { return minimumWindowSize(); },
                         [this] { return QSize(ReadingsPanel::kSize.width(),
                                               ReadingsPanel::kTop + ReadingsPanel::kSize.height()
                                                   + menuBar()->sizeHint().height()); }});
    m_menus = new Menus(this, m_compact->switchAction());
    m_updates =
        new UpdateCycle({[this] { return m_settings->isOffline(); }, [this] { return m_settings->downloaderPath(); },
                         [this] { return m_topPanel->updateInterval(); }},
                        this);
    m_tray = new TrayPresence(this);
    m_ageClock = new QTimer(this);
    m_ageClock->setObjectName(QStringLiteral("ageClock"));
    m_ageClock->start(1000);
    m_history = new History(this);
}

void MainWindow::connectParts()
{
    using platform::guarded;
    // Updates and records.
    const auto startUpdate = guarded([this] {
        m_updates->startUpdate();
        m_warnings->fetchNow();
    });
    connect(m_topPanel, &TopPanel::updateClicked, this, startUpdate);
    connect(m_menus, &Menus::updateRequested, this, startUpdate);
    connect(m_tray, &TrayPresence::updateRequested, this, startUpdate);
    connect(m_topPanel, &TopPanel::stationChosen, this, guarded([this] { onStationChosen(); }));
    connect(m_updates, &UpdateCycle::ticked, this, guarded([this] { onUpdateTick(); }));
    connect(m_updates, &UpdateCycle::updateStarted, this, guarded([this] { onUpdateStarted(); }));
    connect(m_updates, &UpdateCycle::updateFailed, this,
            [this](const UpdateFailure &failure) { platform::runGuarded([&] { onUpdateFailed(failure); }); });
    connect(m_reception, &RecordReception::changed, this, guarded([this] { onRecordReceived(); }));
    connect(m_ageClock, &QTimer::timeout, this, guarded([this] { showAge(); }));

    // The page and the history.
    connect(m_topPanel, &TopPanel::pageChosen, this, guarded([this] {
                m_page->choosePage(m_topPanel->pageIndex());
                m_settings->keepPageChoice();
            }));
    connect(m_topPanel, &TopPanel::pageRefreshClicked, this, guarded([this] { m_page->refresh(); }));
    connect(m_topPanel, &TopPanel::refreshIntervalChanged, this, guarded([this] { m_page->onIntervalChanged(); }));
    connect(m_menus, &Menus::pageRequested, this,
            [this](const QString &address) { platform::runGuarded([&] { m_page->navigate(address); }); });
    connect(m_menus, &Menus::graphRequested, this, guarded([this] { m_page->navigate(History::graphAddress()); }));
    connect(m_footer, &Footer::forecastPageRequested, this, guarded([this] { m_page->navigate(forecastPageAddress()); }));
    m_page->servePages([this](const QString &name) { return drawProgramPage(name); });
    m_page->drawAgainForNewWidths(History::graphAddress());
    connect(m_menus, &Menus::exportRequested, this, guarded([this] { m_history->exportCsv(); }));

    // A national station's place comes with the service's station list.
    connect(m_places, &StationPlaces::placesChanged, this, guarded([this] { redrawForecastPage(); }));

    // The warnings for the station's place.
    connect(m_warnings, &Warnings::changed, this, guarded([this] { showWarnings(); }));
    connect(m_warnings, &Warnings::pageRequested, this, guarded([this] { m_page->navigate(Warnings::pageAddress()); }));
    connect(m_updates, &UpdateCycle::resumed, this, guarded([this] { m_warnings->fetchNow(); }));

    // The settings.
    connect(m_settings, &SettingsPanel::offlineToggled, this,
            [this](bool offline) { platform::runGuarded([&] { onOfflineToggled(offline); }); });
    connect(m_settings, &SettingsPanel::pageRefreshSwitched, this, guarded([this] { onPageRefreshSwitched(); }));
    connect(m_settings, &SettingsPanel::closeRequested, this, guarded([this] { hideSettingsPanel(); }));
    connect(m_settings, &SettingsPanel::addStationRequested, this, guarded([this] { addStation(); }));
    connect(m_menus, &Menus::settingsRequested, this, guarded([this] { toggleSettingsPanel(); }));

    // Compact mode, the tray, the end.
    connect(m_readings, &ReadingsPanel::hovered, this,
            guarded([this] { m_compact->onReadingsHovered(m_updates->tickCount()); }));
    connect(m_tray, &TrayPresence::restoreRequested, this, guarded([this] { restoreFromTray(); }));
    connect(m_tray, &TrayPresence::clicked, this, guarded([this] { onTrayClicked(); }));
    connect(m_menus, &Menus::quitRequested, this, guarded([this] { close(); }));
    connect(m_tray, &TrayPresence::quitRequested, this, guarded([this] { close(); }));
}

// The top panel across the top, the footer at the bottom, the page between
// them over the settings panel; in compact mode the readings cover it all.
void MainWindow::alignControls()
{
    const int width = m_client->width();
    const int height = m_client->height();
    m_topPanel->setGeometry(0, 0, width, kTopPanelHeight);
    const int pageTop = kTopPanelHeight + placeWarningsLine(width);
    const int pageBottom =
        m_footer->layOut(QRect(0, kTopPanelHeight, width, height - kTopPanelHeight), settingsBottom());
    m_page->place(QRect(0, pageTop, width, qMax(0, pageBottom - pageTop)));
    if (m_compact->hasCompactLayout()) {
        m_topPanel->coverDownTo(height);
        m_readings->stretchTo(width, height);
    }
}

// The warnings' line lies under the top panel while it has something to say
// and the page is in its place (aside, the settings panel's heading is
// there); the page starts under it.
int MainWindow::placeWarningsLine(int width)
{
    WarningsLine *line = m_warnings->line();
    const bool shown = line->hasContent() && !m_page->isMovedAside() && !m_compact->hasCompactLayout();
    line->setVisible(shown);
    if (!shown)
        return 0;
    line->setGeometry(0, kTopPanelHeight, width, line->lineHeight());
    return line->height();
}

// The small window shows the readings alone. The page cannot be seen there:
// its engine is released.
void MainWindow::arrangeForCompactMode(bool compact)
{
    if (compact)
        m_readings->enterCompactLayout();
    else
        m_readings->leaveCompactLayout();
    m_topPanel->setIntervalsShown(!compact);
    m_page->setShown(!compact);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client) {
        if (event->type() == QEvent::Resize)
            alignControls();
        else if (event->type() == QEvent::Paint && m_firstPaint)
            platform::runGuarded([this] { onFirstPaint(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    platform::runGuarded([this] { runStartUpSequence(); });
}

// Runs once, when the window is first shown. The settings file is read once
// for the settings, the two choices and the update at start.
void MainWindow::runStartUpSequence()
{
    setWindowTitle(QStringLiteral("Ovzdušák2"));
    m_page->alignToArea();
    alignControls();
    m_readings->showStartedAt(platform::nowText());
    m_topPanel->setStations(readListNames(thermometerListPath()));
    m_topPanel->setPages(readListNames(pageListPath()));
    const platform::ProfileFile file = platform::settingsFile();
    reportUnreadSettings(file);
    m_settings->load(file);
    m_settings->loadStationChoice(file);
    chooseStation();
    m_warnings->start();
    m_settings->loadPageChoice(file);
    m_page->choosePage(m_topPanel->pageIndex());
    if (m_settings->updatesAtStart())
        m_updates->startUpdate();
    showReadingState();
}

// A settings file that is there but not read gives the defaults; the user
// hears why, on stderr and in a box that waits beside the window.
void MainWindow::reportUnreadSettings(const platform::ProfileFile &file)
{
    const core::FileProblem problem = file.problem();
    if (problem == core::FileProblem::None)
        return;
    const QString text = platform::fileProblemText(QStringLiteral("Soubor nastavení"), platform::settingsFilePath(),
                                                   problem, file.maxBytes())
        + QStringLiteral(" Platí výchozí nastavení; uložit je do něj nelze.");
    qWarning("%s", qPrintable(text));
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Ovzdušák2"), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("settingsProblemBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void MainWindow::onFirstPaint()
{
    if (!m_firstPaint)
        return;
    m_firstPaint = false;
    if (m_minimizeAtStart || m_settings->startsMinimized())
        setWindowState(windowState() | Qt::WindowMinimized);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool minimized = isMinimized();
    if (minimized == m_minimized)
        return;
    m_minimized = minimized;
    if (minimized)
        platform::runGuarded([this] { onMinimized(); });
    else
        platform::runGuarded([this] { onRestored(); });
}

// Minimised means in the tray with no taskbar entry. Without a tray host the
// window stays on the taskbar: it is then the only way back.
void MainWindow::onMinimized()
{
    m_page->setPeriodicRefresh(false);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized())
                hide();
        });
}

void MainWindow::onRestored()
{
    if (!m_settings->noPeriodicPageRefresh())
        m_page->setPeriodicRefresh(true);
}

void MainWindow::restoreFromTray()
{
    showNormal();
    if (!m_compact->hasCompactLayout())
        fitIntoWorkArea(this);
    raise();
    activateWindow();
}

// The tray icon shows and hides the window, as a tray program's icon does.
void MainWindow::onTrayClicked()
{
    if (isVisible() && !isMinimized())
        setWindowState(windowState() | Qt::WindowMinimized);
    else
        restoreFromTray();
}

// A session that ends leaves no one to answer an error box, and the session
// manager would end a program that hangs on to its window anyway: a save that
// fails then goes to standard error and the window closes all the same.
void MainWindow::closeForSessionEnd()
{
    if (m_closed)
        return;
    m_endingSession = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_endingSession) {
        m_savedAtClose = platform::runUnattended([this] { onCloseRequested(); });
    } else if (!platform::runGuarded([this] { onCloseRequested(); })) {
        event->ignore();
        return;
    }
    m_closed = true;
    QMainWindow::closeEvent(event);
    m_tray->hide();
    emit closed();
}

void MainWindow::onCloseRequested()
{
    if (m_settings->savesOnExit())
        m_settings->save();
}

// The steps of one tick, in this order; a step that fails skips the rest.
void MainWindow::onUpdateTick()
{
    const int tick = m_updates->countTick();
    m_compact->restoreOpacityAt(tick);
    if (m_lastRecordAtMs)
        showAge();
    m_footer->showClock(platform::nowText());
    m_updates->updateIfDue();
}

void MainWindow::onUpdateStarted()
{
    m_readingStatus.updateStarted();
    m_topPanel->setUpdateEnabled(false);
    showReadingState();
}

// The station from the list, updated at once; its silence counts from now.
void MainWindow::chooseStation()
{
    m_updates->chooseStation(m_topPanel->stationIndex());
    m_silence.chooseStation(m_updates->stationName(), platform::clockMs());
    m_warnings->chooseStation(m_topPanel->stationIndex(), m_updates->stationName());
}

// The tray and the readings panel say why; the desktop hears of it once the
// station has been silent for longer than the update period. The cycle goes
// on as after a record.
void MainWindow::onUpdateFailed(const UpdateFailure &failure)
{
    m_topPanel->setUpdateEnabled(true);
    m_readingStatus.updateFailed(QDateTime::currentDateTime(), failure.reason);
    m_readings->showUpdateProblem(failure.text());
    showReadingState();
    notify(m_silence.updateFailed(platform::clockMs(), m_updates->periodSeconds(), failure.text()));
}

void MainWindow::notify(const std::optional<StationSilence::Notice> &notice)
{
    if (notice)
        platform::notifyDesktop(QStringLiteral("Ovzdušák2"), kIconName, notice->summary, notice->body);
}

// Every display the record feeds, then the edit made ready for the next
// delivery and the update cycle running again, then the history.
void MainWindow::onRecordReceived()
{
    const std::optional<QString> text = m_reception->record();
    if (!text)
        return;
    const WeatherRecord record(*text);

    m_footer->showReceivedAt(platform::nowText());
    // A temperature that is not a number is shown as received; the pictures
    // then keep what they showed.
    if (!record.temperature.isEmpty()) {
        const auto celsius = temperatureValue(record.temperature);
        if (celsius)
            m_tray->showTemperature(*celsius);
        m_readings->showTemperature(record.temperature, celsius);
    }
    m_topPanel->showStationName(record.station);
    m_readings->showWind(record.windText(), windSector(record.windDirection));
    m_readings->showSky(record.cloudiness, record.presentWeather);
    m_footer->showForecast(record.forecast);
    alignControls();
    m_footer->showLink(record.linkText, record.linkAddress);
    // From the whole texts: a label may show its text shortened.
    const std::chrono::minutes interval = measurementInterval(m_updates->stationParameters(), record.linkAddress);
    m_readingStatus.recordArrived({record.station, record.readingText(), record.windWords(), platform::nowText(),
                                   record.measuredAt(), 2 * interval});

    m_reception->makeReady();
    m_updates->recordArrived();
    m_lastRecordAtMs = platform::clockMs();
    m_readings->showAge(0);
    m_readings->showUpdateProblem(QString());
    m_topPanel->setUpdateEnabled(true);
    showReadingState();
    notify(m_silence.recordArrived(platform::clockMs(), record.weatherLines()));
    m_history->keep(*text, m_updates->periodSeconds());
}

// The retries stop with the tick; the page is neither refreshed nor, hidden
// in the tray, let go, so that showing it again loads nothing.
void MainWindow::onOfflineToggled(bool offline)
{
    m_updates->setOffline(offline);
    m_warnings->setOffline(offline);
    m_page->setPeriodicRefresh(!offline);
    m_page->setKeptWhileHidden(offline);
    setWindowTitle(offline ? QStringLiteral("Ovzdušák2 [Offline]") : QStringLiteral("Ovzdušák2"));
}

void MainWindow::onPageRefreshSwitched()
{
    m_page->setPeriodicRefresh(!m_settings->noPeriodicPageRefresh());
}

// The settings panel lies under the page: it can be seen while the page is moved aside.
void MainWindow::toggleSettingsPanel()
{
    if (m_page->isMovedAside()) {
        hideSettingsPanel();
        return;
    }
    m_settings->showAutostartEntry();
    m_page->moveAside();
    alignControls();
}

void MainWindow::hideSettingsPanel()
{
    m_page->alignToArea();
    alignControls();
}

// The real time since the last record: it goes on while an update waits, while
// offline and while the computer sleeps. Before the first record there is no
// reading to age, and the label counts the ticks. With the age, whether the
// reading has gone stale.
void MainWindow::showAge()
{
    if (m_lastRecordAtMs)
        m_readings->showAge((platform::clockMs() - *m_lastRecordAtMs) / 1000);
    showReadingState();
}

void MainWindow::showReadingState()
{
    const std::optional<qint64> age =
        m_lastRecordAtMs ? std::optional<qint64>(platform::clockMs() - *m_lastRecordAtMs) : std::nullopt;
    const QDateTime now = QDateTime::currentDateTime();
    const bool stale = m_readingStatus.isStale(age, m_updates->periodSeconds(), now);
    QStringList toolTip{m_readingStatus.toolTip(age, stale, now)};
    toolTip += m_warnings->toolTipLines();
    m_tray->showState(toolTip.join(u'\n'), stale);
    m_readings->showStale(stale);
    m_readings->showReadingDetails(m_readingStatus.readingLines(now));
}

// The line makes room for itself above the page; the tray and the readings
// take its lines, the tray its mark; a warnings page shown follows.
void MainWindow::showWarnings()
{
    alignControls();
    m_readings->showWarningLines(m_warnings->toolTipLines());
    m_tray->showWarningMark(m_warnings->trayMark());
    showReadingState();
    if (m_page->isShowing(Warnings::pageAddress()))
        m_page->refresh();
}

// The forecast page is drawn for the chosen station: shown, it follows a new
// choice. The choice is the user's: it is kept at once.
void MainWindow::onStationChosen()
{
    chooseStation();
    redrawForecastPage();
    m_settings->keepStationChoice();
}

void MainWindow::redrawForecastPage()
{
    const QString forecastAddress = QLatin1String(platform::kProgramPageScheme) + u':' + kForecastPageName;
    if (m_page->isShowing(forecastAddress))
        m_page->refresh();
}

QByteArray MainWindow::drawProgramPage(const QString &name)
{
    if (name == QLatin1String(kWarningsPageName))
        return m_warnings->drawPage(GraphColours::fromPalette(palette()));
    if (name != QLatin1String(kForecastPageName))
        return m_history->drawPage(name, m_page->areaWidth());
    const core::weather::AddressTemplates addresses = downloaderAddressTemplates(m_settings->downloaderPath());
    return forecastPage(m_topPanel->stationName(), m_places->placeOf(m_topPanel->stationIndex()).place, addresses,
                        GraphColours::fromPalette(palette()));
}

// A station added goes to the end of the list and is the one chosen from now on.
void MainWindow::addStation()
{
    AddStationDialog dialog(m_settings->downloaderPath(), thermometerListPath(), this);
    connect(&dialog, &AddStationDialog::stationAdded, this, [this](int position) {
        platform::runGuarded([&] {
            m_topPanel->setStations(readListNames(thermometerListPath()));
            m_topPanel->selectStation(position);
            onStationChosen();
        });
    });
    dialog.exec();
}
