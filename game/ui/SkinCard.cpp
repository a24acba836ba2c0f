/*
 * Fills one shop card from a catalogue skin and the state its caller worked out. Show stores the
 * id and state for later queries, then writes colours, picture and texts into whichever widgets
 * are bound; an unbound one is skipped. ActionText is static, so the wording can be had without a
 * card.
 */
#include "game/ui/SkinCard.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <string>

namespace Kestrune {

std::string SkinCard::ActionText(State state, int price) {
    // Price counts only for skins not yet owned: 250 gives "250 coins", 0 gives "FREE". A value
    // outside the enum gives an empty string.
    switch (state) {
        case State::Worn: return "WORN";
        case State::Owned: return "WEAR";
        case State::Affordable:
        case State::TooDear: return price == 0 ? "FREE" : std::to_string(price) + " coins";
    }
    return {};
}

void SkinCard::Show(const SkinCatalogue::Skin& skin, State state) {
    _id = skin.id;
    _state = state;
    // The body swatch is forced opaque; eyes and part keep the alpha of their catalogue colour.
    if (ash::UIImage* body = iBody.Get()) body->color = glm::vec4(glm::vec3(skin.bodyColor), 1.f);
    if (ash::UIImage* eyes = iEyes.Get()) eyes->color = skin.eyeColor;
    if (ash::UIImage* part = iPart.Get()) {
        std::shared_ptr<const ash::Sprite> picture;
        if (skin.part != "None")
            if (ash::Resources* resources = ash::Resources::Of(GetScene()->GetApplication()))
                picture = resources->Load<ash::Sprite>(std::string(PART_PICTURES) + skin.part);
        // A skin without a part and a picture that did not load both end here as null and hide the
        // swatch. The test must precede the move, which empties the pointer.
        part->GetNode().SetActive(picture != nullptr);
        part->SetSprite(std::move(picture));
        part->color = skin.partColor;
    }
    if (ash::UIText* name = tName.Get()) name->text = skin.name;
    if (ash::UIText* action = tAction.Get()) action->text = ActionText(state, skin.price);
    if (ash::UIImage* back = iBack.Get()) {
        static constexpr glm::vec4 kWorn{0.23f, 0.72f, 0.42f, 0.95f}, kOwned{0.16f, 0.22f, 0.34f, 0.95f},
            kAffordable{0.2f, 0.3f, 0.5f, 0.95f}, kTooDear{0.14f, 0.15f, 0.2f, 0.9f};
        back->color = state == State::Worn    ? kWorn
                      : state == State::Owned ? kOwned
                      : state == State::Affordable ? kAffordable
                                                   : kTooDear;
    }
}

}  // namespace Kestrune
