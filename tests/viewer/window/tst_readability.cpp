#include "viewer/about/AboutDialog.h"
#include "viewer/program/ApplicationSetup.h"
#include "viewer/window/MainWindow.h"

#include "platform/StatusBar.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/ReadabilityWalk.h"
#include "tests/support/WidgetTestMain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

// Every text of the main window, the settings panel, compact mode and the
// About box must be readable: whole (or elided with the whole text in its
// tooltip), clear of its neighbours, and in colours that stand apart from
// their background. Conditions that Qt takes only at start (locale, scale,
// colour scheme) each get a process of their own: this program runs itself.

namespace {

const char *const kWalkVariable = "OVZ_READABILITY_WALK";

// A record as long as real stations send them, with every field the
// downloader writes.
const QString kLongRecord = QStringLiteral(
    "Ostrava-Poruba, Hlavní třída 17. listopadu|225|12.5||oblačno až zataženo, místy přeháňky|-12.5||"
    "Podrobnosti o stanici Ostrava-Poruba a její historie měření|"
    "Zítra bude převážně oblačno až zataženo, na horách místy sněžení, nejvyšší denní teploty -2 až 2 °C, "
    "v polohách nad 1000 m kolem -6 °C, mírný jihozápadní vítr 2 až 6 m/s.|http://example.org/stanice|"
    "2026-12-18T04:30:00+00:00|27|silná bouřka s deštěm a kroupami, mrznoucí mlha|230");

using Walk = readability::ReadabilityWalk;

// In the child process: show everything with a long record and report.
int walk()
{
    ProgramFolder folder;
    folder.writeDataFile(QStringLiteral("tpl.ini"),
                         "[Main]\n1N=Ostrava-Poruba, Hlavní třída 17. listopadu\n1C=http://127.0.0.1:9/r\n");
    folder.writeDataFile(QStringLiteral("pwc.ini"),
                         "[Main]\n1N=Předpověď pro Moravskoslezský kraj na tři dny\n1C=about:blank\n");
    folder.writeSettings("[Obecne]\nStartOvz=0\n");
    configureApplication();

    MainWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    control<QLineEdit>(&window, "recordEdit")->setText(kLongRecord);
    window.onUpdateTick();

    QStringList problems;
    const auto checkState = [&](const QString &state, QWidget *root, const QList<QWidget *> &skip) {
        Walk walk(state);
        walk.check(root, skip);
        problems += walk.problems();
    };
    QWidget *client = window.centralWidget();
    const QList<QWidget *> settingsPanel = {
        control<QWidget>(&window, "settingsHeading"),     control<QWidget>(&window, "generalGroup"),
        control<QWidget>(&window, "downloaderGroup"),     control<QWidget>(&window, "compactGroup"),
        control<QWidget>(&window, "proxyHint"),           control<QWidget>(&window, "saveButton"),
        control<QWidget>(&window, "closeSettingsButton"), control<QWidget>(&window, "addStationButton"),
    };
    QList<QWidget *> notSeen = settingsPanel;
    notSeen.append(control<QWidget>(&window, "recordEdit"));
    checkState(QStringLiteral("main window"), client, notSeen);

    control<QAction>(&window, "settingsAction")->trigger();
    QList<QWidget *> aside = {control<QWidget>(&window, "topPanel"), control<QWidget>(&window, "statusBar"),
                              control<QWidget>(&window, "forecastLabel"), control<QWidget>(&window, "recordEdit")};
    checkState(QStringLiteral("settings panel"), client, aside);
    control<QAction>(&window, "settingsAction")->trigger();

    control<QAction>(&window, "compactModeAction")->trigger();
    checkState(QStringLiteral("compact mode"), control<QWidget>(&window, "readingsPanel"), {});
    control<QAction>(&window, "compactModeAction")->trigger();

    auto *about = control<AboutDialog>(&window, "aboutDialog");
    about->show();
    if (!QTest::qWaitForWindowExposed(about))
        return 2;
    {
        Walk walk(QStringLiteral("About box"));
        // The title lies on its shadow, and the link above the title only
        // reaches into the empty space over its capitals.
        walk.allowOverlap(QStringLiteral("freewareShadow+freewareTitle"));
        walk.allowOverlap(QStringLiteral("freewareTitle+personalSiteLink"));
        walk.allowOverlap(QStringLiteral("freewareShadow+personalSiteLink"));
        // The shadow is the title's shadow, not a text to read on its own.
        walk.check(about, {control<QWidget>(about, "freewareShadow")});
        problems += walk.problems();
    }
    for (const QString &line : problems)
        std::printf("%s\n", qPrintable(line));
    return problems.isEmpty() ? 0 : 1;
}

} // namespace

class tst_Readability : public QObject
{
    Q_OBJECT
private slots:
    void everyTextIsWholeAndReadable_data();
    void everyTextIsWholeAndReadable();
};

void tst_Readability::everyTextIsWholeAndReadable_data()
{
    readability::addConditionColumns();
    for (const char *locale : {"cs_CZ.UTF-8", "en_US.UTF-8", "C"}) {
        for (const char *scale : {"1", "1.5", "2"})
            readability::addCondition(locale, scale, false);
    }
    readability::addCondition("cs_CZ.UTF-8", "1", true);
    readability::addCondition("en_US.UTF-8", "2", true);
    readability::addCondition("C", "1.5", true);
}

void tst_Readability::everyTextIsWholeAndReadable()
{
    readability::checkConditionInChild(kWalkVariable);
}

READABILITY_TEST_MAIN(tst_Readability, kWalkVariable, walk)

#include "tst_readability.moc"
