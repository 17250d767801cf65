#include "platform/SessionLock.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

QString lockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

// ":0.0" and "wayland-0" alike, safe in a file name.
QString displayName()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    for (QChar &c : display) {
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-')
            c = u'_';
    }
    return display;
}

} // namespace

SessionLock::SessionLock(const QString &name)
      : m_path(QStringLiteral("%1/%2-%3-%4.lock").arg(lockFolder(), name).arg(::getuid()).arg(displayName()))
{
}

SessionLock::~SessionLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SessionLock::tryLock()
{
    // Kept open across exec: a process that becomes another program, such as
    // the box program, goes on holding it.
    if (m_fd < 0)
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return true;
    return ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

} // namespace platform
