/*
 * Works through the home screen's offers one tap at a time. Tick looks at the chest room first,
 * then the bonus offer, and returns true while either holds the screen; an advert on top makes it
 * wait without tapping. Each handler takes the first usable button not yet tried, taps it and lets
 * Settled decide whether to move on or tap it again; with none left it presses the button that
 * leaves. The tried lists are emptied once their screen is gone, so the next visit starts afresh.
 */
#include "game/ai/OfferBot.h"

#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/ai/ButtonTap.h"
#include "game/base/GameContext.h"
#include "game/core/Game.h"
#include "game/progression/ChestManager.h"
#include "game/progression/UI_ChestButton.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/VXManager.h"
#include "game/ui/BMReward.h"
#include "game/ui/BonusButton.h"
#include "game/ui/MenuHome.h"

#include <algorithm>

namespace Kestrune {
namespace {

template <class T>
bool Tried(const std::vector<ash::Ref<T>>& tried, const T* item) {
    return std::find(tried.begin(), tried.end(), ash::Ref<T>(const_cast<T*>(item))) != tried.end();
}

}  // namespace

bool OfferBot::Tick(ash::Scene& scene) {
    const GameContext& context = GameContext::Of(scene);
    const double now = scene.GetApplication().GetTime().RealTime();
    // While an advert covers the screen the only thing to do is to watch it.
    const GameUtils::VXManager* root = context.services.vxManager.Get();
    const GameUtils::AdsManager* ads = root ? root->adsManager().Get() : nullptr;
    const bool adOnScreen = ads && ads->IsInterstitialOrRewardedVisible();
    const ChestManager* room = ChestManager::Instance(context).Get();
    if (room && room->IsOpen()) return adOnScreen || InChestRoom(scene, now);
    _triedChests.clear();
    const Game* game = context.services.game.Get();
    const auto* home = game ? dynamic_cast<MenuHome*>(game->menuHome.Get()) : nullptr;
    const auto* offer = home ? dynamic_cast<BMReward*>(home->bonusMenu.Get()) : nullptr;
    const bool playShown = home && home->bPlay && home->bPlay->GetNode().ActiveSelf();
    // A visible play button means the offer is over, even if its menu is still displayed.
    if (!offer || !offer->IsDisplayed() || !home->IsDisplayed() || playShown) {
        _triedBonuses.clear();
        return false;
    }
    return adOnScreen || OnBonusOffer(scene, now);
}

bool OfferBot::Settled(ash::Scene& scene, bool given, int& taps) const {
    const GameUtils::VXManager* root = GameContext::Of(scene).services.vxManager.Get();
    const GameUtils::AdsManager* ads = root ? root->adsManager().Get() : nullptr;
    // The count rises only when nothing was given and no rewarded video shows: with MAX_TAPS at 8,
    // the eighth such try gives up on the button. Both handlers share the counter, so it is zeroed
    // here for the next button.
    if (given || (ads && ads->rewardedVisible()) || ++taps >= MAX_TAPS) {
        taps = 0;
        return true;
    }
    return false;
}

bool OfferBot::InChestRoom(ash::Scene& scene, double now) {
    // Still true between taps, so play stays held back during the wait.
    if (now - _lastTap < TAP_INTERVAL) return true;
    ChestManager& room = *ChestManager::Instance(GameContext::Of(scene));
    for (const ash::Ref<UI_ChestButton>& button : room.Buttons()) {
        UI_ChestButton* b = button.Get();
        if (!b || !b->IsEnabled() || Tried(_triedChests, b) || !b->GetButton()) continue;
        if (TapButton(scene, *b->GetButton())) _lastTap = now;
        // The enabled state is read after the tap: a chest that has just become disabled counts as
        // given.
        if (Settled(scene, !b->IsEnabled(), _taps)) _triedChests.emplace_back(b);
        return true;
    }
    // Every chest opened or tried: leave (through the interstitial, into play).
    if (ash::Button* next = room._nextButton.Get(); next && TapButton(scene, *next)) _lastTap = now;
    return true;
}

bool OfferBot::OnBonusOffer(ash::Scene& scene, double now) {
    if (now - _lastTap < TAP_INTERVAL) return true;
    const Game* game = GameContext::Of(scene).services.game.Get();
    // Tick calls this only after both casts succeeded, which is why they are dereferenced
    // unchecked.
    auto& offer = *dynamic_cast<BMReward*>(dynamic_cast<MenuHome*>(game->menuHome.Get())->bonusMenu.Get());
    // Must run before the tapping loop, or a second bonus could be taken.
    for (BonusButton* button : offer.bonusBtn()) {
        // One taken: play comes back as the decline button fades.
        if (button->data() && button->data()->IsActive()) return true;
    }
    for (BonusButton* button : offer.bonusBtn()) {
        ash::Button* take = button->bActivate.Get();
        if (!take || !take->interactable || Tried(_triedBonuses, button)) continue;
        if (TapButton(scene, *take)) _lastTap = now;
        if (Settled(scene, button->data() && button->data()->IsActive(), _taps)) _triedBonuses.emplace_back(button);
        return true;
    }
    if (ash::Button* noThanks = offer.bNoThanks.Get(); noThanks && TapButton(scene, *noThanks)) _lastTap = now;
    return true;
}

}  // namespace Kestrune
