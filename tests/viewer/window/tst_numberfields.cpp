#include "viewer/window/MainWindow.h"

#include "platform/ProfileFile.h"
#include "platform/Timer.h"
#include "tests/support/Controls.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <memory>

namespace {

// Selects the field's text as a user does, and types over it. A box that
// was answered has given the keyboard back to the window first.
void typeInto(QLineEdit *field, const QString &keys)
{
    field->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(field->window()));
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    if (keys.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, keys);
}

// The columns of the field that hold the text's ink, from the right: how
// tall the rightmost run of inked columns is. An ellipsis is three dots,
// a digit is as tall as a line of text.
int heightOfLastMark(QLineEdit *field)
{
    const QImage picture = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor ink = field->palette().color(QPalette::Text);
    const QRect inside = picture.rect().adjusted(3, 3, -3, -3);
    const auto inked = [&](int x, int y) {
        const QColor pixel = picture.pixelColor(x, y);
        return qAbs(pixel.lightness() - ink.lightness()) < 80;
    };
    int top = inside.bottom();
    int bottom = inside.top();
    bool inMark = false;
    for (int x = inside.right(); x >= inside.left(); --x) {
        bool columnInked = false;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (inked(x, y)) {
                columnInked = true;
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
        if (inMark && !columnInked)
            break;
        inMark = inMark || columnInked;
    }
    return inMark ? bottom - top + 1 : 0;
}

} // namespace

// Every number field of the window, typed into as a user does.
class tst_NumberFields : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typing_data();
    void typing();
    void emptiedPageIntervalWaitsForTheNewNumber();
    void numberTooWideIsShownCut_data();
    void numberTooWideIsShownCut();

private:
    QLineEdit *field(const QString &name);

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void tst_NumberFields::init()
{
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeDataFile(QStringLiteral("pwc.ini"), "[Main]\n1N=Předpověď\n1C=about:blank\n");
    m_folder->writeSettings("[Obecne]\nStartOvz=0\n");
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void tst_NumberFields::cleanup()
{
    m_window.reset();
    m_folder.reset();
    QFile::remove(platform::settingsFilePath());
}

// The settings panel's field can be reached while the panel is shown.
QLineEdit *tst_NumberFields::field(const QString &name)
{
    if (name == QLatin1String("opacityEdit"))
        control<QAction>(m_window, "settingsAction")->trigger();
    return control<QLineEdit>(m_window, qPrintable(name));
}

void tst_NumberFields::typing_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"updateIntervalEdit", "forecastIntervalEdit", "webcamIntervalEdit", "opacityEdit"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_NumberFields::typing()
{
    QFETCH(QString, name);
    QLineEdit *edit = field(name);
    ModalAnswerer answerer;

    // Emptied to type anew: no box, no key lost.
    typeInto(edit, QString());
    QCOMPARE(edit->text(), QString());
    QTest::keyClicks(edit, QStringLiteral("45"));
    QCOMPARE(edit->text(), QStringLiteral("45"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(answerer.boxes().isEmpty());

    // Letters, ended with Enter; too many digits, ended by leaving the field.
    typeInto(edit, QStringLiteral("abc"));
    QVERIFY(answerer.boxes().isEmpty());
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(answerer.boxes().size(), 1);
    QCOMPARE(answerer.boxes()[0].text, QStringLiteral("'abc' is not a valid integer value."));
    QCOMPARE(answerer.boxes()[0].icon, QMessageBox::Critical);
    QCOMPARE(edit->text(), QStringLiteral("45"));

    typeInto(edit, QStringLiteral("99999999999"));
    QVERIFY(answerer.boxes().size() == 1);
    QTest::keyClick(edit, Qt::Key_Tab);
    QTRY_COMPARE(answerer.boxes().size(), 2);
    QCOMPARE(answerer.boxes()[1].text, QStringLiteral("'99999999999' is not a valid integer value."));
    QCOMPARE(edit->text(), QStringLiteral("45"));
}

// The page's timer follows the typed number, and waits while there is none.
void tst_NumberFields::emptiedPageIntervalWaitsForTheNewNumber()
{
    auto *timer = control<platform::Timer>(m_window, "pageRefreshTimer");
    QCOMPARE(timer->interval(), 30 * 60000);
    ModalAnswerer answerer;
    QLineEdit *edit = field(QStringLiteral("forecastIntervalEdit"));
    typeInto(edit, QString());
    QCOMPARE(timer->interval(), 30 * 60000);
    QTest::keyClicks(edit, QStringLiteral("12"));
    QCOMPARE(timer->interval(), 12 * 60000);
    QVERIFY(answerer.boxes().isEmpty());
}

void tst_NumberFields::numberTooWideIsShownCut_data()
{
    typing_data();
}

// Cut short with an ellipsis and whole in its tooltip; whole while edited.
void tst_NumberFields::numberTooWideIsShownCut()
{
    QFETCH(QString, name);
    QLineEdit *edit = field(name);
    typeInto(edit, QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_Tab);
    const int digitHeight = heightOfLastMark(edit);
    QVERIFY(digitHeight >= 6);
    QVERIFY(edit->toolTip().isEmpty());

    typeInto(edit, QStringLiteral("123456789"));
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("123456789"));
    QCOMPARE(edit->toolTip(), QStringLiteral("123456789"));
    const int lastMark = heightOfLastMark(edit);
    QVERIFY2(lastMark > 0 && lastMark * 2 < digitHeight,
             qPrintable(QStringLiteral("last mark %1 px high, a digit %2 px").arg(lastMark).arg(digitHeight)));
}

WIDGET_TEST_MAIN(tst_NumberFields)
#include "tst_numberfields.moc"
