/*
 * Runs the win screen as a chain: experience panel, then progress bar, then next button. OnDisplay
 * opens the panel if OpenExperiencePanel has left a request, and otherwise goes straight to
 * ShowPrevision. The preview unlocks monsters overdue by level, fills the bar toward the next one
 * and pops the next button when the fill ends. _previewDone limits the preview to one run per
 * showing, and _panelPending carries a panel request made before the screen is up. Coins are shown
 * separately, and Next leaves for Home through the ads manager if there is one.
 */
#include "game/ui/MenuWin.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/ResourcesManager.h"
#include "game/progression/CoinAnimated.h"
#include "game/progression/CoinModule.h"
#include "game/progression/WinCoins.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/VXManager.h"
#include "game/ui/UI_MonsterXP.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace Kestrune {
namespace {

void SetShown(const ash::Ref<ash::Node>& node, bool shown) {
    if (ash::Node* n = node.Get()) n->SetActive(shown);
}

/// `key` in the interface language (the key itself without a language manager).
std::string Translated(const VXBehaviour& from, const std::string& key) {
    GameUtils::VXManager* root = from.VXMANAGER().Get();
    const GameUtils::I18nManager* i18n = root ? root->i18nManager().Get() : nullptr;
    return i18n ? i18n->GetString(key) : key;
}

}  // namespace

// Walks to the first entry whose unlockId is at least levelId, so the catalogue must be in
// ascending unlock order with its -1 entries first. With ids -1, -1, 5, 10, level 7 gives next 10
// and last 5. Level 3 stops at index 2 with two -1 entries counted, so last stays null; level 11
// gives no next and last 10. The pointers refer into the catalogue and are good only while that
// vector is unchanged.
MenuWin::Around MenuWin::GetMonsters(const std::vector<MonsterManager::Monster>& catalogue, int levelId) {
    Around around;
    size_t i = 0;
    size_t fromStart = 0;
    for (; i < catalogue.size(); ++i) {
        if (catalogue[i].unlockId >= levelId) {
            around.next = &catalogue[i];
            break;
        }
        if (catalogue[i].unlockId == -1) ++fromStart;
    }
    if (i >= fromStart + 1) around.last = &catalogue[i - 1];
    return around;
}

MenuWin::Around MenuWin::GetMonsters(int levelId) const {
    const MonsterManager* roster = MonsterManager::Instance(*this).Get();
    return roster ? GetMonsters(roster->Monsters(), levelId) : Around{};
}

std::string MenuWin::PercentText(float fill) {
    // A fill of 0.29 is stored as 0.28999999: the small allowance keeps it from reading 28%, while 0.5999
    // still reads 59%.
    const double percent = std::floor(double(std::clamp(fill, 0.f, 1.f)) * 100.0 + 1e-4);
    return fmt::format("{}%", int(percent));
}

void MenuWin::OnCreate() {
    AMenu::OnCreate();
    if (ash::Button* next = bNext.Get()) next->onClick.Subscribe(this, [this] { Next(); });
    if (ash::Button* fast = bFastUnlock.Get()) fast->GetNode().SetActive(false);
}

// The text is read back from the bar each frame, so it follows whichever tween is moving the fill.
void MenuWin::OnUpdate() {
    if (ash::UIText* text = tFill.Get())
        if (const ash::UIImage* fill = iFill.Get()) text->text = PercentText(fill->fillAmount);
}

int MenuWin::WonLevel() const {
    const DataManager* store = DATAMANAGER().Get();
    const int stored = store ? store->GetLevel() : DataManager::DEFAULT_LEVEL;
    // The game advances the stored level number as it shows this screen: the level won is the one before.
    const Game* game = GAME().Get();
    // With 8 stored, the Win state gives 7 and other states give 8; the result in Win does not
    // drop below DEFAULT_LEVEL.
    return game && game->state() == Game::States::Win ? std::max(DataManager::DEFAULT_LEVEL, stored - 1) : stored;
}

