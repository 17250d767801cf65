#include "viewer/window/MainWindow.h"

#include "core/Limits.h"
#include "core/windowfinder/WindowFinder.h"
#include "platform/ProfileFile.h"
#include "platform/windowtext/WindowPublisher.h"
#include "platform/windowtext/WindowTextTypes.h"
#include "tests/support/Controls.h"
#include "tests/support/DownloaderEnvironment.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/TrayHost.h"
#include "tests/support/WidgetTestMain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <memory>
#include <vector>

namespace {

const QString kPath = QStringLiteral("/local/WindowText");
const QString kInterface = QStringLiteral("local.WindowText.Publisher");
constexpr int kSearchMs = 10000;

// Resident memory of a process in KiB, 0 when it cannot be read.
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return 0;
}

// Object paths below `path` with the interfaces each one has.
void collectObjects(const QString &service, const QString &path, QHash<QString, QStringList> &objects)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                       QStringLiteral("Introspect"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return;
    QXmlStreamReader xml(reply.arguments().constFirst().toString());
    QStringList interfaces;
    QStringList children;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (xml.name() == u"interface")
                interfaces.append(xml.attributes().value(QLatin1String("name")).toString());
            else if (xml.name() == u"node" && depth == 2)
                children.append(xml.attributes().value(QLatin1String("name")).toString());
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    objects.insert(path, interfaces);
    for (const QString &child : children)
        collectObjects(service, (path == u"/" ? path : path + u'/') + child, objects);
}

QStringList methodsOf(const QString &service, const QString &path, const QString &interface)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                       QStringLiteral("Introspect"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    QXmlStreamReader xml(reply.arguments().value(0).toString());
    QStringList methods;
    bool inside = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"interface")
            inside = xml.attributes().value(QLatin1String("name")) == interface;
        else if (token == QXmlStreamReader::StartElement && inside && (xml.name() == u"method" || xml.name() == u"signal"
                                                                        || xml.name() == u"property"))
            methods.append(xml.name().toString() + u' ' + xml.attributes().value(QLatin1String("name")).toString());
    }
    methods.sort();
    return methods;
}

} // namespace

// The window-text service under calls it does not expect and under load:
// the real program in a folder of its own, and real downloaders. What the
// program shows is read from its tray icon, through a tray host on a bus of
// this test's own.
class tst_RobustBus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void malformedCallGetsAnError_data();
    void malformedCallGetsAnError();
    void onlyTheInterfaceIsExported();
    void onlyTheRecordEditTakesText();
    void memoryStaysFlatOverManyDeliveries();
    void manyDownloadersDeliverAtOnce();

private:
    QDBusMessage callProgram(const QString &method, const QVariantList &arguments,
                             const QString &interface = kInterface) const;
    void stopProgram();
    QString programTrayItem() const;
    platform::ControlInfoList programControls() const;

    // Up before the program makes its tray icon.
    TrayHost m_host;
    QTemporaryDir m_folder;
    QProcess m_program;
    QString m_service;
};

void tst_RobustBus::initTestCase()
{
    QVERIFY(m_host.isRunning());
    platform::registerWindowTextTypes();
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    QVERIFY(m_folder.isValid());
    const QString program = m_folder.filePath(QStringLiteral("ovzdusak2"));
    QVERIFY(QFile::copy(QStringLiteral(TEST_BIN_DIR "/ovzdusak2"), program));
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("Data")));
    QFile settings(program + QStringLiteral(".ini"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // A downloader that does nothing: records come only from the test. (Offline
    // would do too, but it changes the caption the downloader looks for.)
    settings.write("[ZiskDat]\nZDK=/bin/true\n[Obecne]\nStartOvz=0\n");
    settings.close();

    m_program.setWorkingDirectory(m_folder.path());
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(program);
    QVERIFY(m_program.waitForStarted());
    m_service = QStringLiteral("local.WindowText.p%1").arg(m_program.processId());
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(m_service), 30000);
    // The caption is set when the window is first shown.
    QTRY_VERIFY_WITH_TIMEOUT(
        core::findWindowTarget("Ovzdušák2", "Pocasi", kSearchMs).target, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!programTrayItem().isEmpty(), 30000);
}

void tst_RobustBus::cleanupTestCase()
{
    stopProgram();
}

