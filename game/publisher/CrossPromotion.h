#pragma once
// The cross-promotion box, whose display path is switched off in this game: the box parks its button off
// screen and its show, hide and request calls do nothing; only an explicit Play() shows it.
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/publisher/BaseManager.h"
#include "game/base/JsonRecords.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Kestrune::GameUtils {

/// One promoted game, as the cross-promotion endpoint describes it.
struct AdJson {
    std::string game_key;
    int32_t game_id = 0;
    int32_t video_id = 0;
    int32_t device_id = 0;
    std::string link;
    std::string video;
    std::string name;
    ASH_RECORD(AdJson, game_key, game_id, video_id, device_id, link, video, name)
};

class Ads;

/// Addresses and requests of the cross-promotion endpoint.
class UtilsAds : public BaseManager {
    ASH_COMPONENT(UtilsAds)

public:
    static constexpr int kExecutionOrder = -15;
    using OnComplete = std::function<void(std::optional<AdJson>)>;

    /// The box whose ad is described in the addresses; none: the addresses carry no ad.
    ash::Ref<Ads> box;

    /// "ads/" + action with the common parameters, then the box's ad, if any.
    std::string GetUrl(const std::string& action) const;
    /// Nothing without a game id. The request layer does not send requests in this build, so the
    /// answer is the failed request's: none.
    void RequestAd(OnComplete action);
    void DisplayAd() {}
    void ClickAd() {}
};

/// The box itself.
class Ads : public BaseManager {
    ASH_COMPONENT(Ads)

public:
    static constexpr float OFF_SCREEN = -10000.f;

    ash::Ref<UtilsAds> utilsAds;
    ash::Ref<ash::Button> button;
    std::optional<AdJson> ad;

    void Play();
    void Show() {}
    void Hide() {}
    void RequestAd() {}
    bool WillShow() const { return _willShow; }
    bool NeedRequesting() const { return _needRequesting; }

protected:
    void OnCreate() override;

private:
    bool _willShow = false;
    bool _needRequesting = true;
};

}  // namespace Kestrune::GameUtils
