#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace platform {
class ProfileFile;
}

// One setting: where it lives in the settings file and which control of the
// main window holds it while the program runs (found by object name). Load and
// save both go through this one table.
struct Setting
{
    enum class Form { Text, Boolean, Integer };

    QString section;
    QString key;
    Form form;
    std::function<QString()> defaultValue;
    std::function<QString(const QWidget &)> read;
    std::function<void(QWidget &, const QString &)> write;
};

// In the order of loading.
const std::vector<Setting> &settingsTable();

// The keys in the order in which a save writes them.
const QStringList &saveOrder();

// Loads one setting from the file into its control.
void loadSetting(QWidget &window, const platform::ProfileFile &file, const QString &key);

// Writes one setting's key.
void writeSetting(const QWidget &window, platform::ProfileFile &file, const QString &key);

// Writes every setting, each straight to the file; the first failing write
// raises and leaves the keys after it unwritten.
void writeSettings(const QWidget &window, platform::ProfileFile &file);
