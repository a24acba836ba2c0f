#pragma once
#include "game/core/Game.h"
#include "game/base/VXBehaviour.h"

#include <cstdint>

namespace Kestrune {

/// The experience a won level gives the selected monster: two points per whole second played, capped, plus
/// the level's bonus points. Measures each level from the start of play and credits it on the win.
class MonsterXPController : public VXBehaviour {
    ASH_COMPONENT(MonsterXPController)

    /// Seconds the experience panel stays open after a gain, and when the monster was already full.
    static constexpr float PANEL_TIME_GAIN = 2.5f;
    static constexpr float PANEL_TIME_FULL = 1.5f;

    /// Bonus points of the current level, on top of the time points; reset when a level starts.
    static inline int32_t KillXP = 0;

    int32_t _maxTimeXP = 100;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _maxTimeXP);
    }

    /// Starts measuring a level.
    void Play();
    /// Credits the won level's experience to the selected monster and opens the win screen's experience panel.
    void ScoreResult();
    /// Whether the selected monster can still gain experience (the home menu's cue for the win screen).
    void CheckShowXP();

    /// Time points for `seconds` of play with a cap of `maxTimeXP` (pure).
    static int TimePoints(float seconds, int maxTimeXP);

    float PlayTime() const { return _playTime; }
    /// The selected monster's experience before the last credit (the panel animates from it).
    float LastXP() const { return _lastXP; }
    /// How long the experience panel of the last credit stays open.
    float PanelTime() const { return _panelTime; }
    bool ShowXP() const { return _showXP; }

protected:
    void OnCreate() override;

private:
    void Game_onStateChanged(Game::States state);

    float _playTime = 0.f;
    float _startTime = 0.f;
    float _lastXP = 0.f;
    float _panelTime = 0.f;
    bool _showXP = false;
};

}  // namespace Kestrune