// Starts a showing over, so resetting _previewDone has to come before anything that may reach
// ShowPrevision. If a panel was requested but the panel or the selected monster is missing, the
// request is dropped and the preview runs directly, so the player still gets a next button.
void MenuWin::OnDisplay() {
    _previewDone = false;
    if (ash::Button* fast = bFastUnlock.Get()) fast->GetNode().SetActive(false);
    if (ash::UIText* level = tLevel.Get()) level->text = fmt::format("{} {}", Translated(*this, "Level"), WonLevel());
    ShowCoins();
    UI_MonsterXP* panel = monsterXP.Get();
    MonsterManager* roster = MonsterManager::Instance(*this).Get();
    const MonsterManager::Monster* selected = roster ? roster->GetMonster(roster->SelectedId()) : nullptr;
    if (_panelPending && panel && selected) {
        // Cleared as it is used, so the next showing does not open the panel again with old
        // values.
        _panelPending = false;
        // The progress block and the popup wait for the preview that the panel's close starts.
        SetShown(monsterUnlocking, false);
        SetShown(popupWin, false);
        // The button stays at zero scale until the preview, or its fill, scales it back up.
        HideNextBt();
        // Handed over before Show, so the earlier XP is in place when the panel starts.
        panel->LastXP = _panelLastXP;
        panel->Show(*selected, _panelTime);
    } else {
        _panelPending = false;
        if (panel) panel->GetNode().SetActive(false);
        ShowPrevision();
    }
    OnOpen.Raise();
}

void MenuWin::OnHide() {
    // Leaving while the panel is open (back to home) closes it without starting a preview.
    if (UI_MonsterXP* panel = monsterXP.Get()) panel->GetNode().SetActive(false);
    // Fill tweens are keyed by the image, so this stops either the preview's or the skill
    // display's.
    if (ash::TweenSystem* tweens = GetScene() ? GetScene()->GetSystem<ash::TweenSystem>() : nullptr)
        if (ash::UIImage* fill = iFill.Get()) tweens->KillKey(fill);
}

void MenuWin::OpenExperiencePanel(float lastXP, float duration) {
    _panelLastXP = lastXP;
    _panelTime = duration;
    _panelPending = true;
    // A screen already up is shown again so the panel opens now; otherwise the stored values wait
    // for the next OnDisplay.
    if (IsDisplayed()) OnDisplay();
}

// Called both by OnDisplay and from outside through IWinMenu. OnDisplay depends on IsDisplayed
// being true by then, or no preview would run.
void MenuWin::ShowPrevision() {
    // Asked before the screen shows (the home menu hears the win first): the showing runs it.
    if (!IsDisplayed() || _previewDone) return;
    ShowPrevision(WonLevel());
}

void MenuWin::CatchUpMissedUnlocks(MonsterManager& roster, int level) {
    // A monster whose level was passed without its unlock (the game closed while the panel was still
    // open) would otherwise stay locked for good: the preview only ever looks ahead.
    bool changed = false;
    for (const MonsterManager::Monster& entry : roster.Monsters()) {
        // Only levels strictly passed count: at level 7 a locked entry with unlockId 5 is unlocked
        // here, while one with 7 is left to the preview. Entries at 0 or below are not unlocked by
        // level.
        if (entry.unlockId <= 0 || entry.unlockId >= level) continue;
        MonstersData::MonsterData* record = roster.GetMonsterData(entry.id);
        if (!record || record->isUnlocked) continue;
        record->isUnlocked = true;
        changed = true;
        ASH_LOG_INFO("game", "monster {} (unlocked at level {}) had been left locked; it is unlocked now", entry.id,
                     entry.unlockId);
    }
    // One save after the loop covers all the records changed in it.
    if (changed) roster.SaveData();
}

