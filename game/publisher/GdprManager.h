#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/publisher/BaseManager.h"
#include "game/publisher/ui/Toggle.h"

#include <functional>
#include <string>
#include <vector>

namespace Kestrune::GameUtils {

/// The layer's own consent panel, in three pages: a summary with accept and manage; the partners, each a
/// button to its privacy policy; and the analytics and ads choices. It stores the player's consents. This
/// game relies on the mediation SDK's consent flow, so nothing opens the panel during play.
class GdprManager : public BaseManager {
    ASH_COMPONENT(GdprManager)

public:
    static constexpr int kExecutionOrder = -15;
    static constexpr const char* GAME_PLACEHOLDER = "[GAME]";

    struct Privacy {
        std::string label;
        std::string link;
        bool display = true;
    };

    /// The mediation's ad and attribution partners, the publisher among them.
    std::vector<Privacy> privacies = DefaultPrivacies();
    static std::vector<Privacy> DefaultPrivacies();

    ash::Ref<ash::Canvas> canvas;
    ash::Ref<ash::Node> gridPrivacies;
    ash::Ref<ash::Node> step1, step2, step3;
    ash::Ref<ash::Button> bS1Accept, bS1No, bS2Accept, bS2Next, bS3Accept, bS3Back;
    ash::Ref<Toggle> togAnalytics, togAds;
    /// Labels in which GAME_PLACEHOLDER is replaced with the game's name.
    std::vector<ash::Ref<ash::UIText>> texts;

    /// Shows the first page with the toggles set from the stored consents; `action` runs once the panel closes.
    void Show(std::function<void()> action);
    void ShowStep(const ash::Ref<ash::Node>& step);
    void ShowStep2() { ShowStep(step2); }
    void ShowStep3() { ShowStep(step3); }
    void HideAllSteps();
    /// Both consents given; the panel closes.
    void Accept();
    bool IsShown() const;
    /// The partner buttons made by InitPrivacies, in order.
    const std::vector<ash::Ref<ash::Button>>& PrivacyButtons() const { return _privacyButtons; }

protected:
    void OnCreate() override;
    /// The panel is built here rather than at creation: its labels need the language manager, which is
    /// created after this manager.
    void OnStart() override;

private:
    void Setup();
    void Build();
    void InitPrivacies();
    void ReplaceGameName();
    void Close();

    std::function<void()> _action;
    std::vector<ash::Ref<ash::Button>> _privacyButtons;
};

}  // namespace Kestrune::GameUtils
