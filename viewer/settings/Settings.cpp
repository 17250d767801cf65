/*
 * Ties keys of the settings file to controls of the main window, which it finds by object name.
 * Each table row holds a default, a function that reads the control and one that writes it, and
 * both pass the value as text. Loading goes from the file through a row's write into the control;
 * saving goes from the control through its read into the file. Loading follows the table and
 * saving follows saveOrder, so a new setting needs an entry in both lists. The controls must exist
 * before anything is loaded or saved.
 */
#include "viewer/settings/Settings.h"

#include "platform/ProfileFile.h"
#include "platform/ProgramLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

namespace {

using Form = Setting::Form;

// The control that holds a setting, by its object name.
template <typename Control>
Control *holder(const QWidget &window, const char *name)
{
    // The search goes down through nested children, so a control inside a group box is found from
    // the window as well.
    auto *control = window.findChild<Control *>(QLatin1String(name));
    Q_ASSERT(control);
    return control;
}

// The two lambdas keep the pointer to the control's name, not its characters, so the name must
// outlive the table, as a string literal does.
Setting text(const char *section, const char *key, std::function<QString()> fallback, const char *edit)
{
    return {QLatin1String(section),
            QLatin1String(key),
            Form::Text,
            std::move(fallback),
            [edit](const QWidget &w) { return holder<QLineEdit>(w, edit)->text(); },
            [edit](QWidget &w, const QString &value) { holder<QLineEdit>(w, edit)->setText(value); }};
}

// Ticked is "1" and clear is "0" on the way out; on the way in anything but "0" ticks the box, so
// a stored 2 does too.
Setting boolean(const char *section, const char *key, std::function<bool()> fallback, const char *box)
{
    return {QLatin1String(section),
            QLatin1String(key),
            Form::Boolean,
            [fallback] { return QString::number(fallback() ? 1 : 0); },
            [box](const QWidget &w) { return QString::number(holder<QCheckBox>(w, box)->isChecked() ? 1 : 0); },
            [box](QWidget &w, const QString &value) { holder<QCheckBox>(w, box)->setChecked(value != u"0"); }};
}

// A stored index outside the list leaves the list without a selection.
Setting selection(const char *section, const char *key, const char *list)
{
    return {QLatin1String(section),
            QLatin1String(key),
            Form::Integer,
            [] { return QStringLiteral("0"); },
            [list](const QWidget &w) { return QString::number(holder<QComboBox>(w, list)->currentIndex()); },
            [list](QWidget &w, const QString &value) {
                // The list must be filled first: with no entries, each index ends as -1. With 5
                // entries, 4 selects the last one, while 5 clears the selection. A list without a
                // selection is saved as "-1", which loads back as none.
                auto *combo = holder<QComboBox>(w, list);
                const int index = value.toInt();
                combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
            }};
}

QString defaultDownloaderPath()
{
    return platform::ProgramLayout::current().defaultDownloader();
}

std::function<bool()> always(bool value)
{
    return [value] { return value; };
}

// A new installation keeps what the user chose; a settings file from before
// keeps its own choice, which was "no" unless it says otherwise.
bool isNewInstallation()
{
    // The table keeps this function, not its answer, so the file is looked for at each load of
    // SaveExit, and the default can change once a first save has created the file.
    return !QFileInfo::exists(platform::settingsFilePath());
}

} // namespace

const std::vector<Setting> &settingsTable()
{
    const auto thirty = [] { return QStringLiteral("30"); };
    // Built on the first call and kept until the program ends, so the references settingFor
    // returns stay valid.
    static const std::vector<Setting> table = {
        text("ZiskDat", "ZDK", defaultDownloaderPath, "downloaderPathEdit"),
        text("Main", "OvzInt", thirty, "updateIntervalEdit"),
        text("Main", "PocInt", thirty, "forecastIntervalEdit"),
        text("Main", "WCmInt", thirty, "webcamIntervalEdit"),
        boolean("Obecne", "Offline", always(false), "offlineCheck"),
        boolean("Obecne", "SaveExit", isNewInstallation, "saveOnExitCheck"),
        boolean("Obecne", "StartOvz", always(true), "updateAtStartCheck"),
        boolean("Obecne", "NeaktPWC", always(false), "noPageRefreshCheck"),
        boolean("Obecne", "StartMin", always(false), "startMinimizedCheck"),
        text(
            "TinyOvz", "Alpha", [] { return QStringLiteral("200"); }, "opacityEdit"),
        boolean("TinyOvz", "OpOver", always(true), "opaqueOnHoverCheck"),
        boolean("TinyOvz", "AOT", always(true), "stayOnTopCheck"),
        selection("Main", "OnLineOvz", "stationCombo"),
        selection("Main", "PocWebCam", "pageCombo"),
    };
    return table;
}

const QStringList &saveOrder()
{
    // Only keys listed here are written by writeSettings; a setting that is in the table alone
    // would be loaded but left out of a full save.
    static const QStringList order = {
        QStringLiteral("OvzInt"),    QStringLiteral("PocInt"),    QStringLiteral("WCmInt"),
        QStringLiteral("OnLineOvz"), QStringLiteral("PocWebCam"), QStringLiteral("ZDK"),
        QStringLiteral("Offline"),   QStringLiteral("SaveExit"),  QStringLiteral("StartOvz"),
        QStringLiteral("NeaktPWC"),  QStringLiteral("StartMin"),  QStringLiteral("Alpha"),
        QStringLiteral("OpOver"),    QStringLiteral("AOT"),
    };
    return order;
}

namespace {

// Compares the key without its section, so a key must be unique across all sections.
const Setting &settingFor(const QString &key)
{
    for (const Setting &setting : settingsTable()) {
        if (setting.key == key)
            return setting;
    }
    // Reaching this point is undefined behaviour, so callers may pass only keys the table holds.
    Q_UNREACHABLE();
}

} // namespace

void loadSetting(QWidget &window, const platform::ProfileFile &file, const QString &key)
{
    const Setting &setting = settingFor(key);
    const QString fallback = setting.defaultValue();
    switch (setting.form) {
    case Form::Text:
        setting.write(window, file.readString(setting.section, setting.key, fallback));
        break;
    // Both forms pass through an integer, so write gets plain digits, which the comparison with
    // "0" in boolean relies on. For StartOvz the default "1" goes along as 1, and a result of 0
    // arrives as "0" and clears the box.
    case Form::Boolean:
    case Form::Integer:
        setting.write(window, QString::number(file.readInteger(setting.section, setting.key, fallback.toInt())));
        break;
    }
}

void writeSetting(const QWidget &window, platform::ProfileFile &file, const QString &key)
{
    const Setting &setting = settingFor(key);
    // Numbers and ticks need no case of their own here, because read already returns them as text.
    file.writeString(setting.section, setting.key, setting.read(window));
}

void writeSettings(const QWidget &window, platform::ProfileFile &file)
{
    for (const QString &key : saveOrder()) {
        const Setting &setting = settingFor(key);
        file.writeString(setting.section, setting.key, setting.read(window));
    }
}
