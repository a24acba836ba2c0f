#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/Template.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "game/core/AMenu.h"
#include "game/ui/UI_MonsterButton.h"

#include <vector>

namespace Kestrune {


/// The monster menu: a grid with one button per catalogue monster, in catalogue order, where the player
/// picks the monster of the next levels and can evolve one for a rewarded video. The buttons are built on
/// the first showing and refreshed on every showing; hiding the menu raises OnClose.
class MenuMonster : public AMenu {
    ASH_COMPONENT(MenuMonster)

    /// Spacing of the grid's cells, canvas units. The cells keep the button template's size when they fit.
    static constexpr float CELL_GAP = 36.f;

    ash::Ref<ash::Node> _content;
    ash::Asset<ash::Template> _monsterButtonPrefab;
    ash::Ref<ash::Button> _backButton;

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, _content);
        ASH_FIELD(f, _monsterButtonPrefab);
        ASH_FIELD(f, _backButton);
    }

    /// Builds one button per catalogue entry (first showing only).
    void Init();
    /// Refreshes every button's lock and evolve control from the progress records and selects the stored
    /// selection's button.
    void UpdateMenu();
    /// Makes `button` the selected one and stores its monster as the selection.
    void SelectButton(UI_MonsterButton* button);

    const std::vector<ash::Ref<UI_MonsterButton>>& Buttons() const { return _monsterButtons; }
    UI_MonsterButton* CurrentButton() const { return _currentButton.Get(); }
    bool Initialized() const { return _initialized; }
    ash::Event<>& OnClose() { return _onClose; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisplay() override;
    void OnHidden() override;

private:
    void LayoutGrid();

    std::vector<ash::Ref<UI_MonsterButton>> _monsterButtons;
    bool _initialized = false;
    ash::Ref<UI_MonsterButton> _currentButton;
    ash::Event<> _onClose;
    glm::vec2 _cellSize{0.f};
    glm::vec2 _laidOutFor{-1.f};
};

}  // namespace Kestrune
