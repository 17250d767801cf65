#include "core/desktop/Clipboard.h"

#include "core/Deadline.h"
#include "core/Limits.h"
#include "core/desktop/ChildProgram.h"
#include "core/files/FileDescriptor.h"
#include "core/files/Paths.h"
#include "core/text/Unicode.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace core {

namespace {

// The default wait for a program to start and to end.
constexpr int kProgramMs = 30000;

// A file nobody else sees, for what xclip says on its standard error.
class ErrorFile
{
public:
    ErrorFile()
    {
        const char *temporary = std::getenv("TMPDIR");
        std::string name = paths::cleanPath(temporary && *temporary ? temporary : "/tmp") + "/zdk.XXXXXX";
        m_file.reset(::mkostemp(name.data(), O_CLOEXEC));
        if (m_file.isOpen())
            ::unlink(name.c_str());
    }

    int fd() const { return m_file.get(); }
    std::string contents() const
    {
        std::string text;
        char buffer[4096];
        ssize_t step = 0;
        for (off_t at = 0; m_file.isOpen() && (step = ::pread(fd(), buffer, sizeof buffer, at)) > 0; at += step)
            text.append(buffer, std::size_t(step));
        return text;
    }

private:
    FileDescriptor m_file;
};

std::string pasted()
{
    const ProgramEnd end = runProgram({"xclip", "-selection", "clipboard", "-o"}, {}, true, -1,
                                      limits::kClipboardConfirmMs);
    if (!end.finished || end.crashed || end.exitCode != 0)
        return {};
    return end.output;
}

// xclip may end before its background child has told the X server that it
// owns the clipboard, so the text is read back until it is the one served.
void confirmServed(std::string_view text)
{
    const Deadline deadline(limits::kClipboardConfirmMs);
    while (pasted() != text) {
        if (deadline.hasExpired())
            throw ClipboardError(ClipboardError::Kind::Failed,
                                 "xclip ended, but the clipboard did not serve the text within "
                                     + std::to_string(limits::kClipboardConfirmMs / 1000) + " s");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

// An X selection lives only as long as its owner. xclip forks a child that
// keeps serving the text after we end; its output goes to files, never to a
// pipe of ours, so that the child never holds our standard output open.
void copyToClipboard(std::string_view text)
{
    const ErrorFile errors;
    const ProgramEnd end = runProgram({"xclip", "-selection", "clipboard", "-i"}, text, false, errors.fd(), kProgramMs);
    if (end.startError != 0)
        throw ClipboardError(ClipboardError::Kind::ProgramMissing,
                             "Cannot start xclip: execvp: " + unicode::readUtf8(std::strerror(end.startError)));
    if (!end.finished || end.crashed || end.exitCode != 0) {
        const std::string said(unicode::trimmed(unicode::readUtf8(errors.contents())));
        throw ClipboardError(ClipboardError::Kind::Failed, "xclip ended with status " + std::to_string(end.exitCode)
                                                               + (said.empty() ? "" : ": " + said));
    }
    confirmServed(text);
}

} // namespace core
