/*
 * Runs the chest room: counts wins until a room is due, places a row of chests before the room
 * camera, hangs a button under each and announces opened chests through events. ShowChest either
 * opens the room or moves on through Next. A press goes to OpenChest, which reaches ShowReward
 * directly or after a rewarded video. The open count decides the video icons, the next button's
 * look and which event is raised. A change to Home or Playing calls ClearChest, which takes the
 * room down and gives the camera back.
 */
#include "game/progression/ChestManager.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/core/Cam.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/Chest.h"
#include "game/progression/UI_ChestButton.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/VXManager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace Kestrune {
namespace {

// Gives null when either manager is missing; callers treat that as having no ads.
GameUtils::AdsManager* Ads(const VXBehaviour& from) {
    GameUtils::VXManager* vx = from.VXMANAGER().Get();
    return vx ? vx->adsManager().Get() : nullptr;
}

}  // namespace

void ChestManager::OnCreate() {
    ISingleton<ChestManager>::OnCreate();
    if (!IsSingletonInstance()) return;
    // Comes first so that the rest of the class can rely on counts within their limits.
    CheckTuning();
    if (GetNode().ChildCount() > 0) _canvas = GetNode().Child(0);
    else ASH_LOG_ERROR("game", "chest room '{}' has no overlay (its first child): the room shows no buttons", GetNode().Name());
    EnableItem(false);
    if (Game* game = GAME().Get()) game->onStateChanged().Subscribe(this, &ChestManager::OnStateChange);
    if (ash::Button* next = _nextButton.Get()) next->onClick.Subscribe(this, [this] { Next(); });
    if (ash::VirtualCamera* camera = _roomCamera.Get()) {
        // AimRoomCamera starts from this authored pose each time. Starting from the current one
        // would lift the camera by CAMERA_RAISE at every opening.
        _initCamRotation = camera->GetNode().Rotation();
        _initCamPosition = camera->GetNode().Position();
        _initCamPriority = camera->priority;
    } else {
        ASH_LOG_ERROR("game", "chest room '{}' has no camera: the chests are placed but may not be in view",
                      GetNode().Name());
    }
    _canShowReward = true;
    if (ash::Node* canvas = _canvas.Get()) canvas->SetActive(false);
}

void ChestManager::OnDestroyNotQuitting() {
    if (Game* game = GAME().Get()) game->onStateChanged().UnsubscribeOwner(this);
}

void ChestManager::CheckTuning() {
    // Authored counts decide how many objects are made and how a room ends: each is held to what works.
    if (_levelInterval < 1) {
        ASH_LOG_ERROR("game", "chest room: _levelInterval {} is below 1; 1 is used", _levelInterval);
        _levelInterval = 1;
    }
    if (_chestCount < 1 || _chestCount > MAX_CHESTS) {
        const int32_t held = std::clamp(_chestCount, int32_t{1}, MAX_CHESTS);
        ASH_LOG_ERROR("game", "chest room: _chestCount {} is outside 1 to {}; {} is used", _chestCount, MAX_CHESTS, held);
        _chestCount = held;
    }
    // Tested after _chestCount because that is its upper limit: 5 free chests in a room of 3
    // become 3.
    if (_freeCount < 0 || _freeCount > _chestCount) {
        const int32_t held = std::clamp(_freeCount, int32_t{0}, _chestCount);
        ASH_LOG_ERROR("game", "chest room: _freeCount {} is outside 0 to {}; {} is used", _freeCount, _chestCount, held);
        _freeCount = held;
    }
}

void ChestManager::OnStateChange(Game::States state) {
    // With an interval of 3, ShowChest moves on after the first and second win and opens the room
    // after the third.
    if (state == Game::States::Win) ++_currentLevel;
    // Play never runs under an open room, however it was started.
    if (state == Game::States::Home || state == Game::States::Playing) ClearChest();
}

void ChestManager::ShowChest() {
    if (_isOpen) return;
    // A room that is not due still ends in Next, so the caller gets a state change either way.
    if (_currentLevel < _levelInterval || !_canShowReward) {
        Next();
        return;
    }
    _currentLevel = 0;
    SetupChest();
    // Raised once the room stands, so listeners find the chests placed. An item they switch on
    // also stays on, as any ClearChest in SetupChest has already run.
    OnShowChest.Raise();
}

void ChestManager::OpenRoom() {
    // Lifts the count to the interval so that ShowChest finds the room due; _canShowReward can
    // still turn it away.
    _currentLevel = std::max(_currentLevel, _levelInterval);
    ShowChest();
}

