#include "core/files/WholeFile.h"

#include "core/files/FileDescriptor.h"
#include "core/text/Unicode.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace core {

namespace {

[[noreturn]] void fail(int code)
{
    throw FileError(code, unicode::readUtf8(std::strerror(code)));
}

} // namespace

void writeWholeFile(const std::string &name, std::string_view bytes)
{
    if (name.empty())
        fail(ENOENT);
    FileDescriptor file(::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.isOpen())
        fail(errno);
    if (const int error = writeAll(file.get(), bytes))
        fail(error);
    // Some file systems report a full disk only when the file is closed.
    if (!file.close())
        fail(errno);
}

} // namespace core
