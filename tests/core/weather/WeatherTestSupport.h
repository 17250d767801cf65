#pragma once

#include "core/weather/IsoTime.h"
#include "core/weather/Observation.h"

#include <QFile>
#include <QString>
#include <optional>
#include <string>

// Fixture files and a readable form of optional values, so that a table row
// can say "none" where a reader must give nothing.
inline std::string fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(name));
    return file.readAll().toStdString();
}

inline QString shown(std::optional<double> value)
{
    return value ? QString::number(*value, 'f', 2) : QStringLiteral("none");
}

inline QString shown(std::optional<int> value)
{
    return value ? QString::number(*value) : QStringLiteral("none");
}

inline QString shown(const std::optional<std::string> &value)
{
    return value ? QString::fromStdString(*value) : QStringLiteral("none");
}

inline QString shown(std::optional<std::chrono::sys_seconds> at)
{
    return at ? QString::fromStdString(core::weather::isoUtcText(*at)) : QStringLiteral("none");
}

// A moment in UTC from its ISO text: "2024-01-15T13:00:00Z".
inline std::chrono::sys_seconds isoUtc(const char *text)
{
    const auto at = core::weather::utcFromIsoText(text);
    if (!at)
        qFatal("%s is no time", text);
    return *at;
}
