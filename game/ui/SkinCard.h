#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/base/VXBehaviour.h"
#include "game/progression/SkinCatalogue.h"

namespace Kestrune {

/// One skin in the shop: the ghost's colours and part as swatches, the name, and what a press does (its
/// price, "WEAR" for an owned skin, "WORN" for the one worn).
class SkinCard : public VXBehaviour {
    ASH_COMPONENT(SkinCard)

    /// The part's picture is this followed by the part's name ("Hat").
    static constexpr const char* PART_PICTURES = "UI/Progression/Part";

    ash::Ref<ash::Button> bCard;
    ash::Ref<ash::UIImage> iBody;
    ash::Ref<ash::UIImage> iEyes;
    ash::Ref<ash::UIImage> iPart;
    ash::Ref<ash::UIText> tName;
    ash::Ref<ash::UIText> tAction;
    /// The card's backing, coloured by its state.
    ash::Ref<ash::UIImage> iBack;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, bCard);
        ASH_FIELD(f, iBody);
        ASH_FIELD(f, iEyes);
        ASH_FIELD(f, iPart);
        ASH_FIELD(f, tName);
        ASH_FIELD(f, tAction);
        ASH_FIELD(f, iBack);
    }

    enum class State { Worn, Owned, Affordable, TooDear };

    void Show(const SkinCatalogue::Skin& skin, State state);
    const std::string& SkinId() const { return _id; }
    State Shown() const { return _state; }
    /// What the action line reads for `price` in `state`.
    static std::string ActionText(State state, int price);

private:
    std::string _id;
    State _state = State::TooDear;
};

}  // namespace Kestrune
