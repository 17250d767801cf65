#include "viewer/window/MainWindow.h"
#include "viewer/update/UpdateCycle.h"

#include "platform/ProfileFile.h"
#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"
#include "tests/support/Controls.h"
#include "tests/support/DialogAnswerer.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"
#include "tests/viewer/update/DownloaderRunsEnded.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QPushButton>
#include <QToolButton>
#include <memory>
#include <sys/stat.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_Settings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstStartShowsTheDefaults();
    void saveWritesAllFourteenKeys();
    void storedValues_data();
    void storedValues();
    void listFiles_data();
    void listFiles();
    void savedSettingsSurviveARestart();
    void unwritableFileIsReported();
    void unreadFileGivesTheDefaultsAndSaysSo_data();
    void unreadFileGivesTheDefaultsAndSaysSo();
    void unreadStationListIsToldInsteadOfAnUpdate();
    void panelShowsAndHides();
    void saveSaysSo();
    void browseButtonPicksTheDownloader();
    void browseDialogLists_data();
    void browseDialogLists();
    void autostartBoxWritesAndRemovesTheEntry();
    void autostartBoxShowsWhetherTheEntryExists();
    void autostartFailureIsReported();
    void choicesAreKeptAtOnce_data();
    void choicesAreKeptAtOnce();
    void aSettingsFileFromBeforeKeepsItsOwnSaveAtExit();

private:
    QString autostartEntryPath() const
    {
        return m_folder->path() + QStringLiteral("/config/autostart/" OVZ_DESKTOP_ID ".desktop");
    }

    MainWindow *start();

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void tst_Settings::init()
{
    QFile::remove(platform::settingsFilePath());
    m_folder = std::make_unique<ProgramFolder>();
    // The session's autostart folder, private to the test.
    qputenv("XDG_CONFIG_HOME", (m_folder->path() + QStringLiteral("/config")).toUtf8());
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Kopec\n1C=http://127.0.0.1:9/kopec\n2N=Údolí\n2C=http://127.0.0.1:9/udoli\n3N=Hřeben\n3C=http://127.0.0.1:9/hreben\n");
    m_folder->writeDataFile(QStringLiteral("pwc.ini"), "[Main]\n1N=Předpověď\n1C=about:blank\n2N=Kamera\n2C=about:blank\n2T=W\n");
}

