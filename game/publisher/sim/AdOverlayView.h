#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

#include <string>

namespace ash {
class Scene;
}

namespace Kestrune::GameUtils {

/// What the simulated ad service shows in a window: a full-screen card for an interstitial or a rewarded
/// video (format, network, countdown, progress, a close button that appears once the ad may be closed) and
/// a banner strip along the bottom of the screen. Pure view: the service decides what it shows.
class AdOverlayView {
public:
    /// Builds the (hidden) overlay under `parent`.
    void Build(ash::Scene& scene, ash::Node* parent);

    /// Shows the card for one ad.
    void ShowAd(const std::string& format, const std::string& network, bool rewarded);
    /// `remaining` seconds of the ad out of `total`; `closable` shows the close button.
    void UpdateAd(float remaining, float total, bool closable, bool rewardEarned);
    void HideAd();
    bool IsAdShown() const;

    void SetBanner(bool shown, const std::string& network);
    bool IsBannerShown() const;

    /// The close button and the card itself (a tap on it is a click on the ad); none before Build.
    ash::Button* CloseButton() const { return _close.Get(); }
    ash::Button* CardButton() const { return _card.Get(); }
    /// The countdown line, for tests and diagnostics.
    std::string CountdownText() const;

private:
    ash::Ref<ash::Node> _adRoot;
    ash::Ref<ash::Node> _bannerRoot;
    ash::Ref<ash::Button> _close;
    ash::Ref<ash::Button> _card;
    ash::Ref<ash::UIText> _format;
    ash::Ref<ash::UIText> _network;
    ash::Ref<ash::UIText> _countdown;
    ash::Ref<ash::UIText> _hint;
    ash::Ref<ash::UIImage> _progress;
    ash::Ref<ash::UIText> _bannerText;
    bool _rewarded = false;
};

}  // namespace Kestrune::GameUtils
