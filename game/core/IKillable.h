#pragma once

namespace Kestrune {

/// Something a kill volume can kill outright, whatever its hit points or invincibility. The hit-point
/// model's damageable entities implement it.
class IKillable {
public:
    virtual ~IKillable() = default;
    virtual void Kill() = 0;
};

}  // namespace Kestrune
