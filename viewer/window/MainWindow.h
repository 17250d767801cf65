#pragma once

#include "viewer/program/PictureSets.h"
#include "viewer/reading/ReadingStatus.h"

#include "platform/ImageList.h"

#include <QMainWindow>
#include <QSystemTrayIcon>
#include <memory>
#include <optional>
#include <utility>

class AboutDialog;
class DownloaderRuns;
class HistoryStore;
class RetrySchedule;
class QAction;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace platform {
class ElidingComboBox;
class ExecutablesFilter;
class FrameWatcher;
class Pie;
class SleepWatcher;
class StatusBar;
class TrayIcon;
class Timer;
class UpDown;
class WebBrowser;
} // namespace platform

// The main window: the readings of the chosen station, the forecast or webcam
// page, the settings panel and the tray icon. Every handler runs through the
// handler guard. Controls carry object names after their roles; the record
// edit is found by other programs through its text, "Pocasi", and is the one
// control the window offers them.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The two timers' ticks, a record's arrival and the compact-mode switch,
    // callable directly so that time can be driven from outside.
    void onUpdateTick();
    void onPageRefreshTick();
    void onRecordReceived();
    void toggleCompactMode();

    // Goes to the tray at the first paint, whatever "Spouštět minimalizovaně"
    // says (the command line's --minimized).
    void minimizeAtStart() { m_minimizeAtStart = true; }

    // How long the program waits for a record before it gives up on an update.
    static constexpr int kRecordWaitMs = 90000;

    // The address a click on the status bar's third panel opens.
    const QString &linkAddress() const { return m_linkAddress; }
    const QString &stationParameters() const { return m_stationParameters; }
    int tickCount() const { return m_tickCount; }
    bool isWaitingForRecord() const;
    // Takes records: each new text is one.
    QLineEdit *recordEdit() const { return m_recordEdit; }

    // Closes the window as the desktop session ends: through the same path
    // as "Konec", but a save that fails is reported on standard error and the
    // window closes all the same.
    void closeForSessionEnd();
    // False when the settings should have been saved at the close and could not be.
    bool savedAtClose() const { return m_savedAtClose; }

