#pragma once

#include <chrono>
#include <cstdint>

namespace core {

// A moment on the monotonic clock by which something must be over.
class Deadline
{
public:
    explicit Deadline(int ms) : m_end(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}

    bool hasExpired() const { return std::chrono::steady_clock::now() >= m_end; }
    // Milliseconds left, rounded up; zero once expired.
    std::int64_t remainingMs() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(m_end - std::chrono::steady_clock::now());
        return left.count() <= 0 ? 0 : (left.count() + 999999) / 1000000;
    }

private:
    std::chrono::steady_clock::time_point m_end;
};

} // namespace core
