#include "core/Wait.h"

#include <cerrno>
#include <ctime>

namespace kv {

namespace {

void Rest(int microseconds)
{
    struct timespec left {};
    left.tv_sec = microseconds / 1000000;
    left.tv_nsec = static_cast<long>(microseconds % 1000000) * 1000;
    // A signal cuts the rest short: the rest of it is taken still.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace

bool WaitUntil(const TWaitBound& bound, const std::function<bool()>& done)
{
    for (int tried = 1;; ++tried) {
        if (done())
            return true;
        if (tried >= bound.Tries)
            return false;
        Rest(bound.RestMicroseconds);
    }
}

} // namespace kv
