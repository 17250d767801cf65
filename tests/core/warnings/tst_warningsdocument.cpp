/*
 * Checks what the reader takes from a warnings document and what it refuses. One test goes through
 * the storm-day fixture field by field, another reads small documents that say the same thing in
 * different XML, and a third expects a refusal with a Czech sentence giving the reason. The last
 * works with files on disk: one too large, one valid and one that does not exist. The small
 * documents share one opening, and some expected byte positions depend on its length.
 */
#include "core/warnings/DocumentReader.h"

#include "WarningsTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using core::warnings::readWarningsDocument;
using core::warnings::readWarningsFile;
using core::warnings::WarningInfo;

namespace {

// This opening is 165 bytes long, and three of the refusals below name a byte position counted
// from its start. A changed character count here moves those numbers.
const QByteArray kAlertStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<alert xmlns=\"urn:oasis:names:tc:emergency:cap:1.2\">"
                               "<identifier>1</identifier><status>Actual</status><msgType>Update</msgType>";

QByteArray alert(const QByteArray &inside)
{
    return kAlertStart + inside + "</alert>\n";
}

// The classic entity expansion: ten levels of ten, a billion "lol"s.
QByteArray entityBomb()
{
    // Nine declarations follow the first, each naming the one before it ten times. Expanded, the
    // last would be 10^9 times three bytes, about 3 GB, while the document itself stays tiny and
    // far below the size limit.
    QByteArray doctype = "<?xml version=\"1.0\"?>\n<!DOCTYPE alert [\n<!ENTITY lol0 \"lol\">\n";
    for (int level = 1; level < 10; ++level) {
        doctype += "<!ENTITY lol" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            doctype += "&lol" + QByteArray::number(level - 1) + ";";
        doctype += "\">\n";
    }
    return doctype
        + "]>\n<alert xmlns=\"urn:oasis:names:tc:emergency:cap:1.2\"><identifier>&lol9;</identifier></alert>";
}

// With a depth of 100000 this comes to about 1.3 MB, which is under the 8 MiB limit, so the
// refusal has to come from the nesting and not from the size. The tags are balanced, so the XML is
// well-formed too.
QByteArray deeplyNested(int depth)
{
    return kAlertStart + QByteArray("<info>").repeated(depth) + QByteArray("</info>").repeated(depth) + "</alert>";
}

} // namespace

class tst_WarningsDocument : public QObject
{
    Q_OBJECT

private slots:
    void readsTheServicesShape();
    void readsWhatAnotherWriterMayChange_data();
    void readsWhatAnotherWriterMayChange();
    void refusesWhatIsNotTheWarnings_data();
    void refusesWhatIsNotTheWarnings();
    void refusesAFileTooLargeWithoutReadingIt();
};