void tst_Settings::cleanup()
{
    m_window.reset();
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

MainWindow *tst_Settings::start()
{
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    return m_window.get();
}

void tst_Settings::firstStartShowsTheDefaults()
{
    MainWindow *window = start();
    QCOMPARE(control<QLineEdit>(window, "downloaderPathEdit")->text(), QDir::currentPath() + QStringLiteral("/zdk"));
    QCOMPARE(control<QLineEdit>(window, "updateIntervalEdit")->text(), QStringLiteral("30"));
    QCOMPARE(control<QLineEdit>(window, "forecastIntervalEdit")->text(), QStringLiteral("30"));
    QCOMPARE(control<QLineEdit>(window, "webcamIntervalEdit")->text(), QStringLiteral("30"));
    QCOMPARE(control<QLineEdit>(window, "opacityEdit")->text(), QStringLiteral("200"));
    const QList<std::pair<QCheckBox *, bool>> boxes = {
        {control<QCheckBox>(window, "offlineCheck"), false}, {control<QCheckBox>(window, "saveOnExitCheck"), true}, {control<QCheckBox>(window, "updateAtStartCheck"), true}, {control<QCheckBox>(window, "noPageRefreshCheck"), false},
        {control<QCheckBox>(window, "startMinimizedCheck"), false}, {control<QCheckBox>(window, "opaqueOnHoverCheck"), true},  {control<QCheckBox>(window, "stayOnTopCheck"), true},
    };
    for (const auto &[box, ticked] : boxes)
        QVERIFY2(box->isChecked() == ticked, qPrintable(box->objectName()));
    QCOMPARE(control<QComboBox>(window, "stationCombo")->currentIndex(), 0);
    QCOMPARE(control<QComboBox>(window, "pageCombo")->currentIndex(), 0);
    QVERIFY(!QFile::exists(platform::settingsFilePath()));
}

void tst_Settings::saveWritesAllFourteenKeys()
{
    MainWindow *window = start();
    control<QPushButton>(window, "saveButton")->click();
    const QString expected = QStringLiteral("[Main]\nOvzInt=30\nPocInt=30\nWCmInt=30\nOnLineOvz=0\nPocWebCam=0\n\n"
                                            "[ZiskDat]\nZDK=%1/zdk\n\n"
                                            "[Obecne]\nOffline=0\nSaveExit=1\nStartOvz=1\nNeaktPWC=0\nStartMin=0\n\n"
                                            "[TinyOvz]\nAlpha=200\nOpOver=1\nAOT=1\n")
                                 .arg(QDir::currentPath());
    QCOMPARE(QString::fromUtf8(contents(platform::settingsFilePath())), expected);
}

void tst_Settings::storedValues_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    QTest::newRow("boolean 2 is true") << QByteArray("[Obecne]\nSaveExit=2") << "saveOnExitCheck" << "1";
    QTest::newRow("boolean -1 is true") << QByteArray("[Obecne]\nSaveExit=-1") << "saveOnExitCheck" << "1";
    QTest::newRow("boolean 0x0 is false") << QByteArray("[Obecne]\nStartOvz=0x0") << "updateAtStartCheck" << "0";
    QTest::newRow("boolean yes is the default") << QByteArray("[Obecne]\nStartOvz=yes") << "updateAtStartCheck" << "1";
    QTest::newRow("station 0x2 is the third") << QByteArray("[Main]\nOnLineOvz=0x2") << "stationCombo" << "2";
    QTest::newRow("station beyond the list") << QByteArray("[Main]\nOnLineOvz=3") << "stationCombo" << "-1";
    QTest::newRow("negative page") << QByteArray("[Main]\nPocWebCam=-1") << "pageCombo" << "-1";
    QTest::newRow("text as stored") << QByteArray("[Main]\nOvzInt=  \"abc\"  ") << "updateIntervalEdit" << "abc";
    QTest::newRow("empty text stays empty") << QByteArray("[TinyOvz]\nAlpha=") << "opacityEdit" << "";
    QTest::newRow("keys in any case") << QByteArray("[tinyovz]\nalpha=120") << "opacityEdit" << "120";
}

void tst_Settings::storedValues()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    QFile file(platform::settingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(stored + "\n[ZiskDat]\nZDK=" + m_folder->recorderPath().toUtf8() + "\n");
    file.close();

    MainWindow *window = start();
    QWidget *widget = window->findChild<QWidget *>(control);
    QString actual;
    if (auto *box = qobject_cast<QCheckBox *>(widget))
        actual = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else if (auto *list = qobject_cast<QComboBox *>(widget))
        actual = QString::number(list->currentIndex());
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        actual = edit->text();
    QCOMPARE(actual, shown);
}

void tst_Settings::listFiles_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("gap ends the list") << QByteArray("[Main]\n1N=A\n2N=B\n4N=D\n") << QStringList{"A", "B"};
    QTest::newRow("empty name ends the list") << QByteArray("[Main]\n1N=A\n2N=\n3N=C\n") << QStringList{"A"};
    QTest::newRow("name without parameters") << QByteArray("[Main]\n1N=Bez adresy\n") << QStringList{"Bez adresy"};
    QTest::newRow("code page file") << QByteArray("[Main]\n1N=\x8E" "d\xE1r\n") << QStringList{"Ždár"};
    QTest::newRow("other section only") << QByteArray("[Jinde]\n1N=A\n") << QStringList{};
}

