#pragma once
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "game/core/AMenu.h"

#include <string>
#include <vector>

namespace ash {
class RectTransform;
}

namespace Kestrune {

class SkinCard;

/// The skin shop: a card per skin of the catalogue, bought with coins or worn when owned, and a button that
/// unlocks a random skin after a rewarded video. The balance and the outcome of the last press are shown.
class MenuSkins : public AMenu {
    ASH_COMPONENT(MenuSkins)

    ash::Ref<ash::Button> bBack;
    ash::Ref<ash::Button> bVideo;
    ash::Ref<ash::UIText> tCoins;
    ash::Ref<ash::UIText> tMessage;
    ash::Ref<ash::Node> content;
    ash::Asset<ash::Template> cardPrefab;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, bBack);
        ASH_FIELD(f, bVideo);
        ASH_FIELD(f, tCoins);
        ASH_FIELD(f, tMessage);
        ASH_FIELD(f, content);
        ASH_FIELD(f, cardPrefab);
    }

    /// The press on the card of `id`: wear it when owned, else buy it.
    void Press(const std::string& id);
    /// The video button.
    void UnlockByVideo();
    std::vector<SkinCard*> Cards() const;
    /// Brings every card, the balance and the video button up to date.
    void Refresh();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisplay() override;

private:
    void Say(const std::string& message);

    bool _videoPending = false;
    int _shownBalance = -1;
    std::vector<ash::RectTransform*> _cells;
};

}  // namespace Kestrune