void ChestManager::SetupChest() {
    // Must come before _isOpen is set, because ClearChest sets it to false.
    if (!_chests.empty() || !_buttons.empty()) ClearChest();
    _currentLevel = 0;
    _isOpen = true;
    // The room takes the screen: the home menu (and its bonus panel) would otherwise take taps under it.
    if (Game* game = GAME().Get()) game->HideAllMenus();
    if (ash::Node* canvas = _canvas.Get()) canvas->SetActive(true);
    // The camera is aimed before the chests are made: AddChest reads its pose, and PlaceButton
    // needs the final field of view.
    AimRoomCamera();
    for (int i = 0; i < _chestCount; ++i) AddChest(i);
    CheckShowVideo();
}

void ChestManager::AimRoomCamera() {
    ash::VirtualCamera* camera = _roomCamera.Get();
    if (!camera) return;
    camera->GetNode().SetPose(_initCamPosition + glm::vec3(0.f, CAMERA_RAISE, 0.f), _initCamRotation);
    camera->priority = ROOM_CAMERA_PRIORITY;
    // The view opens so that the row fits any screen: on a portrait phone the usual view would cut the outer
    // chests, on a landscape screen they would look tiny.
    ash::Camera* view = ViewCamera();
    if (!view) return;
    // Saved only once per room, since a second aim would otherwise store the widened view as the
    // one to restore.
    if (!_viewFieldOfView) _viewFieldOfView = view->fieldOfView;
    // From the middle of the row to the outer edge of the last chest: with a _space of 2 and three
    // chests, 2 plus CHEST_HALF_WIDTH.
    const float halfRow = _space * float(_chestCount - 1) * 0.5f + CHEST_HALF_WIDTH;
    const float aspect = ScreenAspect();
    // The field of view is vertical. In portrait the width is the tight side, so the share shrinks
    // with the aspect: a screen half as wide as it is high needs twice the tangent of a square
    // one.
    const float share = aspect < 1.f ? ROW_SHARE_PORTRAIT * aspect : ROW_SHARE_LANDSCAPE;
    // The floor of 0.1 keeps the division finite when _distance is zero or negative.
    const float fitTan = halfRow / (std::max(_distance, 0.1f) * share);
    // The fit is the tangent of half the angle: 0.5 gives about 53 degrees before the limits
    // apply.
    view->fieldOfView = std::clamp(glm::degrees(2.f * std::atan(fitTan)), MIN_ROOM_VIEW, MAX_ROOM_VIEW);
}

ash::Camera* ChestManager::ViewCamera() const {
    Cam* cam = CAM().Get();
    return cam ? cam->vxCamera.Get() : nullptr;
}

float ChestManager::ScreenAspect() const {
    const ScreenSize screen = Platform().Screen();
    // A screen that reports no size counts as square, which avoids a division by zero.
    return screen.width > 0 && screen.height > 0 ? float(screen.width) / float(screen.height) : 1.f;
}

void ChestManager::AddChest(int id) {
    const ash::Template* prefab = _chestPrefab.Get();
    if (!prefab) {
        ASH_LOG_ERROR("game", "chest room: no chest template ('{}'); chest {} is not placed", _chestPrefab.path, id);
        return;
    }
    glm::vec3 p = _initCamPosition + glm::vec3(0.f, CAMERA_RAISE, 0.f);
    glm::quat rotation = _initCamRotation;
    if (ash::VirtualCamera* camera = _roomCamera.Get()) {
        p = camera->GetNode().Position();
        rotation = camera->GetNode().Rotation();
    }
    glm::vec3 f = rotation * glm::vec3(0.f, 0.f, 1.f);
    f.y = 0.f;  // along the ground, deliberately not renormalised
    const glm::vec3 r = rotation * glm::vec3(1.f, 0.f, 0.f);
    const glm::vec3 u = rotation * glm::vec3(0.f, 1.f, 0.f);
    // Centres the row on the camera: three chests with a _space of 2 stand at -2, 0 and 2.
    const float offset = _space * float(_chestCount - 1) * -0.5f + _space * float(id);
    // Since f keeps its shortened length, a camera tilted 60 degrees down places the chests at
    // half of _distance along the ground.
    const glm::vec3 position = p + f * _distance + r * offset + u * _height;
    // Facing the camera: the chest's front (+Z) looks back along the camera's flattened forward.
    const glm::vec3 facing = glm::length(f) > 1e-4f ? -glm::normalize(f) : glm::vec3(0.f, 0.f, -1.f);
    // A camera looking straight down leaves f almost zero, which cannot be normalised, so facing
    // falls back to a fixed direction.
    const glm::quat turn = glm::quatLookAtLH(facing, glm::vec3(0.f, 1.f, 0.f));
    ash::Node* node = GetScene()->Instantiate(prefab->Root(), position, turn, &GetNode());
    Chest* chest = node->GetComponent<Chest>();
    if (!chest) chest = node->FindInSubtree<Chest>(true);
    if (!chest) {
        ASH_LOG_ERROR("game", "chest room: the chest template '{}' has no Chest; it is removed", _chestPrefab.path);
        GetScene()->Destroy(node);
        return;
    }
    // Listed before the button is made, so ClearChest removes the chest even if AddButton fails.
    _chests.emplace_back(chest);
    AddButton(*chest);
}

