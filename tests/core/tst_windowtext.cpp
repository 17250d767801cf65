#include "core/Limits.h"
#include "core/windowfinder/WindowFinder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using namespace core;

namespace {

// Generous: a test publisher answers at once.
constexpr int kSearchMs = 10000;
constexpr int kDeliveryMs = 10000;

WindowSearch findTarget(const QString &caption, const QString &childText)
{
    return findWindowTarget(caption.toStdString(), childText.toStdString(), kSearchMs);
}

void setWindowText(const WindowTarget &target, const QString &text, int timeoutMs)
{
    core::setWindowText(target, text.toStdString(), timeoutMs);
}

} // namespace

// Real publisher processes on the session bus, found and written to as the
// downloader does it.
class tst_WindowText : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void setTextReturnsAfterTheReceiverHandledIt();
    void mostRecentlyActivatedWindowWins();
    void captionRulesDecideTheWindow();
    void windowWithoutTheChildGivesNoTarget_data();
    void windowWithoutTheChildGivesNoTarget();
    void receiverRefusesTextOverTheLimit_data();
    void receiverRefusesTextOverTheLimit();
    void noPublisherNoWindow();

private:
    QString startPublisher(const QString &caption, const QString &editText = QStringLiteral("Pocasi"));
    QString log(const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<QProcess>> m_publishers;
};

void tst_WindowText::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void tst_WindowText::cleanup()
{
    for (auto &publisher : m_publishers) {
        publisher->terminate();
        publisher->waitForFinished();
    }
    m_publishers.clear();
}

// Returns the name of the publisher's log file.
QString tst_WindowText::startPublisher(const QString &caption, const QString &editText)
{
    const QString logName = QString::number(m_publishers.size());
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(TEST_BIN_DIR "/window-publisher"), {caption, editText, m_dir->filePath(logName)});
    if (!process->waitForReadyRead(20000) || !process->readAllStandardOutput().startsWith("ready"))
        qWarning() << "publisher did not start:" << process->readAllStandardError();
    m_publishers.push_back(std::move(process));
    return logName;
}

QString tst_WindowText::log(const QString &name) const
{
    QFile file(m_dir->filePath(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void tst_WindowText::setTextReturnsAfterTheReceiverHandledIt()
{
    const QString receiver = startPublisher(QStringLiteral("Ovzdušák2"));
    const WindowSearch search = findTarget(QStringLiteral("OVZDUšáK2"), QStringLiteral("pocasi"));
    QVERIFY(search.windowFound);
    QVERIFY(search.target);

    setWindowText(*search.target, QStringLiteral("Kopec|270|3||oblačno|-3"), kDeliveryMs);
    // No waiting: the handler has written its log before the call returned.
    QCOMPARE(log(receiver), QStringLiteral("Kopec|270|3||oblačno|-3\n"));

    // The receiver set its edit back, so the next search finds it again.
    QVERIFY(findTarget(QStringLiteral("Ovzdušák2"), QStringLiteral("Pocasi")).target);
}

void tst_WindowText::mostRecentlyActivatedWindowWins()
{
    const QString older = startPublisher(QStringLiteral("Ovzdušák2"));
    const QString newer = startPublisher(QStringLiteral("Ovzdušák2"));
    const WindowSearch search = findTarget(QStringLiteral("Ovzdušák2"), QStringLiteral("Pocasi"));
    QVERIFY(search.target);
    setWindowText(*search.target, QStringLiteral("záznam"), kDeliveryMs);
    QCOMPARE(log(newer), QStringLiteral("záznam\n"));
    QCOMPARE(log(older), QString());
}

void tst_WindowText::captionRulesDecideTheWindow()
{
    const QString offline = startPublisher(QStringLiteral("Ovzdušák2 [Offline]"));
    QVERIFY(!findTarget(QStringLiteral("Ovzdušák2"), QStringLiteral("Pocasi")).windowFound);

    const WindowSearch byTenCharacters = findTarget(QStringLiteral("Ovzdušák2 [Cokoli]"), QStringLiteral("Pocasi"));
    QVERIFY(byTenCharacters.target);
    setWindowText(*byTenCharacters.target, QStringLiteral("x"), kDeliveryMs);
    QCOMPARE(log(offline), QStringLiteral("x\n"));
}

void tst_WindowText::windowWithoutTheChildGivesNoTarget_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::newRow("no edit has the text") << "Pocasi";
    // The publisher's window has a button with this text, which it does not offer.
    QTest::newRow("a control that is not offered") << "Button";
}

void tst_WindowText::windowWithoutTheChildGivesNoTarget()
{
    QFETCH(QString, wanted);
    startPublisher(QStringLiteral("Ovzdušák2"), QStringLiteral("Jiný text"));
    const WindowSearch search = findTarget(QStringLiteral("Ovzdušák2"), wanted);
    QVERIFY(search.windowFound);
    QVERIFY(!search.target);
    QCOMPARE(search.gap, WindowSearch::Gap::None);
}

void tst_WindowText::receiverRefusesTextOverTheLimit_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a record of the largest size") << qsizetype(limits::kRecordBytes) << true;
    QTest::newRow("one character more") << qsizetype(limits::kRecordBytes + 1) << false;
}

// Whoever calls, a text longer than a record never reaches the window.
void tst_WindowText::receiverRefusesTextOverTheLimit()
{
    QFETCH(qsizetype, size);
    QFETCH(bool, taken);
    const QString receiver = startPublisher(QStringLiteral("Ovzdušák2"));
    const WindowSearch search = findTarget(QStringLiteral("Ovzdušák2"), QStringLiteral("Pocasi"));
    QVERIFY(search.target);
    try {
        setWindowText(*search.target, QString(size, u'x'), kDeliveryMs);
        QVERIFY(taken);
    } catch (const DeliveryError &error) {
        QVERIFY2(!taken, error.what());
        QCOMPARE(error.kind(), DeliveryError::Kind::Refused);
        QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("LimitsExceeded")), error.what());
    }
    QCOMPARE(log(receiver).isEmpty(), !taken);
}

void tst_WindowText::noPublisherNoWindow()
{
    const WindowSearch search = findTarget(QStringLiteral("Ovzdušák2"), QStringLiteral("Pocasi"));
    QVERIFY(!search.windowFound);
    QVERIFY(!search.target);
}

QTEST_GUILESS_MAIN(tst_WindowText)
#include "tst_windowtext.moc"
