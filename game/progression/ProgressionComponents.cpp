/*
 * Makes the progression types known to the engine in one call, along two routes: components go to
 * the component registry, and authored data files go to the resources object.
 */
#include "game/progression/ProgressionComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "game/progression/Challenge.h"
#include "game/progression/ChallengeCatalogue.h"
#include "game/progression/ChallengeCounters.h"
#include "game/progression/Coin.h"
#include "game/progression/CoinAnimated.h"
#include "game/progression/CoinModule.h"
#include "game/progression/CoinRewardsSO.h"
#include "game/progression/FadeItem.h"
#include "game/progression/GhostSkin.h"
#include "game/progression/MenuAchievement.h"
#include "game/progression/RankTable.h"
#include "game/progression/RankXp.h"
#include "game/progression/SkinCatalogue.h"
#include "game/progression/SkinModule.h"
#include "game/progression/WinCoins.h"
#include "game/progression/BonusKinds.h"
#include "game/progression/BonusModule.h"
#include "game/progression/BonusTable.h"
#include "game/progression/Chest.h"
#include "game/progression/ChestManager.h"
#include "game/progression/ChestRewardTable.h"
#include "game/progression/CoinReward.h"
#include "game/progression/ExcludeBonus.h"
#include "game/progression/RewardController.h"
#include "game/progression/UI_ChestButton.h"

namespace Kestrune {

// A new type needs its header above and one line here, on the route that fits it: a class declared
// with ASH_COMPONENT is registered as a component, a data record such as CoinRewardsSO as a data
// asset.
void RegisterProgressionTypes(ash::Resources& resources) {
    // Held by reference, so the registrations land in the registry of the resources passed in, not
    // in a copy.
    ash::ComponentRegistry& registry = resources.Components();
    registry.Register<CoinModule>();
    registry.Register<Coin>();
    registry.Register<CoinAnimated>();
    registry.Register<WinCoins>();
    resources.RegisterDataAsset<CoinRewardsSO>();
    registry.Register<ChestManager>();
    registry.Register<Chest>();
    registry.Register<UI_ChestButton>();
    registry.Register<RewardController>();
    registry.Register<CoinReward>();
    registry.Register<BonusModule>();
    registry.Register<MonsterBonus>();
    registry.Register<Bear>();
    registry.Register<Hotdog>();
    registry.Register<ExcludeBonus>();
    resources.RegisterDataAsset<ChestRewardTable>();
    resources.RegisterDataAsset<BonusTable>();
    registry.Register<RankXp>();
    registry.Register<MenuAchievement>();
    // The achievement screen looks for both Challenge and FadeItem on each row it instantiates, so
    // its row template relies on these two registrations as well.
    registry.Register<Challenge>();
    registry.Register<FadeItem>();
    registry.Register<ChallengeCounters>();
    // GhostSkin takes the selected skin and its change event from SkinModule, so the two belong
    // together.
    registry.Register<SkinModule>();
    registry.Register<GhostSkin>();
    resources.RegisterDataAsset<RankTable>();
    resources.RegisterDataAsset<ChallengeCatalogue>();
    resources.RegisterDataAsset<SkinCatalogue>();
}

}  // namespace Kestrune
