#pragma once
#include <glm/vec3.hpp>

namespace Kestrune {

/// Gets the player bot's body off an obstacle the path does not know about (a prop or a hazard that the
/// navigation bake left out, a pile of fallen pieces): when the body has pushed the same way for a while
/// without getting anywhere, it steps aside for a moment, to the other side at the next try, and walks on.
/// Without it a level could wait for the watchdog with the bot leaning on a turret.
class BotUnstick {
public:
    /// Seconds of pushing with less than `STUCK_DISTANCE` of ground covered before it steps aside.
    static constexpr double STUCK_SECONDS = 1.5;
    static constexpr float STUCK_DISTANCE = 0.4f;
    static constexpr double SIDESTEP_SECONDS = 1.0;
    /// A steering request at least this strong means the bot wants to travel, not to turn on the spot.
    static constexpr float TRAVEL = 0.9f;

    /// The direction to steer at game time `now` for a body at `position` that wants `wanted`.
    glm::vec3 Adjust(double now, glm::vec3 position, glm::vec3 wanted);
    /// Forgets the watch, for a new level or body.
    void Reset();

private:
    bool _watching = false;
    double _since = 0.0;
    glm::vec3 _anchor{0.f};
    double _sidestepUntil = -1.0;
    glm::vec3 _sidestep{0.f};
    float _side = 1.f;
};

}  // namespace Kestrune
