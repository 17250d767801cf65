#include "platform/web/ProgramPages.h"
#include "platform/web/WebBrowser.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/WidgetTestMain.h"

#include <QSignalSpy>
#include <memory>

namespace {

// A page whose script tries one thing and puts what came of it in its text.
QByteArray pageTrying(const QString &script)
{
    return QStringLiteral("<!DOCTYPE html><html><body><p id=\"result\">…</p><script>"
                          "function report(text) { document.getElementById('result').textContent = text; }"
                          "%1</script></body></html>")
        .arg(script)
        .toUtf8();
}

const QString kFetch = QStringLiteral("fetch('%1').then(r => r.text())"
                                      ".then(t => report('read: ' + t))"
                                      ".catch(() => report('refused'));");

} // namespace

// What the scheme of the program's own pages lets their scripts do, and what
// it lets web pages do to them.
class tst_ProgramPages : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void programPagesReadServicesThatAllowAnyOrigin_data();
    void programPagesReadServicesThatAllowAnyOrigin();
    void webPagesCannotReadProgramPages_data();
    void webPagesCannotReadProgramPages();

private:
    QString textAfterLoading(const QString &address);

    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<platform::WebBrowser> m_browser;
    QByteArray m_programPage;
    int m_programPageLoads = 0;
};

void tst_ProgramPages::init()
{
    m_server = std::make_unique<TestHttpServer>();
    QVERIFY(m_server->port() != 0);
    m_programPageLoads = 0;
    m_browser = std::make_unique<platform::WebBrowser>();
    m_browser->servePages([this](const QString &) {
        ++m_programPageLoads;
        return m_programPage;
    });
    m_browser->resize(400, 300);
    m_browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_browser.get()));
}

void tst_ProgramPages::cleanup()
{
    m_browser.reset();
    m_server.reset();
}

// The page's text once its script has reported.
QString tst_ProgramPages::textAfterLoading(const QString &address)
{
    QSignalSpy loaded(m_browser.get(), &platform::WebBrowser::loadFinished);
    m_browser->Navigate(address);
    if (!loaded.wait(20000))
        return QStringLiteral("(not loaded)");
    // The page may be shown by another process: its text is asked for.
    // An answer that comes late must not write into a wait that has ended.
    auto text = std::make_shared<QString>(QStringLiteral("…"));
    const bool reported = QTest::qWaitFor(
        [&] {
            auto answered = std::make_shared<bool>(false);
            m_browser->readPageText([text, answered](const QString &shown) {
                // The report comes first; a frame's page, shown below it, may follow.
                *text = shown.trimmed().section(u'\n', 0, 0);
                *answered = true;
            });
            // An answer that does not come is tried again, within the outer wait.
            static_cast<void>(QTest::qWaitFor([answered] { return *answered; }, 5000));
            return *text != u"…";
        },
        20000);
    return reported ? *text : QStringLiteral("(nothing reported)");
}

void tst_ProgramPages::programPagesReadServicesThatAllowAnyOrigin_data()
{
    QTest::addColumn<bool>("anyOrigin");
    QTest::addColumn<QString>("reported");
    QTest::newRow("a service that allows any origin") << true << "read: {\"days\":3}";
    QTest::newRow("a service that allows its own origin only") << false << "refused";
}

void tst_ProgramPages::programPagesReadServicesThatAllowAnyOrigin()
{
    QFETCH(bool, anyOrigin);
    QFETCH(QString, reported);
    if (anyOrigin)
        m_server->allowAnyOrigin();
    m_server->route(QStringLiteral("/forecast"), 200, "{\"days\":3}", "application/json");
    m_programPage = pageTrying(kFetch.arg(m_server->url(QStringLiteral("/forecast"))));

    QCOMPARE(textAfterLoading(QLatin1String(platform::kProgramPageScheme) + QStringLiteral(":page")), reported);
    QCOMPARE(m_server->requestedPaths(), QStringList{QStringLiteral("/forecast")});
}

// A web page in the view may show a program page, but neither its script nor
// a fetch can read what the program page holds.
void tst_ProgramPages::webPagesCannotReadProgramPages_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("fetched") << kFetch.arg(QLatin1String(platform::kProgramPageScheme) + QStringLiteral(":graf"));
    QTest::newRow("read in a frame")
        << QStringLiteral("const frame = document.createElement('iframe');"
                          "frame.onload = () => {"
                          "  try { report('read: ' + frame.contentDocument.body.innerText); }"
                          "  catch (e) { report('refused'); }"
                          "};"
                          "frame.src = '%1:graf';"
                          "document.body.appendChild(frame);")
               .arg(QLatin1String(platform::kProgramPageScheme));
}

void tst_ProgramPages::webPagesCannotReadProgramPages()
{
    QFETCH(QString, script);
    m_programPage = QByteArrayLiteral("<html><body>Kopec 4 °C</body></html>");
    m_server->route(QStringLiteral("/page"), 200, pageTrying(script), "text/html; charset=utf-8");

    QCOMPARE(textAfterLoading(m_server->url(QStringLiteral("/page"))), QStringLiteral("refused"));
}

WIDGET_TEST_MAIN(tst_ProgramPages)
#include "tst_programpages.moc"
