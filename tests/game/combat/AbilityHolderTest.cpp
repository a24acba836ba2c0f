/*
 * Checks the phases of an AbilityHolder slot: a use takes it from Ready to Active, then
 * InCooldown, then Ready again, and a phase of zero length is passed over. A RecordingAbility logs
 * its hooks as use, cooldown and ready, and the tests compare that log with the slot's state and
 * timers. Time moves through world.Frames, so checks made right after UseAbility see what the call
 * itself did.
 */
#include "tests/game/combat/CombatWorld.h"

#include <gtest/gtest.h>

namespace Kestrune::test {
namespace {

using State = AbilityHolder::AbilityState;

struct SlotCase {
    const char* name;
    float activeTime;
    float cooldownTime;
    /// State right after the use, and the hooks the use ran.
    State afterUse;
    std::vector<std::string> hooksAtUse;
    /// Seconds after the use when the slot is ready again (0: it never left Ready).
    float readyAfter;
    // Hooks that run later, as the phases run out; appended to hooksAtUse they make up the whole
    // log.
    std::vector<std::string> hooksAtEnd;
};

class SlotTiming : public ::testing::TestWithParam<SlotCase> {};

TEST_P(SlotTiming, RunsThePhasesAndTheirHooks) {
    const SlotCase& c = GetParam();
    CombatWorld world;
    auto ability = std::make_shared<RecordingAbility>();
    ability->activeTime = c.activeTime;
    ability->cooldownTime = c.cooldownTime;
    Monster& monster = world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(ability));
    world.Frames(1);
    AbilityHolder& slot = CombatWorld::Primary(monster);
    int used = 0;
    slot.onAbilityUsed().Subscribe([&] { ++used; });

    slot.UseAbility();
    EXPECT_EQ(slot.abilityState(), c.afterUse);
    EXPECT_EQ(ability->calls, c.hooksAtUse);
    EXPECT_EQ(used, 1);

    // A second request while the slot is busy is dropped without an event.
    slot.UseAbility();
    // The Instant case is still Ready, so its second call counts and the phase checks below do not
    // apply to it.
    EXPECT_EQ(used, c.afterUse == State::Ready ? 2 : 1);
    if (c.afterUse == State::Ready) return;