// The indices used below are positions in the fixture, so a block added or moved there has to be
// followed here.
void tst_WarningsDocument::readsTheServicesShape()
{
    const QDateTime base = wholeSecondNow();
    const auto reading = readWarningsDocument(filledFixture(QStringLiteral("storm-day.xml"), base).toStdString());
    QVERIFY2(reading.document, reading.problem.c_str());
    const auto &document = *reading.document;
    QCOMPARE(document.identifier, "2.49.0.0.203.0.CZ.260717085557.XOCZ50_OKPR_000256");
    QCOMPARE(document.messageType, "Update");
    QCOMPARE(document.status, "Actual");
    QVERIFY(document.sent == momentOf(base));
    QVERIFY(QByteArray::fromStdString(document.references).contains("XOCZ50_OKPR_000255"));
    // Every block is kept, in both languages and with the placeholders. Choosing among them is
    // left to warningsForOrp.
    QCOMPARE(document.infos.size(), std::size_t(21));

    // The orange storms: both languages, each with its own texts, one area of two ORPs.
    const WarningInfo &czech = document.infos[4];
    QCOMPARE(czech.language, "cs");
    QCOMPARE(czech.event, "Velmi silné bouřky");
    // The element may be repeated, and the values keep the order of the document.
    QCOMPARE(czech.responseTypes, (std::vector<std::string>{"Shelter", "Execute", "Monitor"}));
    QCOMPARE(czech.severity, "Severe");
    QCOMPARE(czech.eventCode, "IX.2");
    QCOMPARE(czech.awarenessLevel, "3; orange; Severe");
    QCOMPARE(czech.awarenessType, "3; Thunderstorm");
    // The place tests rest on these two times: their rows at -10 and +110 minutes ask exactly at
    // the onset and at the expiry.
    QVERIFY(czech.onset == momentOf(base.addSecs(-10 * 60)));
    QVERIFY(czech.expires == momentOf(base.addSecs(110 * 60)));
    QVERIFY(czech.eventEnds == czech.expires);
    // Two codes belong to one area, so the codes and the area names are separate lists and do not
    // match up by index.
    QCOMPARE(czech.orpCodes, (std::vector<std::string>{"6201", "6203"}));
    QCOMPARE(czech.areaNames, (std::vector<std::string>{"Jihomoravský kraj (Blansko, Boskovice, Brno, Tišnov)"}));
    QVERIFY(QByteArray::fromStdString(czech.description).startsWith("Očekávají se velmi silné bouřky"));
    QCOMPARE(document.infos[5].language, "en-GB");
    QCOMPARE(document.infos[5].event, "Severe Thunderstorm Impact");

    // Several areas, and a warning without an end.
    QCOMPARE(document.infos[6].orpCodes, (std::vector<std::string>{"3209", "6201"}));
    QCOMPARE(document.infos[10].event, "Zvýšené nebezpečí požárů");
    // An end that is absent stays without a value. That is what lets the fire warning stay in
    // force until a later document.
    QVERIFY(!document.infos[10].expires && !document.infos[10].eventEnds);
    // A placeholder keeps its "None" and has no level parameters.
    QCOMPARE(document.infos[0].responseTypes, (std::vector<std::string>{"None"}));
    QVERIFY(document.infos[0].awarenessLevel.empty());
}

// Other spellings of the same document: all read the same storms.
void tst_WarningsDocument::readsWhatAnotherWriterMayChange_data()
{
    QTest::addColumn<QByteArray>("xml");

    // The smallest block that the checks need: a language, an event and one code. The other
    // spellings have to give the same event and the same code.
    const QByteArray storms = "<info><language>cs</language><event>Silné bouřky</event>"
                              "<area><geocode><valueName>CISORP</valueName><value>6203</value></geocode></area></info>";
    QTest::newRow("default namespace") << alert(storms);
    // The prefix is the writer's choice; the namespace it stands for is what makes these the same
    // elements.
    QTest::newRow("namespace prefix") << QByteArray(
        "<cap:alert xmlns:cap=\"urn:oasis:names:tc:emergency:cap:1.2\"><cap:info>"
        "<cap:language>cs</cap:language><cap:event>Silné bouřky</cap:event><cap:area><cap:geocode>"
        "<cap:valueName>CISORP</cap:valueName><cap:value>6203</cap:value></cap:geocode></cap:area>"
        "</cap:info></cap:alert>");
    // The foreign event comes first, so taking the first element by its local name would give
    // "Jiná". Inside the foreign area the geocode has no prefix and so belongs to the CAP
    // namespace; the whole subtree must be passed over, or 1100 would join the codes.
    QTest::newRow("foreign elements are passed over")
        << alert("<info><language>cs</language><x:event xmlns:x=\"urn:other\">Jiná</x:event><event>Silné bouřky</event>"
                 "<x:area xmlns:x=\"urn:other\"><geocode><valueName>CISORP</valueName><value>1100</value></geocode>"
                 "</x:area><area><geocode><valueName>CISORP</valueName><value>6203</value></geocode></area></info>");
    // The event arrives in pieces: plain text, a reference for é, a CDATA section and a reference
    // for ř. They have to be joined into one text, with the space before the CDATA section kept.
    QTest::newRow("byte order mark, CRLF, CDATA and character references") << QByteArray("\xEF\xBB\xBF")
            + alert("<info>\r\n<language>cs</language>\r\n<event>Siln&#233; <![CDATA[bou]]>"
                    "&#x159;ky</event><area><geocode><valueName>CISORP</valueName>"
                    "<value>6203</value></geocode></area></info>");
    // The cut at "<alert" drops the usual declaration, so the one naming windows-1250 stands
    // alone. The bytes are still UTF-8 and have to be read as such; following the declaration
    // would garble the event.
    QTest::newRow("another encoding declared, UTF-8 sent")
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1250\"?>")
            + alert(storms).mid(kAlertStart.indexOf("<alert"));
}

