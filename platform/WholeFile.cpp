/*
 * Writes the bytes in a loop, as one write call may take only part of them, and throws the first
 * failure as a FileError.
 */
#include "platform/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void fail(int code)
{
    throw FileError(code, QString::fromLocal8Bit(std::strerror(code)));
}

} // namespace

void writeWholeFile(const QByteArray &name, const QByteArray &bytes)
{
    if (name.isEmpty())
        fail(ENOENT);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(errno);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            // The number is saved before close, which may change errno. A write of 0 bytes sets no
            // errno and is reported as a full disk.
            const int code = step < 0 ? errno : ENOSPC;
            ::close(fd);
            fail(code);
        }
        written += step;
    }
    // Some file systems report a full disk only when the file is closed.
    if (::close(fd) != 0)
        fail(errno);
}

} // namespace platform
