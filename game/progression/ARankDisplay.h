#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/AMenu.h"
#include "game/progression/RankTable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kestrune {

/// What the rank panel and the achievement screen share: the badges of the current and the next rank, the
/// progress bar through the current rank, and the bar's animation when experience is added, which fills
/// the bar once per rank crossed (switching badges in between) and ends inside the final rank. The rank is
/// always recomputed from the stored experience.
class ARankDisplay : public AMenu {
public:
    /// Seconds of the fill inside a rank, and of each fill of a rank that is crossed.
    static constexpr float FILL_TIME = 0.75f;
    static constexpr float CROSS_TIME = 0.35f;

    ash::Ref<ash::UIImage> currentRankIcon;
    ash::Ref<ash::UIImage> miniCurrentRankIcon;
    ash::Ref<ash::UIImage> miniNextRankIcon;
    /// Used when no rank table is given.
    std::vector<ash::Asset<ash::Sprite>> ranksIcons;
    std::vector<int32_t> levelsTreshholds;
    ash::Ref<ash::UIImage> ifillRank;
    /// The authored ladder; replaces the two lists above when set.
    ash::Asset<RankTable> rankTable;
    /// Shows the current rank's name (optional).
    ash::Ref<ash::UIText> tRankName;

    int LookForRank() const;
    void SetRankIcons(int rank);
    void SetUpRankProgress();
    void UpdateRank();
    /// Animates the addition from the stored experience, then stores the sum (held at the largest int).
    /// A negative amount is ignored.
    void AddEXP(int exp, int rank);
    /// Animates a gain of `exp` from `playerEXP` in `rank`; an animation still running is ended first.
    void DisplayAddEXP(int exp, int rank, int playerEXP);

    /// The ladder in use (after its check).
    const CheckedLadder& Ladder() const;
    int StoredExp() const;

protected:
    void OnCreate() override;

private:
    void Step(int exp, int rank, int playerEXP, int generation, bool chained);
    void StopBar();
    /// Tweens the bar to `value`; `done` runs at the end (at once without a tween system).
    template <class Done>
    void FillBar(float value, float duration, Done&& done);

    std::shared_ptr<const CheckedLadder> _ladder;
    /// Bumped by every new animation, so that the callbacks of one cut short do nothing.
    int _generation = 0;
};

}  // namespace Kestrune
