#include "engine/scene/Routine.h"

#include "engine/core/Assert.h"

#include <exception>
#include <string>

namespace ash {

void Routine::promise_type::unhandled_exception() {
    // Game code reports failures, it never throws them: an exception escaping a routine is a programmer
    // mistake, stopped as loudly as a failed assertion. Under a handler that returns, only that routine ends.
    std::string what = "routine ended by an exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what += ": ";
        what += e.what();
    } catch (...) {
    }
    AssertFailed(what, __FILE__, __LINE__);
}

}  // namespace ash
