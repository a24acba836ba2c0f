/*
 * Builds one row per catalogue entry at creation; afterwards the same rows are only reordered,
 * delayed and laid out. The sibling order under the content node is the shared state: fade delays
 * and grid places both follow it. Each showing therefore sorts first, then sets delays, refreshes
 * the rank and lays out. A claim plays its experience on the rank bar, sends its row to the end
 * and lays the rows out again.
 */
#include "game/progression/MenuAchievement.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataManager.h"
#include "game/progression/Challenge.h"
#include "game/progression/CheckedAssets.h"
#include "game/progression/FadeItem.h"
#include "game/progression/GridLayout.h"
#include "game/progression/RankLadder.h"

#include <algorithm>
#include <string>

namespace Kestrune {

void MenuAchievement::OnCreate() {
    ARankDisplay::OnCreate();
    if (Game* game = GAME().Get())
        game->onStateChanged().Subscribe(this, [this](Game::States state) {
            if (state != Game::States::Home && IsDisplayed()) Hide();
        });
    BuildRows();
}

void MenuAchievement::BuildRows() {
    ash::Node* list = content.Get();
    if (!list || !challenges) return;
    if (!rowPrefab) {
        ASH_LOG_ERROR("progression", "{}: rowPrefab: no row template; the challenges are not shown", GetNode().Name());
        return;
    }
    auto entries = CheckOnce<std::vector<ChallengeCatalogue::Entry>>(Context(), challenges, CheckChallenges);
    size_t count = entries->size();
    if (count > MAX_CHALLENGES) {
        ASH_LOG_ERROR("progression", "{}.json: challenges: {} challenges, more than the {} a screen shows; the rest "
                      "are left out", challenges.path, count, MAX_CHALLENGES);
        count = MAX_CHALLENGES;
    }
    // Rows are filled in before they come alive, so their first refresh already reads their own counter.
    const bool wasActive = list->ActiveSelf();
    list->SetActive(false);
    for (size_t i = 0; i < count; ++i) {
        const ChallengeCatalogue::Entry& entry = (*entries)[i];
        ash::Node* row = GetScene()->Instantiate(rowPrefab->Root(), list);
        row->SetName(entry.name);
        Challenge* challenge = row->GetComponent<Challenge>();
        // Each row comes from the same template, so a missing Challenge would repeat for every
        // entry. The loop removes this row and stops after one message.
        if (!challenge) {
            ASH_LOG_ERROR("progression", "{}: the row template has no Challenge; the challenges are not shown",
                          rowPrefab.path);
            GetScene()->Destroy(row);
            break;
        }
        challenge->targetChallenge = entry.targetChallenge;
        challenge->targetCounter = entry.targetCounter;
        challenge->addExpAmount = entry.addExpAmount;
        if (ash::UIText* title = challenge->tTitle.Get()) title->text = entry.title;
        // The subscription may outlast the row, so it holds a Ref and checks it before moving the
        // row.
        ash::Ref<Challenge> claimed = challenge;
        challenge->onClaimed().Subscribe(this, [this, claimed](int exp) {
            // The stored total is taken to include the claim already, so subtracting it gives the
            // bar's starting point: 130 stored after a claim of 30 starts at 100, with the rank
            // looked up for 100. The floor at 0 keeps the start from going negative.
            const int before = std::max(0, StoredExp() - exp);
            DisplayAddEXP(exp, Kestrune::LookForRank(before, Ladder().thresholds), before);
            if (Challenge* row = claimed.Get()) row->GetNode().SetSiblingIndex(row->GetNode().Parent()->ChildCount() - 1);
            LayoutRows();
        });
    }
    // Puts back the earlier state instead of forcing it on, so a list that was hidden stays
    // hidden.
    list->SetActive(wasActive);
}

void MenuAchievement::OnStart() {
    if (ash::Button* back = bBack.Get()) back->onClick.Subscribe(this, [this] { Hide(); });
}

void MenuAchievement::OnDisplay() {
    // Must run before the delays are set, because a row's delay depends on its place among the
    // siblings.
    ClaimedLast();
    SetDisplayDelays();
    UpdateRank();
    LayoutRows();
}

std::vector<Challenge*> MenuAchievement::Rows() const {
    std::vector<Challenge*> rows;
    if (const ash::Node* list = content.Get())
        for (size_t i = 0; i < list->ChildCount(); ++i)
            if (Challenge* c = list->Child(i)->GetComponent<Challenge>()) rows.push_back(c);
    return rows;
}

void MenuAchievement::ClaimedLast() {
    // Rows() returns a separate list, so moving siblings inside the loop neither skips nor repeats
    // a row. Claimed rows keep their relative order: with A and C claimed, A B C D becomes B C D
    // A, then B D A C.
    for (Challenge* row : Rows())
        if (row->IsClaimed()) row->GetNode().SetSiblingIndex(row->GetNode().Parent()->ChildCount() - 1);
}

void MenuAchievement::SetDisplayDelays() {
    const ash::Node* list = content.Get();
    if (!list) return;
    // The first child waits 0.2 s, the second 0.4 s. A child without a FadeItem still uses up its
    // step.
    for (size_t i = 0; i < list->ChildCount(); ++i)
        if (FadeItem* fade = list->Child(i)->GetComponent<FadeItem>()) fade->startAnimationAfter = ROW_DELAY * float(i + 1);
}

void MenuAchievement::LayoutRows() {
    // Kept between frames: the screen lays its rows out every frame without allocating.
    _cells.clear();
    // A row without a RectTransform goes in as null, which LayoutGrid skips while keeping its
    // slot.
    if (const ash::Node* list = content.Get())
        for (size_t i = 0; i < list->ChildCount(); ++i)
            if (list->Child(i)->GetComponent<Challenge>())
                _cells.push_back(list->Child(i)->GetComponent<ash::RectTransform>());
    // A landscape screen has room for two columns; a portrait one lists the rows under each other.
    const ScreenSize screen = Platform().Screen();
    LayoutGrid(_cells, screen.width > screen.height ? 2 : 1, true, 20.f);
}

void MenuAchievement::OnUpdate() {
    // The stored value wins: whatever totalEXP was authored with is overwritten at each update.
    totalEXP = StoredExp();
    // The shown total starts at -1, so the first update writes the text even for 0 experience.
    // After that the string is rebuilt only when the number changes.
    if (ash::UIText* total = tTotalExp.Get(); total && totalEXP != _shownTotal) {
        total->text = std::to_string(totalEXP) + " Exp";
        _shownTotal = totalEXP;
    }
    LayoutRows();
    DeveloperKeys();
}

void MenuAchievement::DeveloperKeys() {
    // Test keys for the people who tune the ladder; a store build has none.
    if (!Platform().IsDevelopmentBuild()) return;
    const ash::Input* input = GetScene()->GetSystem<ash::Input>();
    if (!input) return;
    if (input->KeyPressed(ash::Key::K)) AddEXP(testEXP, LookForRank());
    // This writes to the store directly, so the rank block has to be refreshed by hand.
    if (input->KeyPressed(ash::Key::Num0))
        if (DataManager* data = DATAMANAGER().Get()) {
            data->SetRankExp(0);
            UpdateRank();
        }
}

}  // namespace Kestrune
