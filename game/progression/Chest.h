#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/base/VXBehaviour.h"

#include <memory>
#include <string>

namespace Kestrune {

/// One chest of the chest room: opens its lid on the animation trigger "Open" and pops up the reward it
/// held above itself.
class Chest : public VXBehaviour {
    ASH_COMPONENT(Chest)

    static constexpr const char* OPEN_TRIGGER = "Open";
    /// Game seconds between the lid starting to open and the reward popping up.
    static constexpr float REWARD_DELAY = 0.5f;
    static constexpr float POP_SCALE = 1.2f;
    static constexpr float POP_TIME = 0.25f;
    static constexpr float SETTLE_TIME = 0.1f;

    /// The reward pop-up, hidden until the chest opens.
    ash::Ref<ash::Node> _rewardContainer;
    ash::Ref<ash::UIImage> _image;
    ash::Ref<ash::UIText> _text;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _rewardContainer);
        ASH_FIELD(f, _image);
        ASH_FIELD(f, _text);
    }

    /// Opens the chest on `icon` and `title` (rich text).
    void ShowReward(std::shared_ptr<const ash::Sprite> icon, const std::string& title);
    /// Fires the opening animation.
    void Open();
    bool IsOpen() const { return _open; }
    ash::Animator* Anim() const { return _anim.Get(); }

protected:
    void OnCreate() override;

private:
    ash::Ref<ash::Animator> _anim;
    bool _open = false;
};

}  // namespace Kestrune
