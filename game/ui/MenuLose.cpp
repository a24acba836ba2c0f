/*
 * Sends the player from a lost level back to Home after an interstitial.
 */
#include "game/ui/MenuLose.h"

#include "game/core/Game.h"
#include "game/ui/AdSteps.h"
#include "game/ui/MenuSounds.h"

namespace Kestrune {

void MenuLose::OnCreate() {
    AMenu::OnCreate();
    if (ash::Button* b = bRetry.Get()) b->onClick.Subscribe(this, [this] { Retry(); });
}

void MenuLose::Retry() {
    PlayClick(*this);
    ash::Ref<Game> target = GAME();
    // The state is checked after the advert, so a game that has already left Lose isn't pulled
    // Home.
    AfterInterstitial(*this, [target] {
        if (Game* game = target.Get(); game && game->state() == Game::States::Lose)
            game->SetState(Game::States::Home);
    });
}

}  // namespace Kestrune
