#pragma once

#include "viewer/reading/ReadingStatus.h"
#include "viewer/reading/StationSilence.h"
#include "viewer/reading/UpdateFailure.h"

#include <QMainWindow>
#include <optional>

class CompactMode;
class Footer;
class History;
class Menus;
class PageView;
class QLineEdit;
namespace platform {
class ProfileFile;
}
class QTimer;
class ReadingsPanel;
class RecordReception;
class SettingsPanel;
class StationPlaces;
class TopPanel;
class TrayPresence;
class UpdateCycle;
class Warnings;

// The main window. It builds its parts (each with its own controls, state and
// handlers) and wires them together here, and nowhere else: the parts know
// nothing of each other. What one event does across parts is written out in
// the window's handlers, step by step: the update cycle's tick, a record's
// arrival, the start-up sequence, offline mode. The window itself keeps the
// layout, the reading's state (shown by the tray and the readings panel), and
// the first paint, minimise, restore and close. Every handler runs through
// the handler guard.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The update cycle's tick and a record's arrival, callable directly so
    // that time can be driven from outside.
    void onUpdateTick();
    void onRecordReceived();

    // Goes to the tray at the first paint, whatever "Spouštět minimalizovaně"
    // says (the command line's --minimized).
    void minimizeAtStart() { m_minimizeAtStart = true; }
    // The one control other programs may deliver into: they find it by its text, "Pocasi".
    QLineEdit *recordEdit() const;
    // Out of the tray or from under other windows, as when the user restores it.
    void bringForward() { restoreFromTray(); }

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
    void createParts();
    void connectParts();
    void alignControls();
    QSize minimumWindowSize() const;
    int settingsBottom() const;
    void arrangeForCompactMode(bool compact);
    int placeWarningsLine(int width);

    void runStartUpSequence();
    void reportUnreadSettings(const platform::ProfileFile &file);
    void onFirstPaint();
    void onMinimized();
    void onRestored();
    void restoreFromTray();
    void onTrayClicked();
    void onCloseRequested();

    void onUpdateStarted();
    void onUpdateFailed(const UpdateFailure &failure);
    void chooseStation();
    void notify(const std::optional<StationSilence::Notice> &notice);
    void onOfflineToggled(bool offline);
    void onPageRefreshSwitched();
    void toggleSettingsPanel();
    void hideSettingsPanel();
    void showAge();
    void showReadingState();
    void showWarnings();

    void onStationChosen();
    // The forecast page, when shown, is drawn again for what is known now.
    void redrawForecastPage();
    QByteArray drawProgramPage(const QString &name);
    void addStation();

    QWidget *m_client;
    TopPanel *m_topPanel;
    ReadingsPanel *m_readings;
    SettingsPanel *m_settings;
    Footer *m_footer;
    PageView *m_page;
    RecordReception *m_reception;
    CompactMode *m_compact;
    Menus *m_menus;
    UpdateCycle *m_updates;
    TrayPresence *m_tray;
    History *m_history;
    StationPlaces *m_places;
    Warnings *m_warnings;

    // The reading's state: whether the last update failed or one runs, and
    // when the last record came (platform::clockMs(); none before the first).
    ReadingStatus m_readingStatus;
    // When the desktop hears that the station went silent, and that it is back.
    StationSilence m_silence;
    std::optional<qint64> m_lastRecordAtMs;
    // The age goes on while no tick comes: waiting, offline, asleep.
    QTimer *m_ageClock;

    bool m_shown = false;
    bool m_firstPaint = true;
    bool m_minimizeAtStart = false;
    bool m_minimized = false;
    bool m_endingSession = false;
    bool m_closed = false;
    bool m_savedAtClose = true;
};
