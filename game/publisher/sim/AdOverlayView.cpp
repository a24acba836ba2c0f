/*
 * Draws simulated ads on two canvases, a full-screen card and a bottom banner strip, both built
 * hidden. Build creates the widgets and keeps references to them; ShowAd fills in the texts, then
 * the caller passes the remaining time to UpdateAd until HideAd. The view runs no timer and
 * remembers only whether the ad is rewarded, which selects the hint. Show, update and hide calls
 * made before Build do nothing.
 */
#include "game/publisher/sim/AdOverlayView.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/publisher/ui/Widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Kestrune::GameUtils {
namespace {

constexpr glm::vec4 kBackdrop{0.02f, 0.02f, 0.05f, 0.92f};
constexpr glm::vec4 kCard{0.16f, 0.2f, 0.38f, 1.f};
constexpr glm::vec4 kAccent{1.f, 0.78f, 0.2f, 1.f};
constexpr glm::vec4 kMuted{0.75f, 0.8f, 0.95f, 1.f};
// Above every game and publisher panel: an ad covers the whole screen.
constexpr int kAdSortOrder = 1000;
// Lower than the ad's order, so a full-screen ad also covers the banner.
constexpr int kBannerSortOrder = 900;
constexpr float kBannerHeight = 150.f;

}  // namespace

void AdOverlayView::Build(ash::Scene& scene, ash::Node* parent) {
    using ui::Layout;
    ash::Node* adRoot = &ui::Canvas(scene, parent, "SimulatedAd", kAdSortOrder)->GetNode();
    _adRoot = adRoot;
    ui::Image(scene, adRoot, "Backdrop", Layout::Fill(), kBackdrop);

    ash::Button* card = ui::Button(scene, adRoot, "Card", Layout::At({0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 1500.f}), kCard);
    card->pressedScale = 1.f;  // a tap on the ad opens it; the card should not wobble
    _card = card;
    ash::Node* cardNode = &card->GetNode();
    _format = ui::Text(scene, cardNode, "Format", Layout::At({0.5f, 1.f}, {0.f, -160.f}, {900.f, 110.f}), "", 72.f, kAccent);
    _network = ui::Text(scene, cardNode, "Network", Layout::At({0.5f, 1.f}, {0.f, -280.f}, {900.f, 70.f}), "", 40.f, kMuted);
    _countdown = ui::Text(scene, cardNode, "Countdown", Layout::At({0.5f, 0.5f}, {0.f, 80.f}, {600.f, 300.f}), "", 220.f);
    ui::Image(scene, cardNode, "ProgressBack", Layout::At({0.5f, 0.5f}, {0.f, -170.f}, {800.f, 36.f}),
              glm::vec4(0.08f, 0.1f, 0.2f, 1.f), false);
    ash::UIImage* progress = ui::Image(scene, cardNode, "Progress", Layout::At({0.5f, 0.5f}, {0.f, -170.f}, {800.f, 36.f}),
                                       kAccent, false);
    // The bar lies exactly over ProgressBack and is uncovered from the left as UpdateAd raises
    // fillAmount from 0 to 1.
    progress->fillMethod = ash::FillMethod::Horizontal;
    progress->fillOrigin = ash::FillOrigin::Left;
    _progress = progress;
    _hint = ui::Text(scene, cardNode, "Hint", Layout::At({0.5f, 0.f}, {0.f, 260.f}, {900.f, 160.f}), "", 44.f, kMuted);
    ui::Text(scene, cardNode, "Sponsored", Layout::At({0.5f, 0.f}, {0.f, 90.f}, {900.f, 60.f}),
             "Simulated ad - Enter, Space or Esc closes it", 32.f, kMuted);

    // A child of the canvas, not of the card, so its offset counts from the screen centre. The
    // centred 1000 by 1500 card reaches 500 across and 750 up, which puts (420, 680) near its top
    // right corner.
    _close = ui::Button(scene, adRoot, "Close", Layout::At({0.5f, 0.5f}, {420.f, 680.f}, {130.f, 130.f}),
                        glm::vec4(0.9f, 0.9f, 0.95f, 1.f), "X", 72.f, glm::vec4(0.1f, 0.1f, 0.15f, 1.f));
    adRoot->SetActive(false);

    ash::Node* bannerRoot = &ui::Canvas(scene, parent, "SimulatedBanner", kBannerSortOrder)->GetNode();
    _bannerRoot = bannerRoot;
    // The anchors span the full width of the bottom edge, so the zero width adds nothing to the
    // stretch and only the height is fixed.
    ash::Node* strip = ui::Box(scene, bannerRoot, "Strip", Layout{{0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {0.f, kBannerHeight}});
    ash::UIImage* stripImage = strip->AddComponent<ash::UIImage>();
    stripImage->color = glm::vec4(0.12f, 0.5f, 0.3f, 1.f);
    _bannerText = ui::Text(scene, strip, "Text", Layout::Fill(10.f), "", 40.f);
    bannerRoot->SetActive(false);
}

void AdOverlayView::ShowAd(const std::string& format, const std::string& network, bool rewarded) {
    if (_adRoot == nullptr) return;
    // Stored before UpdateAd runs below, because the hint text depends on it.
    _rewarded = rewarded;
    _format->text = format;
    _network->text = network;
    _adRoot->SetActive(true);
    // Placeholder values clear what the previous ad left behind: an empty bar, no close button and
    // the waiting hint, until the first real update.
    UpdateAd(1.f, 1.f, false, false);
}

void AdOverlayView::UpdateAd(float remaining, float total, bool closable, bool rewardEarned) {
    if (_adRoot == nullptr) return;
    // Rounded up, so 2.1 seconds left reads 3 and the text goes blank only when the time is really
    // over. A negative remainder counts as 0.
    const int seconds = int(std::ceil(std::max(remaining, 0.f)));
    _countdown->text = seconds > 0 ? std::to_string(seconds) : "";
    // With 2 of 5 seconds left the bar is at 1 - 2/5 = 0.6. A total of 0 shows a full bar instead
    // of dividing by it.
    _progress->fillAmount = total > 0.f ? std::clamp(1.f - remaining / total, 0.f, 1.f) : 1.f;
    _close->GetNode().SetActive(closable);
    if (!_rewarded) {
        _hint->text = closable ? "" : "The ad can be closed in a moment";
    } else if (rewardEarned) {
        _hint->text = "Reward earned! Close the video to collect it";
    } else {
        _hint->text = fmt::format("Reward in {} s{}", seconds, closable ? " - closing now forfeits it" : "");
    }
}

void AdOverlayView::HideAd() {
    if (_adRoot != nullptr) _adRoot->SetActive(false);
}

bool AdOverlayView::IsAdShown() const { return _adRoot != nullptr && _adRoot->ActiveSelf(); }

void AdOverlayView::SetBanner(bool shown, const std::string& network) {
    if (_bannerRoot == nullptr) return;
    _bannerText->text = "Banner ad - " + network;
    _bannerRoot->SetActive(shown);
}

bool AdOverlayView::IsBannerShown() const { return _bannerRoot != nullptr && _bannerRoot->ActiveSelf(); }

// Empty before Build, and also once the countdown has run out, since UpdateAd blanks the text at
// zero.
std::string AdOverlayView::CountdownText() const { return _countdown != nullptr ? _countdown->text : std::string(); }

}  // namespace Kestrune::GameUtils
