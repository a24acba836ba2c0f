/*
 * Checks the damage rules of ADamageable through a bare subclass, on a clock stepped by hand.
 * Make() builds a target and routes its two events into the fixture's survived and deaths, which
 * tests compare along with hit points and the invincibility window. Targets stay in the scene and
 * share those records, so the table of hits clears them before each case.
 */
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/entities/ADamageable.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kestrune::test {
namespace {

constexpr float kStep = 0.01f;

class Dummy final : public ADamageable {
    ASH_COMPONENT(Dummy)
};

struct Hit {
    float at;  // seconds from the start
    float damage;
};

struct DamageCase {
    const char* name;
    float baseHps;
    std::vector<Hit> hits;
    float hps;
    std::vector<float> survived;  // onDamageTaken amounts, in order
    int deaths;
};

class DamageTest : public ::testing::Test {
protected:
    Dummy& Make(float baseHps) {
        ash::Node* node = app.GetScene().CreateNode("Dummy");
        // Kept inactive until baseHps is set, so the component comes alive with its real hit
        // points.
        node->SetActive(false);
        Dummy* d = node->AddComponent<Dummy>();
        d->baseHps = baseHps;
        node->SetActive(true);
        d->onDamageTaken().Subscribe([this](float amount) { survived.push_back(amount); });
        d->onKilled().Subscribe([this] { ++deaths; });
        return *d;
    }
    /// Runs the clock to `seconds` from the start in small frames.
    void RunTo(float seconds) {
        // The half step absorbs float error in elapsed: for 0.05 s the loop stops after five
        // frames, not six. A time already reached runs no frame, which is how two hits land in
        // one.
        while (elapsed + kStep / 2 < seconds) {
            app.RunFrames(1, kStep);
            elapsed += kStep;
        }
    }

    ash::Application app;
    float elapsed = 0.f;
    std::vector<float> survived;
    int deaths = 0;
};

TEST_F(DamageTest, HitsFollowTheInvincibilityWindowAndTheKillingBlowOnlyKills) {
    // Hit points aren't clamped at zero: 50 - 80 leaves -30. In the last case 60 leaves 40 of 100,
    // and the later 40 reaches exactly 0, which already counts as dead.
    const DamageCase cases[] = {
        {"one hit", 100, {{0, 30}}, 70, {30}, 0},
        {"two hits in one frame: only the first", 100, {{0, 30}, {0, 30}}, 70, {30}, 0},
        {"0.05 s later: ignored", 100, {{0, 30}, {0.05f, 30}}, 70, {30}, 0},
        {"0.11 s later: applied", 100, {{0, 30}, {0.11f, 30}}, 40, {30, 30}, 0},
        {"exactly the hit points: killed, no damage event", 100, {{0, 100}}, 0, {}, 1},
        {"more than the hit points", 50, {{0, 80}}, -30, {}, 1},
        {"a zero hit still counts and starts the window", 100, {{0, 0}, {0.05f, 40}}, 100, {0}, 0},
        {"the dead take no more hits", 50, {{0, 60}, {0.5f, 10}}, -10, {}, 1},
        {"what is left after an earlier hit kills", 100, {{0, 60}, {0.2f, 40}, {0.25f, 5}}, 0, {60}, 1},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        survived.clear();
        deaths = 0;
        // Hit times count from the start of this case; the application clock itself runs on.
        elapsed = 0.f;
        Dummy& d = Make(c.baseHps);
        for (const Hit& hit : c.hits) {
            RunTo(hit.at);
            d.TakeDamage(hit.damage);
        }
        EXPECT_FLOAT_EQ(d.hps(), c.hps);
        EXPECT_EQ(survived, c.survived);
        EXPECT_EQ(deaths, c.deaths);
        EXPECT_EQ(d.isAlive(), c.hps > 0.f);
    }
}

TEST_F(DamageTest, HealingIsCappedUnlessOverHealAndNeverRevives) {
    struct Case {
        float hps, amount;
        bool overHeal;
        float expected;
    } cases[] = {
        {80, 50, false, 100}, {80, 50, true, 130}, {100, 10, false, 100}, {20, 10, false, 30}, {0, 50, false, 0},
        {-5, 50, true, -5},
    };
    // 80 + 50 stops at the base 100 unless over-healing allows 130. A target at 0 stays there, and
    // one at -5 does so even with over-healing.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hps << " + " << c.amount << (c.overHeal ? " over" : ""));
        Dummy& d = Make(100);
        d.SetHps(c.hps);
        d.Heal(c.amount, c.overHeal);
        EXPECT_FLOAT_EQ(d.hps(), c.expected);
    }
    EXPECT_TRUE(survived.empty()) << "healing raises no event";
}

TEST_F(DamageTest, ALongerWindowIsKeptUnlessOverridden) {
    struct Case {
        float running, duration;
        bool override_;
        float expected;
    } cases[] = {{1.f, 0.5f, false, 1.f}, {1.f, 0.5f, true, 0.5f}, {0.2f, 1.f, false, 1.f}, {0.f, 0.f, false, 0.f}};
    for (const Case& c : cases) {
        Dummy& d = Make(100);
        // Override sets the window exactly; without it the longer one wins, so 1 against 0.5 stays
        // 1. No frame runs in between, so nothing has drained.
        d.SetInvincible(c.running, true);
        d.SetInvincible(c.duration, c.override_);
        EXPECT_FLOAT_EQ(d.InvincibilityLeft(), c.expected);
        EXPECT_EQ(d.IsInvincible(), c.expected > 0.f);
    }
}

TEST_F(DamageTest, AKillVolumeKillsWhateverTheWindowAndAgainOnTheDead) {
    Dummy& d = Make(100);
    d.SetInvincible(5.f, true);
    d.Kill();
    EXPECT_EQ(deaths, 1);
    EXPECT_FLOAT_EQ(d.hps(), 100.f) << "the base does not touch the hit points";
    d.SetHps(0.f);
    d.Kill();
    EXPECT_EQ(deaths, 2) << "listeners must cope with a second death";
}

TEST_F(DamageTest, TheWindowRunsOnTheGameClock) {
    Dummy& d = Make(100);
    d.TakeDamage(10);
    app.GetTime().SetTimeScale(0.f);
    // Thirty frames are 0.3 s unscaled, longer than the window, yet at scale 0 none of it drains.
    app.RunFrames(30, kStep);
    d.TakeDamage(10);
    EXPECT_FLOAT_EQ(d.hps(), 90.f) << "paused time keeps the window open";
    app.GetTime().SetTimeScale(1.f);
    app.RunFrames(11, kStep);
    d.TakeDamage(10);
    EXPECT_FLOAT_EQ(d.hps(), 80.f);
}

}  // namespace
}  // namespace Kestrune::test