void ChestManager::AddButton(Chest& chest) {
    const ash::Template* prefab = _buttonPrefab.Get();
    ash::Node* container = _buttonsContainer.Get();
    if (!prefab || !container) {
        ASH_LOG_ERROR("game", "chest room: no button template ('{}') or container; a chest has no button",
                      _buttonPrefab.path);
        return;
    }
    ash::Node* node = GetScene()->Instantiate(prefab->Root(), container);
    UI_ChestButton* button = node->GetComponent<UI_ChestButton>();
    if (!button) {
        ASH_LOG_ERROR("game", "chest room: the button template '{}' has no UI_ChestButton", _buttonPrefab.path);
        GetScene()->Destroy(node);
        return;
    }
    PlaceButton(*node, chest);
    // The click handler keeps Refs, not pointers, so OpenChest can tell when either object is
    // gone.
    ash::Ref<Chest> target = &chest;
    ash::Ref<UI_ChestButton> self = button;
    button->OnClick.Subscribe(this, [this, target, self] { OpenChest(target, self); });
    _buttons.emplace_back(button);
}

void ChestManager::OpenChest(ash::Ref<Chest> chest, ash::Ref<UI_ChestButton> button) {
    if (!chest.Get() || !button.Get() || !button->IsEnabled() || chest->IsOpen()) return;
    // With a _freeCount of 1, the first chest opens at once and the second asks for a video.
    if (_currentOpenCount < _freeCount) {
        ShowReward(*chest, *button);
        return;
    }
    GameUtils::AdsManager* ads = Ads(*this);
    if (!ads) return;  // no ad layer, no video: the chest stays closed
    ash::Ref<ChestManager> self = this;
    // A failed video changes nothing: the button is only disabled in ShowReward, so the player can
    // try again.
    ads->ShowRewarded([self, chest, button](bool success) {
        // The room may have been left (or the chest opened another way) while the video played.
        ChestManager* manager = self.Get();
        if (!success || !manager || !chest.Get() || !button.Get() || chest->IsOpen() || !manager->_isOpen) return;
        manager->ShowReward(*chest, *button);
    });
}

void ChestManager::PlaceButton(ash::Node& node, const Chest& chest) const {
    auto* rect = node.GetComponent<ash::RectTransform>();
    const ash::VirtualCamera* camera = _roomCamera.Get();
    const ash::Camera* view = ViewCamera();
    if (!rect || !camera || !view) return;
    // The foot of the chest's stand seen through the room's camera, as a fraction of the screen: the button
    // hangs from there.
    const ash::Node& eye = camera->GetNode();
    const glm::vec3 foot = chest.GetNode().Position() - eye.Up() * BUTTON_DROP;
    // Turns the point into the camera's own axes, where z is the distance ahead.
    const glm::vec3 local = glm::inverse(eye.Rotation()) * (foot - eye.Position());
    // A point at or behind the eye has no usable projection, so the button keeps its template
    // position.
    if (local.z <= 0.01f) return;
    const float t = std::tan(glm::radians(view->fieldOfView) * 0.5f);
    const glm::vec2 ndc{local.x / (local.z * t * ScreenAspect()), local.y / (local.z * t)};
    // Maps -1..1 to 0..1 of the screen. With a view of 90 degrees, a point 2 below and 4 ahead
    // gives -0.5, hence an anchor at 0.25 of the height. Clamping keeps the anchor on the screen.
    const glm::vec2 anchor = glm::clamp(glm::vec2(0.5f) + ndc * 0.5f, glm::vec2(0.f), glm::vec2(1.f));
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    // The pivot is the middle of the top edge, so the button hangs down from the anchor.
    rect->pivot = {0.5f, 1.f};
    rect->anchoredPosition = {0.f, -BUTTON_GAP};
}

