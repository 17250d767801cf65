#pragma once

// The exit code of a run. Zero means the body reached its destination or the
// asked-for box was shown; every other value means nothing was done, and says why.
enum class ExitStatus : int {
    Done = 0,
    // Started with no parameters and no URL setting.
    Warning = 1,
    // No answer: an empty or bad address, name resolution, connection, time-out.
    FetchFailed = 2,
    // An answer whose final status is 299 or above.
    NotDelivered = 3,
    // A window matched the caption but nothing in it took the text: no child
    // matched, or setting its text failed.
    NoTargetChild = 4,
    // The file or the clipboard could not be written.
    OutputFailed = 5,
};