void tst_Settings::listFiles()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, names);
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), list);
    MainWindow *window = start();
    QStringList shown;
    for (int i = 0; i < control<QComboBox>(window, "stationCombo")->count(); ++i)
        shown.append(control<QComboBox>(window, "stationCombo")->itemText(i));
    QCOMPARE(shown, names);
    QCOMPARE(part<UpdateCycle>(window)->stationParameters(), QString());
}

void tst_Settings::savedSettingsSurviveARestart()
{
    {
        MainWindow *window = start();
        control<QLineEdit>(window, "updateIntervalEdit")->setText(QStringLiteral("15"));
        control<QCheckBox>(window, "startMinimizedCheck")->setChecked(false);
        control<QCheckBox>(window, "offlineCheck")->setChecked(true);
        control<QComboBox>(window, "stationCombo")->setCurrentIndex(2);
        control<QLineEdit>(window, "downloaderPathEdit")->setText(m_folder->recorderPath());
        control<QPushButton>(window, "saveButton")->click();
        m_window.reset();
    }
    MainWindow *window = start();
    QCOMPARE(control<QLineEdit>(window, "updateIntervalEdit")->text(), QStringLiteral("15"));
    QVERIFY(control<QCheckBox>(window, "offlineCheck")->isChecked());
    QCOMPARE(window->windowTitle(), QStringLiteral("Ovzdušák2 [Offline]"));
    QCOMPARE(control<QComboBox>(window, "stationCombo")->currentText(), QStringLiteral("Hřeben"));
    QCOMPARE(control<QLineEdit>(window, "downloaderPathEdit")->text(), m_folder->recorderPath());
    QVERIFY(!part<UpdateCycle>(window)->isWaitingForRecord());
    QVERIFY(downloadersEnded(window));
    QCOMPARE(m_folder->recordedStarts(), QStringList());
}

void tst_Settings::unwritableFileIsReported()
{
    MainWindow *window = start();
    QVERIFY(QDir().mkpath(platform::settingsFilePath()));
    {
        ModalAnswerer answerer;
        control<QPushButton>(window, "saveButton")->click();
        QCOMPARE(answerer.boxes().size(), 1);
        QCOMPARE(answerer.boxes()[0].text, QStringLiteral("Unable to write to %1.").arg(platform::settingsFilePath()));
    }
    QVERIFY(QDir().rmdir(platform::settingsFilePath()));
}

// A settings file that is there but not read: the defaults, and the user is
// told why, on stderr and in a box beside the window.
void tst_Settings::unreadFileGivesTheDefaultsAndSaysSo_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("over its limit") << "large" << "je větší než 1 MiB.";
    QTest::newRow("a folder") << "folder" << "není to obyčejný soubor.";
    QTest::newRow("a pipe") << "pipe" << "není to obyčejný soubor.";
    QTest::newRow("a device") << "device" << "není to obyčejný soubor.";
}

void tst_Settings::unreadFileGivesTheDefaultsAndSaysSo()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    const QString path = platform::settingsFilePath();
    if (kind == u"large") {
        // Settings that would be read, were the file not twice the limit.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Main]\nOvzInt=7\n[ZiskDat]\nZDK=" + m_folder->recorderPath().toUtf8() + "\n");
        const QByteArray comment = "; " + QByteArray(1021, 'x') + '\n';
        for (int line = 0; line < 2048; ++line)
            file.write(comment);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    }
    const QString text = QStringLiteral("Soubor nastavení „%1“ nelze číst: %2 Platí výchozí nastavení; uložit je do něj nelze.")
                             .arg(path, why);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(text));
    MainWindow *window = start();
    QCOMPARE(control<QLineEdit>(window, "updateIntervalEdit")->text(), QStringLiteral("30"));
    QTRY_VERIFY(window->findChild<QMessageBox *>(QStringLiteral("settingsProblemBox")));
    auto *box = window->findChild<QMessageBox *>(QStringLiteral("settingsProblemBox"));
    QCOMPARE(box->text(), text);
    QTRY_VERIFY(box->isVisible());
    box->accept();
    m_window.reset();
    if (kind == u"folder")
        QVERIFY(QDir().rmdir(path));
    else
        QVERIFY(QFile::remove(path));
}

