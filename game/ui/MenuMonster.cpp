/*
 * Builds the monster grid once, then refreshes and lays it out as the menu is shown. Init creates
 * the buttons in roster order, and UpdateMenu relies on that order to match each button with its
 * entry. A button's OnSelect leads to SelectButton, which moves the highlight and stores the
 * choice in the roster. LayoutGrid runs on display and on each update, but does work only when the
 * container's size has changed.
 */
#include "game/ui/MenuMonster.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/core/DataManager.h"
#include "game/progression/MonsterManager.h"
#include "game/ui/FocusGroup.h"
#include "game/ui/MenuSounds.h"
#include "game/ui/UI_MonsterButton.h"

#include <algorithm>
#include <cmath>

namespace Kestrune {

void MenuMonster::OnCreate() {
    AMenu::OnCreate();
    if (ash::Button* back = _backButton.Get()) back->onClick.Subscribe(this, [this] {
            PlayClick(*this);
            Hide();
        });
}

void MenuMonster::OnDisplay() {
    if (!_initialized) {
        // Set before Init runs, so an Init that stops early isn't tried again on a later showing.
        _initialized = true;
        Init();
    }
    // Must follow Init, which creates the buttons, and come before the focus step, which reads the
    // current button.
    UpdateMenu();
    // Keys start from the monster that is selected now.
    if (auto* focus = GetNode().GetComponent<FocusGroup>(); focus && _currentButton)
        focus->firstSelected = _currentButton->button();
    // Place the cells now: a frame with every cell stacked in the middle would show, and take taps.
    if (ash::UISystem* ui = GetScene()->GetSystem<ash::UISystem>()) {
        // The canvas layout has to run first, because LayoutGrid needs the container's real size
        // and leaves when its width is zero.
        ui->Layout(*GetScene());
        LayoutGrid();
    }
}

// MenuHome redraws its monster picture on this event, so a choice made here shows on the home
// screen.
void MenuMonster::OnHidden() { _onClose.Raise(); }

void MenuMonster::Init() {
    MonsterManager* roster = MonsterManager::Instance(*this).Get();
    ash::Node* content = _content.Get();
    if (!roster || !content || !_monsterButtonPrefab) {
        ASH_LOG_ERROR("game", "monster menu on '{}': no roster, button container or button template ('{}'); "
                              "the grid stays empty",
                      GetNode().Name(), _monsterButtonPrefab.path);
        return;
    }
    // The template's own size is the upper limit for the cells. If it has no RectTransform the
    // size stays zero and LayoutGrid does nothing.
    if (const auto* cell = _monsterButtonPrefab->Root().GetComponent<ash::RectTransform>()) _cellSize = cell->sizeDelta;
    for (const MonsterManager::Monster& entry : roster->Monsters()) {
        const MonstersData::MonsterData* record = roster->GetMonsterData(entry.id);
        ash::Node* node = GetScene()->Instantiate(_monsterButtonPrefab->Root(), content);
        UI_MonsterButton* button = node->GetComponent<UI_MonsterButton>();
        if (!button) {
            ASH_LOG_ERROR("game", "monster menu: the button template '{}' has no UI_MonsterButton",
                          _monsterButtonPrefab.path);
            // All cells share one template, so the rest would fail the same way: the stray node is
            // removed and the loop ends.
            GetScene()->Destroy(node);
            return;
        }
        const bool evolved = record && record->level > 0;
        button->Init(evolved ? entry.evolutionIcon.asset : entry.icon.asset, entry.evolutionIcon.asset, entry.id);
        button->SetUnlockLevel(entry.unlockId);
        button->OnSelect().Subscribe(this, [this](UI_MonsterButton* b) { SelectButton(b); });
        _monsterButtons.push_back(button);
    }
    // No real container has a negative size, so the next LayoutGrid can't take the new buttons for
    // already placed.
    _laidOutFor = glm::vec2(-1.f);
}

void MenuMonster::UpdateMenu() {
    MonsterManager* roster = MonsterManager::Instance(*this).Get();
    if (!roster) return;
    const int selected = roster->SelectedId();
    const std::vector<MonsterManager::Monster>& entries = roster->Monsters();
    // Buttons and entries match by position: the catalogue is fixed for the scene's life.
    for (size_t i = 0; i < entries.size() && i < _monsterButtons.size(); ++i) {
        UI_MonsterButton* button = _monsterButtons[i].Get();
        if (!button) continue;
        const MonstersData::MonsterData* record = roster->GetMonsterData(entries[i].id);
        const bool unlocked = record && record->isUnlocked;
        // An unlockId of -1 means the monster is never locked, even without a progress record.
        // Otherwise a missing record counts as locked.
        const bool isLocked = !unlocked && entries[i].unlockId != -1;
        // True until the monster's level rises above 0; a missing record counts as not evolved.
        const bool isReward = !record || record->level <= 0;
        button->UpdateButton(isLocked, isReward);
        if (button->Id() == selected) button->Select();
    }
}

void MenuMonster::SelectButton(UI_MonsterButton* button) {
    if (!button) return;
    // Selecting the current button again must not clear its highlight, hence the second test.
    if (UI_MonsterButton* current = _currentButton.Get(); current && current != button) current->Unselect();
    _currentButton = button;
    if (MonsterManager* roster = MonsterManager::Instance(*this).Get()) roster->SelectMonster(button->Id());
}

void MenuMonster::OnUpdate() { LayoutGrid(); }

void MenuMonster::LayoutGrid() {
    // The column count that lets the cells be largest: three across a phone held upright, a row of six
    // across a wide screen. Cells shrink below the template's size only when no count fits the container.
    ash::Node* content = _content.Get();
    if (!content || _monsterButtons.empty() || _cellSize.x <= 0.f || _cellSize.y <= 0.f) return;
    const auto* area = content->GetComponent<ash::RectTransform>();
    if (!area || area->WorldRect().size.x <= 0.f || area->WorldRect().size == _laidOutFor) return;
    const glm::vec2 size = area->WorldRect().size;
    _laidOutFor = size;
    const glm::vec2 cell = _cellSize + glm::vec2(CELL_GAP);
    const int count = int(_monsterButtons.size());
    int columns = 1;
    float scale = 0.f;
    // Tries each column count and keeps the one with the largest scale, capped at 1. A row of c
    // cells has c - 1 gaps, so one gap is added to the container to let each cell carry its own.
    // With six 200 by 200 cells in a 672 by 436 area, 1 to 4 columns give about 0.33, 0.67, 1 and
    // 0.75, so 3 columns win.
    for (int c = 1; c <= count; ++c) {
        const int rows = (count + c - 1) / c;
        const float fit = std::min({1.f, (size.x + CELL_GAP) / (float(c) * cell.x),
                                    (size.y + CELL_GAP) / (float(rows) * cell.y)});
        // The small margin makes ties and rounding noise keep the lower column count.
        if (fit > scale + 1e-4f) {
            scale = fit;
            columns = c;
        }
    }
    const int rows = (count + columns - 1) / columns;
    const glm::vec2 step = cell * scale;
    // Centre of the first cell, measured from the container's centre. In that example the step is
    // 236 and the grid 3 by 2, so the origin is (-236, 118) and the cell at index 4 lands at (0,
    // -118).
    const glm::vec2 origin(-0.5f * step.x * float(columns - 1), 0.5f * step.y * float(rows - 1));
    for (int i = 0; i < count; ++i) {
        UI_MonsterButton* button = _monsterButtons[size_t(i)].Get();
        auto* rect = button ? button->GetNode().GetComponent<ash::RectTransform>() : nullptr;
        if (!rect) continue;
        // The positions count from the container's centre, so anchors and pivot are forced there
        // whatever the template uses.
        rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
        rect->pivot = glm::vec2(0.5f);
        rect->sizeDelta = _cellSize * scale;
        rect->anchoredPosition = origin + glm::vec2(step.x * float(i % columns), -step.y * float(i / columns));
    }
}

}  // namespace Kestrune
