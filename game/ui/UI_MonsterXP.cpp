/*
 * Animates the experience panel after a win. Show opens it, looks up the monster's record, lets
 * ShowStats start the counting, and schedules a Hide; Hide then hands control back to the win
 * menu. Bar, experience text and both bonus figures run for the same COUNT_TIME, so they finish
 * together. The text routines hold Refs and skip a text that is gone.
 */
#include "game/ui/UI_MonsterXP.h"

#include "engine/resources/Template.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/VXTool.h"
#include "game/entities/Monster.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace Kestrune {
namespace {

// Turns a 0 to 1 colour part into a byte, clamped and rounded: 0.36 x 255 = 91.8 gives 92, written
// 5C in the tag.
int Channel(float c) { return int(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }

// A maximum of 0 or less gives an empty bar instead of a division by zero, and experience past the
// maximum stays at a full bar.
float Ratio(float xp, float max) { return max > 0.f ? std::clamp(xp / max, 0.f, 1.f) : 0.f; }

}  // namespace

bool TweenFill(ash::Scene& scene, ash::UIImage& image, float value, float duration) {
    ash::TweenSystem* tweens = scene.GetSystem<ash::TweenSystem>();
    if (!tweens) return false;
    // Clears the tween filed under this image's address, the same key the new one is given, so two
    // tweens never write one fill.
    tweens->KillKey(&image);
    ash::UIImage* target = &image;
    // The tween dies with the image, so the captured pointer never outlives it.
    tweens->FloatOf(
            &image, image, [target] { return target->fillAmount; }, [target](float v) { target->fillAmount = v; },
            value, duration)
        .SetEase(ash::Ease::Linear);
    return true;
}

std::string UI_MonsterXP::BonusText(float value, int bonus, glm::vec4 color) {
    std::string text = fmt::format("{}", value);
    if (bonus > 0)
        text += fmt::format("<color=#{:02X}{:02X}{:02X}> +{}</color>", Channel(color.r), Channel(color.g),
                            Channel(color.b), bonus);
    return text;
}

std::string UI_MonsterXP::XPText(float current, float max) {
    return fmt::format("{} / {}", int64_t(std::trunc(current)), max);
}

float UI_MonsterXP::HealthOf(const MonsterManager::Monster& monster, const MonstersData::MonsterData& record) {
    // Any level above 0 means the evolved form. The figure is read from the template's root
    // without creating a monster; a template that is not loaded, or has no Monster there, gives 0.
    const ash::Asset<ash::Template>& form = record.level > 0 ? monster.evolutionPrefab : monster.prefab;
    if (const ash::Template* asset = form.asset.get())
        if (const Monster* entity = asset->Root().GetComponent<Monster>()) return entity->baseHps;
    return 0.f;
}

bool UI_MonsterXP::IsShown() const { return GetNode().ActiveSelf(); }

void UI_MonsterXP::Show(const MonsterManager::Monster& monster, float duration) {
    GetNode().SetActive(true);
    MonsterManager* roster = MonsterManager::Instance(*this).Get();
    const MonstersData::MonsterData* record = roster ? roster->GetMonsterData(monster.id) : nullptr;
    // Without a record the panel still opens, with its old contents, and still closes on time.
    if (record) ShowStats(monster, *record);
    // A close left over from an earlier showing that was cut short must not close this one.
    const int showing = ++_showing;
    InvokeCallback(duration, [this, showing] {
        if (showing == _showing) Hide();
    });
}

void UI_MonsterXP::Hide() {
    // Makes a pending close stale. Opened as 1 and closed early, the count is 2; the next Show
    // makes it 3, so the first call, still holding 1, does nothing.
    ++_showing;
    GetNode().SetActive(false);
    // Works only if the bound menu also implements IWinMenu; otherwise the panel just closes.
    if (auto* menu = dynamic_cast<IWinMenu*>(_menuWin.Get())) {
        menu->ShowNextBt();
        menu->ShowPrevision();
    }
}

void UI_MonsterXP::ShowStats(const MonsterManager::Monster& monster, const MonstersData::MonsterData& record) {
    const float xp = record.xp;
    const float max = monster.maxXP;
    // Capped at the present value, so a larger LastXP cannot make the count run backwards.
    const float last = std::min(LastXP, xp);
    if (ash::UIImage* image = _monsterImage.Get()) {
        image->SetSprite(record.level > 0 ? monster.evolutionIcon.asset : monster.icon.asset);
        // A monster without a picture leaves its frame empty rather than a blank white box.
        image->SetEnabled(image->sprite.asset != nullptr);
    }
    if (ash::UIText* text = _xpText.Get()) {
        ash::Ref<ash::UIText> target = text;
        StartRoutine(VXTool::MoveValue(
            GetTime(),
            [target, max](float value) {
                if (ash::UIText* t = target.Get()) t->text = XPText(value, max);
            },
            last, xp, COUNT_TIME));
    }
    if (ash::UIImage* fill = _xpFill.Get()) {
        // Sets the starting fill, which the tween reads through its getter. If there are no
        // tweens, the bar jumps straight to its end value.
        fill->fillAmount = Ratio(last, max);
        if (!TweenFill(*GetScene(), *fill, Ratio(xp, max), COUNT_TIME)) fill->fillAmount = Ratio(xp, max);
    }
    const float ratio = Ratio(xp, max);
    const float lastRatio = Ratio(last, max);
    if (ash::UIText* health = _healthText.Get()) ShowData(*health, HealthOf(monster, record), ratio, lastRatio);
    if (ash::UIText* damage = _damageText.Get()) ShowData(*damage, float(monster.damage), ratio, lastRatio);
}

void UI_MonsterXP::ShowData(ash::UIText& text, float value, float ratio, float lastRatio) {
    // For a value of 50 and ratios 0.25 and 0.5 the bonus counts from 12 (12.5 cut) to 25, while
    // the 50 itself stays fixed.
    const float from = std::trunc(value * lastRatio);
    const float to = std::trunc(value * ratio);
    ash::Ref<ash::UIText> target = &text;
    const glm::vec4 color = _addColor;
    StartRoutine(VXTool::MoveValue(
        GetTime(),
        [target, value, color](float bonus) {
            if (ash::UIText* t = target.Get()) t->text = BonusText(value, int(std::trunc(bonus)), color);
        },
        from, to, COUNT_TIME));
}

}  // namespace Kestrune