// A list that cannot be read is told as the update's failure; no downloader
// is started without parameters.
void tst_Settings::unreadStationListIsToldInsteadOfAnUpdate()
{
    const QString list = QDir::currentPath() + QStringLiteral("/Data/tpl.ini");
    QVERIFY(QFile::remove(list));
    QVERIFY(QDir().mkpath(list));
    m_folder->writeSettings();
    const QString reason = QStringLiteral("Seznam stanic „%1“ nelze číst: není to obyčejný soubor.").arg(list);
    QTest::ignoreMessage(QtWarningMsg, qPrintable(reason));
    MainWindow *window = start();
    QTRY_VERIFY(control<QSystemTrayIcon>(window, "trayIcon")->toolTip().endsWith(u'\n' + reason));
    QVERIFY(downloadersEnded(window));
    QCOMPARE(m_folder->recordedStarts(), QStringList());
}

void tst_Settings::panelShowsAndHides()
{
    MainWindow *window = start();
    const QRect aligned = control<platform::WebBrowser>(window, "webView")->geometry();
    control<QAction>(window, "settingsAction")->trigger();
    QCOMPARE(control<platform::WebBrowser>(window, "webView")->geometry(), QRect(-100, aligned.top(), 10, aligned.height()));
    QCOMPARE(window->centralWidget()->childAt(control<QPushButton>(window, "saveButton")->geometry().center()), control<QPushButton>(window, "saveButton"));

    control<QAction>(window, "settingsAction")->trigger();
    QCOMPARE(control<platform::WebBrowser>(window, "webView")->geometry(), aligned);

    control<QAction>(window, "settingsAction")->trigger();
    control<QLineEdit>(window, "updateIntervalEdit")->setText(QStringLiteral("5"));
    control<QPushButton>(window, "closeSettingsButton")->click();
    QCOMPARE(control<platform::WebBrowser>(window, "webView")->geometry(), aligned);
    QCOMPARE(control<QLineEdit>(window, "updateIntervalEdit")->text(), QStringLiteral("5"));
    QVERIFY(!QFile::exists(platform::settingsFilePath()));

    // Esc closes it too, from whichever control has the keyboard.
    control<QAction>(window, "settingsAction")->trigger();
    QLineEdit *path = control<QLineEdit>(window, "downloaderPathEdit");
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    path->setFocus();
    QTest::keyClick(path, Qt::Key_Escape);
    QCOMPARE(control<platform::WebBrowser>(window, "webView")->geometry(), aligned);
}

// "Uložit" says that it saved, where the user clicked, until the panel is shown again.
void tst_Settings::saveSaysSo()
{
    MainWindow *window = start();
    control<QAction>(window, "settingsAction")->trigger();
    QLabel *note = control<QLabel>(window, "savedNote");
    QVERIFY(!note->isVisible());
    control<QPushButton>(window, "saveButton")->click();
    QVERIFY(QFile::exists(platform::settingsFilePath()));
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Nastavení uloženo."));
    QCOMPARE(note->toolTip(), platform::settingsFilePath());
    QVERIFY(!note->geometry().intersects(control<QPushButton>(window, "closeSettingsButton")->geometry()));
    control<QAction>(window, "settingsAction")->trigger();
    control<QAction>(window, "settingsAction")->trigger();
    QVERIFY(!note->isVisible());
}

