#include "game/progression/ProgressionComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "game/progression/Coin.h"
#include "game/progression/CoinAnimated.h"
#include "game/progression/CoinModule.h"
#include "game/progression/CoinRewardsSO.h"
#include "game/progression/WinCoins.h"

namespace Kestrune {

void RegisterProgressionTypes(ash::Resources& resources) {
    ash::ComponentRegistry& registry = resources.Components();
    registry.Register<CoinModule>();
    registry.Register<Coin>();
    registry.Register<CoinAnimated>();
    registry.Register<WinCoins>();
    resources.RegisterDataAsset<CoinRewardsSO>();
}

}  // namespace Kestrune
