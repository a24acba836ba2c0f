#pragma once
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "game/core/Game.h"
#include "game/progression/ARankDisplay.h"
#include "game/progression/ChallengeCatalogue.h"

#include <cstdint>

namespace ash {
class RectTransform;
}

namespace Kestrune {

class Challenge;

/// The achievement screen: the rank block above the list of challenges. Rows are made from the authored
/// catalogue, fade in 0.2 s apart at each showing and list unfinished challenges first, then the ones
/// ready to claim, then the claimed ones. A claim animates the rank bar with its experience.
class MenuAchievement : public ARankDisplay {
    ASH_COMPONENT(MenuAchievement)

    /// Most rows one screen makes; a longer catalogue is reported and cut.
    static constexpr size_t MAX_CHALLENGES = 64;
    static constexpr float ROW_DELAY = 0.2f;

    ash::Ref<ash::Button> bBack;
    ash::Ref<ash::Node> content;
    int32_t testEXP = 100;
    int32_t totalEXP = 0;
    ash::Asset<ChallengeCatalogue> challenges;
    /// The row every challenge is made from (a Challenge with its FadeItem at the root).
    ash::Asset<ash::Template> rowPrefab;
    /// Shows the stored experience (optional).
    ash::Ref<ash::UIText> tTotalExp;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, bBack);
        ASH_FIELD(f, currentRankIcon);
        ASH_FIELD(f, miniCurrentRankIcon);
        ASH_FIELD(f, miniNextRankIcon);
        ASH_FIELD(f, ranksIcons);
        ASH_FIELD(f, levelsTreshholds);
        ASH_FIELD(f, ifillRank);
        ASH_FIELD(f, content);
        ASH_FIELD(f, testEXP);
        ASH_FIELD(f, totalEXP);
        ASH_FIELD(f, rankTable);
        ASH_FIELD(f, tRankName);
        ASH_FIELD(f, challenges);
        ASH_FIELD(f, rowPrefab);
        ASH_FIELD(f, tTotalExp);
    }

    void SetDisplayDelays();
    /// The rows in list order.
    std::vector<Challenge*> Rows() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisplay() override;

private:
    void BuildRows();
    void ClaimedLast();
    void LayoutRows();
    void DeveloperKeys();

    int _shownTotal = -1;
    std::vector<ash::RectTransform*> _cells;
};

}  // namespace Kestrune
