#include "viewer/window/MainWindow.h"

#include "platform/ProfileFile.h"
#include "platform/web/WebBrowser.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <memory>

namespace {

const QString kShippedData = QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../../../data/Data"));
const QStringList kHelpPages = {QStringLiteral("index.html"), QStringLiteral("rejstrik.html")};

QString shipped(const QString &page)
{
    QFile file(kShippedData + u'/' + page);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList captures(const QString &text, const QString &pattern)
{
    QStringList found;
    for (const QRegularExpressionMatch &match : QRegularExpression(pattern).globalMatch(text))
        found.append(match.captured(1));
    return found;
}

} // namespace

// The help pages that ship, as the page view shows them.
class tst_HelpPages : public QObject
{
    Q_OBJECT
private slots:
    void linksLeadToPlacesInTheHelp();
    void shownInThePageView_data();
    void shownInThePageView();
};

// The help is read in the page view, offline too: a link leads to a page of
// the help and to a place in it that exists, never out to a server.
void tst_HelpPages::linksLeadToPlacesInTheHelp()
{
    QHash<QString, QSet<QString>> places;
    for (const QString &page : kHelpPages) {
        const QStringList ids = captures(shipped(page), QStringLiteral("\\sid=\"([^\"]+)\""));
        QVERIFY2(!ids.isEmpty(), qPrintable(page));
        places.insert(page, QSet<QString>(ids.begin(), ids.end()));
        QCOMPARE(places[page].size(), ids.size());
    }
    for (const QString &page : kHelpPages) {
        for (const QString &link : captures(shipped(page), QStringLiteral("\\shref=\"([^\"]*)\""))) {
            const QString target = link.section(u'#', 0, 0).isEmpty() ? page : link.section(u'#', 0, 0);
            const QString place = link.section(u'#', 1);
            QVERIFY2(places.contains(target), qPrintable(page + QStringLiteral(": ") + link));
            QVERIFY2(place.isEmpty() || places[target].contains(place), qPrintable(page + QStringLiteral(": ") + link));
        }
    }
}

void tst_HelpPages::shownInThePageView_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::newRow("Obsah") << "helpContentsAction" << "Počasí pro vaše místo";
    QTest::newRow("Rejstřík") << "helpIndexAction" << "Ovzdušák2 – rejstřík";
}

void tst_HelpPages::shownInThePageView()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFile::remove(platform::settingsFilePath());
    ProgramFolder folder;
    for (const QString &page : kHelpPages)
        folder.writeDataFile(page, shipped(page).toUtf8());
    folder.writeSettings("[Obecne]\nStartOvz=0\n");
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *view = control<platform::WebBrowser>(&window, "webView");
    QSignalSpy loaded(view, &platform::WebBrowser::loadFinished);

    window.findChild<QAction *>(item)->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && loaded.last().first().toBool(), 30000);
    QString shown;
    view->readPageText([&shown](const QString &plain) { shown = plain; });
    QTRY_VERIFY2_WITH_TIMEOUT(shown.contains(text), qPrintable(shown.left(200)), 10000);
    QFile::remove(platform::settingsFilePath());
}

WIDGET_TEST_MAIN(tst_HelpPages)
#include "tst_helppages.moc"
