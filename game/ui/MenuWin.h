#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/AMenu.h"
#include "game/progression/CoinAnimated.h"
#include "game/progression/MonsterManager.h"
#include "game/ui/UI_MonsterXP.h"

namespace Kestrune {

/// The screen after a won level: the experience panel of the selected monster, the bar that fills toward
/// the next monster unlocked by level number (unlocking it when the level reaches it, or a closing popup
/// once none is left), the coins the win paid, and the next button, which leaves through an interstitial
/// for the home menu.
class MenuWin : public AMenu, public IWinMenu {
    ASH_COMPONENT(MenuWin)

    static constexpr float PREVIEW_TIME = 2.f;
    static constexpr float SKILL_TIME = 3.f;
    static constexpr float POP_TIME = 0.15f;
    static constexpr float POP_PUNCH = 0.25f;
    /// Seconds after the screen shows before the win's coins pop onto the balance.
    static constexpr float COIN_DELAY = 0.6f;

    ash::Ref<ash::Button> bNext;
    /// Kept hidden.
    ash::Ref<ash::Button> bFastUnlock;
    float ADD = 0.5f;
    /// Picture of the monster being unlocked, behind the bar.
    ash::Ref<ash::UIImage> iFillBack;
    /// The progress bar: its fill amount is the progress.
    ash::Ref<ash::UIImage> iFill;
    ash::Ref<ash::UIText> tFill;
    /// The whole progress block.
    ash::Ref<ash::Node> monsterUnlocking;
    /// Shown once no monster is left to unlock by level.
    ash::Ref<ash::Node> popupWin;
    ash::Ref<UI_MonsterXP> monsterXP;
    /// The coins the win paid: the amount, how it was made up, and the balance counter that pops.
    ash::Ref<ash::UIText> tCoinsEarned;
    ash::Ref<ash::UIText> tCoinsDetail;
    ash::Ref<CoinAnimated> coinCounter;
    /// "LEVEL n" of the level won.
    ash::Ref<ash::UIText> tLevel;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, bNext);
        ASH_FIELD(f, bFastUnlock);
        ASH_FIELD(f, ADD);
        ASH_FIELD(f, iFillBack);
        ASH_FIELD(f, iFill);
        ASH_FIELD(f, tFill);
        ASH_FIELD(f, monsterUnlocking);
        ASH_FIELD(f, popupWin);
        ASH_FIELD(f, monsterXP);
        ASH_FIELD(f, tCoinsEarned);
        ASH_FIELD(f, tCoinsDetail);
        ASH_FIELD(f, coinCounter);
        ASH_FIELD(f, tLevel);
        f.Method("UnlockMonster", &MenuWin::UnlockMonster);
        f.Method("UnlockNextMonster", &MenuWin::UnlockNextMonster);
    }

    /// Raised each time the screen is shown.
    ash::Event<> OnOpen;

    /// The catalogue entries around a level: `next` is the first whose unlockId reaches it, `last` the
    /// level-unlocked one before it; either may be none.
    struct Around {
        const MonsterManager::Monster* next = nullptr;
        const MonsterManager::Monster* last = nullptr;
    };
    static Around GetMonsters(const std::vector<MonsterManager::Monster>& catalogue, int levelId);
    Around GetMonsters(int levelId) const;
    /// "n%" for a fill of n / 100 or a little more (the fraction dropped; 0.5999 reads 59%) (pure).
    static std::string PercentText(float fill);

    void ShowPrevision() override;
    /// The preview for level number `level`: the bar toward the next monster, its unlock on its level.
    void ShowPrevision(int level);
    void OpenExperiencePanel(float lastXP, float duration) override;
    /// Pops `rect` to `scale`, then punches it.
    void ScaleUp(ash::Node& rect, float scale);
    void HideNextBt();
    /// Brings the next button back (from the experience panel's close).
    void ShowNextBt() override;
    /// The skill-unlock display; bound by a scene, not called by the game.
    void UnlockMonster();
    /// Unlocks the first catalogue monster marked for it that is still locked; bound by a scene.
    void UnlockNextMonster();

    /// The level number the screen's preview sees: the level just won.
    int WonLevel() const;
    bool PreviewDone() const { return _previewDone; }
    bool IsPanelPending() const { return _panelPending; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisplay() override;
    void OnHide() override;

private:
    void Next();
    void ShowCoins();
    void CatchUpMissedUnlocks(MonsterManager& roster, int level);

    bool _previewDone = false;
    bool _panelPending = false;
    float _panelLastXP = 0.f;
    float _panelTime = 0.f;
};

}  // namespace Kestrune
