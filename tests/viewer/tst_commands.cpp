#include "viewer/Endpoints.h"
#include "viewer/TAboutBox.h"
#include "viewer/TMain.h"

#include "platform/ProfileFile.h"
#include "platform/web/WebBrowser.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/UrlCatcher.h"
#include "tests/support/WidgetTestMain.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <memory>

class tst_Commands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void webViewItems_data();
    void webViewItems();
    void desktopItems_data();
    void desktopItems();
    void aboutBoxIsShownModally();

private:
    QAction *item(const QString &name) const { return m_window->findChild<QAction *>(name); }

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<TMain> m_window;
};

void tst_Commands::initTestCase()
{
    QFile::remove(platform::settingsFilePath());
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeSettings("[Obecne]\nStartOvz=0\n");
    m_window = std::make_unique<TMain>();
    m_window->show();
}

void tst_Commands::cleanupTestCase()
{
    m_window.reset();
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

void tst_Commands::webViewItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("address");
    QTest::newRow("Předpověď počasí") << "Predpoved1" << "http://autor.example.org/soft/ovzdusak/t_predpoved.html";
    QTest::newRow("Graf teplot") << "GrafTeplot1" << "http://autor.example.org/soft/ovzdusak/grafteplot.png";
    QTest::newRow("Mapa ovzdušáků") << "MapaOvzdusaku1" << "http://autor.example.org/soft/ovzdusak/mapaovzdusaku.png";
    QTest::newRow("Teplotní rekordy") << "TeplotniRekordy1" << "http://autor.example.org/soft/ovzdusak/t_rekordy.php";
    QTest::newRow("Internetový manuál") << "InternetovyManual1" << "http://autor.example.org/soft/ovzdusak/t_manual.html";
    QTest::newRow("Poděkování") << "Podekovani1" << "http://autor.example.org/soft/ovzdusak/podekovani.html";
    QTest::newRow("Online ovzdušáky") << "OnlineOvzdusaky1" << "http://autor.example.org/soft/ovzdusak/onlineovz.html";
}

// Offline mode does not stop these items.
void tst_Commands::webViewItems()
{
    QFETCH(QString, item);
    QFETCH(QString, address);
    UrlCatcher browser;
    m_window->CheckBox2->setChecked(true);
    this->item(item)->trigger();
    QCOMPARE(m_window->CppWebBrowser1->currentAddress(), address);
    QCOMPARE(browser.opened, QList<QUrl>());
    m_window->CheckBox2->setChecked(false);
}

void tst_Commands::desktopItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QUrl>("target");
    QTest::newRow("Obsah") << "Obsah1" << QUrl::fromLocalFile(m_folder->path() + QStringLiteral("/Data/index.html"));
    QTest::newRow("Rejstřík") << "Rejstrik1" << QUrl::fromLocalFile(m_folder->path() + QStringLiteral("/Data/rejstrik.html"));
    QTest::newRow("Multiportál Zumix") << "Multiportal1" << QUrl(QStringLiteral("http://portal.example.org/"));
    QTest::newRow("Homepage Ovzdušáku") << "Homepage1"
                                        << QUrl(QStringLiteral("http://autor.example.org/index.php?soft/ovzdusak/index.html"));
}

void tst_Commands::desktopItems()
{
    QFETCH(QString, item);
    QFETCH(QUrl, target);
    UrlCatcher browser;
    const QString before = m_window->CppWebBrowser1->currentAddress();
    this->item(item)->trigger();
    QCOMPARE(browser.opened, QList<QUrl>{target});
    QCOMPARE(m_window->CppWebBrowser1->currentAddress(), before);
}

void tst_Commands::aboutBoxIsShownModally()
{
    bool shown = false;
    QTimer::singleShot(200, m_window.get(), [&] {
        shown = m_window->AboutBox->isVisible() && QApplication::activeModalWidget() == m_window->AboutBox;
        m_window->AboutBox->OKButton->click();
    });
    m_window->OProgramu1->trigger();
    QVERIFY(shown);
    QVERIFY(!m_window->AboutBox->isVisible());
    QCOMPARE(m_window->AboutBox->windowTitle(), QStringLiteral("O programu..."));
}

WIDGET_TEST_MAIN(tst_Commands)
#include "tst_commands.moc"
