#include "viewer/program/PictureSets.h"
#include "viewer/window/TextFit.h"
#include "viewer/about/AboutDialog.h"
#include "viewer/history/HistoryStore.h"
#include "viewer/window/MainWindow.h"

#include "platform/DateTimeText.h"
#include "platform/FrameWatcher.h"
#include "platform/HandlerGuard.h"
#include "platform/StatusBar.h"
#include "platform/TrayIcon.h"
#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"

#include <QCheckBox>
#include <QCloseEvent>
#include "platform/ElidingComboBox.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr QSize kClientSize(451, 416);
constexpr int kTopPanelHeight = 87;
constexpr int kForecastHeight = 31;
constexpr int kStatusBarHeight = 19;

} // namespace

MainWindow::MainWindow(QWidget *parent)
      : QMainWindow(parent), m_warmTrayPictures(makeWarmTrayPictures()), m_frostTrayPictures(makeFrostTrayPictures()),
        m_menuPictures(makeMenuPictures()), m_thermometerPictures(makeThermometerPictures())
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Ovzdusak2"));
    setFont(defaultFont());

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    createTopPanel(m_client);
    createSettingsPanel(m_client);
    createBottom(m_client);
    createMenus();

    m_updateTimer = new platform::Timer(1000, this);
    m_updateTimer->setObjectName(QStringLiteral("updateTimer"));
    m_pageRefreshTimer = new platform::Timer(1000, this);
    m_pageRefreshTimer->setObjectName(QStringLiteral("pageRefreshTimer"));

    createTrayIcon();
    createDownloaderDialog();

    m_recordWait = new QTimer(this);
    m_recordWait->setObjectName(QStringLiteral("recordWait"));
    m_recordWait->setSingleShot(true);
    m_ageClock = new QTimer(this);
    m_ageClock->setObjectName(QStringLiteral("ageClock"));
    m_ageClock->start(1000);
    m_frameWatcher = new platform::FrameWatcher(this);
    createRecovery();
    createHistory();
    connectHandlers();
    connectMenuCommands();
    m_aboutDialog = new AboutDialog(this);
    m_aboutDialog->setObjectName(QStringLiteral("aboutDialog"));

    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() = default;

void MainWindow::alignControls()
{
    const int width = m_client->width();
    const int height = m_client->height();
    m_topPanel->setGeometry(0, 0, width, kTopPanelHeight);
    m_statusBar->setGeometry(0, height - kStatusBarHeight, width, kStatusBarHeight);
    // A forecast longer than its two lines takes room from the page above it,
    // up to half of that room.
    const int forecastRoom = qMax(kForecastHeight, (height - kTopPanelHeight - kStatusBarHeight) / 2);
    m_forecastLabel->resize(width, m_forecastLabel->height());
    fitWrappedText(m_forecastLabel, m_forecast, forecastRoom);
    const int forecastHeight = qBound(kForecastHeight, m_forecastLabel->heightForWidth(width), forecastRoom);
    m_forecastLabel->setGeometry(0, height - kStatusBarHeight - forecastHeight, width, forecastHeight);
    if (m_webViewAligned) {
        m_webView->setGeometry(0, kTopPanelHeight, width,
                               qMax(0, height - kTopPanelHeight - forecastHeight - kStatusBarHeight));
        m_webView->raise();
    }
    alignCompactReadings(height);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client) {
        if (event->type() == QEvent::Resize)
            alignControls();
        else if (event->type() == QEvent::Paint && m_firstPaint)
            platform::runGuarded([this] { onFirstPaint(); });
    } else if (watched == m_statusBar) {
        if (event->type() == QEvent::MouseMove) {
            const int x = qRound(static_cast<QMouseEvent *>(event)->position().x());
            platform::runGuarded([this, x] { onStatusBarHover(x); });
        } else if (event->type() == QEvent::MouseButtonPress) {
            const int x = qRound(static_cast<QMouseEvent *>(event)->position().x());
            platform::runGuarded([this, x] { onStatusBarPressed(x); });
        }
    } else if (watched == m_hoverArea && event->type() == QEvent::MouseMove) {
        platform::runGuarded([this] { onReadingsHovered(); });
    } else if (watched == m_forecastLabel && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_forecastLabel->rect().contains(mouse->position().toPoint()))
            platform::runGuarded([this] { openForecastProvider(); });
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

