#include "core/desktop/SessionLock.h"

#include "core/files/Paths.h"
#include "core/text/Unicode.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace core {

namespace {

std::string environmentText(const char *name)
{
    const char *value = std::getenv(name);
    return value ? unicode::readUtf8(value) : std::string();
}

std::string lockFolder()
{
    const std::string runtime = environmentText("XDG_RUNTIME_DIR");
    if (!runtime.empty())
        return runtime;
    const std::string temporary = environmentText("TMPDIR");
    return paths::cleanPath(temporary.empty() ? "/tmp" : temporary);
}

// ":0.0" and "wayland-0" alike, safe in a file name.
std::string displayName()
{
    std::string display = environmentText("WAYLAND_DISPLAY");
    if (display.empty())
        display = environmentText("DISPLAY");
    std::string safe;
    for (std::size_t at = 0; at < display.size();) {
        const char32_t c = unicode::nextCodePoint(display, at);
        if (unicode::isLetterOrNumber(c) && c < 0x10000)
            unicode::appendUtf8(safe, c);
        else if (c == '.' || c == '-')
            safe += char(c);
        else
            safe += c < 0x10000 ? "_" : "__";
    }
    return safe;
}

} // namespace

SessionLock::SessionLock(const std::string &name)
      : m_path(lockFolder() + '/' + name + '-' + std::to_string(::getuid()) + '-' + displayName() + ".lock")
{
}

bool SessionLock::tryLock()
{
    // Kept open across exec: a process that becomes another program, such as
    // the box program, goes on holding it.
    if (!m_file.isOpen())
        m_file.reset(::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600));
    if (!m_file.isOpen())
        return true;
    return ::flock(m_file.get(), LOCK_EX | LOCK_NB) == 0;
}

} // namespace core
