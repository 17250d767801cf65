#include "viewer/TMain.h"

#include "platform/ProfileFile.h"
#include "platform/Timer.h"
#include "platform/web/WebBrowser.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <memory>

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
    void panelShowsAndHides();
    void browseButtonPicksTheDownloader();

private:
    TMain *start();

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<TMain> m_window;
};

void tst_Settings::init()
{
    QFile::remove(platform::settingsFilePath());
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeDataFile(QStringLiteral("tpl.ini"), "[Main]\n1N=Kopec\n2N=Údolí\n3N=Hřeben\n");
    m_folder->writeDataFile(QStringLiteral("pwc.ini"), "[Main]\n1N=Předpověď\n1C=about:blank\n2N=Kamera\n2C=about:blank\n2T=W\n");
}

void tst_Settings::cleanup()
{
    m_window.reset();
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

TMain *tst_Settings::start()
{
    m_window = std::make_unique<TMain>();
    m_window->show();
    return m_window.get();
}

void tst_Settings::firstStartShowsTheDefaults()
{
    TMain *window = start();
    QCOMPARE(window->ZDKpath->text(), QDir::currentPath() + QStringLiteral("/zdk"));
    QCOMPARE(window->Edit1->text(), QStringLiteral("30"));
    QCOMPARE(window->Edit4->text(), QStringLiteral("30"));
    QCOMPARE(window->Edit5->text(), QStringLiteral("30"));
    QCOMPARE(window->Edit2->text(), QStringLiteral("200"));
    const QList<std::pair<QCheckBox *, bool>> boxes = {
        {window->CheckBox2, false}, {window->CheckBox3, false}, {window->CheckBox4, true}, {window->CheckBox6, false},
        {window->CheckBox7, false}, {window->CheckBox1, true},  {window->CheckBox5, true},
    };
    for (const auto &[box, ticked] : boxes)
        QVERIFY2(box->isChecked() == ticked, qPrintable(box->objectName()));
    QCOMPARE(window->ComboBox1->currentIndex(), 0);
    QCOMPARE(window->ComboBox2->currentIndex(), 0);
    QVERIFY(!QFile::exists(platform::settingsFilePath()));
}

void tst_Settings::saveWritesAllFourteenKeys()
{
    TMain *window = start();
    window->Button2->click();
    const QString expected = QStringLiteral("[Main]\nOvzInt=30\nPocInt=30\nWCmInt=30\nOnLineOvz=0\nPocWebCam=0\n\n"
                                            "[ZiskDat]\nZDK=%1/zdk\n\n"
                                            "[Obecne]\nOffline=0\nSaveExit=0\nStartOvz=1\nNeaktPWC=0\nStartMin=0\n\n"
                                            "[TinyOvz]\nAlpha=200\nOpOver=1\nAOT=1\n")
                                 .arg(QDir::currentPath());
    QCOMPARE(QString::fromUtf8(contents(platform::settingsFilePath())), expected);
}

void tst_Settings::storedValues_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    QTest::newRow("boolean 2 is true") << QByteArray("[Obecne]\nSaveExit=2") << "CheckBox3" << "1";
    QTest::newRow("boolean -1 is true") << QByteArray("[Obecne]\nSaveExit=-1") << "CheckBox3" << "1";
    QTest::newRow("boolean 0x0 is false") << QByteArray("[Obecne]\nStartOvz=0x0") << "CheckBox4" << "0";
    QTest::newRow("boolean yes is the default") << QByteArray("[Obecne]\nStartOvz=yes") << "CheckBox4" << "1";
    QTest::newRow("station 0x2 is the third") << QByteArray("[Main]\nOnLineOvz=0x2") << "ComboBox1" << "2";
    QTest::newRow("station beyond the list") << QByteArray("[Main]\nOnLineOvz=3") << "ComboBox1" << "-1";
    QTest::newRow("negative page") << QByteArray("[Main]\nPocWebCam=-1") << "ComboBox2" << "-1";
    QTest::newRow("text as stored") << QByteArray("[Main]\nOvzInt=  \"abc\"  ") << "Edit1" << "abc";
    QTest::newRow("empty text stays empty") << QByteArray("[TinyOvz]\nAlpha=") << "Edit2" << "";
    QTest::newRow("keys in any case") << QByteArray("[tinyovz]\nalpha=120") << "Edit2" << "120";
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

    TMain *window = start();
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
    TMain *window = start();
    QStringList shown;
    for (int i = 0; i < window->ComboBox1->count(); ++i)
        shown.append(window->ComboBox1->itemText(i));
    QCOMPARE(shown, names);
    QCOMPARE(window->stationParameters(), QString());
}

