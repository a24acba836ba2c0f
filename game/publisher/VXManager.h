#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/publisher/BaseManager.h"
#include "game/publisher/VXConfig.h"

namespace Kestrune::GameUtils {

class ABTestingManager;
class AdsManager;
class AnalyticsManager;
class AppAnalyticsManager;
class GdprManager;
class I18nManager;
class MmpManager;
class NoInternetManager;
class PushNotificationManager;
class RequestManager;
class SettingManager;
class SocialManager;
class SoundManager;
class VibrationManager;
class VXDataManager;

#define KESTRUNE_VX_MANAGER_SLOT(Type, name, Setter)        \
public:                                                     \
    ash::Ref<Type> name() const { return _##name; }         \
    void Setter(ash::Ref<Type> value) { _##name = value; }  \
                                                            \
private:                                                    \
    ash::Ref<Type> _##name;

/// The publisher root: created before the game's scene, alive for the whole run, and the registry of the
/// publisher managers (each registers itself here from its creation handler). It also owns the two
/// game-facing calls, OnGameStarted and OnGameFinished, which feed analytics and the publisher counters.
class VXManager : public BaseManager {
    ASH_COMPONENT(VXManager)

    static constexpr int kExecutionOrder = -20;
    /// The root's own version.
    static constexpr const char* VERSION = "0.1.0";
    /// Attribution event sent on the 20th run.
    static constexpr const char* LAUNCH_20_EVENT = "20_game_launch";

    /// The live root of `context`'s session, or none.
    static ash::Ref<VXManager> Of(const GameContext& context) { return context.services.vxManager; }

    /// The configuration, given by the bootstrapper before the root is created.
    VXConfig vxConfig;

    /// The live root when `component` sits on its object tree; nullptr otherwise (for instance on a
    /// duplicate root that is removing itself).
    static VXManager* RootOf(const ash::Component& component);

    /// True in development builds (diagnostics stay on).
    bool IsTestBuild() const;
    bool IsFirstTimeAppLaunched() const;
    int GetPlayerLaunchCount() const;
    /// On the 20th run, sends LAUNCH_20_EVENT once the attribution services are initialised.
    void CheckMmpLaunchCountEvent();

    bool HasGameStarted() const { return _hasGameStarted; }
    /// A level starts (`level` from 1). Ignored while a level is already started.
    void OnGameStarted(int level);
    /// The started level ends. Ignored when none is started.
    void OnGameFinished(bool levelComplete, float score = 0.f);

    KESTRUNE_VX_MANAGER_SLOT(ABTestingManager, abTestingManager, SetAbTestingManager)
    KESTRUNE_VX_MANAGER_SLOT(AdsManager, adsManager, SetAdsManager)
    KESTRUNE_VX_MANAGER_SLOT(AnalyticsManager, analyticsManager, SetAnalyticsManager)
    KESTRUNE_VX_MANAGER_SLOT(AppAnalyticsManager, appAnalyticsManager, SetAppAnalyticsManager)
    KESTRUNE_VX_MANAGER_SLOT(SocialManager, socialManager, SetSocialManager)
    KESTRUNE_VX_MANAGER_SLOT(GdprManager, gdprManager, SetGdprManager)
    KESTRUNE_VX_MANAGER_SLOT(I18nManager, i18nManager, SetI18nManager)
    KESTRUNE_VX_MANAGER_SLOT(MmpManager, mmpManager, SetMmpManager)
    KESTRUNE_VX_MANAGER_SLOT(NoInternetManager, noInternetManager, SetNoInternetManager)
    KESTRUNE_VX_MANAGER_SLOT(PushNotificationManager, pushNotificationManager, SetPushNotificationManager)
    KESTRUNE_VX_MANAGER_SLOT(RequestManager, requestManager, SetRequestManager)
    KESTRUNE_VX_MANAGER_SLOT(SettingManager, settingManager, SetSettingManager)
    KESTRUNE_VX_MANAGER_SLOT(SoundManager, soundManager, SetSoundManager)
    KESTRUNE_VX_MANAGER_SLOT(VibrationManager, vibrationManager, SetVibrationManager)
    KESTRUNE_VX_MANAGER_SLOT(VXDataManager, dataManager, SetDataManager)

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    bool _hasGameStarted = false;
};

#undef KESTRUNE_VX_MANAGER_SLOT

}  // namespace Kestrune::GameUtils
