#include "viewer/about/AboutDialog.h"
#include "viewer/program/ApplicationSetup.h"
#include "viewer/window/MainWindow.h"

#include "platform/ElidingComboBox.h"
#include "platform/StatusBar.h"
#include "tests/support/Controls.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/WidgetTestMain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>

// Every text of the main window, the settings panel, compact mode and the
// About box must be readable: whole (or elided with the whole text in its
// tooltip), clear of its neighbours, and in colours that stand apart from
// their background. Conditions that Qt takes only at start (locale, scale,
// colour scheme) each get a process of their own: this program runs itself.

namespace {

const char *const kWalkVariable = "OVZ_READABILITY_WALK";

// A record as long as real stations send them.
const QString kLongRecord = QStringLiteral(
    "Ostrava-Poruba, Hlavní třída 17. listopadu|225|12.5||oblačno až zataženo, místy přeháňky|-12.5||"
    "Podrobnosti o stanici Ostrava-Poruba a její historie měření|"
    "Zítra bude převážně oblačno až zataženo, na horách místy sněžení, nejvyšší denní teploty -2 až 2 °C, "
    "v polohách nad 1000 m kolem -6 °C, mírný jihozápadní vítr 2 až 6 m/s.|http://example.org/stanice");

// Contrast ratio of two colours (relative luminance, sRGB).
double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor mostFrequent(const QImage &image, const QImage &mask = {})
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (mask.isNull() || mask.pixel(x, y) != image.pixel(x, y))
                ++counts[image.pixel(x, y)];
        }
    }
    QRgb best = 0;
    int bestCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return QColor::fromRgb(best);
}

