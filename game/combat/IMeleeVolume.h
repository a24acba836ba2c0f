#pragma once

namespace Kestrune {

/// A monster's melee hit volume as the possession rules see it: a rival's monster strikes weaker.
class IMeleeVolume {
public:
    virtual ~IMeleeVolume() = default;
    /// Divides the damage of one entry by `divisor`.
    virtual void WeakenBy(float divisor) = 0;
};

}  // namespace Kestrune
