#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace kv {

// Errors carry a message key (group and key of the message table) and its
// arguments rather than a finished text, so they can be shown in the user's
// language where they are caught.
class EKorvaneError : public std::runtime_error {
public:
    EKorvaneError(std::string group, std::string key, std::vector<std::string> args = {},
                  const std::string& detail = {});

    const std::string& Group() const { return m_group; }
    const std::string& Key() const { return m_key; }
    const std::vector<std::string>& Args() const { return m_args; }

private:
    std::string m_group;
    std::string m_key;
    std::vector<std::string> m_args;
};

// An index or value outside its table or range stopped the operation.
class ERangeError : public EKorvaneError {
public:
    explicit ERangeError(const std::string& detail = "range check error");
};

// Integer arithmetic overflowed.
class EOverflowError : public EKorvaneError {
public:
    explicit EOverflowError(const std::string& detail = "arithmetic overflow");
};

// A file could not be opened, created, written or closed.
class EInOutError : public EKorvaneError {
public:
    explicit EInOutError(const std::string& detail);
    // The same with a message of its own in the table.
    EInOutError(std::string group, std::string key, std::vector<std::string> args, const std::string& detail);
};

// A file ended early or held a value no reader accepts.
class EReadError : public EInOutError {
public:
    explicit EReadError(const std::string& detail);
};

// Inside a catch block of a file reader: rethrows the error in flight as an
// EReadError (a reader's one way to refuse), what: and its text kept.
[[noreturn]] void RethrowAsReadError(const std::string& what);

} // namespace kv
