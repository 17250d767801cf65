#pragma once

// zdk's exit code, which the viewer reads to say why an update failed.
// The exit code of a run. Zero means the body reached its destination or the
// asked-for box was shown; every other value means nothing was done, and says why.
enum class ExitStatus : int {
    Done = 0,
    // Started with no parameters and no URL setting.
    Warning = 1,
    // No answer: an empty or bad address, connection, time-out, TLS, an
    // answer whose compressed body is not whole; or an answer larger than its limit.
    FetchFailed = 2,
    // An answer whose final status is 299 or above; for 429 (the server asks
    // to be asked less often) with a message, as for any failure to try again later.
    NotDelivered = 3,
    // A window may wait for the body but did not take it: no offered control
    // matched, the receiver refused it or did not confirm in time, or the bus
    // or a publisher did not answer in time, so nobody can tell.
    DeliveryFailed = 4,
    // The file or the clipboard could not be written.
    OutputFailed = 5,
    // The settings file exists but is not read: not a regular file, too large,
    // unreadable; or it replaces the address behind a short form with one that cannot serve.
    SettingsUnreadable = 6,
    // The answer holds no weather a window can show (an HTML page, binary
    // data, a document of another kind), so it was not handed to the window.
    NotWeather = 7,
    // A part of zdk is missing: zdk-weather.so, which reads the weather
    // sources' documents, cannot be loaded.
    PartMissing = 8,
    // No answer because this computer has no connection: the server's name
    // cannot be resolved, or the network cannot be reached.
    NoConnection = 9,
    // The source's observation is not current: older than three hours, or
    // more than ten minutes in the future. Nothing was delivered.
    NotCurrent = 10,
};
