#pragma once

#include <stdexcept>
#include <string>

namespace core {

// The one kind of error the rules raise. The message is UTF-8 text for a
// person; the Qt side turns it into its own error at the edge.
class Error : public std::runtime_error
{
public:
    explicit Error(const std::string &message) : std::runtime_error(message) {}
};

} // namespace core
