#pragma once

#include "core/warnings/PlaceWarnings.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <chrono>
#include <vector>

// The fixtures are templates: "{{t-30}}" is half an hour before the moment
// the test fills them at, written as the service writes times (local time
// with its offset, "2026-07-17T17:07:33+02:00").

inline QDateTime wholeSecondNow()
{
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

inline QString capTime(const QDateTime &at)
{
    return at.toOffsetFromUtc(at.offsetFromUtc()).toString(Qt::ISODate);
}

inline core::warnings::Moment momentOf(const QDateTime &at)
{
    return core::warnings::Moment(std::chrono::seconds(at.toSecsSinceEpoch()));
}

inline QByteArray filledTemplate(QString text, const QDateTime &base)
{
    static const QRegularExpression mark(QStringLiteral("\\{\\{t([+-]\\d+)\\}\\}"));
    for (auto match = mark.match(text); match.hasMatch(); match = mark.match(text))
        text.replace(match.capturedStart(), match.capturedLength(),
                     capTime(base.addSecs(match.captured(1).toLongLong() * 60)));
    return text.toUtf8();
}

inline QByteArray filledFixture(const QString &name, const QDateTime &base)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(name));
    return filledTemplate(QString::fromUtf8(file.readAll()), base);
}

inline QString levelText(core::warnings::WarningLevel level)
{
    return QString::fromUtf8(core::warnings::levelName(level).data(),
                             qsizetype(core::warnings::levelName(level).size()));
}

// "oranžová Velmi silné bouřky", with " (později)" for one that starts later.
inline QString shown(const core::warnings::Warning &warning)
{
    return levelText(warning.level) + u' ' + QString::fromStdString(warning.event)
        + (warning.upcoming ? QStringLiteral(" (později)") : QString());
}

inline QStringList shown(const std::vector<core::warnings::Warning> &warnings)
{
    QStringList lines;
    for (const auto &warning : warnings)
        lines << shown(warning);
    return lines;
}
