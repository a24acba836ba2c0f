/*
 * Claims the session's single publisher root and turns game events into analytics calls and stored
 * counters. OnCreate registers the root, keeps its node across scene loads and settles the log
 * settings; OnStart then counts the launch and checks the launch milestone. OnGameStarted and
 * OnGameFinished work as a pair around one flag, so analytics and the counters see starts and
 * finishes alternate. Managers are looked up at the moment they are needed, and a missing one is
 * skipped.
 */
#include "game/publisher/VXManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/base/SceneLoader.h"
#include "game/publisher/AnalyticsManager.h"
#include "game/publisher/MmpManager.h"
#include "game/publisher/VXDataManager.h"

namespace Kestrune::GameUtils {

VXManager* VXManager::RootOf(const ash::Component& component) {
    const GameContext* context = GameContext::Find(component.GetScene());
    VXManager* root = context ? context->services.vxManager.Get() : nullptr;
    if (!root || component.GetNode().IsDestroying()) return nullptr;
    const ash::Node& rootNode = root->GetNode();
    const ash::Node& node = component.GetNode();
    // The root's own node is tested as well as its descendants, so a manager placed beside the
    // root is accepted too.
    return (&node == &rootNode || node.IsChildOf(rootNode)) ? root : nullptr;
}

bool VXManager::IsTestBuild() const { return Platform().IsDevelopmentBuild(); }

void VXManager::OnCreate() {
    GameContext& context = *Context();
    const VXManager* live = context.services.vxManager.Get();
    if (live != nullptr && live != this) {
        // A second root (its template placed in a scene as well): the first keeps working. Marking the
        // object destroyed now also keeps every manager on it from being created and registering.
        ASH_LOG_WARN("GameUtils", "[GameUtils] a second VXManager on '{}' removes itself", GetNode().Name());
        GetScene()->Destroy(&GetNode());
        return;
    }
    context.services.vxManager = this;
    SceneLoader::KeepAcrossLoads(GetNode());
    if (!IsTestBuild()) {
        vxConfig.activeLogs = VXLogCategories::None;
        vxConfig.ABDebugLog = false;
        // A store build reports to the production server whatever the asset says.
        vxConfig.serverDevMode = false;
    }
    // Copied after the reset above, so a store build publishes no log categories whatever the
    // asset asked for.
    context.publisherLogs = vxConfig.activeLogs;
    ASH_LOG_INFO("GameUtils", "[GameUtils] VXManager : Initialize !");
}

void VXManager::OnStart() {
    if (VXDataManager* data = dataManager().Get()) {
        // Counted before the milestone check, which reads the stored value: a stored 19 becomes 20
        // here and the check below then matches.
        data->IncrementPlayerLaunchCount();
        data->ForceSave();
    }
    CheckMmpLaunchCountEvent();
}

// Meaningful once OnStart has counted this run. Without a data manager the count is 0, so the
// answer is false.
bool VXManager::IsFirstTimeAppLaunched() const { return GetPlayerLaunchCount() == 1; }

int VXManager::GetPlayerLaunchCount() const {
    const VXDataManager* data = dataManager().Get();
    return data ? data->GetPlayerLaunchCount() : 0;
}

void VXManager::CheckMmpLaunchCountEvent() {
    // An exact match limits the event to one run: counts of 19 and 21 both stop here.
    if (GetPlayerLaunchCount() != 20) return;
    MmpManager* mmp = mmpManager().Get();
    if (!mmp) return;
    if (mmp->IsInitialised()) {
        mmp->SendEvent(LAUNCH_20_EVENT);
        return;
    }
    ash::Ref<MmpManager> target = mmp;
    // The lambda holds a Ref and tests it when the event fires, since the manager may be gone by
    // then.
    mmp->OnMmpsInit.Subscribe(this, [target] {
        if (MmpManager* m = target.Get()) m->SendEvent(LAUNCH_20_EVENT);
    });
}

void VXManager::OnGameStarted(int level) {
    if (_hasGameStarted) return;
    _hasGameStarted = true;
    if (AnalyticsManager* analytics = analyticsManager().Get()) analytics->OnGameStarted(level);
    if (VXDataManager* data = dataManager().Get()) data->IncrementPlayerGameCount();
}

void VXManager::OnGameFinished(bool levelComplete, float score) {
    if (!_hasGameStarted) return;
    // Cleared before the calls below, so a level started from inside one of them is accepted.
    _hasGameStarted = false;
    if (AnalyticsManager* analytics = analyticsManager().Get()) analytics->OnGameFinished(levelComplete, score);
    if (VXDataManager* data = dataManager().Get()) data->IncrementLevelPlayed(levelComplete);
}

}  // namespace Kestrune::GameUtils
