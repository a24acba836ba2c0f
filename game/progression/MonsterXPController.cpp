/*
 * Turns play time and bonus points into experience for the selected monster, driven by game state
 * changes. Entering play notes the start time and clears the bonus. A win first tells the home
 * menu whether the monster can still gain, then credits the points, saves them and opens the win
 * screen's panel. Monster and progress come from the roster and the data store; if either is
 * absent, nothing is credited.
 */
#include "game/progression/MonsterXPController.h"

#include "engine/core/Time.h"
#include "game/core/DataManager.h"
#include "game/progression/MonsterManager.h"

#include <algorithm>
#include <cmath>

namespace Kestrune {

void MonsterXPController::OnCreate() {
    VXBehaviour::OnCreate();
    if (Game* game = GAME().Get()) game->onStateChanged().Subscribe(this, &MonsterXPController::Game_onStateChanged);
}

void MonsterXPController::Game_onStateChanged(Game::States state) {
    if (state == Game::States::Playing) Play();
    if (state == Game::States::Win) {
        // Must come before the credit: a monster at 90 of 100 that this win fills up still counts
        // as able to gain.
        CheckShowXP();
        ScoreResult();
    }
}

void MonsterXPController::Play() {
    _playTime = 0.f;
    _startTime = float(GetTime().GameTime());
    KillXP = 0;
}

int MonsterXPController::TimePoints(float seconds, int maxTimeXP) {
    const float played = std::min(seconds, float(maxTimeXP));
    // Works in whole seconds: 12.7 s gives 2 * 12 = 24 points. The cap applies to points, so with
    // a cap of 100, 70 s gives 100, not 140. Negative time counts as 0.
    return std::clamp(2 * int(std::floor(std::max(played, 0.f))), 0, maxTimeXP);
}

void MonsterXPController::ScoreResult() {
    const float elapsed = float(GetTime().GameTime()) - _startTime;
    _playTime = std::min(elapsed, float(_maxTimeXP));
    MonsterManager* roster = MonsterManager::Instance(*this).Get();
    const DataManager* store = DATAMANAGER().Get();
    if (!roster || !store) return;
    const int id = store->PlayerMonsterIndex();
    MonstersData::MonsterData* record = roster->GetMonsterData(id);
    const MonsterManager::Monster* entry = roster->GetMonster(id);
    if (!record || !entry) return;
    // Taken before the credit, because the panel needs the old value to animate from.
    _lastXP = record->xp;
    const bool gains = _lastXP < entry->maxXP;
    if (gains) {
        // Stops at the monster's maximum: 90 of 100 plus 24 time points and 5 bonus points ends at
        // 100.
        record->xp = std::min(entry->maxXP, record->xp + float(TimePoints(_playTime, _maxTimeXP) + KillXP));
        roster->SaveData();
    }
    _panelTime = gains ? PANEL_TIME_GAIN : PANEL_TIME_FULL;
    // A win menu that is absent or does not implement IWinMenu is skipped; the experience is
    // already saved by then.
    if (Game* game = GAME().Get())
        if (auto* win = dynamic_cast<IWinMenu*>(game->menuWin.Get())) win->OpenExperiencePanel(_lastXP, _panelTime);
}

void MonsterXPController::CheckShowXP() {
    MonsterManager* roster = MonsterManager::Instance(*this).Get();
    const DataManager* store = DATAMANAGER().Get();
    _showXP = false;
    if (roster && store) {
        const int id = store->PlayerMonsterIndex();
        const MonstersData::MonsterData* record = roster->GetMonsterData(id);
        const MonsterManager::Monster* entry = roster->GetMonster(id);
        _showXP = record && entry && record->xp < entry->maxXP;
    }
    if (Game* game = GAME().Get())
        if (auto* home = dynamic_cast<IHomeMenu*>(game->menuHome.Get())) home->SetShowXP(_showXP);
}

}  // namespace Kestrune
