#pragma once
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Sprite.h"
#include "game/base/VXSingleton.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace Kestrune {

/// Handles and flags that make the rival ghosts pass for players online. Rivals draw a random handle and a
/// random flag; the player's own tag shows the flag of the device's language.
class MultiplayerInfo : public VXSingleton<MultiplayerInfo> {
    ASH_COMPONENT(MultiplayerInfo)

    static constexpr size_t PSEUDO_COUNT = 375;
    /// Index of the flag used when no flag matches the device's language.
    static constexpr size_t DEFAULT_FLAG_INDEX = 2;
    static const std::array<std::string_view, PSEUDO_COUNT> PSEUDOS;

    /// Flag pictures, each named after the language code it stands for ("EN", "FR", ...).
    std::vector<ash::Asset<ash::Sprite>> _sprites;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _sprites);
    }

    std::string_view GetRandomPseudo();
    /// nullptr when no flag is authored.
    std::shared_ptr<const ash::Sprite> GetRandomFlag();
    /// The flag named like the stored language code ("EN" when none is stored); the flag at
    /// DEFAULT_FLAG_INDEX when none matches (or the last one, when fewer are authored).
    std::shared_ptr<const ash::Sprite> GetPlayerFlag() const;
    std::shared_ptr<const ash::Sprite> FlagFor(std::string_view languageCode) const;
};

}  // namespace Kestrune
