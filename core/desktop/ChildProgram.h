#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// How a program that was run ended.
struct ProgramEnd
{
    // Set when the program could not be started: the system's error number.
    int startError = 0;
    bool finished = false;
    // Ended by a signal; exitCode is then the signal's number.
    bool crashed = false;
    int exitCode = 0;
    // What it wrote to its standard output, when that was asked for.
    std::string output;
};

// Runs a program found on PATH with the given arguments (its name first),
// feeds it `input` and closes its standard input, and waits at most
// timeoutMs for it to end; one that has not ended by then is killed. Its
// standard output is collected when captureOutput is set and goes nowhere
// else; its standard error goes to errorFd (nowhere when -1).
ProgramEnd runProgram(const std::vector<std::string> &arguments, std::string_view input, bool captureOutput,
                      int errorFd, int timeoutMs);

} // namespace core
