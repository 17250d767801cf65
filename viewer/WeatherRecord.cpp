#include "viewer/WeatherRecord.h"

#include "core/record/FieldValues.h"
#include "core/record/Record.h"

#include <QUrl>

QString withoutLineEnd(const QString &record)
{
    const std::string text = record.toStdString();
    return QString::fromStdString(std::string(core::withoutLineEnd(text)));
}

QString extractField(const QString &text, char separator, int n)
{
    return QString::fromStdString(core::extractField(text.toStdString(), separator, n));
}

std::optional<int> temperatureValue(const QString &field)
{
    return core::temperatureValue(field.toStdString());
}

bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}
