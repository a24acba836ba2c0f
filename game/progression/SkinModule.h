#pragma once
#include "engine/core/Event.h"
#include "engine/scene/TypeInfo.h"
#include "game/base/ISingleton.h"
#include "game/progression/SkinCatalogue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ash {
class Random;
}

namespace Kestrune {

/// The skins of the player's ghost: which are owned, which one is worn, and how one is bought with coins or
/// unlocked at random by a rewarded video. Stored under bare keys: the worn skin's id under SELECTED, each
/// owned skin as 1 under OWNED_PREFIX + its id. The first skin of the catalogue is owned by everybody.
class SkinModule : public ISingleton<SkinModule> {
    ASH_COMPONENT(SkinModule)

    static constexpr const char* SELECTED = "SKIN";
    static constexpr const char* OWNED_PREFIX = "SKIN_";

    enum class BuyResult { Bought, AlreadyOwned, NotEnoughCoins, Unknown };

    /// Where coins come from: the balance and a spend that is refused (false, nothing taken) when the
    /// balance is short. Without one the coin wallet pays; with neither, every price is out of reach.
    struct Purse {
        std::function<int()> balance;
        std::function<bool(int)> trySpend;
    };

    ash::Asset<SkinCatalogue> catalogue;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, catalogue);
    }

    const std::vector<SkinCatalogue::Skin>& Skins() const;
    const SkinCatalogue::Skin* Find(const std::string& id) const;
    bool IsOwned(const std::string& id) const;
    /// The worn skin: the stored one while it is owned and still offered, else the first.
    const SkinCatalogue::Skin& Selected() const;
    /// Wears an owned skin; false (nothing changes) for one not owned.
    bool Select(const std::string& id);
    /// Spends the price through the purse, then owns and wears the skin.
    BuyResult TryBuy(const std::string& id);
    /// Owns and wears a skin drawn among those not owned that a video may unlock; nullptr when none is
    /// left (then nothing changes).
    const SkinCatalogue::Skin* UnlockRandom(ash::Random& random);
    /// Whether a video could still unlock something.
    bool HasVideoUnlock() const;

    int Balance() const;
    void SetPurse(Purse purse) { _purse = std::move(purse); }

    /// Raised after every change of the owned or worn skins.
    ash::Event<>& onChanged() { return _onChanged; }

protected:
    void OnCreate() override;

private:
    void Own(const std::string& id);
    bool Spend(int price);

    std::shared_ptr<const std::vector<SkinCatalogue::Skin>> _skins;
    Purse _purse;
    ash::Event<> _onChanged;
};

}  // namespace Kestrune
