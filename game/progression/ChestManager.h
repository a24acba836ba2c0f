#pragma once
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/base/ISingleton.h"
#include "game/core/Game.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ash {
class Camera;
}

namespace Kestrune {

class Chest;
class UI_ChestButton;

/// The chest room: every few won levels, pressing play first opens a row of chests in front of the camera,
/// each with a button under it. The first chests open for free, the others after a rewarded video; an
/// opened chest pops up the reward it held. The leave button reads "NO THANKS" until every chest is open
/// and "NEXT" afterwards; it goes through an interstitial and on into play. Returning home clears it all.
class ChestManager : public ISingleton<ChestManager> {
    ASH_COMPONENT(ChestManager)

    static constexpr const char* NEXT_LABEL = "NEXT";
    static constexpr const char* NO_THANKS_LABEL = "NO THANKS";
    /// How far above its resting place the camera looks at the room.
    static constexpr float CAMERA_RAISE = 10.f;
    /// Priority of the room's camera while the room is open (above every play camera).
    static constexpr int ROOM_CAMERA_PRIORITY = 50;
    /// Bounds of the authored counts: a room of a hundred chests is a typing mistake.
    static constexpr int32_t MAX_CHESTS = 8;
    /// The row of chests spans this share of a portrait screen's width, or of a landscape one's height.
    static constexpr float ROW_SHARE_PORTRAIT = 0.86f;
    static constexpr float ROW_SHARE_LANDSCAPE = 0.62f;
    /// Bounds of the room's vertical view, degrees.
    static constexpr float MIN_ROOM_VIEW = 20.f;
    static constexpr float MAX_ROOM_VIEW = 100.f;
    /// Half the width of one chest, world units (for fitting the row on narrow screens).
    static constexpr float CHEST_HALF_WIDTH = 0.9f;
    /// Canvas units between a chest's foot and the top of its button.
    static constexpr float BUTTON_GAP = 30.f;
    /// World units from a chest's foot down to the foot of its stand.
    static constexpr float BUTTON_DROP = 0.4f;
    static constexpr float ITEM_PULSE_DELAY = 0.5f;
    static constexpr float ITEM_PULSE_SCALE = 1.3f;
    static constexpr float ITEM_PULSE_TIME = 1.f;

    int32_t _levelInterval = 2;
    int32_t _chestCount = 3;
    int32_t _freeCount = 1;
    float _height = -1.f;
    float _distance = 14.f;
    float _space = 2.5f;
    ash::Asset<ash::Template> _chestPrefab;
    ash::Asset<ash::Template> _buttonPrefab;
    ash::Ref<ash::Node> _buttonsContainer;
    ash::Ref<ash::Button> _nextButton;
    ash::Ref<ash::UIText> _nextText;
    ash::Ref<ash::UIImage> _itemImage;
    /// The view of the room: a virtual camera that goes live over the play cameras while the room is open.
    ash::Ref<ash::VirtualCamera> _roomCamera;

    ash::Event<Chest*> OnShowReward;
    ash::Event<Chest*> OnShowLastReward;
    ash::Event<> OnShowChest;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _levelInterval);
        ASH_FIELD(f, _chestCount);
        ASH_FIELD(f, _freeCount);
        ASH_FIELD(f, _height);
        ASH_FIELD(f, _distance);
        ASH_FIELD(f, _space);
        ASH_FIELD(f, _chestPrefab);
        ASH_FIELD(f, _buttonPrefab);
        ASH_FIELD(f, _buttonsContainer);
        ASH_FIELD(f, _nextButton);
        ASH_FIELD(f, _nextText);
        ASH_FIELD(f, _itemImage);
        ASH_FIELD(f, _roomCamera);
    }

    /// The play button's handler: opens the room when one is due, otherwise leaves at once (Next).
    void ShowChest();
    /// Opens a room now, due or not (an operator's or a test's shortcut); Next when no reward is left.
    void OpenRoom();
    void SetupChest();
    void AddChest(int id);
    void AddButton(Chest& chest);
    void ShowReward(Chest& chest, UI_ChestButton& button);
    void CheckShowVideo();
    void SetButtonNext(bool next);
    /// Keeps the colour of the button's background and sets its alpha.
    static void SetButtonAlpha(ash::Button& button, float alpha);
    void RemoveButtons();
    void ClearChest();
    /// Leaves the room through an interstitial: into play when the room was opened from home.
    void Next();
    void EnableItem(bool enable);
    void SetItemIcon(std::shared_ptr<const ash::Sprite> icon);
    void OnStateChange(Game::States state);

    /// Whether any reward is left to give.
    bool CanShowReward() const { return _canShowReward; }
    void SetCanShowReward(bool value) { _canShowReward = value; }
    /// Whether pressing play now opens a room.
    bool IsRoomDue() const { return _currentLevel >= _levelInterval && _canShowReward; }
    bool IsOpen() const { return _isOpen; }
    bool UseHiddenItem() const { return _useHiddenItem; }
    int CurrentLevel() const { return _currentLevel; }
    int CurrentOpenCount() const { return _currentOpenCount; }
    int ChestCount() const { return _chestCount; }
    const std::vector<ash::Ref<Chest>>& Chests() const { return _chests; }
    const std::vector<ash::Ref<UI_ChestButton>>& Buttons() const { return _buttons; }
    ash::Node* Canvas() const { return _canvas.Get(); }

protected:
    void OnCreate() override;
    void OnDestroyNotQuitting() override;

private:
    void CheckTuning();
    void OpenChest(ash::Ref<Chest> chest, ash::Ref<UI_ChestButton> button);
    void AimRoomCamera();
    void PlaceButton(ash::Node& button, const Chest& chest) const;
    ash::Camera* ViewCamera() const;
    float ScreenAspect() const;

    bool _useHiddenItem = true;
    bool _canShowReward = true;
    bool _isOpen = false;
    int32_t _currentLevel = 0;
    int32_t _currentOpenCount = 0;
    std::vector<ash::Ref<Chest>> _chests;
    std::vector<ash::Ref<UI_ChestButton>> _buttons;
    glm::quat _initCamRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 _initCamPosition{0.f};
    /// The view's own opening while the room has widened it.
    std::optional<float> _viewFieldOfView;
    int _initCamPriority = 0;
    ash::Ref<ash::Node> _canvas;
};

}  // namespace Kestrune