void tst_RobustBus::stopProgram()
{
    if (m_program.state() == QProcess::NotRunning)
        return;
    m_program.terminate();
    if (!m_program.waitForFinished(10000)) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

QString tst_RobustBus::programTrayItem() const
{
    return m_host.itemOf(m_program.processId());
}

platform::ControlInfoList tst_RobustBus::programControls() const
{
    const QDBusMessage children = callProgram(QStringLiteral("Children"), {QVariant::fromValue(uint(1))});
    platform::ControlInfoList controls;
    if (children.type() == QDBusMessage::ReplyMessage)
        children.arguments().constFirst().value<QDBusArgument>() >> controls;
    return controls;
}

QDBusMessage tst_RobustBus::callProgram(const QString &method, const QVariantList &arguments,
                                        const QString &interface) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, kPath, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
}

void tst_RobustBus::malformedCallGetsAnError_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("arguments");
    const auto u = [](uint value) { return QVariant::fromValue(value); };
    QTest::newRow("Children of an unknown window") << "Children" << QVariantList{u(999999)};
    QTest::newRow("Children of window 0") << "Children" << QVariantList{u(0)};
    QTest::newRow("SetText into an unknown window") << "SetText" << QVariantList{u(999999), u(2), QVariant(QStringLiteral("x"))};
    QTest::newRow("SetText into an unknown control") << "SetText" << QVariantList{u(1), u(999999), QVariant(QStringLiteral("x"))};
    QTest::newRow("Children with a text") << "Children" << QVariantList{QVariant(QStringLiteral("1"))};
    QTest::newRow("Children with a signed number") << "Children" << QVariantList{QVariant(int(1))};
    QTest::newRow("Children without arguments") << "Children" << QVariantList{};
    QTest::newRow("SetText without the text") << "SetText" << QVariantList{u(1), u(2)};
    QTest::newRow("SetText with the arguments swapped")
        << "SetText" << QVariantList{QVariant(QStringLiteral("x")), u(1), u(2)};
    QTest::newRow("SetText with one too many") << "SetText" << QVariantList{u(1), u(2), QVariant(QStringLiteral("x")), u(3)};
    QTest::newRow("Windows with an argument") << "Windows" << QVariantList{u(1)};
    QTest::newRow("unknown method") << "Close" << QVariantList{};
}

void tst_RobustBus::malformedCallGetsAnError()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, arguments);
    const QDBusMessage reply = callProgram(method, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QVERIFY2(reply.errorName() != u"org.freedesktop.DBus.Error.NoReply", qPrintable(reply.errorMessage()));
    QVERIFY2(reply.errorName() != u"org.freedesktop.DBus.Error.ServiceUnknown", qPrintable(reply.errorMessage()));

    QCOMPARE(m_program.state(), QProcess::Running);
    const QDBusMessage windows = callProgram(QStringLiteral("Windows"), {});
    QCOMPARE(windows.type(), QDBusMessage::ReplyMessage);
    QCOMPARE(windows.signature(), QStringLiteral("a(usx)"));
}

// Nothing but the three calls and the bus's own standard interfaces.
void tst_RobustBus::onlyTheInterfaceIsExported()
{
    QHash<QString, QStringList> objects;
    collectObjects(m_service, QStringLiteral("/"), objects);
    const QSet<QString> standard{QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                 QStringLiteral("org.freedesktop.DBus.Peer"),
                                 QStringLiteral("org.freedesktop.DBus.Properties")};
    QVERIFY(objects.contains(kPath));
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        for (const QString &interface : it.value()) {
            const bool allowed = standard.contains(interface) || (it.key() == kPath && interface == kInterface);
            QVERIFY2(allowed, qPrintable(it.key() + u' ' + interface));
        }
    }
    QVERIFY(objects.value(kPath).contains(kInterface));
    QCOMPARE(methodsOf(m_service, kPath, kInterface),
             (QStringList{QStringLiteral("method Children"), QStringLiteral("method SetText"),
                          QStringLiteral("method Windows")}));
    QCOMPARE(methodsOf(m_service, kPath, QStringLiteral("org.freedesktop.DBus.Properties")),
             (QStringList{QStringLiteral("method Get"), QStringLiteral("method GetAll"), QStringLiteral("method Set"),
                          QStringLiteral("signal PropertiesChanged")}));
    // No properties are readable through the standard interface either.
    const QDBusMessage all = callProgram(QStringLiteral("GetAll"), {kInterface}, QStringLiteral("org.freedesktop.DBus.Properties"));
    QVERIFY(all.type() == QDBusMessage::ErrorMessage || all.arguments().value(0).toMap().isEmpty());
}