void ChestManager::ShowReward(Chest& chest, UI_ChestButton& button) {
    button.Enable(false);
    // Counted before the icons and the event, so both include this chest: the third of three makes
    // 3 >= 3 and, with a hidden item, raises the last-reward event.
    ++_currentOpenCount;
    CheckShowVideo();
    if (_useHiddenItem && _currentOpenCount >= _chestCount) OnShowLastReward.Raise(&chest);
    else OnShowReward.Raise(&chest);
    // Read after the events, so a change made by their handlers already counts here and ends the
    // room early.
    if (!_canShowReward) {
        RemoveButtons();
        SetButtonNext(true);
    }
}

void ChestManager::CheckShowVideo() {
    // With no free chests the icons show from the start.
    const bool video = _currentOpenCount >= _freeCount;
    for (const ash::Ref<UI_ChestButton>& button : _buttons)
        if (UI_ChestButton* b = button.Get()) b->ShowVideoIcon(video);
    SetButtonNext(_currentOpenCount >= _chestCount);
}

void ChestManager::SetButtonNext(bool next) {
    if (ash::UIText* text = _nextText.Get()) text->text = next ? NEXT_LABEL : NO_THANKS_LABEL;
    // Only the background fades. The label stays, and a press runs Next in both forms.
    if (ash::Button* button = _nextButton.Get()) SetButtonAlpha(*button, next ? 1.f : 0.f);
}

void ChestManager::SetButtonAlpha(ash::Button& button, float alpha) {
    ash::Graphic* background = button.targetGraphic.Get();
    // A button without a target graphic falls back to the image on its own node.
    if (!background) background = button.GetNode().GetComponent<ash::UIImage>();
    if (background) background->color.a = alpha;
}

void ChestManager::RemoveButtons() {
    for (const ash::Ref<UI_ChestButton>& button : _buttons)
        if (UI_ChestButton* b = button.Get()) GetScene()->Destroy(&b->GetNode());
    _buttons.clear();
}

// Runs at every change to Home or Playing, even when no room was open, so each step has to cope
// with empty lists and nothing to restore.
void ChestManager::ClearChest() {
    _currentOpenCount = 0;
    // This also makes a video that ends after the room was left give no reward.
    _isOpen = false;
    if (ash::Node* canvas = _canvas.Get()) canvas->SetActive(false);
    for (const ash::Ref<Chest>& chest : _chests)
        if (Chest* c = chest.Get()) GetScene()->Destroy(&c->GetNode());
    _chests.clear();
    RemoveButtons();
    EnableItem(false);
    if (ash::VirtualCamera* camera = _roomCamera.Get()) camera->priority = _initCamPriority;
    // Empty unless AimRoomCamera changed the view, so clearing a closed room leaves the game's
    // camera alone.
    if (_viewFieldOfView)
        if (ash::Camera* view = ViewCamera()) view->fieldOfView = *_viewFieldOfView;
    _viewFieldOfView.reset();
}

void ChestManager::Next() {
    ash::Ref<Game> target = GAME();
    // Opened from home, the room stands between the play button and the level: leaving it starts play.
    // Anywhere else it leaves for home.
    const Game::States leaveTo =
        target.Get() && target->state() == Game::States::Home ? Game::States::Playing : Game::States::Home;
    // Holds the game's Ref and not this object, so leaving still works if the room is destroyed
    // while the ad shows.
    auto leave = [target, leaveTo] {
        if (Game* game = target.Get()) game->SetState(leaveTo);
    };
    // Without an ad layer the state changes at once; otherwise the player would be stuck in the
    // room.
    if (GameUtils::AdsManager* ads = Ads(*this)) ads->ShowInterstitial(leave);
    else leave();
}

void ChestManager::EnableItem(bool enable) {
    _useHiddenItem = enable;
    ash::UIImage* image = _itemImage.Get();
    if (!image) return;
    ash::Node& node = image->GetNode();
    node.SetActive(enable);
    ash::TweenSystem* tweens = GetScene()->GetSystem<ash::TweenSystem>();
    // Stops the running pulse in both cases; switching the item on twice would otherwise leave two
    // tweens on one scale.
    if (tweens) tweens->Kill(node);
    if (!enable) return;
    // A pulse stopped midway leaves the node enlarged, so the new one starts from the normal size.
    node.SetLocalScale(glm::vec3(1.f));
    if (tweens)
        tweens->Scale(node, ITEM_PULSE_SCALE, ITEM_PULSE_TIME)
            .SetDelay(ITEM_PULSE_DELAY)
            .SetEase(ash::Ease::InOutSine)
            .SetLoops(-1, ash::LoopType::Yoyo)
            .BindLifetime(node);
}

void ChestManager::SetItemIcon(std::shared_ptr<const ash::Sprite> icon) {
    // Without an item image the icon is dropped, not kept for later.
    if (ash::UIImage* image = _itemImage.Get()) image->SetSprite(std::move(icon));
}

}  // namespace Kestrune
