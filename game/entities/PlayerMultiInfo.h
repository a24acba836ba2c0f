#pragma once
#include <memory>
#include <string>

namespace ash {
struct Sprite;
}

namespace Kestrune {

/// What a name tag shows: a country flag and a player handle.
struct PlayerMultiInfo {
    std::shared_ptr<const ash::Sprite> flag;
    std::string pseudo;
};

}  // namespace Kestrune
