#pragma once

#include <string>
#include <vector>

// The command line as the downloader reads it, parameters numbered from 1.
// The words are compared exactly: "VER" or "Help" are addresses. Parameters
// are kept as the bytes given, so that a file name that is no valid text in
// the locale's encoding is still written under that name.
class Parameters
{
public:
    // The arguments after the program's name. Empty ones are skipped, as an
    // empty pair of quotes is on a command line.
    explicit Parameters(const std::vector<std::string> &arguments);

    bool isEmpty() const { return m_list.empty(); }
    int count() const { return int(m_list.size()); }
    // As UTF-8 text; beyond the last parameter: the empty text.
    std::string at(int number) const;

    bool asksForVersion() const { return at(1) == "ver"; }
    bool asksForHelp() const { return at(1) == "help"; }
    // Handed to the HTTP client unchanged.
    std::string address() const { return at(1); }
    // Otherwise the body goes to the clipboard when no window takes it.
    bool wantsFile() const { return at(2) == "W"; }
    // Parameter 3 and the non-empty ones of 4 to 7, one blank between: an
    // unquoted name with blanks arrives in pieces. As given, and as shown.
    std::string fileName() const;
    std::string fileNameForDisplay() const;

private:
    const std::string &word(int number) const;

    std::vector<std::string> m_list;
};