    // With frames of 1/60 s, 1.5 s gives frame 90: the slot must be busy at 87 and ready by 97.
    // The margin absorbs truncation and rounding in the timers.
    const int readyFrame = int(c.readyAfter / kFrame);
    world.Frames(readyFrame - 3);
    EXPECT_NE(slot.abilityState(), State::Ready) << "ready too early";
    world.Frames(10);
    EXPECT_EQ(slot.abilityState(), State::Ready) << "not ready within a few frames of the expected time";
    // An exact match also shows that the dropped request ran no hook and that none ran twice.
    std::vector<std::string> expected = c.hooksAtUse;
    expected.insert(expected.end(), c.hooksAtEnd.begin(), c.hooksAtEnd.end());
    EXPECT_EQ(ability->calls, expected);
}

// ActiveThenCooldown is ready after 0.5 + 1 = 1.5 s. InstantWithCooldown runs the cooldown hook
// within the use itself, whereas ActiveNoCooldown still runs it once the active phase ends, just
// before ready.
INSTANTIATE_TEST_SUITE_P(
    Timings, SlotTiming,
    ::testing::Values(SlotCase{"Instant", 0.f, 0.f, State::Ready, {"use"}, 0.f, {}},
                      SlotCase{"InstantWithCooldown", 0.f, 1.f, State::InCooldown, {"use", "cooldown"}, 1.f, {"ready"}},
                      SlotCase{"ActiveNoCooldown", 0.5f, 0.f, State::Active, {"use"}, 0.5f, {"cooldown", "ready"}},
                      SlotCase{"ActiveThenCooldown", 0.5f, 1.f, State::Active, {"use"}, 1.5f, {"cooldown", "ready"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AbilitySlot, InstantAbilityWithoutCooldownAcceptsEveryCallAndRunsNoHook) {
    CombatWorld world;
    auto ability = std::make_shared<RecordingAbility>();
    ability->activeTime = 0.f;
    ability->cooldownTime = 0.f;
    Monster& monster = world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(ability));
    world.Frames(1);
    int used = 0;
    CombatWorld::Primary(monster).onAbilityUsed().Subscribe([&] { ++used; });
    // No frame passes between the calls: the slot stays Ready, so nothing blocks the next one.
    for (int i = 0; i < 3; ++i) CombatWorld::Primary(monster).UseAbility();
    world.Frames(10);
    EXPECT_EQ(used, 3);
    EXPECT_EQ(ability->calls, (std::vector<std::string>{"use", "use", "use"}));
}

TEST(AbilitySlot, TimersAreLeftUnclampedAndTheActivePhaseCountsDown) {
    CombatWorld world;
    auto ability = std::make_shared<RecordingAbility>();
    ability->activeTime = 0.3f;
    ability->cooldownTime = 0.2f;
    Monster& monster = world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(ability));
    world.Frames(1);
    AbilityHolder& slot = CombatWorld::Primary(monster);
    slot.UseAbility();
    EXPECT_FLOAT_EQ(slot.activeTimer(), 0.3f);
    // Six frames of 1/60 s take 0.1 s off the 0.3 s.
    world.Frames(6);
    EXPECT_NEAR(slot.activeTimer(), 0.2f, 1e-4f);
    // Now 26 frames in, about 0.43 s: past the active 0.3 s, but short of the 0.5 s at which the
    // cooldown ends.
    world.Frames(20);
    EXPECT_EQ(slot.abilityState(), State::InCooldown);
    EXPECT_LE(slot.activeTimer(), 0.f);
}

TEST(AbilitySlot, AlternativeAbilityReplacesTheAuthoredOneFromCreation) {
    CombatWorld world;
    auto authored = std::make_shared<RecordingAbility>();
    auto alternative = std::make_shared<RecordingAbility>();
    alternative->cooldownTime = 2.f;
    auto tree = MakeTemplate("Monsters/Alt", [&](ash::Node& root) {
        auto* holder = root.AddComponent<AbilityHolder>();
        holder->ability = AbilityAsset(authored, "Abilities/A");
        holder->abAlternativeAbility = AbilityAsset(alternative, "Abilities/B");
    });
    Monster& monster = world.SpawnMonster({0.f, 1.f, 0.f});
    // Placed under the monster, since a slot without one ignores UseAbility, as the last test
    // shows.
    ash::Node* slotNode = world.scene.Instantiate(tree->Root(), &monster.GetNode());
    AbilityHolder& slot = *slotNode->GetComponent<AbilityHolder>();
    world.Frames(1);
    EXPECT_EQ(slot.ability.Get(), alternative.get());
    slot.UseAbility();
    EXPECT_TRUE(authored->calls.empty());
    EXPECT_EQ(alternative->calls, (std::vector<std::string>{"use", "cooldown"}));
    // No frame has passed since the use, so the full 2 s remain.
    EXPECT_FLOAT_EQ(slot.cooldownTimer(), 2.f);
}

TEST(AbilitySlot, SlotWithoutAbilityOrMonsterDoesNothing) {
    CombatWorld world;
    Monster& monster = world.ArmedMonster({0.f, 1.f, 0.f}, {});
    ash::Node* loose = world.scene.CreateNode("Loose");
    auto ability = std::make_shared<RecordingAbility>();
    auto* orphan = loose->AddComponent<AbilityHolder>();
    orphan->ability = AbilityAsset(ability);
    world.Frames(1);
    int used = 0;
    CombatWorld::Primary(monster).onAbilityUsed().Subscribe([&] { ++used; });
    CombatWorld::Primary(monster).UseAbility();
    orphan->UseAbility();
    EXPECT_EQ(used, 0);
    EXPECT_TRUE(ability->calls.empty());
    EXPECT_EQ(orphan->abilityState(), State::Ready);
}

}  // namespace
}  // namespace Kestrune::test