void MenuWin::ShowPrevision(int level) {
    // Set first, so a further ShowPrevision() during this showing does nothing.
    _previewDone = true;
    MonsterManager* roster = MonsterManager::Instance(*this).Get();
    if (roster) CatchUpMissedUnlocks(*roster, level);
    const Around around = roster ? GetMonsters(roster->Monsters(), level) : Around{};
    ash::Button* next = bNext.Get();
    if (!around.next) {
        SetShown(monsterUnlocking, false);
        if (ash::Button* fast = bFastUnlock.Get()) fast->GetNode().SetActive(false);
        if (next) ScaleUp(next->GetNode(), 1.f);
        // Without a roster there is also no next monster, but that does not mean all are unlocked,
        // so the popup stays hidden.
        SetShown(popupWin, roster != nullptr);
        return;
    }
    const MonsterManager::Monster& coming = *around.next;
    const float base = around.last ? float(around.last->unlockId) : 0.f;
    const float span = float(coming.unlockId) - base;
    // `last` was passed over (its unlockId is below the level, or -1) and `coming` was not, so the span is
    // positive for every level number the game reaches; out-of-order entries only move the bar's ends.
    const float from = span > 0.f ? std::clamp((float(level) - 1.f - base) / span, 0.f, 1.f) : 1.f;
    const float to = span > 0.f ? std::clamp((float(level) - base) / span, 0.f, 1.f) : 1.f;
    SetShown(monsterUnlocking, true);
    for (const ash::Ref<ash::UIImage>& image : {iFillBack, iFill})
        if (ash::UIImage* i = image.Get()) i->SetSprite(coming.icon.asset);
    ash::UIImage* fill = iFill.Get();
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    if (fill && tweens) {
        fill->fillAmount = from;
        // A fill still running from an earlier showing would write to the same bar.
        tweens->KillKey(fill);
        ash::Ref<MenuWin> self = this;
        tweens->FloatOf(
                fill, *fill, [fill] { return fill->fillAmount; }, [fill](float v) { fill->fillAmount = v; }, to,
                PREVIEW_TIME)
            .OnComplete([self] {
                if (MenuWin* menu = self.Get())
                    if (ash::Button* b = menu->bNext.Get()) menu->ScaleUp(b->GetNode(), 1.f);
            });
    } else {
        if (fill) fill->fillAmount = to;
        if (next) ScaleUp(next->GetNode(), 1.f);
    }
    SetShown(popupWin, false);
    // Done now and not when the fill ends, so leaving the screen during the animation does not
    // lose the unlock. The roster is not null here, since next was found in it.
    if (level == coming.unlockId) roster->UnlockMonster(coming.id);
}

// The punch starts only once the scaling is complete, because both drive the node's scale. Without
// a tween system the scale is set directly and there is no punch.
void MenuWin::ScaleUp(ash::Node& rect, float scale) {
    ash::TweenSystem* tweens = GetScene() ? GetScene()->GetSystem<ash::TweenSystem>() : nullptr;
    if (!tweens) {
        rect.SetLocalScale(glm::vec3(scale));
        return;
    }
    ash::Ref<ash::Node> node = &rect;
    // Stops an earlier pop on this node, which would otherwise compete for its scale.
    tweens->Kill(rect);
    tweens->Scale(rect, scale, POP_TIME).SetEase(ash::Ease::Linear).BindLifetime(rect).OnComplete([node] {
        if (ash::Node* n = node.Get())
            if (ash::TweenSystem* t = n->GetScene()->GetSystem<ash::TweenSystem>())
                t->PunchScale(*n, glm::vec3(POP_PUNCH), POP_TIME, 1, 1.f).BindLifetime(*n);
    });
}

void MenuWin::HideNextBt() {
    if (ash::Button* next = bNext.Get()) {
        // A pop still running would scale the button back up after it is hidden.
        if (ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>()) tweens->Kill(next->GetNode());
        next->GetNode().SetLocalScale(glm::vec3(0.f));
    }
}

// Only activates the node. A button hidden by HideNextBt is still at zero scale and becomes
// visible through ScaleUp.
void MenuWin::ShowNextBt() {
    if (ash::Button* next = bNext.Get()) next->GetNode().SetActive(true);
}

void MenuWin::Next() {
    ash::Ref<Game> target = GAME();
    // Home is entered from this callback, after the interstitial when there is an ads manager and
    // at once otherwise. It holds a Ref because the game may be gone by the time it runs.
    auto home = [target] {
        if (Game* game = target.Get()) game->SetState(Game::States::Home);
    };
    GameUtils::VXManager* vx = VXMANAGER().Get();
    if (GameUtils::AdsManager* ads = vx ? vx->adsManager().Get() : nullptr) ads->ShowInterstitial(home);
    else home();
}

