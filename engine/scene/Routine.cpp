#include "engine/scene/Routine.h"

#include "engine/core/Log.h"

#include <exception>

namespace ash {

void Routine::promise_type::unhandled_exception() {
    // A throwing routine is a programming error; report it and end that routine, not the game.
    try {
        throw;
    } catch (const std::exception& e) {
        ASH_LOG_ERROR("scene", "routine ended by exception: {}", e.what());
    } catch (...) {
        ASH_LOG_ERROR("scene", "routine ended by unknown exception");
    }
}

}  // namespace ash
