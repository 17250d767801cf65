#include "downloader/ZdkSettings.h"

#include "core/Limits.h"
#include "core/profile/ProfileFile.h"
#include "core/text/Unicode.h"

namespace {

std::string problemText(core::FileProblem problem, std::int64_t maxBytes)
{
    switch (problem) {
    case core::FileProblem::NotRegular:
        return "not a regular file";
    case core::FileProblem::TooLarge:
        return "larger than " + std::to_string(maxBytes) + " bytes";
    case core::FileProblem::Unreadable:
    case core::FileProblem::None:
        break;
    }
    return "cannot be opened";
}

} // namespace

SettingsFileError::SettingsFileError(const std::string &path, core::FileProblem problem, std::int64_t maxBytes)
      : Error(core::unicode::readUtf8(path) + ": " + problemText(problem, maxBytes)), m_path(path),
        m_problem(problem), m_maxBytes(maxBytes)
{
}

ZdkSettings readZdkSettings(const std::string &path)
{
    const core::ProfileFile file(path, core::limits::kZdkSettingsBytes);
    const core::FileProblem problem = file.problem();
    if (problem != core::FileProblem::None)
        throw SettingsFileError(path, problem, file.maxBytes());
    const std::string section = "Main";
    const ZdkSettings defaults;
    ZdkSettings settings;
    settings.ip = file.readString(section, "IP", defaults.ip);
    settings.port = file.readInteger(section, "Port", 0);
    settings.url = file.readString(section, "URL", defaults.url);
    settings.program = file.readString(section, "Program", defaults.program);
    settings.edit = file.readString(section, "Edit", defaults.edit);
    for (const AddressKey &address : kAddressKeys) {
        std::string value = file.readString(section, address.key, "");
        if (!value.empty())
            settings.addresses.push_back({&address, std::move(value)});
    }
    return settings;
}