void tst_WarningsDocument::readsWhatAnotherWriterMayChange()
{
    QFETCH(QByteArray, xml);
    const auto reading = readWarningsDocument(xml.toStdString());
    QVERIFY2(reading.document, reading.problem.c_str());
    QCOMPARE(reading.document->infos.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(reading.document->infos[0].event), QStringLiteral("Silné bouřky"));
    QCOMPARE(reading.document->infos[0].orpCodes, std::vector<std::string>{"6203"});
}

void tst_WarningsDocument::refusesWhatIsNotTheWarnings_data()
{
    // A part of the expected sentence, not always the whole. Where the message goes on with a
    // position that depends on the fixture, the text here stops before the number.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    const QByteArray fixture = filledFixture(QStringLiteral("storm-day.xml"), wholeSecondNow());
    QByteArray brokenUtf8 = fixture;
    // 0xC3 opens a two-byte sequence, but 0x28 is a plain "(" and cannot continue it.
    brokenUtf8.replace("Velmi silné", "Velmi siln\xC3\x28");

    QTest::newRow("nothing") << QByteArray() << "je prázdný.";
    QTest::newRow("blank lines") << QByteArray("\n \r\n") << "je prázdný.";
    QTest::newRow("an HTML page") << QByteArray("<html><body>Služba je dočasně nedostupná</body></html>")
                                  << "nejsou v něm výstrahy ve formátu CAP 1.2.";
    QTest::newRow("another XML document")
        << QByteArray("<?xml version=\"1.0\"?><rss><channel/></rss>") << "nejsou v něm výstrahy ve formátu CAP 1.2.";
    // The root has the right name but the namespace of CAP 1.1, so the name alone must not be
    // enough.
    QTest::newRow("CAP of another version")
        << QByteArray("<alert xmlns=\"urn:oasis:names:tc:emergency:cap:1.1\"><status>Actual</status></alert>")
        << "nejsou v něm výstrahy ve formátu CAP 1.2.";
    QTest::newRow("cut off in transit") << fixture.left(fixture.size() / 2) << "končí uprostřed (na řádku";
    QTest::newRow("broken UTF-8") << brokenUtf8 << "obsahuje bajty, které nejsou platné UTF-8 (od bajtu";
    // Positions count from 1: 165 bytes of opening and 12 of the tag come first, so the bad byte
    // is the 178th. 0xC0 0xAF is a two-byte spelling of "/", which UTF-8 does not allow.
    QTest::newRow("an overlong UTF-8 sequence")
        << alert("<identifier>\xC0\xAF</identifier>") << "obsahuje bajty, které nejsou platné UTF-8 (od bajtu 178).";
    // The bytes would decode to U+D800, half of a surrogate pair. They stand inside an XML
    // comment, so the check covers all bytes and not just the text that is used: 165 + 5 + 1 gives
    // 171.
    QTest::newRow("a UTF-16 surrogate in UTF-8") << alert("<!-- \xED\xA0\x80 --><identifier>1</identifier>")
                                                 << "obsahuje bajty, které nejsou platné UTF-8 (od bajtu 171).";
    QTest::newRow("a Latin-2 byte in an attribute") << alert("<identifier x=\"\xE8\">1</identifier>")
                                                    << "obsahuje bajty, které nejsou platné UTF-8 (od bajtu 181).";
    QTest::newRow("not well-formed") << alert("<info><event>Bouřky</info>") << "není platné XML.";
    // The expected reason is the DOCTYPE itself, here and in the next row, and not what the
    // entities would expand to or point at.
    QTest::newRow("an entity bomb") << entityBomb() << "obsahuje deklaraci typu dokumentu (DOCTYPE)";
    QTest::newRow("an external entity") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE alert [<!ENTITY file SYSTEM \"file:///etc/passwd\">]>"
        "<alert xmlns=\"urn:oasis:names:tc:emergency:cap:1.2\"><identifier>&file;</identifier></alert>")
                                        << "obsahuje deklaraci typu dokumentu (DOCTYPE)";
    // Without a DOCTYPE there is nothing to declare the entity, so this fails as plain XML and
    // gets the general message.
    QTest::newRow("an undeclared entity") << alert("<identifier>&nic;</identifier>") << "není platné XML.";
    QTest::newRow("nested a hundred thousand deep") << deeplyNested(100000) << "vnořeny hlouběji než 32 úrovní.";
    QTest::newRow("50 MB") << alert("<note>" + QByteArray(50 << 20, 'x') + "</note>") << "je větší než 8 MiB.";
    // The status is what differs from the valid fixture. The copy is needed because replace
    // changes the array in place and the fixture is const.
    QTest::newRow("an exercise")
        << QByteArray(fixture).replace("<status>Actual</status>", "<status>Exercise</status>")
        << "Soubor výstrah nelze použít: je to zpráva se stavem „Exercise“, ne platné výstrahy.";
    QTest::newRow("an acknowledgement") << QByteArray(fixture).replace("<msgType>Update</msgType>",
                                                                       "<msgType>Ack</msgType>")
                                        << "Soubor výstrah nelze použít: je to zpráva typu „Ack“, ne výstrahy.";
}

