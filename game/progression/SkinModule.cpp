/*
 * Keeps skin ownership and the worn skin in stored values and looks them up against the checked
 * catalogue on each query, so no copy of that state lives here. Buying and the random unlock both
 * end in Own, which stores the change and then raises the event. Coins come from the purse when
 * one is set, otherwise from the coin wallet.
 */
#include "game/progression/SkinModule.h"

#include "engine/core/Random.h"
#include "game/progression/CheckedAssets.h"
#include "game/progression/CoinModule.h"

namespace Kestrune {

void SkinModule::OnCreate() {
    ISingleton<SkinModule>::OnCreate();
    if (!IsSingletonInstance()) return;
    _skins = CheckOnce<std::vector<SkinCatalogue::Skin>>(Context(), catalogue, CheckSkins);
}

const std::vector<SkinCatalogue::Skin>& SkinModule::Skins() const {
    // Static, so the returned reference and pointers into it stay valid when no checked list is
    // present.
    static const std::vector<SkinCatalogue::Skin> plain{{"Classic", "Classic", 0}};
    return _skins ? *_skins : plain;
}

const SkinCatalogue::Skin* SkinModule::Find(const std::string& id) const {
    for (const SkinCatalogue::Skin& skin : Skins())
        if (skin.id == id) return &skin;
    return nullptr;
}

bool SkinModule::IsOwned(const std::string& id) const {
    const SkinCatalogue::Skin* skin = Find(id);
    if (!skin) return false;
    // Comparing addresses works because Find returns a pointer into the same list as Skins(). The
    // first skin thus needs no stored flag.
    return skin == &Skins().front() || GetIntInRange(OWNED_PREFIX + id, 0, 0, 1) == 1;
}

const SkinCatalogue::Skin& SkinModule::Selected() const {
    const std::string id = GetString(SELECTED, "");
    const SkinCatalogue::Skin* skin = Find(id);
    // A stored id that is empty, no longer offered or not owned falls back to the first skin.
    return skin && IsOwned(id) ? *skin : Skins().front();
}

bool SkinModule::Select(const std::string& id) {
    if (!IsOwned(id)) return false;
    SetString(SELECTED, id);
    _onChanged.Raise();
    return true;
}

// Does not check the id; callers do that. Both values are written before the event, so listeners
// already read the new state.
void SkinModule::Own(const std::string& id) {
    SetInt(OWNED_PREFIX + id, 1);
    SetString(SELECTED, id);
    _onChanged.Raise();
}

int SkinModule::Balance() const {
    // Each purse function is tested on its own, here and in Spend; an unset one falls back to the
    // wallet.
    if (_purse.balance) return _purse.balance();
    const CoinModule* coins = CoinModule::Instance(*this).Get();
    return coins ? coins->Total() : 0;
}

bool SkinModule::Spend(int price) {
    if (_purse.trySpend) return _purse.trySpend(price);
    CoinModule* coins = CoinModule::Instance(*this).Get();
    return coins && coins->TryRemoveCoin(price);
}

SkinModule::BuyResult SkinModule::TryBuy(const std::string& id) {
    const SkinCatalogue::Skin* skin = Find(id);
    if (!skin) return BuyResult::Unknown;
    if (IsOwned(id)) return BuyResult::AlreadyOwned;
    // A free skin skips the spend, so it can be had without any wallet. Paying comes before Own,
    // so a refused spend changes nothing.
    if (skin->price > 0 && !Spend(skin->price)) return BuyResult::NotEnoughCoins;
    Own(id);
    return BuyResult::Bought;
}

bool SkinModule::HasVideoUnlock() const {
    for (const SkinCatalogue::Skin& skin : Skins())
        if (skin.videoUnlock && !IsOwned(skin.id)) return true;
    return false;
}

const SkinCatalogue::Skin* SkinModule::UnlockRandom(ash::Random& random) {
    std::vector<const SkinCatalogue::Skin*> candidates;
    for (const SkinCatalogue::Skin& skin : Skins())
        if (skin.videoUnlock && !IsOwned(skin.id)) candidates.push_back(&skin);
    if (candidates.empty()) return nullptr;
    const SkinCatalogue::Skin* skin = candidates[size_t(random.Range(0, int(candidates.size())))];
    Own(skin->id);
    return skin;
}

}  // namespace Kestrune