Q_SIGNALS:
    // The window has closed for good; the program ends.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Building the window.
    static QFont defaultFont();
    void createTopPanel(QWidget *client);
    void createReadingsPanel();
    void createBottom(QWidget *client);
    void createSettingsPanel(QWidget *client);
    void createMenus();
    void createTrayIcon();
    void createDownloaderDialog();
    void connectHandlers();
    void connectMenuCommands();
    void alignControls();

    // Start, minimise, restore and close.
    void runStartUpSequence();
    void onFirstPaint();
    void onMinimized();
    void onRestored();
    void restoreFromTray();
    void requestClose();
    void onCloseRequested();

    // Lists and settings.
    void fillLists();
    void loadSettings();
    void onStationChosen();
    void saveSettings();
    void toggleSettingsPanel();
    void hideSettingsPanel();
    void browseForDownloader();
    void onOfflineToggled();
    void onPageRefreshSwitched();
    void onAutostartClicked();

    // Updates and the record.
    void startUpdate();
    void giveUpWaiting();
    void showAge();
    void showReading(QLabel *value, const QString &text);
    void showStationName(const QString &name);
    void showTemperature(const QString &field);
    void showWind(const QString &wind, std::optional<std::pair<int, int>> sector);
    void finishRecord();
    void onStatusBarHover(int x);
    void onStatusBarPressed(int x);
    void openForecastProvider();

    // Whether the reading is current, and recovery from failed updates and sleep.
    void createRecovery();
    std::optional<qint64> readingAgeMs() const;
    void showReadingState();
    void onUpdateFailed();

    // The history of readings, its graph and its export.
    void createHistory();
    void keepInHistory(const QString &record);
    QString historyStation();
    QByteArray drawProgramPage(const QString &name);
    void exportHistory();

    // The page view.
    void onPageChosen();
    void onRefreshIntervalChanged();
    void refreshPage();

    // Compact mode.
    void enterCompactMode();
    void leaveCompactMode();
    void onReadingsHovered();
    void setOpacityValue(int alpha);
    void resizeFrameTo(QSize outer);
    void fitFrame();
    void onFrameChanged();
    void alignCompactReadings(int clientHeight);
    void setFrameFlags(Qt::WindowFlags flags);

    // Top panel.
    QFrame *m_topPanel;
    QGroupBox *m_updateIntervalsGroup;
    QLabel *m_updateIntervalLabel, *m_updateIntervalUnit;
    QLabel *m_forecastIntervalLabel, *m_forecastIntervalUnit;
    QLabel *m_webcamIntervalLabel, *m_webcamIntervalUnit;
    QLineEdit *m_updateIntervalEdit, *m_forecastIntervalEdit, *m_webcamIntervalEdit;
    platform::UpDown *m_updateIntervalArrows, *m_forecastIntervalArrows, *m_webcamIntervalArrows;
    QGroupBox *m_sourcesGroup;
    platform::ElidingComboBox *m_stationCombo, *m_pageCombo;
    QToolButton *m_updateButton, *m_pageRefreshButton;

    // Readings panel.
    QFrame *m_readingsPanel;
    QLabel *m_thermometerPicture;
    platform::Pie *m_windPie;
    QLabel *m_temperatureCaption, *m_temperatureLabel;
    QLabel *m_windCaption, *m_windLabel;
    QLabel *m_cloudinessCaption, *m_cloudinessLabel;
    QLabel *m_ageCaption, *m_ageLabel;
    QLabel *m_startedCaption, *m_startedLabel;
    QWidget *m_hoverArea;
    // Each value label beside its caption, and the value's designed left edge.
    struct ReadingRow
    {
        QLabel *caption;
        QLabel *value;
        int valueLeft;
    };
    QList<ReadingRow> m_readingRows;

    // Bottom and middle.
    platform::StatusBar *m_statusBar;
    QLabel *m_forecastLabel;
    platform::WebBrowser *m_webView;
    QLineEdit *m_recordEdit;

    // Settings panel.
    QLabel *m_settingsHeading, *m_proxyHint;
    QGroupBox *m_generalGroup;
    QCheckBox *m_offlineCheck, *m_saveOnExitCheck, *m_updateAtStartCheck, *m_noPageRefreshCheck, *m_startMinimizedCheck;
    // Not a setting of the file: ticked while the session's autostart entry exists.
    QCheckBox *m_autostartCheck;
    QGroupBox *m_downloaderGroup;
    QLabel *m_downloaderLabel;
    QLineEdit *m_downloaderPathEdit;
    QToolButton *m_browseDownloaderButton;
    QGroupBox *m_compactGroup;
    QLabel *m_opacityLabel;
    QLineEdit *m_opacityEdit;
    platform::UpDown *m_opacityArrows;
    QCheckBox *m_opaqueOnHoverCheck, *m_stayOnTopCheck;
    QPushButton *m_saveButton, *m_closeSettingsButton;

    // Menus.
    QMenu *m_programMenu, *m_helpMenu, *m_trayMenu;
    QAction *m_updateAction, *m_forecastPageAction, *m_temperatureGraphAction, *m_exportHistoryAction,
        *m_stationMapAction, *m_temperatureRecordsAction, *m_compactModeAction, *m_settingsAction, *m_quitAction;
    QAction *m_helpContentsAction, *m_helpIndexAction, *m_onlineManualAction, *m_portalAction, *m_homepageAction,
        *m_thanksAction, *m_onlineStationsAction, *m_aboutAction;
    QAction *m_trayUpdateAction, *m_trayRestoreAction, *m_trayQuitAction;

    // Non-visual components.
    platform::TrayIcon *m_trayIcon;
    QFileDialog *m_downloaderDialog;
    platform::ExecutablesFilter *m_executablesFilter;
    AboutDialog *m_aboutDialog;
    platform::Timer *m_updateTimer, *m_pageRefreshTimer;
    platform::ImageList m_warmTrayPictures, m_frostTrayPictures, m_menuPictures, m_thermometerPictures;
    platform::ImageList m_staleWarmTrayPictures = makeWarmTrayPictures(Freshness::Stale);
    platform::ImageList m_staleFrostTrayPictures = makeFrostTrayPictures(Freshness::Stale);
    DownloaderRuns *m_downloads;
    RetrySchedule *m_retry;
    platform::SleepWatcher *m_sleepWatcher;
    std::unique_ptr<HistoryStore> m_history;
    QFileDialog *m_exportDialog;

    // State.
    QWidget *m_client;
    QTimer *m_recordWait;
    QTimer *m_ageClock;
    // When the last record came (platform::clockMs()); none before the first.
    std::optional<qint64> m_lastRecordAtMs;
    ReadingStatus m_readingStatus;
    // The tray's temperature; none before the first.
    std::optional<int> m_trayCelsius;
    // What the tray and the readings panel show now, so that only changes are passed on.
    std::optional<std::pair<std::optional<int>, bool>> m_shownTrayPicture;
    QString m_shownToolTip;
    bool m_shownStale = false;
    // The station of the last record, whose history the graph and the export show.
    QString m_historyStation;
    bool m_webViewAligned = false;
    bool m_shown = false;
    bool m_firstPaint = true;
    bool m_minimizeAtStart = false;
    bool m_minimized = false;
    bool m_endingSession = false;
    bool m_closed = false;
    bool m_savedAtClose = true;
    // The whole forecast sentence; the label shows what fits of it.
    QString m_forecast;
    QString m_linkAddress;
    QString m_stationParameters;
    int m_tickCount = 0;
    int m_hoverTick = 0;
    bool m_webcam = false;
    bool m_translucent = false;
    // The layout of compact mode is in place (the check mark follows later).
    bool m_compactLayout = false;
    // The whole window's size as the mode wants it, and the size inside the
    // frame that it last came to.
    std::optional<QSize> m_outerSize;
    QSize m_fittedSize;
    platform::FrameWatcher *m_frameWatcher;
    // The readings' own sizes, from before compact mode stretched them.
    QSize m_readingsSize, m_hoverSize;
    int m_alpha = 255;
};
