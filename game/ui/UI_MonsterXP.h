#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/base/VXBehaviour.h"
#include "game/core/AMenu.h"
#include "game/core/MonstersData.h"
#include "game/progression/MonsterManager.h"

#include <glm/vec4.hpp>

#include <string>

namespace ash {
class Scene;
}

namespace Kestrune {

/// Tweens `image`'s fill amount to `value` in `duration` seconds, linear, replacing a fill tween it runs;
/// false when the scene runs no tweens.
bool TweenFill(ash::Scene& scene, ash::UIImage& image, float value, float duration);

/// The win screen's experience panel: counts the selected monster's experience up from its value before
/// the level and shows its health and damage, each with the bonus its experience stands for (shown only:
/// fighting values do not change). Starts hidden; closes itself after the time it was opened for, which
/// brings back the next button and starts the unlock preview.
class UI_MonsterXP : public VXBehaviour {
    ASH_COMPONENT(UI_MonsterXP)

    /// Seconds of the counting and of the bar's fill.
    static constexpr float COUNT_TIME = 1.f;

    ash::Ref<ash::UIImage> _monsterImage;
    ash::Ref<ash::UIText> _xpText;
    /// Both interpret inline colour tags (the bonus is coloured).
    ash::Ref<ash::UIText> _damageText;
    ash::Ref<ash::UIText> _healthText;
    ash::Ref<ash::UIImage> _xpFill;
    /// Colour of the bonus figures.
    glm::vec4 _addColor{0.36f, 0.9f, 0.36f, 1.f};
    /// The screen that closing the panel returns to.
    ash::Ref<AMenu> _menuWin;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _monsterImage);
        ASH_FIELD(f, _xpText);
        ASH_FIELD(f, _damageText);
        ASH_FIELD(f, _healthText);
        ASH_FIELD(f, _xpFill);
        ASH_FIELD(f, _addColor);
        ASH_FIELD(f, _menuWin);
    }

    /// The selected monster's experience before the level (the counting starts there).
    float LastXP = 0.f;

    /// Shows the panel for `monster` and closes it after `duration` seconds of game time.
    void Show(const MonsterManager::Monster& monster, float duration);
    void Hide();
    void ShowStats(const MonsterManager::Monster& monster, const MonstersData::MonsterData& record);
    /// Counts `text`'s bonus from value x lastRatio to value x ratio (fractions dropped) in COUNT_TIME.
    void ShowData(ash::UIText& text, float value, float ratio, float lastRatio);
    bool IsShown() const;

    /// "value" or "value<color=#RRGGBB> +bonus</color>" when the bonus is above 0 (pure).
    static std::string BonusText(float value, int bonus, glm::vec4 color);
    /// "current / max" with the current value's fraction dropped (pure).
    static std::string XPText(float current, float max);
    /// Hit points of the form the record stands for: the base or the evolved template's monster.
    static float HealthOf(const MonsterManager::Monster& monster, const MonstersData::MonsterData& record);

private:
    int _showing = 0;
};

}  // namespace Kestrune
