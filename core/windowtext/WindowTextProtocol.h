#pragma once

// The window-text protocol's names on the session bus, as both sides know
// them: the publisher speaks it with Qt D-Bus, the finder with sd-bus. The
// interface itself is declared in platform/windowtext/local.WindowText.Publisher.xml.
namespace core::windowtext {

// Bus names of publishers are this prefix followed by ".p" and the process id.
constexpr const char *kServicePrefix = "local.WindowText";
constexpr const char *kObjectPath = "/local/WindowText";
constexpr const char *kInterface = "local.WindowText.Publisher";

} // namespace core::windowtext
