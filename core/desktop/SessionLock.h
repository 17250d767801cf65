#pragma once

#include "core/files/FileDescriptor.h"

#include <string>

namespace core {

// A lock that one process of the user's desktop session holds at a time: a
// locked file in $XDG_RUNTIME_DIR (else the temporary folder), one per
// display. The system lets it go when its holder ends, even when killed, so
// it never stays taken. A holder that executes another program passes it on.
class SessionLock
{
public:
    explicit SessionLock(const std::string &name);

    // Takes the lock without waiting; false while another process holds it.
    // When the lock file cannot be had at all, nobody can hold it: true.
    bool tryLock();

private:
    std::string m_path;
    FileDescriptor m_file;
};

} // namespace core
