#pragma once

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

inline QString shown(std::optional<core::weather::UtcTime> at)
{
    if (!at)
        return QStringLiteral("none");
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", at->year, at->month, at->day, at->hour, at->minute);
}
