#pragma once
#include "engine/ui/Button.h"
#include "game/progression/ARankDisplay.h"

namespace Kestrune {

/// The rank panel: the rank's badges and bar, the announcement "+ N Exp" and a button that adds that
/// experience after a rewarded video, once per showing of the panel.
class RankXp : public ARankDisplay {
    ASH_COMPONENT(RankXp)

    ash::Ref<ash::UIText> expText;
    int32_t xpAmount = 100;
    ash::Ref<ash::Button> bDoubleXp;
    /// Closes the panel (optional).
    ash::Ref<ash::Button> bClose;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, expText);
        ASH_FIELD(f, xpAmount);
        ASH_FIELD(f, bDoubleXp);
        ASH_FIELD(f, currentRankIcon);
        ASH_FIELD(f, miniCurrentRankIcon);
        ASH_FIELD(f, miniNextRankIcon);
        ASH_FIELD(f, ranksIcons);
        ASH_FIELD(f, levelsTreshholds);
        ASH_FIELD(f, ifillRank);
        ASH_FIELD(f, rankTable);
        ASH_FIELD(f, tRankName);
        ASH_FIELD(f, bClose);
    }

    /// The announcement for `amount`.
    static std::string ExpText(int amount);
    /// Whether a video asked for by the button has not answered yet.
    bool VideoPending() const { return _pending; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void DoubleXp();

    bool _pending = false;
    int _shownAmount = -1;
};

}  // namespace Kestrune