// Each gives no document and one Czech sentence that says why.
void tst_WarningsDocument::refusesWhatIsNotTheWarnings()
{
    // The view gets its length explicitly, so the bytes are not cut at a zero byte. It points into
    // the fetched array, which outlives the call.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const auto reading = readWarningsDocument(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    QVERIFY(!reading.document);
    const QString said = QString::fromStdString(reading.problem);
    // The common start holds for both forms of the sentence, the file that cannot be read and the
    // one that cannot be used.
    QVERIFY2(said.startsWith(QStringLiteral("Soubor výstrah nelze ")), qPrintable(said));
    QVERIFY2(said.contains(problem), qPrintable(said));
}

void tst_WarningsDocument::refusesAFileTooLargeWithoutReadingIt()
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("vystrahy.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The cast comes before the shift because 50 << 30 does not fit in an int. The result is
    // 53687091200 bytes, far over the limit of 8388608.
    QVERIFY(file.resize(qint64(50) << 30)); // sparse: 50 GB that a read would take minutes over
    file.close();
    QCOMPARE(QString::fromStdString(readWarningsFile(file.fileName().toStdString()).problem),
             QStringLiteral("Soubor výstrah nelze přečíst: je větší než 8 MiB."));

    // The same path now gets the valid fixture. Truncate drops the huge length set before; without
    // it the file would still be too large.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(filledFixture(QStringLiteral("storm-day.xml"), wholeSecondNow()));
    file.close();
    // Shows that the refusal above came from the size and not from the path or the way the file is
    // opened.
    QCOMPARE(readWarningsFile(file.fileName().toStdString()).document->infos.size(), std::size_t(21));
    // Nothing creates this name in the fresh folder. The message has to quote the path just as it
    // was passed in.
    const QString missing = folder.filePath(QStringLiteral("chybi.xml"));
    QCOMPARE(QString::fromStdString(readWarningsFile(missing.toStdString()).problem),
             QStringLiteral("Soubor výstrah nelze přečíst: „%1“ neexistuje.").arg(missing));
}

QTEST_APPLESS_MAIN(tst_WarningsDocument)
#include "tst_warningsdocument.moc"
