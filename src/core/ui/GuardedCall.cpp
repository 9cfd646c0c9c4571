#include "core/ui/GuardedCall.h"

#include <exception>

#include "core/Errors.h"
#include "core/UserInterface.h"

namespace kv {

bool GuardedCall(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const EKorvaneError& e) {
        MessageSink().ShowPlainError(e.what());
    } catch (const std::exception& e) {
        MessageSink().ShowPlainError(e.what());
    }
    return false;
}

} // namespace kv
