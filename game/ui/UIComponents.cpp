/*
 * Enters the UI's component types in the component registry and HubSO among the data assets, so
 * that templates can name them. It is one flat list with no state of its own; a new UI component
 * that templates should name needs its include and its line here.
 */
#include "game/ui/UIComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "game/ui/BMReward.h"
#include "game/ui/BonusButton.h"
#include "game/ui/BonusMenu.h"
#include "game/ui/ButtonAnimator.h"
#include "game/ui/FocusGroup.h"
#include "game/ui/Finger.h"
#include "game/ui/HpBar.h"
#include "game/ui/HubSO.h"
#include "game/ui/Hud.h"
#include "game/ui/MenuGame.h"
#include "game/ui/MenuHome.h"
#include "game/ui/MenuLose.h"
#include "game/ui/MenuMonster.h"
#include "game/ui/MenuWin.h"
#include "game/ui/MenuSkins.h"
#include "game/ui/RankPanelHost.h"
#include "game/ui/ScreenButton.h"
#include "game/ui/SelectIndicator.h"
#include "game/ui/SkinCard.h"
#include "game/ui/UIAbilityButton.h"
#include "game/ui/UI_MonsterButton.h"
#include "game/ui/UI_MonsterXP.h"
#include "game/ui/WarningBoss.h"

namespace Kestrune {

void RegisterUiTypes(ash::Resources& resources) {
    ash::ComponentRegistry& registry = resources.Components();
    // Button belongs to the engine and may already be in the registry, so it is looked up first;
    // the text must match the name the type registers under. The game's own types below go in
    // without such a check.
    if (!registry.Find("Button")) registry.Register<ash::Button>();
    registry.Register<MenuGame>();
    registry.Register<Hud>();
    registry.Register<UIAbilityButton>();
    registry.Register<HpBar>();
    registry.Register<Finger>();
    registry.Register<SelectIndicator>();
    registry.Register<ButtonAnimator>();
    registry.Register<MenuHome>();
    registry.Register<MenuLose>();
    registry.Register<MenuMonster>();
    registry.Register<UI_MonsterButton>();
    registry.Register<MenuWin>();
    registry.Register<UI_MonsterXP>();
    registry.Register<FocusGroup>();
    registry.Register<WarningBoss>();
    registry.Register<BonusMenu>();
    registry.Register<BMReward>();
    registry.Register<BonusButton>();
    registry.Register<MenuSkins>();
    registry.Register<SkinCard>();
    registry.Register<ScreenButton>();
    registry.Register<RankPanelHost>();
    // HubSO is data rather than a component, so it goes to the resources object and not to the
    // component registry.
    resources.RegisterDataAsset<HubSO>();
}

}  // namespace Kestrune
