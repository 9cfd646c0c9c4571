/*
 * Builds the error types. Each one ties a group and key to its arguments, while what() keeps the
 * detail for the log.
 */
#include "core/Errors.h"

#include <utility>

namespace kv {

EKorvaneError::EKorvaneError(std::string group, std::string key, std::vector<std::string> args,
                             const std::string& detail)
    : std::runtime_error(detail.empty() ? group + "/" + key : detail),
      m_group(std::move(group)), m_key(std::move(key)), m_args(std::move(args))
{
}

ERangeError::ERangeError(const std::string& detail) : EKorvaneError("Runtime", "RangeError", {}, detail) {}

EOverflowError::EOverflowError(const std::string& detail)
    : EKorvaneError("Runtime", "OverflowError", {}, detail)
{
}

// The detail is also the single argument, so the message can show it as %1.
EInOutError::EInOutError(const std::string& detail) : EKorvaneError("Runtime", "InOutError", {detail}, detail) {}

EInOutError::EInOutError(std::string group, std::string key, std::vector<std::string> args, const std::string& detail)
    : EKorvaneError(std::move(group), std::move(key), std::move(args), detail)
{
}

EReadError::EReadError(const std::string& detail) : EInOutError(detail) {}

void RethrowAsReadError(const std::string& what)
{
    try {
        throw;
    } catch (const EReadError&) {
        throw;
    } catch (const EKorvaneError& e) {
        // Errors that are not EKorvaneError are not caught here and leave unchanged.
        throw EReadError(what + ": " + e.what());
    }
}

} // namespace kv
