#pragma once

#include <string>
#include <string_view>

// Addresses as the downloader shows and uses them. Texts are UTF-8.
namespace core {

// The address as it may be shown: without a password.
std::string addressForDisplay(std::string_view url);

// The host an address names, as a web address shows it: in lower case, an
// international name in its own letters under the top-level domains that
// browsers show so, else in its ASCII form. The whole address when it names
// no host.
std::string hostForDisplay(std::string_view url);

// The proxy as the client uses it, "host:port": a proxy that names no port
// gets proxyPort when that is 1 to 65535, else 1080.
std::string proxyAddress(std::string_view proxy, int proxyPort);

} // namespace core
