#include "core/layout/ProgramLayout.h"

#include "core/files/Paths.h"
#include "core/text/Unicode.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace core {

namespace {

// One folder for both programs, so that a user finds zdk.ini beside ovzdusak2.ini.
constexpr const char *kFolderName = "ovzdusak2";

std::string shippedFolderOf(const std::string &executable)
{
    return paths::cleanPath(paths::absoluteFolder(executable) + "/../share/" + kFolderName);
}

std::string environmentText(const char *name)
{
    const char *value = std::getenv(name);
    return value ? unicode::readUtf8(value) : std::string();
}

std::string homeFolder()
{
    const std::string home = environmentText("HOME");
    return paths::cleanPath(home.empty() ? "/" : home);
}

// A base folder of the XDG rules: the variable, else the folder under home.
std::string baseFolder(const char *variable, const char *underHome)
{
    const std::string named = environmentText(variable);
    return named.empty() ? homeFolder() + underHome : named;
}

} // namespace

ProgramLayout ProgramLayout::current()
{
    return ProgramLayout(runningExecutable());
}

// Root may write anywhere, /usr/bin included: the shipped folder beside an
// installed tree is what tells it apart from a portable folder.
ProgramLayout::ProgramLayout(std::string executablePath)
      : m_executable(std::move(executablePath)),
        m_installed(paths::isDirectory(shippedFolderOf(m_executable))
                    || !paths::isWritable(paths::absoluteFolder(m_executable)))
{
}

std::string ProgramLayout::executableFolder() const
{
    return paths::absoluteFolder(m_executable);
}

std::string ProgramLayout::settingsFile() const
{
    if (!m_installed)
        return m_executable + ".ini";
    return userConfigFolder() + '/' + paths::fileName(m_executable) + ".ini";
}

std::string ProgramLayout::settingsFileToRead() const
{
    const std::string own = settingsFile();
    if (!m_installed || paths::exists(own))
        return own;
    const std::string shipped = shippedFolder() + '/' + paths::fileName(own);
    return paths::exists(shipped) ? shipped : own;
}

std::string ProgramLayout::dataFolder() const
{
    return m_installed ? userDataFolder() + "/Data" : paths::currentFolder() + "/Data";
}

std::string ProgramLayout::helpFolder() const
{
    return m_installed ? shippedFolder() + "/help" : paths::currentFolder() + "/Data";
}

std::string ProgramLayout::mapFolder() const
{
    return m_installed ? shippedFolder() + "/map" : paths::currentFolder() + "/Data";
}

std::string ProgramLayout::orpBoundariesFile() const
{
    return (m_installed ? shippedFolder() : executableFolder()) + "/hranice-orp.txt";
}

std::string ProgramLayout::defaultDownloader() const
{
    return (m_installed ? executableFolder() : paths::currentFolder()) + "/zdk";
}

std::string ProgramLayout::shippedFolder() const
{
    return shippedFolderOf(m_executable);
}

std::string userConfigFolder()
{
    return baseFolder("XDG_CONFIG_HOME", "/.config") + '/' + kFolderName;
}

std::string userDataFolder()
{
    return baseFolder("XDG_DATA_HOME", "/.local/share") + '/' + kFolderName;
}

std::string userCacheFolder()
{
    return baseFolder("XDG_CACHE_HOME", "/.cache") + '/' + kFolderName;
}

std::string userStateFolder()
{
    return baseFolder("XDG_STATE_HOME", "/.local/state") + '/' + kFolderName;
}

std::string runningExecutable()
{
    char resolved[PATH_MAX];
    if (::realpath("/proc/self/exe", resolved))
        return resolved;
    const ssize_t length = ::readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    return length > 0 ? std::string(resolved, std::size_t(length)) : std::string();
}

} // namespace core
