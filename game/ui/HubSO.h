#pragma once
#include "engine/scene/Record.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Sprite.h"

#include <glm/vec4.hpp>

#include <string_view>

namespace Kestrune {

/// The look of the in-play monster panel for one monster: its colour and the pictures of its abilities and
/// of its evolved form (whose presence also offers the evolve button).
struct HubSO {
    static constexpr std::string_view kAssetType = "HubSO";

    glm::vec4 hubColor{1.f};
    ash::Asset<ash::Sprite> monsterIcon;
    ash::Asset<ash::Sprite> primaryAbilityIcon;
    ash::Asset<ash::Sprite> secondaryAbilityIcon;
    ash::Asset<ash::Sprite> evolvedMonsterIcon;
    ash::Asset<ash::Sprite> abPrimaryAbilityIcon;
    ash::Asset<ash::Sprite> abSecondaryAbilityIcon;

    ASH_RECORD(HubSO, hubColor, monsterIcon, primaryAbilityIcon, secondaryAbilityIcon, evolvedMonsterIcon,
               abPrimaryAbilityIcon, abSecondaryAbilityIcon)
};

}  // namespace Kestrune
