#pragma once

#include <QString>

namespace platform {

// Caption rule: at most the first 10 characters of the wanted caption count;
// letters A to Z compare without regard to case, every other character
// exactly; a wanted text shorter than 10 characters matches only in full.
bool captionMatches(const QString &caption, const QString &wanted);

// Child rule: the whole text, letters A to Z without regard to case.
bool childTextMatches(const QString &text, const QString &wanted);

} // namespace platform
