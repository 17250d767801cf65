#include "core/files/WholeFile.h"

#include "core/files/AtomicFile.h"
#include "core/files/FileDescriptor.h"
#include "core/files/Paths.h"
#include "core/text/Unicode.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace core {

namespace {

[[noreturn]] void fail(int code)
{
    throw FileError(code, unicode::readUtf8(std::strerror(code)));
}

void writeInPlace(const std::string &name, std::string_view bytes)
{
    FileDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.isOpen())
        fail(errno);
    if (const int error = writeAll(file.get(), bytes))
        fail(error);
    if (!file.close())
        fail(errno);
}

} // namespace

void writeWholeFile(const std::string &name, std::string_view bytes)
{
    if (name.empty())
        fail(ENOENT);
    struct stat existing{};
    const bool exists = ::stat(name.c_str(), &existing) == 0;
    // A pipe or a device (W /dev/stdout) takes the bytes as they come: only a
    // file can be replaced.
    if (exists && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode))
        return writeInPlace(name, bytes);
    int error = 0;
    if (replaceFile(name, bytes, &error))
        return;
    // A file the user may write in a folder that takes no new file is
    // written in place, as it always was.
    if ((error == EACCES || error == EPERM) && exists && S_ISREG(existing.st_mode) && paths::isWritable(name))
        return writeInPlace(name, bytes);
    fail(error);
}

} // namespace core
