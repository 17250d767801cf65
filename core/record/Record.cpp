#include "core/record/Record.h"

#include <algorithm>
#include <array>

namespace core {

std::string_view withoutLineEnd(std::string_view record)
{
    while (!record.empty() && (record.back() == '\n' || record.back() == '\r'))
        record.remove_suffix(1);
    return record;
}

std::string extractField(std::string_view text, char separator, int n)
{
    if (n < 1)
        return {};
    std::string field;
    int separators = 0;
    for (const char c : text) {
        if (c == separator) {
            if (++separators == n)
                break;
        } else if (separators == n - 1) {
            field += c;
        }
    }
    return field;
}

std::string withField(std::string_view record, int n, std::string_view value)
{
    if (n < 1)
        return std::string(record);
    std::string result;
    int field = 1;
    std::size_t at = 0;
    for (; field < n; ++field) {
        const std::size_t end = record.find('|', at);
        result.append(record.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        result += '|';
        at = end == std::string_view::npos ? record.size() : end + 1;
    }
    std::copy_if(value.begin(), value.end(), std::back_inserter(result), [](char c) { return c != '|'; });
    const std::size_t end = record.find('|', at);
    if (end != std::string_view::npos)
        result.append(record.substr(end));
    return result;
}

std::string composeRecord(const RecordFields &fields)
{
    const std::array<const std::string *, 14> byNumber = {
        &fields.station,     &fields.windDirection, &fields.windSpeed,  nullptr,
        &fields.cloudiness,  &fields.temperature,   nullptr,            &fields.linkText,
        &fields.forecast,    &fields.linkAddress,   &fields.observedAt, &fields.gusts,
        &fields.presentWeather, &fields.windBearing,
    };
    constexpr std::size_t kClassicFields = 10;
    std::size_t count = byNumber.size();
    while (count > kClassicFields && byNumber[count - 1]->empty())
        --count;
    std::string record;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            record += '|';
        if (byNumber[i])
            std::copy_if(byNumber[i]->begin(), byNumber[i]->end(), std::back_inserter(record),
                         [](char c) { return c != '|'; });
    }
    return record;
}

} // namespace core
