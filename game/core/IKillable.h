#pragma once

namespace Kestrune {

/// Something a kill volume can kill outright, whatever its hit points or invincibility. The hit-point
/// model's damageable entities implement it.
class IKillable {
public:
    virtual ~IKillable() = default;
    virtual void Kill() = 0;
    /// Whether a kill volume takes it. Not what the level fixes in place and that only reaches into the
    /// volume below the floor (a boss's footing sunk under its feet); anything that can fall, can fall in.
    virtual bool FallsIntoKillZones() const { return true; }
};

}  // namespace Kestrune
