#include "viewer/reading/UpdateFailure.h"

#include <QTest>
#include <cerrno>

// What the tray and the window say of an update that brought no record.
class tst_UpdateFailure : public QObject
{
    Q_OBJECT
private slots:
    void ofRun_data();
    void ofRun();
    void ofStart_data();
    void ofStart();
};

void tst_UpdateFailure::ofRun_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("killed");
    QTest::addColumn<QByteArray>("errorOutput");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("detail");
    QTest::newRow("no answer, with the cause after")
        << 2 << false
        << QByteArray("ZDK: Záznam z http://127.0.0.1:9/x nelze stáhnout: server nepřijímá spojení.\n"
                      "ZDK: podrobnosti: Couldn't connect to server\n")
        << "Stanice neodpovídá" << "Záznam z http://127.0.0.1:9/x nelze stáhnout: server nepřijímá spojení.";
    QTest::newRow("not found")
        << 3 << false << QByteArray("ZDK: Server http://127.0.0.1:8642/zaznam/x odpověděl 404 (Not Found).\n")
        << "Adresa neexistuje (404)" << "Server http://127.0.0.1:8642/zaznam/x odpověděl 404 (Not Found).";
    QTest::newRow("gone") << 3 << false << QByteArray("ZDK: stav 410\n") << "Adresa neexistuje (410)" << "stav 410";
    QTest::newRow("refused otherwise") << 3 << false << QByteArray("ZDK: Server odpověděl 503.\n")
                                       << "Stanice odmítla dotaz (503)" << "Server odpověděl 503.";
    QTest::newRow("numbers in the address are no status")
        << 3 << false << QByteArray("ZDK: http://10.0.0.404/404 odmítl\n") << "Stanice odmítla dotaz"
        << "http://10.0.0.404/404 odmítl";
    QTest::newRow("refused, said nothing") << 3 << false << QByteArray() << "Stanice odmítla dotaz" << "";
    QTest::newRow("no parameters") << 1 << false << QByteArray("Upozornění: ZDK nelze spustit bez parametrů.\n")
                                   << "ZDK nelze spustit bez parametrů" << "ZDK nelze spustit bez parametrů.";
    QTest::newRow("not delivered") << 4 << false << QByteArray() << "Záznam nebyl předán" << "";
    QTest::newRow("not written") << 5 << false << QByteArray() << "Záznam nelze zapsat" << "";
    QTest::newRow("its settings unread") << 6 << false << QByteArray() << "Nastavení ZDK nelze číst" << "";
    QTest::newRow("no weather at the address")
        << 7 << false << QByteArray("ZDK: Odpověď je stránka HTML, ne počasí.\n") << "Adresa nevrátila počasí"
        << "Odpověď je stránka HTML, ne počasí.";
    QTest::newRow("a part missing") << 8 << false << QByteArray() << "ZDK není celý nainstalován" << "";
    QTest::newRow("no connection")
        << 9 << false
        << QByteArray("ZDK: Bez připojení k internetu: server stanice.example.org nebyl nalezen.\nZDK: podrobnosti: "
                      "Could not resolve host\n")
        << "Bez připojení k internetu" << "Bez připojení k internetu: server stanice.example.org nebyl nalezen.";
    QTest::newRow("an observation that is not current")
        << 10 << false << QByteArray() << "Stanice nemá aktuální měření" << "";
    QTest::newRow("a status of another program") << 42 << false << QByteArray("   \n")
                                                 << "Downloader skončil s chybou 42" << "";
    QTest::newRow("killed") << 9 << true << QByteArray() << "Downloader byl ukončen (signál 9)" << "";
}

void tst_UpdateFailure::ofRun()
{
    QFETCH(int, status);
    QFETCH(bool, killed);
    QFETCH(QByteArray, errorOutput);
    QFETCH(QString, reason);
    QFETCH(QString, detail);
    const UpdateFailure failure = UpdateFailure::ofRun(status, killed, errorOutput);
    QCOMPARE(failure.reason, reason);
    QCOMPARE(failure.detail, detail);
    QCOMPARE(failure.text(), detail.isEmpty() ? reason : reason + u'\n' + detail);
}

void tst_UpdateFailure::ofStart_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no path") << "" << 0 << "Downloader nelze spustit: v nastavení chybí jeho cesta";
    QTest::newRow("missing") << "/nikde/zdk" << ENOENT << "Downloader nelze spustit: „/nikde/zdk“ neexistuje";
    QTest::newRow("not allowed") << "/tmp/zdk" << EACCES
                                 << "Downloader nelze spustit: „/tmp/zdk“ nelze spustit, chybí oprávnění";
    QTest::newRow("not a program") << "/tmp/zdk" << ENOEXEC
                                   << "Downloader nelze spustit: „/tmp/zdk“ není spustitelný program";
}

void tst_UpdateFailure::ofStart()
{
    QFETCH(QString, program);
    QFETCH(int, errorNumber);
    QFETCH(QString, reason);
    QCOMPARE(UpdateFailure::ofStart(program, errorNumber).reason, reason);
}

QTEST_GUILESS_MAIN(tst_UpdateFailure)
#include "tst_updatefailure.moc"
