/*
 * Builds the skin shop and keeps its cards in step with SkinModule, which holds ownership,
 * selection and balance. OnCreate instantiates one card per catalogue skin and names its node
 * after the skin id; Refresh later uses that name to find the skin again. Presses go through Press
 * or UnlockByVideo, which change the module, and Refresh redraws the cards from it. Refresh also
 * records the balance it drew, so OnUpdate can tell when a redraw is due.
 */
#include "game/ui/MenuSkins.h"

#include "engine/core/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Game.h"
#include "game/progression/GridLayout.h"
#include "game/progression/RewardedVideo.h"
#include "game/progression/SkinModule.h"
#include "game/ui/SkinCard.h"

namespace Kestrune {

void MenuSkins::OnCreate() {
    AMenu::OnCreate();
    // Subscribed before the checks below, so the shop closes on leaving Home even when no cards
    // could be built.
    if (Game* game = GAME().Get())
        game->onStateChanged().Subscribe(this, [this](Game::States state) {
            if (state != Game::States::Home && IsDisplayed()) Hide();
        });
    SkinModule* skins = SkinModule::Instance(*this).Get();
    ash::Node* list = content.Get();
    if (!skins || !list) return;
    if (!cardPrefab) {
        ASH_LOG_ERROR("progression", "{}: cardPrefab: no card template; the shop shows no skin", GetNode().Name());
        return;
    }
    for (const SkinCatalogue::Skin& skin : skins->Skins()) {
        ash::Node* node = GetScene()->Instantiate(cardPrefab->Root(), list);
        // The node name is the only link from a card back to its skin: renaming the node makes
        // Refresh skip the card.
        node->SetName(skin.id);
        SkinCard* card = node->GetComponent<SkinCard>();
        if (!card) {
            ASH_LOG_ERROR("progression", "{}: the card template has no SkinCard", cardPrefab.path);
            GetScene()->Destroy(node);
            // Every card comes from the same template, so the remaining skins would fail the same
            // way.
            break;
        }
        // The handler outlives this loop, so it captures its own copy of the id.
        const std::string id = skin.id;
        if (ash::Button* button = card->bCard.Get()) button->onClick.Subscribe(this, [this, id] { Press(id); });
    }
    skins->onChanged().Subscribe(this, [this] { Refresh(); });
}

void MenuSkins::OnStart() {
    if (ash::Button* back = bBack.Get()) back->onClick.Subscribe(this, [this] { Hide(); });
    if (ash::Button* video = bVideo.Get()) video->onClick.Subscribe(this, [this] { UnlockByVideo(); });
    Refresh();
}

void MenuSkins::OnDisplay() {
    Say("");
    Refresh();
}

// Collects the direct children of the list that carry a SkinCard; other children are passed over,
// and without a list the result is empty.
std::vector<SkinCard*> MenuSkins::Cards() const {
    std::vector<SkinCard*> cards;
    if (const ash::Node* list = content.Get())
        for (size_t i = 0; i < list->ChildCount(); ++i)
            if (SkinCard* card = list->Child(i)->GetComponent<SkinCard>()) cards.push_back(card);
    return cards;
}

void MenuSkins::Refresh() {
    const SkinModule* skins = SkinModule::Instance(*this).Get();
    if (!skins) return;
    const int balance = skins->Balance();
    const std::string& worn = skins->Selected().id;
    for (SkinCard* card : Cards()) {
        const SkinCatalogue::Skin* skin = skins->Find(card->GetNode().Name());
        if (!skin) continue;
        using State = SkinCard::State;
        // The first match wins, so a worn skin is not shown as merely owned and price matters only
        // for skins not owned. With a price of 100, a balance of 100 gives Affordable and 99 gives
        // TooDear.
        const State state = skin->id == worn            ? State::Worn
                            : skins->IsOwned(skin->id)  ? State::Owned
                            : balance >= skin->price    ? State::Affordable
                                                        : State::TooDear;
        card->Show(*skin, state);
    }
    if (ash::UIText* coins = tCoins.Get()) coins->text = std::to_string(balance) + " coins";
    // OnUpdate compares against this value, so it must be the balance the cards were just drawn
    // with.
    _shownBalance = balance;
    if (ash::Button* video = bVideo.Get()) video->GetNode().SetActive(skins->HasVideoUnlock());
}

void MenuSkins::OnUpdate() {
    // Kept between frames: the shop lays its cards out every frame without allocating.
    _cells.clear();
    if (const ash::Node* list = content.Get())
        for (size_t i = 0; i < list->ChildCount(); ++i)
            if (list->Child(i)->GetComponent<SkinCard>())
                _cells.push_back(list->Child(i)->GetComponent<ash::RectTransform>());
    const ScreenSize screen = Platform().Screen();
    // A 1920 x 1080 screen passes 4 and a 1080 x 1920 one passes 2; a square screen also gets 2.
    LayoutGrid(_cells, screen.width > screen.height ? 4 : 2, false, 24.f);
    // The balance may change while the shop is open (a reward elsewhere): keep the cards honest.
    if (const SkinModule* skins = SkinModule::Instance(*this).Get(); skins && skins->Balance() != _shownBalance)
        Refresh();
}

void MenuSkins::Say(const std::string& message) {
    if (ash::UIText* text = tMessage.Get()) text->text = message;
}

void MenuSkins::Press(const std::string& id) {
    SkinModule* skins = SkinModule::Instance(*this).Get();
    if (!skins) return;
    const SkinCatalogue::Skin* skin = skins->Find(id);
    if (!skin) return;
    // Ownership is tested before buying, so pressing an owned card changes the selection and
    // spends nothing. There is no Refresh on this path; a redraw comes through the onChanged
    // subscription.
    if (skins->IsOwned(id)) {
        skins->Select(id);
        Say("Wearing " + skin->name);
        return;
    }
    switch (skins->TryBuy(id)) {
        case SkinModule::BuyResult::Bought: Say(skin->name + " is yours!"); break;
        case SkinModule::BuyResult::NotEnoughCoins:
            Say("Not enough coins: " + skin->name + " costs " + std::to_string(skin->price));
            break;
        // Both results leave the message as it was, but the cards are still redrawn below.
        case SkinModule::BuyResult::AlreadyOwned:
        case SkinModule::BuyResult::Unknown: break;
    }
    Refresh();
}

void MenuSkins::UnlockByVideo() {
    // One video at a time, or a second press would unlock two skins for one video.
    if (_videoPending) return;
    // Set before the request, so a callback that runs at once can still clear it.
    _videoPending = true;
    ash::Ref<MenuSkins> self = this;
    RequestRewardedVideo(*this, [self](bool success) {
        MenuSkins* shop = self.Get();
        if (!shop) return;
        // Cleared before the success check; otherwise one failed video would block the button for
        // the rest of this menu's life.
        shop->_videoPending = false;
        SkinModule* skins = SkinModule::Instance(*shop).Get();
        if (!success || !skins) return;
        // A null result means no skin was unlocked: no message is shown, and the redraw below
        // still updates the video button.
        if (const SkinCatalogue::Skin* skin = skins->UnlockRandom(shop->GetScene()->GetApplication().GetRandom()))
            shop->Say("New skin: " + skin->name + "!");
        shop->Refresh();
    });
}

}  // namespace Kestrune
