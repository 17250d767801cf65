#include "core/desktop/Clipboard.h"
#include "tests/support/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using core::ClipboardError;

namespace {

void copyToClipboard(const QString &text)
{
    core::copyToClipboard(text.toStdString());
}

struct CopyFailure
{
    ClipboardError::Kind kind;
    QString message;
};

std::optional<CopyFailure> copyError(const QString &text)
{
    try {
        copyToClipboard(text);
    } catch (const ClipboardError &error) {
        return CopyFailure{error.kind(), QString::fromUtf8(error.what())};
    }
    return std::nullopt;
}

} // namespace

class tst_Clipboard : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase();

    void copiedTextCanBePastedElsewhere_data();
    void copiedTextCanBePastedElsewhere();
    void laterCopyReplacesEarlierOne();
    void copyEndsOnceTheTextIsServed();
    void failureRaisesError_data();
    void failureRaisesError();
};

void tst_Clipboard::cleanupTestCase()
{
    // Giving the clipboard up makes the background xclip lose it and end.
    QGuiApplication::clipboard()->clear();
}

void tst_Clipboard::copiedTextCanBePastedElsewhere_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("czech diacritics") << QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. ĚŠČŘŽÝÁÍÉÚŮ");
    QTest::newRow("lines and tabs") << QStringLiteral("Stanice\tPM10\tO₃\nPraha 2\t31 µg/m³\t64\n");
    QTest::newRow("long text") << QStringLiteral("měření %1;").repeated(20000).arg(42);
}

void tst_Clipboard::copiedTextCanBePastedElsewhere()
{
    QFETCH(QString, text);

    // Returning at all shows the call does not wait for xclip's background
    // child, which keeps serving the text and never ends on its own.
    copyToClipboard(text);

    const std::optional<QString> pasted = pastedByAnotherProgram();
    QVERIFY(pasted);
    QCOMPARE(*pasted, text);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    // Asked again: it is still being served, not handed out once.
    QCOMPARE(pastedByAnotherProgram().value_or(QString()), text);
}

void tst_Clipboard::laterCopyReplacesEarlierOne()
{
    copyToClipboard(QStringLiteral("první"));
    QCOMPARE(pastedByAnotherProgram().value_or(QString()), QStringLiteral("první"));
    copyToClipboard(QStringLiteral("druhý"));
    QCOMPARE(pastedByAnotherProgram().value_or(QString()), QStringLiteral("druhý"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("druhý"));
}

// xclip can end before its background child owns the clipboard. Here the
// child takes its time on purpose: a paste right after the copy must still
// get the new text, not the one before.
void tst_Clipboard::copyEndsOnceTheTextIsServed()
{
    const QString realXclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    QVERIFY(!realXclip.isEmpty());
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile slowXclip(folder.filePath(QStringLiteral("xclip")));
    QVERIFY(slowXclip.open(QIODevice::WriteOnly));
    slowXclip.write(QStringLiteral("#!/bin/sh\n"
                                   "case \" $* \" in *\" -i \"*) ;; *) exec %1 \"$@\" ;; esac\n"
                                   "text=$(mktemp)\n"
                                   "cat > \"$text\"\n"
                                   "(sleep 0.5; %1 \"$@\" < \"$text\"; rm -f \"$text\") >/dev/null 2>&1 &\n")
                        .arg(realXclip)
                        .toUtf8());
    slowXclip.close();
    QVERIFY(slowXclip.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    copyToClipboard(QStringLiteral("dřív"));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder.path()) + ':' + path);
    const std::optional<CopyFailure> failure = copyError(QStringLiteral("potom"));
    qputenv("PATH", path);

    QVERIFY2(!failure, failure ? qPrintable(failure->message) : "");
    QCOMPARE(pastedByAnotherProgram().value_or(QString()), QStringLiteral("potom"));
}

void tst_Clipboard::failureRaisesError_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<bool>("pointAtEmptyFolder");
    QTest::addColumn<ClipboardError::Kind>("kind");
    // What the message takes from xclip or the system.
    QTest::addColumn<QString>("says");

    QTest::newRow("xclip not found") << QByteArray("PATH") << true << ClipboardError::Kind::ProgramMissing
                                     << "Cannot start xclip";
    QTest::newRow("no display") << QByteArray("DISPLAY") << false << ClipboardError::Kind::Failed << "display";
}

void tst_Clipboard::failureRaisesError()
{
    QFETCH(QByteArray, variable);
    QFETCH(bool, pointAtEmptyFolder);
    QFETCH(ClipboardError::Kind, kind);
    QFETCH(QString, says);

    copyToClipboard(QStringLiteral("before"));

    QTemporaryDir emptyFolder;
    QVERIFY(emptyFolder.isValid());
    const QByteArray saved = qgetenv(variable.constData());
    if (pointAtEmptyFolder)
        qputenv(variable.constData(), QFile::encodeName(emptyFolder.path()));
    else
        qunsetenv(variable.constData());
    const std::optional<CopyFailure> failure = copyError(QStringLiteral("after"));
    if (saved.isNull())
        qunsetenv(variable.constData());
    else
        qputenv(variable.constData(), saved);

    QVERIFY2(failure, "no error was raised");
    QCOMPARE(failure->kind, kind);
    QVERIFY2(failure->message.contains(says, Qt::CaseInsensitive), qPrintable(failure->message));
    // The failed copy left what was there before.
    QCOMPARE(pastedByAnotherProgram().value_or(QString()), QStringLiteral("before"));
}

QTEST_MAIN(tst_Clipboard)
#include "tst_clipboard.moc"
