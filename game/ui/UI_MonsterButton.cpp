/*
 * Drives one grid button through its locked, evolvable and evolved looks. Init supplies the
 * pictures and id, UpdateButton sets the look, and Select tints the frame and raises the event
 * that carries this button. Selecting does not clear the tint of other buttons; that takes a call
 * to Unselect on each. The evolve path runs through a rewarded video and comes back into
 * UpdateButton and Select.
 */
#include "game/ui/UI_MonsterButton.h"

#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/progression/MonsterManager.h"
#include "game/publisher/I18nManager.h"
#include "game/publisher/VXManager.h"
#include "game/ui/AdSteps.h"
#include "game/ui/MenuSounds.h"

#include <string>

namespace Kestrune {
namespace {

void Show(const ash::Ref<ash::UIImage>& image, bool shown) {
    if (ash::UIImage* i = image.Get()) i->GetNode().SetActive(shown);
}

}  // namespace

void UI_MonsterButton::OnCreate() {
    VXBehaviour::OnCreate();
    _button = GetNode().GetComponent<ash::Button>();
    if (ash::Button* b = _button.Get()) b->onClick.Subscribe(this, [this] { SelectMonster(); });
    if (ash::Button* evolve = _unlockEvolutionButton.Get())
        evolve->onClick.Subscribe(this, [this] { UnlockEvolution(); });
}

void UI_MonsterButton::Init(std::shared_ptr<const ash::Sprite> icon, std::shared_ptr<const ash::Sprite> monsterReward,
                            int id) {
    if (ash::UIImage* image = _monsterImage.Get()) image->SetSprite(icon);
    if (ash::UIImage* image = _monsterLockImage.Get()) image->SetSprite(icon);
    if (ash::UIImage* image = _monsterRewardImage.Get()) image->SetSprite(monsterReward);
    Show(_selectImage, false);
    // The id is the key for every roster lookup below, so Init has to precede UpdateButton.
    _id = id;
}

void UI_MonsterButton::UpdateButton(bool isLocked, bool isReward) {
    Show(_monsterImage, !isLocked);
    if (ash::Node* lock = _lockObj.Get()) lock->SetActive(isLocked);
    if (isLocked) ShowUnlockLevel();
    _isLocked = isLocked;
    _isReward = isReward;
    // The frame is visible on every unlocked button; selection changes only its colour.
    Show(_selectImage, !isLocked);
    if (ash::Button* evolve = _unlockEvolutionButton.Get()) evolve->GetNode().SetActive(isReward && !isLocked);
    if (isReward) Pulse();
    MonsterManager* roster = MonsterManager::Instance(*this).Get();
    const MonstersData::MonsterData* record = roster ? roster->GetMonsterData(_id) : nullptr;
    // An evolved monster takes the picture Init placed in the reward image, so a level above 0
    // replaces the base icon here.
    if (record && record->level > 0)
        if (ash::UIImage* image = _monsterImage.Get(); image && _monsterRewardImage)
            image->SetSprite(_monsterRewardImage->sprite.asset);
}

void UI_MonsterButton::SetUnlockLevel(int level) {
    _unlockLevel = level;
    ShowUnlockLevel();
}

void UI_MonsterButton::ShowUnlockLevel() {
    ash::UIText* text = _lockLevelText.Get();
    // A level of -1 means none was given yet. Both SetUnlockLevel and a locking UpdateButton come
    // here, so the two may be called in either order.
    if (!text || _unlockLevel < 0) return;
    GameUtils::VXManager* root = VXMANAGER().Get();
    const GameUtils::I18nManager* i18n = root ? root->i18nManager().Get() : nullptr;
    // Falls back to the English word when there is no translation manager.
    text->text = (i18n ? i18n->GetString("Level") : std::string("Level")) + " " + std::to_string(_unlockLevel);
}

void UI_MonsterButton::Pulse() {
    ash::Button* evolve = _unlockEvolutionButton.Get();
    if (!evolve) return;
    ash::Node& node = evolve->GetNode();
    ash::TweenSystem* tweens = GetScene() ? GetScene()->GetSystem<ash::TweenSystem>() : nullptr;
    if (tweens) tweens->Kill(node, false);
    // UpdateButton can restart the pulse mid-beat. Without this reset a beat stopped at 1.1 would
    // become the new low point, and the swing would run from 1.1 to 1.15 instead of from 1.
    node.SetLocalScale(glm::vec3(1.f));
    if (tweens)
        tweens->Scale(node, PULSE_SCALE, PULSE_TIME)
            .SetEase(ash::Ease::InOutSine)
            .SetLoops(-1, ash::LoopType::Yoyo)
            .BindLifetime(node);
}

void UI_MonsterButton::Select() {
    if (ash::UIImage* frame = _selectImage.Get()) frame->color = SELECTED_TINT;
    _onSelect.Raise(this);
}

void UI_MonsterButton::Unselect() {
    if (ash::UIImage* frame = _selectImage.Get()) frame->color = UNSELECTED_TINT;
}

void UI_MonsterButton::SelectMonster() {
    if (_isLocked) return;
    PlayClick(*this);
    Select();
}

void UI_MonsterButton::UnlockEvolution() {
    // The control is hidden on a locked or evolved monster; a press that still reaches it changes nothing.
    if (_isLocked || !_isReward) return;
    PlayClick(*this);
    // The button may be destroyed while the video plays, so the callback holds a Ref and checks
    // it.
    ash::Ref<UI_MonsterButton> self = this;
    AfterRewarded(*this, [self](bool ok) {
        UI_MonsterButton* button = self.Get();
        if (!ok || !button) return;
        // The level is stored before UpdateButton, which reads the record again to choose the
        // evolved picture.
        if (MonsterManager* roster = MonsterManager::Instance(*button).Get()) roster->SetMonsterLevel(button->_id, 1);
        button->UpdateButton(false, false);
        button->Select();
        PlayEvolved(*button);
    });
}

}  // namespace Kestrune
