#include "game/ai/BotUnstick.h"

#include <glm/geometric.hpp>

namespace Kestrune {

glm::vec3 BotUnstick::Adjust(double now, glm::vec3 position, glm::vec3 wanted) {
    if (now < _sidestepUntil) return _sidestep;
    glm::vec3 flat(wanted.x, 0.f, wanted.z);
    if (glm::length(flat) < TRAVEL) {
        _watching = false;
        return wanted;
    }
    if (!_watching || now < _since) {
        _watching = true;
        _since = now;
        _anchor = position;
        return wanted;
    }
    if (now - _since < STUCK_SECONDS) return wanted;
    glm::vec3 moved = position - _anchor;
    moved.y = 0.f;
    _since = now;
    _anchor = position;
    if (glm::length(moved) >= STUCK_DISTANCE) return wanted;
    // A quarter turn from where it pushes, alternating sides so that a corner does not hold it twice.
    const glm::vec3 along = glm::normalize(flat);
    _sidestep = glm::vec3(-along.z, 0.f, along.x) * _side;
    _side = -_side;
    _sidestepUntil = now + SIDESTEP_SECONDS;
    return _sidestep;
}

void BotUnstick::Reset() { *this = BotUnstick{}; }

}  // namespace Kestrune
