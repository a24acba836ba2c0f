/*
 * Shows a rank's badges, name and progress bar, and animates experience gains across ranks.
 * OnCreate prepares the checked ladder that the lookups read. UpdateRank shows the stored state,
 * while AddEXP and DisplayAddEXP start Step, which fills one rank's bar and calls itself again
 * from the tween's completion while experience is left over. A new animation raises _generation
 * before it stops the bar, so callbacks of the old one see a stale number and return.
 */
#include "game/progression/ARankDisplay.h"

#include "engine/scene/Scene.h"
#include "engine/tween/TargetAdapters.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/DataManager.h"
#include "game/progression/CheckedAssets.h"
#include "game/progression/RankLadder.h"

#include <algorithm>
#include <climits>

namespace Kestrune {

void ARankDisplay::OnCreate() {
    AMenu::OnCreate();
    if (rankTable) {
        _ladder = CheckOnce<CheckedLadder>(Context(), rankTable, CheckLadder);
        return;
    }
    // Without a shared table, the component's own two lists are wrapped in a temporary one, so
    // both sources pass the same CheckLadder.
    RankTable own;
    own.levelsTreshholds = levelsTreshholds;
    own.ranksIcons = ranksIcons;
    _ladder = std::make_shared<const CheckedLadder>(CheckLadder(own, GetNode().Name()));
}

const CheckedLadder& ARankDisplay::Ladder() const {
    // One entry in each list keeps index 0 valid when no ladder has been made yet.
    static const CheckedLadder none{{0}, {nullptr}, {""}};
    return _ladder ? *_ladder : none;
}

int ARankDisplay::StoredExp() const {
    const DataManager* data = DATAMANAGER().Get();
    return data ? data->GetRankExp() : 0;
}

int ARankDisplay::LookForRank() const { return Kestrune::LookForRank(StoredExp(), Ladder().thresholds); }

void ARankDisplay::SetRankIcons(int rank) {
    const CheckedLadder& ladder = Ladder();
    const int last = LastRank(ladder.thresholds);
    const int current = std::clamp(rank, 0, last);
    // The last rank has no successor, so its own badge is shown as the next one too.
    const int next = std::min(current + 1, last);
    for (const ash::Ref<ash::UIImage>& image : {currentRankIcon, miniCurrentRankIcon})
        if (ash::UIImage* i = image.Get()) i->SetSprite(ladder.badges[size_t(current)]);
    if (ash::UIImage* i = miniNextRankIcon.Get()) i->SetSprite(ladder.badges[size_t(next)]);
    if (ash::UIText* name = tRankName.Get()) name->text = ladder.names[size_t(current)];
}

void ARankDisplay::StopBar() {
    // The tween is found by using the bar as its key. Callers raise _generation first, so a
    // completion callback run by the kill changes nothing.
    if (ash::UIImage* bar = ifillRank.Get())
        if (ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>()) tweens->KillKey(bar, true);
}

template <class Done>
void ARankDisplay::FillBar(float value, float duration, Done&& done) {
    ash::UIImage* bar = ifillRank.Get();
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    // With no bar or no tween system the callback runs inside this call, so a chain of steps still
    // reaches the badges of its final rank.
    if (!bar || !tweens) {
        if (bar) bar->fillAmount = value;
        done();
        return;
    }
    ash::TweenFillAmount(*tweens, *bar, value, duration).BindLifetime(*this).OnComplete(std::forward<Done>(done));
}

void ARankDisplay::SetUpRankProgress() {
    const int rank = LookForRank();
    ++_generation;
    StopBar();
    ash::UIImage* bar = ifillRank.Get();
    if (!bar) return;
    bar->fillAmount = 0.f;
    FillBar(RankProgress(StoredExp(), rank, Ladder().thresholds), FILL_TIME, [] {});
}

void ARankDisplay::UpdateRank() {
    SetRankIcons(LookForRank());
    SetUpRankProgress();
}

void ARankDisplay::AddEXP(int exp, int rank) {
    if (exp < 0) return;
    // Read before AddRankExp, so the animation starts from the old total; the other order would
    // show the gain twice.
    const int before = StoredExp();
    DisplayAddEXP(exp, rank, before);
    if (DataManager* data = DATAMANAGER().Get()) data->AddRankExp(exp);
}

void ARankDisplay::DisplayAddEXP(int exp, int rank, int playerEXP) {
    Step(exp, rank, playerEXP, ++_generation, false);
}

// Plays one rank: `playerEXP` is the experience at the start of the step and `exp` what is still
// to be added. If rank 0 spans 0 to 100 and rank 1 spans 100 to 250, a gain of 120 from 50 fills
// rank 0, then continues with 70 from 100 in rank 1 and stops at 70/150, about 0.47.
void ARankDisplay::Step(int exp, int rank, int playerEXP, int generation, bool chained) {
    const CheckedLadder& ladder = Ladder();
    const int last = LastRank(ladder.thresholds);
    rank = std::clamp(rank, 0, last);
    SetRankIcons(rank);
    // A step chained from the end of the last one runs inside that tween's completion: nothing to stop.
    if (!chained) StopBar();
    const RankBounds bounds = BoundsOfRank(rank, ladder.thresholds);
    // The sum is made in long long because two ints could overflow, then capped so that the rest
    // still fits an int.
    const long long total = std::min<long long>((long long)playerEXP + exp, INT_MAX);
    ash::Ref<ARankDisplay> self = this;
    // The last rank has no ceiling: its bar reads full, and no gain leads past it.
    if (rank == last) {
        FillBar(1.f, total > playerEXP ? CROSS_TIME : 0.f, [] {});
        return;
    }
    // Strictly greater: a total exactly on the bound leaves nothing to carry over and is handled
    // by the last fill below.
    if (total > bounds.max) {
        const int rest = int(total - bounds.max);
        const int next = rank + 1;
        const int from = bounds.max;
        FillBar(1.f, CROSS_TIME, [self, rest, next, from, generation] {
            ARankDisplay* d = self.Get();
            if (!d || generation != d->_generation) return;
            // Emptied first, so the next rank's fill starts from zero.
            if (ash::UIImage* bar = d->ifillRank.Get()) bar->fillAmount = 0.f;
            d->Step(rest, next, from, generation, true);
        });
        return;
    }
    // The clamp keeps the bar in range when the caller's rank does not match `playerEXP`.
    const float fill = std::clamp(float(double(total - bounds.min) / double(bounds.max - bounds.min)), 0.f, 1.f);
    const bool reachesNext = total == bounds.max;
    const bool nextIsLast = rank + 1 == last;
    const int next = rank + 1;
    FillBar(fill, FILL_TIME, [self, reachesNext, nextIsLast, next, generation] {
        ARankDisplay* d = self.Get();
        if (!d || generation != d->_generation || !reachesNext) return;
        // Landing exactly on the bound is a promotion: once the bar is full the badges switch and
        // it empties, unless the new rank is the last, whose bar reads full.
        if (ash::UIImage* bar = d->ifillRank.Get()) bar->fillAmount = nextIsLast ? 1.f : 0.f;
        d->SetRankIcons(next);
    });
}

}  // namespace Kestrune
