#include "core/weather/Json.h"

#include <cmath>
#include <string>

namespace core::weather::json {

std::optional<Element> parse(std::string_view text)
{
    if (text.size() > kLargestDocument)
        return std::nullopt;
    // One parser per thread keeps its buffers from one document to the next.
    thread_local simdjson::dom::parser parser(kLargestDocument);
    // The kind of an answer is told from its parsed members, and then the
    // same answer is read: the second parse is skipped. Comparing the text
    // costs a few percent of parsing it.
    thread_local std::string lastText;
    thread_local std::optional<Element> lastRoot;
    if (lastRoot && text == lastText)
        return lastRoot;
    lastRoot.reset();
    Element root;
    if (parser.parse(text.data(), text.size()).get(root) != simdjson::SUCCESS)
        return std::nullopt;
    lastText.assign(text);
    lastRoot = root;
    return root;
}

std::optional<Element> member(std::optional<Element> object, std::string_view key)
{
    simdjson::dom::object members;
    Element value;
    if (!object || object->get(members) != simdjson::SUCCESS || members.at_key(key).get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}

std::optional<Array> array(std::optional<Element> element)
{
    Array items;
    if (!element || element->get(items) != simdjson::SUCCESS)
        return std::nullopt;
    return items;
}

std::optional<Element> at(std::optional<Array> array, std::size_t index)
{
    Element item;
    if (!array || array->at(index).get(item) != simdjson::SUCCESS)
        return std::nullopt;
    return item;
}

std::optional<double> number(std::optional<Element> element)
{
    double value = 0;
    if (!element || element->get_double().get(value) != simdjson::SUCCESS || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::string_view> text(std::optional<Element> element)
{
    std::string_view value;
    if (!element || element->get(value) != simdjson::SUCCESS)
        return std::nullopt;
    return value;
}

bool isObject(std::optional<Element> element)
{
    return element && element->is_object();
}

} // namespace core::weather::json