// The entry starts this very program, minimised, in the folder it runs in now.
void tst_Settings::autostartBoxWritesAndRemovesTheEntry()
{
    MainWindow *window = start();
    control<QAction>(window, "settingsAction")->trigger();
    auto *box = control<QCheckBox>(window, "autostartCheck");
    QVERIFY(!box->isChecked());

    box->click();
    QVERIFY(box->isChecked());
    const QByteArray entry = contents(autostartEntryPath());
    QVERIFY2(entry.contains("\nExec=" + QCoreApplication::applicationFilePath().toUtf8() + " --minimized\n"),
             entry.constData());
    QVERIFY2(entry.contains("\nPath=" + m_folder->path().toUtf8() + "\n"), entry.constData());

    box->click();
    QVERIFY(!box->isChecked());
    QVERIFY(!QFile::exists(autostartEntryPath()));
    // Not a setting of the settings file.
    QVERIFY(!QFile::exists(platform::settingsFilePath()));
}

// Read afresh each time the panel opens: the entry may come and go by other hands.
void tst_Settings::autostartBoxShowsWhetherTheEntryExists()
{
    MainWindow *window = start();
    auto *box = control<QCheckBox>(window, "autostartCheck");
    QAction *panel = control<QAction>(window, "settingsAction");
    for (const bool exists : {true, false, true}) {
        if (exists) {
            QVERIFY(QDir().mkpath(QFileInfo(autostartEntryPath()).absolutePath()));
            QFile entry(autostartEntryPath());
            QVERIFY(entry.open(QIODevice::WriteOnly));
            entry.write("[Desktop Entry]\nType=Application\nName=Ovzdušák2\nExec=ovzdusak2\n");
        } else {
            QVERIFY(QFile::remove(autostartEntryPath()));
        }
        panel->trigger();
        QCOMPARE(box->isChecked(), exists);
        panel->trigger();
    }
}

