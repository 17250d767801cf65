#include "viewer/Settings.h"

#include "viewer/TMain.h"

#include "platform/ProfileFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace {

using Form = Setting::Form;

Setting text(const char *section, const char *key, std::function<QString()> fallback, QLineEdit *TMain::*edit)
{
    return {QLatin1String(section), QLatin1String(key), Form::Text, std::move(fallback),
            [edit](const TMain &w) { return (w.*edit)->text(); },
            [edit](TMain &w, const QString &value) { (w.*edit)->setText(value); }};
}

Setting boolean(const char *section, const char *key, bool fallback, QCheckBox *TMain::*box)
{
    return {QLatin1String(section), QLatin1String(key), Form::Boolean,
            [fallback] { return QString::number(fallback ? 1 : 0); },
            [box](const TMain &w) { return QString::number((w.*box)->isChecked() ? 1 : 0); },
            [box](TMain &w, const QString &value) { (w.*box)->setChecked(value != u"0"); }};
}

// A stored index outside the list leaves the list without a selection.
Setting selection(const char *section, const char *key, QComboBox *TMain::*list)
{
    return {QLatin1String(section), QLatin1String(key), Form::Integer, [] { return QStringLiteral("0"); },
            [list](const TMain &w) { return QString::number((w.*list)->currentIndex()); },
            [list](TMain &w, const QString &value) {
                const int index = value.toInt();
                (w.*list)->setCurrentIndex(index >= 0 && index < (w.*list)->count() ? index : -1);
            }};
}

QString defaultDownloaderPath()
{
    return QDir::currentPath() + QStringLiteral("/zdk");
}

} // namespace

const std::vector<Setting> &settingsTable()
{
    const auto thirty = [] { return QStringLiteral("30"); };
    static const std::vector<Setting> table = {
        text("ZiskDat", "ZDK", defaultDownloaderPath, &TMain::ZDKpath),
        text("Main", "OvzInt", thirty, &TMain::Edit1),
        text("Main", "PocInt", thirty, &TMain::Edit4),
        text("Main", "WCmInt", thirty, &TMain::Edit5),
        boolean("Obecne", "Offline", false, &TMain::CheckBox2),
        boolean("Obecne", "SaveExit", false, &TMain::CheckBox3),
        boolean("Obecne", "StartOvz", true, &TMain::CheckBox4),
        boolean("Obecne", "NeaktPWC", false, &TMain::CheckBox6),
        boolean("Obecne", "StartMin", false, &TMain::CheckBox7),
        text("TinyOvz", "Alpha", [] { return QStringLiteral("200"); }, &TMain::Edit2),
        boolean("TinyOvz", "OpOver", true, &TMain::CheckBox1),
        boolean("TinyOvz", "AOT", true, &TMain::CheckBox5),
        selection("Main", "OnLineOvz", &TMain::ComboBox1),
        selection("Main", "PocWebCam", &TMain::ComboBox2),
    };
    return table;
}

const QStringList &saveOrder()
{
    static const QStringList order = {
        QStringLiteral("OvzInt"),   QStringLiteral("PocInt"),   QStringLiteral("WCmInt"),  QStringLiteral("OnLineOvz"),
        QStringLiteral("PocWebCam"), QStringLiteral("ZDK"),     QStringLiteral("Offline"), QStringLiteral("SaveExit"),
        QStringLiteral("StartOvz"), QStringLiteral("NeaktPWC"), QStringLiteral("StartMin"), QStringLiteral("Alpha"),
        QStringLiteral("OpOver"),   QStringLiteral("AOT"),
    };
    return order;
}

namespace {

const Setting &settingFor(const QString &key)
{
    for (const Setting &setting : settingsTable()) {
        if (setting.key == key)
            return setting;
    }
    Q_UNREACHABLE();
}

} // namespace

void loadSetting(TMain &window, const platform::ProfileFile &file, const QString &key)
{
    const Setting &setting = settingFor(key);
    const QString fallback = setting.defaultValue();
    switch (setting.form) {
    case Form::Text:
        setting.write(window, file.readString(setting.section, setting.key, fallback));
        break;
    case Form::Boolean:
    case Form::Integer:
        setting.write(window, QString::number(file.readInteger(setting.section, setting.key, fallback.toInt())));
        break;
    }
}

void saveSettings(const TMain &window, platform::ProfileFile &file)
{
    for (const QString &key : saveOrder()) {
        const Setting &setting = settingFor(key);
        file.writeString(setting.section, setting.key, setting.read(window));
    }
}