void MainWindow::connectHandlers()
{
    using platform::guarded;
    connect(m_recordEdit, &QLineEdit::textChanged, this, guarded([this] { onRecordReceived(); }));
    connect(m_updateTimer, &platform::Timer::OnTimer, this, guarded([this] { onUpdateTick(); }));
    connect(m_pageRefreshTimer, &platform::Timer::OnTimer, this, guarded([this] { onPageRefreshTick(); }));
    connect(m_recordWait, &QTimer::timeout, this, guarded([this] { giveUpWaiting(); }));
    connect(m_ageClock, &QTimer::timeout, this, guarded([this] { showAge(); }));
    for (QAction *update : {m_updateAction, m_trayUpdateAction})
        connect(update, &QAction::triggered, this, guarded([this] { startUpdate(); }));
    connect(m_updateButton, &QToolButton::clicked, this, guarded([this] { startUpdate(); }));
    connect(m_pageRefreshButton, &QToolButton::clicked, this, guarded([this] { refreshPage(); }));
    connect(m_browseDownloaderButton, &QToolButton::clicked, this, guarded([this] { browseForDownloader(); }));
    // Only a pick by the user is a selection; choosing from code raises nothing.
    connect(m_stationCombo, &QComboBox::activated, this, guarded([this] { onStationChosen(); }));
    connect(m_pageCombo, &QComboBox::activated, this, guarded([this] { onPageChosen(); }));
    connect(m_forecastIntervalEdit, &QLineEdit::textChanged, this, guarded([this] { onRefreshIntervalChanged(); }));
    connect(m_webcamIntervalEdit, &QLineEdit::textChanged, this, guarded([this] { onRefreshIntervalChanged(); }));
    connect(m_offlineCheck, &QCheckBox::toggled, this, guarded([this] { onOfflineToggled(); }));
    connect(m_noPageRefreshCheck, &QCheckBox::toggled, this, guarded([this] { onPageRefreshSwitched(); }));
    // Only the user's click writes or removes the entry; showing the panel just reads it.
    connect(m_autostartCheck, &QCheckBox::clicked, this, guarded([this] { onAutostartClicked(); }));
    connect(m_saveButton, &QPushButton::clicked, this, guarded([this] { saveSettings(); }));
    connect(m_closeSettingsButton, &QPushButton::clicked, this, guarded([this] { hideSettingsPanel(); }));
    connect(m_settingsAction, &QAction::triggered, this, guarded([this] { toggleSettingsPanel(); }));
    // The handler sets the check mark itself, in its own order of steps.
    connect(m_compactModeAction, &QAction::triggered, this, guarded([this] {
                m_compactModeAction->setChecked(!m_compactModeAction->isChecked());
                toggleCompactMode();
            }));
    m_hoverArea->installEventFilter(this);
    connect(m_frameWatcher, &platform::FrameWatcher::frameChanged, this, guarded([this] { onFrameChanged(); }));
}

void MainWindow::runStartUpSequence()
{
    setWindowTitle(QStringLiteral("Ovzdušák2"));
    m_webViewAligned = true;
    alignControls();
    showReading(m_startedLabel, platform::nowText());
    fillLists();
    loadSettings();
}

void MainWindow::onFirstPaint()
{
    if (!m_firstPaint)
        return;
    m_firstPaint = false;
    if (m_minimizeAtStart || m_startMinimizedCheck->isChecked())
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
    m_pageRefreshTimer->setEnabled(false);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized())
                hide();
        });
}

void MainWindow::onRestored()
{
    if (!m_noPageRefreshCheck->isChecked())
        m_pageRefreshTimer->setEnabled(true);
}

void MainWindow::restoreFromTray()
{
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::requestClose()
{
    close();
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
    m_trayIcon->hide();
    emit closed();
}

void MainWindow::onCloseRequested()
{
    if (m_saveOnExitCheck->isChecked())
        saveSettings();
}
