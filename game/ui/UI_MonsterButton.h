#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/base/VXBehaviour.h"

#include <memory>

namespace ash {
class Sprite;
}

namespace Kestrune {

/// One monster of the monster menu's grid: its picture, a lock over it until the monster is available, the
/// frame that turns green while it is the selected one, and the evolve-by-video control while it can still
/// evolve. A locked button ignores clicks.
class UI_MonsterButton : public VXBehaviour {
    ASH_COMPONENT(UI_MonsterButton)

    static constexpr glm::vec4 SELECTED_TINT{0.f, 1.f, 0.f, 1.f};
    static constexpr glm::vec4 UNSELECTED_TINT{1.f, 1.f, 1.f, 1.f};
    /// The evolve control's pulse: peak scale and seconds per half beat.
    static constexpr float PULSE_SCALE = 1.15f;
    static constexpr float PULSE_TIME = 1.f;

    ash::Ref<ash::Node> _lockObj;
    ash::Ref<ash::UIImage> _monsterImage;
    ash::Ref<ash::UIImage> _monsterLockImage;
    ash::Ref<ash::UIImage> _selectImage;
    ash::Ref<ash::UIImage> _monsterRewardImage;
    ash::Ref<ash::Button> _unlockEvolutionButton;
    /// The level the lock names ("Level 6"); optional.
    ash::Ref<ash::UIText> _lockLevelText;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _lockObj);
        ASH_FIELD(f, _monsterImage);
        ASH_FIELD(f, _monsterLockImage);
        ASH_FIELD(f, _selectImage);
        ASH_FIELD(f, _monsterRewardImage);
        ASH_FIELD(f, _unlockEvolutionButton);
        ASH_FIELD(f, _lockLevelText);
    }

    /// `icon` is the picture shown now, `monsterReward` the evolved form's, `id` the catalogue id.
    void Init(std::shared_ptr<const ash::Sprite> icon, std::shared_ptr<const ash::Sprite> monsterReward, int id);
    /// Shows the lock or the monster, and the evolve control when `isReward` and not locked.
    void UpdateButton(bool isLocked, bool isReward);
    /// The level at which a locked monster opens, written on the lock ("Level 6", in the player's language).
    void SetUnlockLevel(int level);
    /// Marks this button selected and tells the menu.
    void Select();
    void Unselect();
    /// A click on the button: selects it unless locked.
    void SelectMonster();
    /// A click on the evolve control: a rewarded video, and on success the monster evolves and is selected.
    void UnlockEvolution();

    int Id() const { return _id; }
    bool IsLocked() const { return _isLocked; }
    bool IsReward() const { return _isReward; }
    ash::Button* button() const { return _button.Get(); }
    /// Raised by Select with this button.
    ash::Event<UI_MonsterButton*>& OnSelect() { return _onSelect; }

protected:
    void OnCreate() override;

private:
    void Pulse();
    void ShowUnlockLevel();

    ash::Ref<ash::Button> _button;
    bool _isLocked = false;
    bool _isReward = false;
    int _id = 0;
    int _unlockLevel = -1;
    ash::Event<UI_MonsterButton*> _onSelect;
};

}  // namespace Kestrune