void MenuWin::ShowCoins() {
    const WinCoins* payout = WinCoins::Instance(*this).Get();
    const CoinModule* coins = CoinModule::Instance(*this).Get();
    if (!payout || !coins) return;
    const WinCoins::Payout& paid = payout->LastPayout();
    if (ash::UIText* earned = tCoinsEarned.Get()) earned->text = fmt::format("+{}", paid.total);
    if (ash::UIText* detail = tCoinsDetail.Get()) {
        // Three rivals at 5 coins each and a base of 20 read "Win 20  +  Rivals 3 x 5" when the
        // words are untranslated; with no rivals killed the second part is left out.
        std::string text = fmt::format("{} {}", Translated(*this, paid.boss ? "Boss win" : "Win"), paid.baseCoins);
        if (paid.rivalsKilled > 0)
            text += fmt::format("  +  {} {} x {}", Translated(*this, "Rivals"), paid.rivalsKilled,
                                payout->Amounts().coinsPerRivalKilled);
        detail->text = text;
    }
    CoinAnimated* counter = coinCounter.Get();
    if (!counter) return;
    // The balance shows what it was before the win, then pops onto the new one.
    const int32_t before = coins->Previous();
    const int32_t after = coins->Total();
    counter->ShowChange(before, before);
    ash::Ref<CoinAnimated> target = counter;
    InvokeCallback(COIN_DELAY, [target, before, after] {
        if (CoinAnimated* c = target.Get()) c->ShowChange(before, after);
    });
}

// Adds the loaded skill's amount to the stored progress and animates the bar between the two
// values. Without a skill or a store there is nothing to fill, so the block is hidden and the
// button comes back at once.
void MenuWin::UnlockMonster() {
    HideNextBt();
    ResourcesManager* resources = RESOURCESMANAGER().Get();
    DataManager* store = DATAMANAGER().Get();
    const Skill* skill = resources ? resources->GetSkillToload().Get() : nullptr;
    ash::Button* next = bNext.Get();
    if (!skill || !store) {
        SetShown(monsterUnlocking, false);
        if (next) ScaleUp(next->GetNode(), 1.f);
        return;
    }
    SetShown(monsterUnlocking, true);
    for (const ash::Ref<ash::UIImage>& image : {iFillBack, iFill})
        if (ash::UIImage* i = image.Get()) i->SetSprite(skill->sprite.asset);
    // Read before the amount is added, to keep the old end of the bar. Stored progress of 0.75
    // plus 0.5 animates from 0.75 to 1, as both ends are capped at a full bar.
    const float from = std::min(store->GetMonsterUnlock(), 1.f);
    store->AddMonsterUnlock(skill->addAmout);
    const float to = std::min(store->GetMonsterUnlock(), 1.f);
    auto finish = [self = ash::Ref<MenuWin>(this), to] {
        MenuWin* menu = self.Get();
        if (!menu) return;
        if (ash::Button* b = menu->bNext.Get()) menu->ScaleUp(b->GetNode(), 1.f);
        // A partly filled bar ends here; only a full one resets the progress and moves on to the
        // next index.
        if (to < 1.f) return;
        DataManager* data = menu->DATAMANAGER().Get();
        ResourcesManager* rm = menu->RESOURCESMANAGER().Get();
        if (!data || !rm) return;
        data->ResetMonsterUnlock();
        // The index is advanced before SetupUnlockSkillIndex is called.
        data->SetMonsterIndex(data->GetMonsterIndex() + 1);
        rm->SetupUnlockSkillIndex();
    };
    ash::UIImage* fill = iFill.Get();
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    if (!fill || !tweens) {
        if (fill) fill->fillAmount = to;
        // The same completion runs directly when there is no animation, so a full bar still resets
        // and the button still returns.
        finish();
        return;
    }
    fill->fillAmount = from;
    tweens->KillKey(fill);
    tweens->FloatOf(
            fill, *fill, [fill] { return fill->fillAmount; }, [fill](float v) { fill->fillAmount = v; }, to,
            SKILL_TIME)
        .OnComplete(std::move(finish));
}

// Unlocks at most one monster per call, in catalogue order. Entries with a levelCountToUnlock of 0
// are passed over, and an entry without a record counts as locked.
void MenuWin::UnlockNextMonster() {
    MonsterManager* roster = MonsterManager::Instance(*this).Get();
    if (!roster) return;
    for (const MonsterManager::Monster& entry : roster->Monsters()) {
        if (entry.levelCountToUnlock == 0) continue;
        const MonstersData::MonsterData* record = roster->GetMonsterData(entry.id);
        if (record && record->isUnlocked) continue;
        roster->UnlockMonster(entry.id);
        return;
    }
}

}  // namespace Kestrune