// The record edit is the one control other programs see or set: not the
// update button nor the station list, whose texts can be "Pocasi" too, nor
// the settings, such as the downloader's path.
void tst_RobustBus::onlyTheRecordEditTakesText()
{
    const platform::ControlInfoList offered = programControls();
    QCOMPARE(offered.size(), 1);
    QCOMPARE(offered[0].text, QStringLiteral("Pocasi"));
    const uint edit = offered[0].id;

    QList<QDBusPendingCall> calls;
    for (uint window = 0; window < 4; ++window) {
        for (uint control = 0; control < 400; ++control) {
            if (window == 1 && control == edit)
                continue;
            QDBusMessage call = QDBusMessage::createMethodCall(m_service, kPath, kInterface, QStringLiteral("SetText"));
            call << window << control << QStringLiteral("/tmp/skript");
            calls.append(QDBusConnection::sessionBus().asyncCall(call, 10000));
        }
    }
    for (QDBusPendingCall &call : calls) {
        call.waitForFinished();
        QVERIFY2(call.isError(), "a control other than the record edit took a text");
        QCOMPARE(call.error().type(), QDBusError::InvalidArgs);
    }

    // Nor does the edit take a text larger than a record.
    const QDBusMessage huge =
        callProgram(QStringLiteral("SetText"), {QVariant::fromValue(uint(1)), QVariant::fromValue(edit),
                                                QString(core::limits::kRecordBytes + 1, u'x')});
    QCOMPARE(huge.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(huge.errorName(), QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded"));

    // Nothing reached the window: it shows no reading yet, and the edit waits.
    QVERIFY2(!m_host.toolTip(programTrayItem()).startsWith(QStringLiteral("Ovzdušák ")),
             qPrintable(m_host.toolTip(programTrayItem())));
    QCOMPARE(programControls().size(), 1);
    QCOMPARE(programControls()[0].text, QStringLiteral("Pocasi"));
}

// A memory check, not a timing one: resident memory after 1,000 and after
// 10,000 records differs by far less than a leak of the records would make.
void tst_RobustBus::memoryStaysFlatOverManyDeliveries()
{
    const auto search = core::findWindowTarget("Ovzdušák2", "Pocasi", kSearchMs);
    QVERIFY(search.target);
    QCOMPARE(QString::fromStdString(search.target->service), m_service);
    const qint64 pid = m_program.processId();
    // Calls go out 50 at a time without waiting for each reply, as from many
    // downloaders; the program still takes them one by one.
    const auto deliver = [&](int from, int to) {
        QList<QDBusPendingCall> pending;
        for (int n = from; n < to; ++n) {
            QDBusMessage call = QDBusMessage::createMethodCall(m_service, kPath, kInterface, QStringLiteral("SetText"));
            call << search.target->window << search.target->control
                 << QStringLiteral("S%1|%2|%3||jasno %1|%4||Odkaz %1|Věta %1.|http://example.org/%1")
                        .arg(n)
                        .arg(n % 360)
                        .arg(n % 30)
                        .arg(n % 80 - 40);
            pending.append(QDBusConnection::sessionBus().asyncCall(call, 60000));
            if (pending.size() == 50 || n + 1 == to) {
                for (QDBusPendingCall &reply : pending) {
                    reply.waitForFinished();
                    if (reply.isError())
                        return false;
                }
                pending.clear();
            }
        }
        return true;
    };
    const qint64 before = residentKiB(pid);
    QVERIFY(deliver(0, 1000));
    const qint64 afterThousand = residentKiB(pid);
    QVERIFY(deliver(1000, 10000));
    const qint64 afterTenThousand = residentKiB(pid);
    qInfo("VmRSS: start %lld KiB, after 1,000 records %lld KiB, after 10,000 records %lld KiB", before, afterThousand,
          afterTenThousand);
    QVERIFY(afterThousand > 0 && afterTenThousand > 0);
    QVERIFY2(afterTenThousand - afterThousand < 20 * 1024,
             qPrintable(QStringLiteral("grew by %1 KiB").arg(afterTenThousand - afterThousand)));

    // Every record was taken in: the last one is shown, and the edit is ready for the next.
    QVERIFY2(m_host.toolTip(programTrayItem()).startsWith(QStringLiteral("Ovzdušák S9999\n")),
             qPrintable(m_host.toolTip(programTrayItem())));
    const platform::ControlInfoList controls = programControls();
    QCOMPARE(controls.size(), 1);
    QCOMPARE(controls[0].text, QStringLiteral("Pocasi"));
}

// 200 downloaders fetch 200 different records and deliver them into one
// window at the same time; every record is taken in once.
void tst_RobustBus::manyDownloadersDeliverAtOnce()
{
    // Only the window of this process may carry the caption now.
    stopProgram();
    QTRY_VERIFY_WITH_TIMEOUT(!QDBusConnection::sessionBus().interface()->isServiceRegistered(m_service), 10000);

    constexpr int kDownloaders = 200;
    TestHttpServer server;
    QVERIFY(server.port() != 0);
    QSet<QString> sent;
    for (int n = 0; n < kDownloaders; ++n) {
        const QString record = QStringLiteral("S%1|0|1||jasno|%2").arg(n).arg(n % 40);
        server.route(QStringLiteral("/r/%1").arg(n), 200, record.toUtf8(), "text/plain; charset=utf-8");
        sent.insert(record);
    }

    ProgramFolder folder;
    QFile settings(platform::settingsFilePath());
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[ZiskDat]\nZDK=" + folder.recorderPath().toUtf8() + "\n[Obecne]\nStartOvz=0\n");
    settings.close();
    MainWindow window;
    platform::WindowPublisher publisher;
    publisher.addWindow(&window, {window.recordEdit()});
    QVERIFY(publisher.isPublished());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList received;
    connect(control<QLineEdit>(&window, "recordEdit"), &QLineEdit::textChanged, this, [&received](const QString &text) {
        if (text != u"Pocasi")
            received.append(text);
    });

    // Two hundred starts at once leave each process a sliver of the two
    // processors, and the window takes the records one after another: a
    // search or a confirmation may outlast its usual bound. Here the point is
    // that nothing is lost or doubled; the bounds have tests of their own.
    QProcessEnvironment environment = downloaderEnvironment();
    environment.insert(QStringLiteral("ZDK_SEARCH_TIMEOUT_MS"), QStringLiteral("40000"));
    environment.insert(QStringLiteral("ZDK_DELIVERY_TIMEOUT_MS"), QStringLiteral("100000"));
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> downloaders;
    for (int n = 0; n < kDownloaders; ++n) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(folder.path());
        process->setStandardOutputFile(folder.path() + QStringLiteral("/zdk%1.out").arg(n));
        process->setStandardErrorFile(folder.path() + QStringLiteral("/zdk%1.err").arg(n));
        process->start(QStringLiteral(TEST_BIN_DIR "/zdk"), {server.url(QStringLiteral("/r/%1").arg(n))});
        downloaders.push_back(std::move(process));
    }
    const auto finished = [&downloaders] {
        int count = 0;
        for (const auto &process : downloaders)
            count += process->state() == QProcess::NotRunning ? 1 : 0;
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(finished(), kDownloaders, 150000);
    qInfo("%d downloaders: all ended after %lld ms", kDownloaders, clock.elapsed());
    for (int n = 0; n < kDownloaders; ++n) {
        QProcess &process = *downloaders[n];
        QFile err(folder.path() + QStringLiteral("/zdk%1.err").arg(n));
        err.open(QIODevice::ReadOnly);
        QVERIFY2(process.error() != QProcess::FailedToStart, qPrintable(process.errorString()));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 0, err.readAll().constData());
    }
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), kDownloaders, 10000);
    qInfo("%d downloaders: all records in after %lld ms", kDownloaders, clock.elapsed());
    QCOMPARE(QSet<QString>(received.cbegin(), received.cend()), sent);
    QCOMPARE(control<QLineEdit>(&window, "recordEdit")->text(), QStringLiteral("Pocasi"));
    QCOMPARE(server.requestedPaths().size(), kDownloaders);
    QFile::remove(platform::settingsFilePath());
}

WIDGET_TEST_MAIN(tst_RobustBus)
#include "tst_robust_bus.moc"
