/*
 * Supplies names and flags for ghost tags: random draws from a fixed list and from the authored
 * sprites, and a lookup by language code for the player's own flag.
 */
#include "game/entities/MultiplayerInfo.h"

#include "engine/core/Random.h"
#include "game/publisher/VXDataManager.h"
#include "game/publisher/VXManager.h"

#include <algorithm>

namespace Kestrune {

std::string_view MultiplayerInfo::GetRandomPseudo() {
    return PSEUDOS[size_t(GetRandom().Range(0, int(PSEUDOS.size())))];
}

std::shared_ptr<const ash::Sprite> MultiplayerInfo::GetRandomFlag() {
    if (_sprites.empty()) return nullptr;
    return _sprites[size_t(GetRandom().Range(0, int(_sprites.size())))].asset;
}

std::shared_ptr<const ash::Sprite> MultiplayerInfo::GetPlayerFlag() const {
    std::string language = "EN";
    // "EN" stands when either manager is absent.
    if (GameUtils::VXManager* vx = VXMANAGER().Get())
        if (GameUtils::VXDataManager* store = vx->dataManager().Get()) language = store->GetLanguage();
    return FlagFor(language);
}

std::shared_ptr<const ash::Sprite> MultiplayerInfo::FlagFor(std::string_view languageCode) const {
    for (const auto& sprite : _sprites)
        if (sprite && sprite->name == languageCode) return sprite.asset;
    // This check has to come before the index below, where size() - 1 on an empty list would wrap
    // to a huge number. With two flags, min(2, 1) picks the second.
    if (_sprites.empty()) return nullptr;
    return _sprites[std::min(DEFAULT_FLAG_INDEX, _sprites.size() - 1)].asset;
}

}  // namespace Kestrune