void tst_Settings::savedSettingsSurviveARestart()
{
    {
        TMain *window = start();
        window->Edit1->setText(QStringLiteral("15"));
        window->CheckBox7->setChecked(false);
        window->CheckBox2->setChecked(true);
        window->ComboBox1->setCurrentIndex(2);
        window->ZDKpath->setText(m_folder->recorderPath());
        window->Button2->click();
        m_window.reset();
    }
    TMain *window = start();
    QCOMPARE(window->Edit1->text(), QStringLiteral("15"));
    QVERIFY(window->CheckBox2->isChecked());
    QCOMPARE(window->windowTitle(), QStringLiteral("Ovzdušák2 [Offline]"));
    QCOMPARE(window->ComboBox1->currentText(), QStringLiteral("Hřeben"));
    QCOMPARE(window->ZDKpath->text(), m_folder->recorderPath());
    QTest::qWait(200);
    QCOMPARE(m_folder->recordedStarts(), QStringList());
}

void tst_Settings::unwritableFileIsReported()
{
    TMain *window = start();
    QVERIFY(QDir().mkpath(platform::settingsFilePath()));
    {
        ModalAnswerer answerer;
        window->Button2->click();
        QCOMPARE(answerer.boxes().size(), 1);
        QCOMPARE(answerer.boxes()[0].text, QStringLiteral("Unable to write to %1.").arg(platform::settingsFilePath()));
    }
    QVERIFY(QDir().rmdir(platform::settingsFilePath()));
}

void tst_Settings::panelShowsAndHides()
{
    TMain *window = start();
    const QRect aligned = window->CppWebBrowser1->geometry();
    window->Nastaven1->trigger();
    QCOMPARE(window->CppWebBrowser1->geometry(), QRect(-100, aligned.top(), 10, aligned.height()));
    QCOMPARE(window->centralWidget()->childAt(window->Button2->geometry().center()), window->Button2);

    window->Nastaven1->trigger();
    QCOMPARE(window->CppWebBrowser1->geometry(), aligned);

    window->Nastaven1->trigger();
    window->Edit1->setText(QStringLiteral("5"));
    window->Button3->click();
    QCOMPARE(window->CppWebBrowser1->geometry(), aligned);
    QCOMPARE(window->Edit1->text(), QStringLiteral("5"));
    QVERIFY(!QFile::exists(platform::settingsFilePath()));
}

void tst_Settings::browseButtonPicksTheDownloader()
{
    TMain *window = start();
    QCOMPARE(window->OpenDialog1->nameFilters(),
             (QStringList{"Programy (*)", "Skripty (*.sh)", "Všechny soubory (*)"}));

    // Answers the dialog as soon as it is up.
    QFileDialog *dialog = window->OpenDialog1;
    const auto answer = [dialog](bool accept, const QString &file) {
        auto *poll = new QTimer(dialog);
        QObject::connect(poll, &QTimer::timeout, dialog, [=] {
            if (!dialog->isVisible())
                return;
            poll->deleteLater();
            if (accept) {
                dialog->selectFile(file);
                static_cast<QDialog *>(dialog)->accept();
            } else {
                dialog->reject();
            }
        });
        poll->start(20);
    };
    answer(true, m_folder->recorderPath());
    window->SpeedButton3->click();
    QCOMPARE(window->ZDKpath->text(), m_folder->recorderPath());

    answer(false, QString());
    window->SpeedButton3->click();
    QCOMPARE(window->ZDKpath->text(), m_folder->recorderPath());
}

WIDGET_TEST_MAIN(tst_Settings)
#include "tst_settings.moc"
