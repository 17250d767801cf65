/*
 * Holds together the program's main window, whose controls double as its shared state: handlers
 * read tick boxes and labels directly instead of keeping copies. Construction builds and connects
 * everything, and the first show fills the lists and loads the settings. After that events drive
 * the work: a record written into Pocasi refreshes the readings, timers tick, and buttons, menus
 * and the tray icon call the handlers. Closing runs FormCloseQuery first and ends with the
 * closed() signal.
 */
#pragma once

#include "platform/ImageList.h"

#include <QMainWindow>
#include <QSystemTrayIcon>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class QFileDialog;

namespace platform {
class Pie;
class StatusBar;
class Timer;
class UpDown;
class WebBrowser;
} // namespace platform

// The main window. Its controls carry the names users and the downloader know
// them by (object names alike); its behaviour is in the handlers below, each
// run through the handler guard.
class TAboutBox;

class TMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMain(QWidget *parent = nullptr);
    ~TMain() override;

    // Handlers.
    void FormShow();
    void FormPaint();
    void FormCloseQuery();
    void Konec1Click();
    void ApplicationEvents1Minimize();
    void ApplicationEvents1Restore();
    void PocasiChange();
    void StatusBarMouseMove(int x);
    void StatusBarMouseDown(int x);
    void PredpovedClick();
    void Timer1Timer();
    void SpeedButton1Click();
    void ComboBox1Change();
    void Button2Click();
    void Button3Click();
    void Nastaven1Click();
    void SpeedButton3Click();
    void CheckBox2Click();
    void CheckBox6Click();
    void ComboBox2Change();
    void Edit4Change();
    void Timer2Timer();
    void SpeedButton2Click();
    void TinyOvzdusak1Click();
    void PaintBox1MouseMove();

    // How long the program waits for a record before it gives up on an update.
    static constexpr int kRecordWaitMs = 90000;

    // The address a click on the status bar's third panel opens.
    const QString &linkAddress() const { return m_linkAddress; }
    const QString &stationParameters() const { return m_stationParameters; }
    int tickCount() const { return m_tickCount; }
    bool isWaitingForRecord() const;

Q_SIGNALS:
    // The window has closed for good; the program ends.
    void closed();

protected:
    // Turns raw events of the client area, StatusBar, PaintBox1 and Predpoved into handler calls.
    // A new watched control needs both installEventFilter and a branch here.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static QFont defaultFont();
    void createTopPanel(QWidget *client);
    void createReadingsPanel();
    void createBottom(QWidget *client);
    void createSettingsPanel(QWidget *client);
    void createMenus();
    void createTrayIcon();
    void alignControls();
    void restoreFromTray();
    void connectHandlers();
    void connectMenuCommands();
    void createOpenDialog();
    void fillLists();
    void loadSettings();
    void giveUpWaiting();
    void setOpacityValue(int alpha);
    void enterCompactMode();
    void leaveCompactMode();
    void resizeFrameTo(QSize outer);
    void setFrameFlags(Qt::WindowFlags flags);
    void showTemperature(const QString &field);

public:
    // Top panel.
    QFrame *Panel1;
    QGroupBox *GroupBox2;
    QLabel *Label10, *Label16, *Label4, *Label19, *Label5, *Label2;
    QLineEdit *Edit1, *Edit4, *Edit5;
    platform::UpDown *UpDown1, *UpDown3, *UpDown4;
    QGroupBox *GroupBox3;
    QComboBox *ComboBox1, *ComboBox2;
    QToolButton *SpeedButton1, *SpeedButton2;

    // Readings panel.
    QFrame *Panel2;
    QLabel *Image;
    platform::Pie *Pie1;
    QLabel *Label8, *Label9, *Label12, *Label13, *Label1, *Label18, *Label7, *Label6, *Label14, *Label15;
    QWidget *PaintBox1;

    // Bottom and middle.
    platform::StatusBar *StatusBar;
    QLabel *Predpoved;
    platform::WebBrowser *CppWebBrowser1;
    QLineEdit *Pocasi;

    // Settings panel.
    QLabel *Label22, *Label20, *Label17, *Label11;
    QGroupBox *GroupBox5, *GroupBox4, *GroupBox1;
    QCheckBox *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox6, *CheckBox7, *CheckBox1, *CheckBox5;
    QLineEdit *ZDKpath, *Edit2;
    QToolButton *SpeedButton3;
    platform::UpDown *UpDown2;
    QPushButton *Button2, *Button3;

    // Menus.
    QMenu *ProgramMenu, *HelpMenu, *PopupMenu1;
    QAction *Aktualizovat1, *Predpoved1, *GrafTeplot1, *MapaOvzdusaku1, *TeplotniRekordy1, *TinyOvzdusak1,
        *Nastaven1, *Konec1;
    QAction *Obsah1, *Rejstrik1, *InternetovyManual1, *Multiportal1, *Homepage1, *Podekovani1, *OnlineOvzdusaky1,
        *OProgramu1;
    QAction *TrayAktualizovat1, *TrayObnovit1, *TrayKonec1;

    // Non-visual components.
    QSystemTrayIcon *TrayIcon1;
    QFileDialog *OpenDialog1;
    TAboutBox *AboutBox;
    platform::Timer *Timer1, *Timer2;
    // ImageList1 holds the tray icons for zero and above, ImageList2 those below zero, both
    // indexed by the absolute temperature. ImageList3 serves the main menu and ImageList4 the
    // thermometer. They are filled in the constructor's initialiser list because the menus and
    // tray icon take pictures from them while being built.
    platform::ImageList ImageList1, ImageList2, ImageList3, ImageList4;

private:
    // The central widget; its resize events drive alignControls().
    QWidget *m_client;
    // Stays false until FormShow(), so earlier layouts leave the web view at its small designed
    // place.
    bool m_webViewAligned = false;
    // Set by the first show, so that coming back from the tray does not load the settings again.
    bool m_shown = false;
    // Cleared by the first paint, the one moment when starting minimised is considered.
    bool m_firstPaint = true;
    // The last minimised state seen. Comparing with it keeps other state changes, such as
    // maximising, from running the minimise and restore handlers.
    bool m_minimized = false;
    // Field 10 of the latest record. It is stored as received and tested with isWebAddress() only
    // when clicked.
    QString m_linkAddress;
    QString m_stationParameters;
    int m_tickCount = 0;
    int m_hoverTick = 0;
    bool m_webcam = false;
    bool m_translucent = false;
    int m_alpha = 255;
    // Single-shot limit on the wait for a record: an arriving record stops it, a timeout runs
    // giveUpWaiting().
    QTimer *m_recordWait;
};
