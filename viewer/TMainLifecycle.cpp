/*
 * Carries the window from construction through showing, minimising and restoring to closing. The
 * constructor creates controls, menus, timers and tray icon, then connects them. The first show
 * aligns the web view and loads the settings, and the first paint may minimise the window. Qt's
 * events arrive in the overridden event functions and the filter, which pass them to the handlers
 * through the guard. Closing may save the settings first and can still be refused.
 */
#include "viewer/PictureSets.h"
#include "viewer/TAboutBox.h"
#include "viewer/TMain.h"

#include "platform/DateTimeText.h"
#include "platform/HandlerGuard.h"
#include "platform/StatusBar.h"
#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"

#include <QCheckBox>
#include <QCloseEvent>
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

// The area below the menu bar; the constructor adds the menu bar's height to it.
constexpr QSize kClientSize(451, 416);
constexpr int kTopPanelHeight = 87;
constexpr int kForecastHeight = 31;
constexpr int kStatusBarHeight = 19;

} // namespace

// The order is binding: the create functions fill the pointers that connectHandlers() and
// connectMenuCommands() use, down to the tray menu's actions.
TMain::TMain(QWidget *parent)
    : QMainWindow(parent), ImageList1(makeImageList1()), ImageList2(makeImageList2()), ImageList3(makeImageList3()),
      ImageList4(makeImageList4())
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Ovzdusak2"));
    setFont(defaultFont());

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    // From here a resize of the client area runs alignControls(), which uses Panel1, StatusBar and
    // Predpoved. All three must exist before the first resize event is delivered.
    m_client->installEventFilter(this);
    setCentralWidget(m_client);

    createTopPanel(m_client);
    createSettingsPanel(m_client);
    createBottom(m_client);
    createMenus();

    Timer1 = new platform::Timer(1000, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new platform::Timer(1000, this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    createTrayIcon();
    createOpenDialog();

    m_recordWait = new QTimer(this);
    m_recordWait->setObjectName(QStringLiteral("RecordWait"));
    m_recordWait->setSingleShot(true);
    connectHandlers();
    connectMenuCommands();
    AboutBox = new TAboutBox(this);
    AboutBox->setObjectName(QStringLiteral("AboutBox"));

    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
    // With no screen reported, the window is left where the system places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TMain::~TMain() = default;

// Stacks the parts from both ends and gives the web view what remains. At the designed 451 by 416
// the status bar starts at 397 and the forecast at 366, leaving the web view 279 pixels from 87
// down.
void TMain::alignControls()
{
    const int width = m_client->width();
    const int height = m_client->height();
    Panel1->setGeometry(0, 0, width, kTopPanelHeight);
    StatusBar->setGeometry(0, height - kStatusBarHeight, width, kStatusBarHeight);
    Predpoved->setGeometry(0, height - kStatusBarHeight - kForecastHeight, width, kForecastHeight);
    if (m_webViewAligned) {
        // The fixed parts need 137 pixels; in a lower window the remainder would be negative, so
        // it is held at 0.
        CppWebBrowser1->setGeometry(0, kTopPanelHeight, width,
                                    qMax(0, height - kTopPanelHeight - kForecastHeight - kStatusBarHeight));
        // Keeps the web view above the settings controls, which share its space.
        CppWebBrowser1->raise();
    }
}

// Only observes: every event goes on to the base class, so the watched widgets still handle it
// themselves.
bool TMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client) {
        if (event->type() == QEvent::Resize)
            alignControls();
        else if (event->type() == QEvent::Paint && m_firstPaint)
            platform::runGuarded([this] { FormPaint(); });
    } else if (watched == StatusBar) {
        if (event->type() == QEvent::MouseMove) {
            const int x = qRound(static_cast<QMouseEvent *>(event)->position().x());
            platform::runGuarded([this, x] { StatusBarMouseMove(x); });
        } else if (event->type() == QEvent::MouseButtonPress) {
            const int x = qRound(static_cast<QMouseEvent *>(event)->position().x());
            platform::runGuarded([this, x] { StatusBarMouseDown(x); });
        }
    } else if (watched == PaintBox1 && event->type() == QEvent::MouseMove) {
        platform::runGuarded([this] { PaintBox1MouseMove(); });
    } else if (watched == Predpoved && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Counts as a click only if the left button is released over the label; dragging off it
        // before release cancels.
        if (mouse->button() == Qt::LeftButton && Predpoved->rect().contains(mouse->position().toPoint()))
            platform::runGuarded([this] { PredpovedClick(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    // Set before the call, so a FormShow() that fails is not tried again on a later show.
    m_shown = true;
    platform::runGuarded([this] { FormShow(); });
}

void TMain::connectHandlers()
{
    using platform::guarded;
    // Fires on every change of text, including the handler's own reset to the resting text, which
    // it recognises and ignores.
    connect(Pocasi, &QLineEdit::textChanged, this, guarded([this] { PocasiChange(); }));
    connect(Timer1, &platform::Timer::OnTimer, this, guarded([this] { Timer1Timer(); }));
    connect(Timer2, &platform::Timer::OnTimer, this, guarded([this] { Timer2Timer(); }));
    connect(m_recordWait, &QTimer::timeout, this, guarded([this] { giveUpWaiting(); }));
    for (QAction *update : {Aktualizovat1, TrayAktualizovat1})
        connect(update, &QAction::triggered, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guarded([this] { SpeedButton3Click(); }));
    // Only a pick by the user is a selection; choosing from code raises nothing.
    connect(ComboBox1, &QComboBox::activated, this, guarded([this] { ComboBox1Change(); }));
    connect(ComboBox2, &QComboBox::activated, this, guarded([this] { ComboBox2Change(); }));
    // Both interval edits share one handler.
    connect(Edit4, &QLineEdit::textChanged, this, guarded([this] { Edit4Change(); }));
    connect(Edit5, &QLineEdit::textChanged, this, guarded([this] { Edit4Change(); }));
    // Unlike activated, toggled also fires when code changes the tick.
    connect(CheckBox2, &QCheckBox::toggled, this, guarded([this] { CheckBox2Click(); }));
    connect(CheckBox6, &QCheckBox::toggled, this, guarded([this] { CheckBox6Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    connect(Nastaven1, &QAction::triggered, this, guarded([this] { Nastaven1Click(); }));
    // The handler sets the check mark itself, in its own order of steps.
    connect(TinyOvzdusak1, &QAction::triggered, this, guarded([this] {
        // Qt has already flipped the checkable item when triggered arrives. This flips it back, so
        // an item that was off is off again when the handler starts. setChecked() does not raise
        // triggered, so there is no loop.
        TinyOvzdusak1->setChecked(!TinyOvzdusak1->isChecked());
        TinyOvzdusak1Click();
    }));
    PaintBox1->installEventFilter(this);
}

void TMain::FormShow()
{
    setWindowTitle(QStringLiteral("Ovzdušák2"));
    // Must precede alignControls(), which otherwise skips the web view.
    m_webViewAligned = true;
    alignControls();
    Label15->setText(platform::nowText());
    Label15->adjustSize();
    fillLists();
    loadSettings();
}

void TMain::FormPaint()
{
    if (!m_firstPaint)
        return;
    m_firstPaint = false;
    // The first paint comes after FormShow(), so the settings have been loaded by now. The flag is
    // added to the current state to keep the others, such as maximised.
    if (CheckBox7->isChecked())
        setWindowState(windowState() | Qt::WindowMinimized);
}

void TMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool minimized = isMinimized();
    if (minimized == m_minimized)
        return;
    m_minimized = minimized;
    if (minimized)
        platform::runGuarded([this] { ApplicationEvents1Minimize(); });
    else
        platform::runGuarded([this] { ApplicationEvents1Restore(); });
}

// Minimised means in the tray with no taskbar entry. Without a tray host the
// window stays on the taskbar: it is then the only way back.
void TMain::ApplicationEvents1Minimize()
{
    // Timer2 rests while the window is minimised.
    Timer2->setEnabled(false);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(0, this, [this] {
            // The hide waits for the event loop so the state change can finish first; by then the
            // window may have been restored, hence the second look.
            if (isMinimized())
                hide();
        });
}

void TMain::ApplicationEvents1Restore()
{
    // A tick in CheckBox6 keeps Timer2 off after a restore as well.
    if (!CheckBox6->isChecked())
        Timer2->setEnabled(true);
}

void TMain::restoreFromTray()
{
    // Clears the minimised state, which leads through changeEvent() to
    // ApplicationEvents1Restore().
    showNormal();
    raise();
    activateWindow();
}

void TMain::Konec1Click()
{
    // Takes the same path as the window's close button, so the save on exit is not bypassed.
    close();
}

void TMain::closeEvent(QCloseEvent *event)
{
    // If the guard returns false, the window and its tray icon stay and closed() is not emitted.
    if (!platform::runGuarded([this] { FormCloseQuery(); })) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    TrayIcon1->hide();
    emit closed();
}

void TMain::FormCloseQuery()
{
    // Saves through the same handler as the settings' save button.
    if (CheckBox3->isChecked())
        Button2Click();
}