void tst_Settings::autostartFailureIsReported()
{
    MainWindow *window = start();
    // A file where the autostart folder goes.
    QVERIFY(QDir().mkpath(m_folder->path() + QStringLiteral("/config")));
    QFile blocker(m_folder->path() + QStringLiteral("/config/autostart"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    control<QAction>(window, "settingsAction")->trigger();
    auto *box = control<QCheckBox>(window, "autostartCheck");
    {
        ModalAnswerer answerer;
        box->click();
        QCOMPARE(answerer.boxes().size(), 1);
        QCOMPARE(answerer.boxes()[0].text,
                 QStringLiteral("Unable to write to %1: its folder cannot be created.").arg(autostartEntryPath()));
    }
    QVERIFY(!box->isChecked());
}

void tst_Settings::browseButtonPicksTheDownloader()
{
    MainWindow *window = start();
    QCOMPARE(control<QFileDialog>(window, "downloaderDialog")->nameFilters(),
             (QStringList{"Programy (*)", "Skripty (*.sh)", "Všechny soubory (*)"}));

    QFileDialog *dialog = control<QFileDialog>(window, "downloaderDialog");
    {
        DialogAnswerer answerer(dialog, [&](QDialog *) {
            return typeFileNameAndPressEnter(dialog, m_folder->recorderPath());
        });
        control<QToolButton>(window, "browseDownloaderButton")->click();
        QVERIFY2(answerer.answeredInTime(), qPrintable(answerer.failure()));
    }
    QCOMPARE(control<QLineEdit>(window, "downloaderPathEdit")->text(), m_folder->recorderPath());

    {
        DialogAnswerer answerer(dialog, pressEscape);
        control<QToolButton>(window, "browseDownloaderButton")->click();
        QVERIFY2(answerer.answeredInTime(), qPrintable(answerer.failure()));
    }
    QCOMPARE(control<QLineEdit>(window, "downloaderPathEdit")->text(), m_folder->recorderPath());
}

void tst_Settings::browseDialogLists_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("Programy") << 0 << QStringList{"Data", "recorder.sh", "zdk"};
    QTest::newRow("Skripty") << 1 << QStringList{"Data", "recorder.sh"};
    QTest::newRow("Všechny soubory") << 2 << QStringList{"Data", "poznamky.txt", "recorder.sh", "zdk", "zdk.log"};
}

// What the dialog lists in the program folder, the first filter as it opens
// and the others as the user picks them.
void tst_Settings::browseDialogLists()
{
    QFETCH(int, filter);
    QFETCH(QStringList, shown);
    QVERIFY(QFile::copy(m_folder->recorderPath(), QStringLiteral("zdk")));
    QFile notes(QStringLiteral("poznamky.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    MainWindow *window = start();
    QFileDialog *dialog = control<QFileDialog>(window, "downloaderDialog");
    // Dialogs open where the last one was left; that folder is gone.
    dialog->setDirectory(QDir::currentPath());
    // The update at start has run the downloader (a recording one), which left its log.
    QTRY_VERIFY(QFile::exists(QStringLiteral("zdk.log")));

    QStringList listed;
    DialogAnswerer answerer(dialog, [&](QDialog *) {
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        if (types->currentIndex() != filter) {
            types->setCurrentIndex(filter);
            emit types->activated(filter);
            emit types->textActivated(types->currentText());
        }
        const auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            names.append(list->model()->index(row, 0, list->rootIndex()).data().toString());
        names.sort();
        listed = names;
        // The folder is read in the background: the list may grow until the deadline.
        return listed == shown && pressEscape(dialog);
    });
    control<QToolButton>(window, "browseDownloaderButton")->click();
    QVERIFY2(answerer.answeredInTime(), qPrintable(answerer.failure()));
    QCOMPARE(listed, shown);
}

void tst_Settings::choicesAreKeptAtOnce_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("a new installation: every setting, as in effect")
        << QByteArray() << QByteArray("[Main]\nOvzInt=30\nPocInt=30\nWCmInt=30\nOnLineOvz=2\nPocWebCam=1\n");
    QTest::newRow("a file there: the choices alone, the rest as it was")
        << QByteArray("[Obecne]\nSaveExit=0\n; mine\n[Main]\nOvzInt=45\n")
        << QByteArray("[Obecne]\nSaveExit=0\n; mine\n[Main]\nOvzInt=45\nOnLineOvz=2\nPocWebCam=1\n");
}

// Choosing a station or a page is the user's decision: it survives a
// restart whether or not the settings are saved at the end.
void tst_Settings::choicesAreKeptAtOnce()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, expected);
    if (!stored.isEmpty()) {
        QFile file(platform::settingsFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stored + "[ZiskDat]\nZDK=" + m_folder->recorderPath().toUtf8() + "\n");
    }
    MainWindow *window = start();
    auto *stations = control<QComboBox>(window, "stationCombo");
    stations->setCurrentIndex(2);
    emit stations->activated(2);
    auto *pages = control<QComboBox>(window, "pageCombo");
    pages->setCurrentIndex(1);
    emit pages->activated(1);
    QVERIFY2(contents(platform::settingsFilePath()).startsWith(expected), contents(platform::settingsFilePath()));

    // Closed without saving, as with "Při ukončení uložit nastavení" cleared.
    control<QCheckBox>(window, "saveOnExitCheck")->setChecked(false);
    m_window.reset();
    window = start();
    QCOMPARE(control<QComboBox>(window, "stationCombo")->currentIndex(), 2);
    QCOMPARE(control<QComboBox>(window, "pageCombo")->currentIndex(), 1);
    QCOMPARE(part<UpdateCycle>(window)->stationParameters(), QStringLiteral("http://127.0.0.1:9/hreben"));
}

void tst_Settings::aSettingsFileFromBeforeKeepsItsOwnSaveAtExit()
{
    QFile file(platform::settingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Main]\nOvzInt=20\n[ZiskDat]\nZDK=" + m_folder->recorderPath().toUtf8() + "\n");
    file.close();
    MainWindow *window = start();
    QVERIFY(!control<QCheckBox>(window, "saveOnExitCheck")->isChecked());
}

WIDGET_TEST_MAIN(tst_Settings)
#include "tst_settings.moc"
