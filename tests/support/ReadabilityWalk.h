#pragma once

#include "platform/ElidingComboBox.h"
#include "tests/support/WidgetTestMain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cmath>

// Whether the texts of a window can be read: whole (or elided with the whole
// text in its tooltip), clear of their neighbours, and in colours that stand
// apart from their background. Conditions that Qt takes only at start
// (locale, scale, colour scheme) each need a process of their own: a test
// runs itself again as a child (problemsInChild) that walks its windows.
namespace readability {

// Contrast ratio of two colours (relative luminance, sRGB).
inline double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

inline double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

inline QColor mostFrequent(const QImage &image, const QImage &mask = {})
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

inline QImage rendered(QWidget *parent, const QRect &area)
{
    return parent->grab(area)
        .toImage()
        .convertToFormat(QImage::Format_RGB32)
        .scaled(area.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A text as shown where "&" marks the shortcut letter: "&Hledat" shows as
// "Hledat" (the letter underlined), "&&" as "&".
inline QString withoutShortcutMark(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

inline QString textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        if (!label->pixmap().isNull())
            return {};
        // A label marks a shortcut only for the control it names.
        return label->buddy() ? withoutShortcutMark(label->text()) : label->text();
    }
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return withoutShortcutMark(button->text());
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return withoutShortcutMark(group->title());
    // What the list shows, which may be its current text elided.
    if (const auto *list = qobject_cast<const platform::ElidingComboBox *>(widget))
        return list->shownText();
    return {};
}

// The width a control has for its text, and the width its text takes.
inline std::pair<int, int> roomAndNeed(const QWidget *widget, const QString &text)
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

class ReadabilityWalk
{
public:
    explicit ReadabilityWalk(QString state) : m_state(std::move(state)) { }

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
        // A text that ends in an ellipsis of its own ("Přidat stanici…") is
        // whole: the accessible name says so.
        if (text.endsWith(QChar(0x2026)) && widget->accessibleName() != text
            && (widget->toolTip().size() <= text.size() || widget->toolTip() == text))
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
    // A control that cannot be used now is exempt, as in the common
    // accessibility rules: its greyed text says just that.
    void checkContrast(QWidget *widget)
    {
        if (!widget->isEnabled())
            return;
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
// Runs this test program again, with `variable` set, under a locale, a scale
// and, when dark, a real dark palette (the qt6ct platform theme with its
// "darker" scheme). The child prints one problem a line and ends with 0 when
// it found none. Returns the problems, or why the child gave none.
inline QStringList problemsInChild(const char *variable, const QString &locale, const QString &scale, bool dark)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(variable), QStringLiteral("1"));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    QTemporaryDir config;
    if (dark) {
        QFile settings(config.filePath(QStringLiteral("qt6ct/qt6ct.conf")));
        if (!QDir(config.path()).mkpath(QStringLiteral("qt6ct")) || !settings.open(QIODevice::WriteOnly))
            return {QStringLiteral("the dark scheme's settings cannot be written in %1").arg(config.path())};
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
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return {QStringLiteral("the child did not end within two minutes")};
    }
    QStringList problems = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (problems.isEmpty() && (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0))
        problems.append(QStringLiteral("the child ended with status %1 and named no problem").arg(child.exitCode()));
    return problems;
}

// A table of conditions for problemsInChild: its columns, and one row.
inline void addConditionColumns()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("dark");
}

inline void addCondition(const char *locale, const char *scale, bool dark)
{
    QTest::addRow("%s%s, scale %s", dark ? "dark, " : "", locale, scale) << locale << scale << dark;
}

// The check of one row of that table: each problem the child names is a
// warning, and any of them fails the row.
inline void checkConditionInChild(const char *variable)
{
    QFETCH(QString, locale);
    QFETCH(QString, scale);
    QFETCH(bool, dark);
    const QStringList problems = problemsInChild(variable, locale, scale, dark);
    for (const QString &problem : problems)
        qWarning("%s", qPrintable(problem));
    QVERIFY2(problems.isEmpty(), "see the problems above");
}

} // namespace readability

// The main() of a widget test that walks its windows in a child: with
// `variable` set, the program is that child and runs `walk` alone.
#define READABILITY_TEST_MAIN(TestObject, variable, walk)                                                              \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        return testsupport::runWidgetTest(argc, argv, [&] {                                                            \
            if (qEnvironmentVariableIsSet(variable))                                                                   \
                return walk();                                                                                         \
            TestObject test;                                                                                           \
            return QTest::qExec(&test, argc, argv);                                                                    \
        });                                                                                                            \
    }
