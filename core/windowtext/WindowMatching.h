#pragma once

#include <string_view>

// How the downloader picks the window and the control a record goes to. Texts
// are UTF-8; a character is a UTF-16 code unit, as in the classic design.
namespace core {

// Caption rule: at most the first 10 characters of the wanted caption count;
// letters A to Z compare without regard to case, every other character
// exactly; a wanted text shorter than 10 characters matches only in full.
bool captionMatches(std::string_view caption, std::string_view wanted);

// Child rule: the whole text, letters A to Z without regard to case.
bool childTextMatches(std::string_view text, std::string_view wanted);

} // namespace core
