#pragma once
// The publisher root over the simulated ad service (videos always loaded; watched to the end or closed at
// once, as a case asks), the game store, tweens, and rank displays built in code over the ladder
// 0, 100, 250, 500 with one named badge per rank.
#include "tests/game/publisher/PublisherHarness.h"

#include "engine/scene/Node.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/DataManager.h"
#include "game/core/GameServices.h"
#include "game/progression/ARankDisplay.h"

#include <memory>
#include <string>

namespace Kestrune::test {

inline const std::vector<int32_t> kLadder{0, 100, 250, 500};

struct RankImages {
    ash::UIImage* current = nullptr;
    ash::UIImage* miniCurrent = nullptr;
    ash::UIImage* miniNext = nullptr;
    ash::UIImage* bar = nullptr;
};

class RankWorld {
public:
    explicit RankWorld(bool watched = true) {
        h.folder.Write("AdSimulation.json", watched ? R"({"fillRate": 1, "skipRate": 0, "clickRate": 0})"
                                                    : R"({"fillRate": 1, "skipRate": 1, "clickRate": 0})");
        InstallGameContext(h.app.GetScene());
        h.app.GetScene().AddSystem<ash::TweenSystem>();
        h.Boot();
        data = h.app.GetScene().CreateNode("Data")->AddComponent<DataManager>();
        Seconds(3.f);  // the ad service is up and a video loaded
    }

    /// Adds `T` (a rank display) on an inactive node with its badges and bar; the caller activates it.
    template <class T>
    T& Display(const char* name, RankImages& images) {
        ash::Node* root = h.app.GetScene().CreateNode(name);
        root->SetActive(false);
        T* display = root->AddComponent<T>();
        auto image = [&](const char* child) {
            ash::Node* node = h.app.GetScene().CreateNode(child, root);
            node->AddComponent<ash::RectTransform>();
            return node->AddComponent<ash::UIImage>();
        };
        images = {image("Current"), image("MiniCurrent"), image("MiniNext"), image("Fill")};
        display->currentRankIcon = images.current;
        display->miniCurrentRankIcon = images.miniCurrent;
        display->miniNextRankIcon = images.miniNext;
        display->ifillRank = images.bar;
        display->levelsTreshholds = kLadder;
        for (size_t i = 0; i < kLadder.size(); ++i) {
            ash::Asset<ash::Sprite> badge;
            badge.path = "R" + std::to_string(i);
            badge.asset = ash::Sprite::Make(badge.path, 2, 2);
            display->ranksIcons.push_back(badge);
        }
        return *display;
    }

    static std::string Badge(const ash::UIImage* image) {
        return image && image->sprite.asset ? image->sprite.asset->name : std::string("none");
    }

    void Frames(int n) { h.Frames(n); }
    void Seconds(float s) { h.Frames(int(s * 60.f + 0.5f)); }

    PublisherHarness h{R"({"AndroidInterstitial": "inter", "AndroidRewarded": "rew", "AndroidBanner": "ban"})"};
    DataManager* data = nullptr;
};

}  // namespace Kestrune::test