QImage rendered(QWidget *parent, const QRect &area)
{
    return parent->grab(area)
        .toImage()
        .convertToFormat(QImage::Format_RGB32)
        .scaled(area.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QString textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->pixmap().isNull() ? label->text() : QString();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    // What the list shows, which may be its current text elided.
    if (const auto *list = qobject_cast<const platform::ElidingComboBox *>(widget))
        return list->shownText();
    return {};
}

// The width a control has for its text, and the width its text takes.
std::pair<int, int> roomAndNeed(const QWidget *widget, const QString &text)
{
    const QFontMetrics metrics = widget->fontMetrics();
    const int advance = metrics.horizontalAdvance(text);
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return {label->contentsRect().width(), advance};
    if (const auto *group = qobject_cast<const QGroupBox *>(widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        return {group->width() - title.left(), title.width()};
    }
    if (const auto *list = qobject_cast<const QComboBox *>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect field =
            list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        return {field.width(), advance};
    }
    if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        return {button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width(), advance};
    }
    if (const auto *box = qobject_cast<const QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        return {box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width(), advance};
    }
    // A flat button: what its size hint asks for beside the text.
    const int chrome = widget->sizeHint().width() - advance;
    return {widget->width() - chrome, advance};
}

class Walk
{
public:
    explicit Walk(QString state) : m_state(std::move(state)) { }

    void check(QWidget *root, const QList<QWidget *> &skip = {})
    {
        QList<QWidget *> texts;
        for (QWidget *widget : root->findChildren<QWidget *>()) {
            if (skip.contains(widget) || !widget->isVisibleTo(root) || textOf(widget).isEmpty())
                continue;
            if (std::any_of(skip.cbegin(), skip.cend(), [widget](QWidget *s) { return s->isAncestorOf(widget); }))
                continue;
            texts.append(widget);
            checkFits(widget);
            checkInsideItsParent(widget);
            checkContrast(widget);
        }
        checkApart(texts, root);
    }

    void allowOverlap(const QString &pair) { m_overlaps.append(pair); }
    const QStringList &problems() const { return m_problems; }

private:
    void problem(const QWidget *widget, const QString &what)
    {
        m_problems.append(QStringLiteral("%1: %2 \"%3\": %4").arg(m_state, widget->objectName(), textOf(widget), what));
    }

    void checkFits(QWidget *widget)
    {
        const QString text = textOf(widget);
        if (const auto *label = qobject_cast<const QLabel *>(widget); label && label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                problem(widget,
                        QStringLiteral("lines cut off (%1 of %2 px high)")
                            .arg(label->height())
                            .arg(label->heightForWidth(label->width())));
            return;
        }
        const auto [room, need] = roomAndNeed(widget, text);
        if (need > room) {
            problem(widget, QStringLiteral("cut (%1 px for %2 px)").arg(room).arg(need));
            return;
        }
        if (text.endsWith(QChar(0x2026)) && (widget->toolTip().size() <= text.size() || widget->toolTip() == text))
            problem(widget, QStringLiteral("elided without the whole text in its tooltip"));
        if (widget->fontMetrics().height() > widget->contentsRect().height())
            problem(widget, QStringLiteral("not high enough"));
    }

    void checkInsideItsParent(QWidget *widget)
    {
        const QWidget *parent = widget->parentWidget();
        if (!parent->rect().contains(widget->geometry()))
            problem(widget, QStringLiteral("reaches out of %1").arg(parent->objectName()));
    }

    // The text's colour against what lies under it.
    void checkContrast(QWidget *widget)
    {
        QColor background;
        QWidget *parent = widget->parentWidget();
        if (qobject_cast<QLabel *>(widget)) {
            const QImage with = rendered(parent, widget->geometry());
            widget->hide();
            const QImage without = rendered(parent, widget->geometry());
            widget->show();
            background = mostFrequent(without, with);
        } else if (qobject_cast<QPushButton *>(widget) || qobject_cast<QComboBox *>(widget)) {
            // A face of its own, drawn in the palette's colours.
            background = widget->palette().color(QPalette::Button);
        } else {
            background = mostFrequent(rendered(parent, widget->geometry()));
        }
        const QColor text = widget->palette().color(widget->foregroundRole());
        const double ratio = contrast(text, background);
        if (ratio < 4.5)
            problem(
                widget,
                QStringLiteral("contrast %1:1 (%2 on %3)").arg(ratio, 0, 'f', 1).arg(text.name(), background.name()));
    }

    void checkApart(const QList<QWidget *> &texts, QWidget *root)
    {
        for (QWidget *one : texts) {
            for (QWidget *other : texts) {
                if (one->objectName() >= other->objectName() || one->isAncestorOf(other) || other->isAncestorOf(one))
                    continue;
                const QRect a(one->mapTo(root, QPoint()), one->size());
                const QRect b(other->mapTo(root, QPoint()), other->size());
                const QString pair = one->objectName() + u'+' + other->objectName();
                if (a.intersects(b) && !m_overlaps.contains(pair))
                    m_problems.append(
                        QStringLiteral("%1: %2 runs into %3").arg(m_state, one->objectName(), other->objectName()));
            }
        }
    }

    QString m_state;
    QStringList m_overlaps;
    QStringList m_problems;
};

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
        control<QWidget>(&window, "closeSettingsButton"),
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
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("dark");
    for (const char *locale : {"cs_CZ.UTF-8", "en_US.UTF-8", "C"}) {
        for (const char *scale : {"1", "1.5", "2"})
            QTest::addRow("%s, scale %s", locale, scale) << locale << scale << false;
    }
    QTest::newRow("dark, cs_CZ.UTF-8, scale 1") << "cs_CZ.UTF-8"
                                                << "1" << true;
    QTest::newRow("dark, en_US.UTF-8, scale 2") << "en_US.UTF-8"
                                                << "2" << true;
    QTest::newRow("dark, C, scale 1.5") << "C"
                                        << "1.5" << true;
}

void tst_Readability::everyTextIsWholeAndReadable()
{
    QFETCH(QString, locale);
    QFETCH(QString, scale);
    QFETCH(bool, dark);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kWalkVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    QTemporaryDir config;
    if (dark) {
        // A real dark palette: the qt6ct platform theme with its "darker" scheme.
        QVERIFY(QDir(config.path()).mkpath(QStringLiteral("qt6ct")));
        QFile settings(config.filePath(QStringLiteral("qt6ct/qt6ct.conf")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\n"
                       "style=Fusion\n");
        settings.close();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("qt6ct"));
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(120000));
    const QStringList problems = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &problem : problems)
        qWarning("%s", qPrintable(problem));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, "see the problems above");
}

int main(int argc, char *argv[])
{
    return testsupport::runWidgetTest(argc, argv, [&] {
        if (qEnvironmentVariableIsSet(kWalkVariable))
            return walk();
        tst_Readability test;
        return QTest::qExec(&test, argc, argv);
    });
}

#include "tst_readability.moc"
