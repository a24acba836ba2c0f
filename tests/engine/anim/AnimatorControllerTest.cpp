/*
 * Feeds JSON text to AnimatorController::Parse and LoadFile and checks the resulting tables, then
 * samples an AnimCurve directly. The parser tests separate two outcomes: a document that cannot be
 * used gives a null controller, while a bad entry inside a usable one is dropped or replaced by a
 * default. Names in the JSON become indices into the controller's vectors, with -1 for a state
 * without a clip. Tests that provoke errors turn logging off for the whole process, so they have
 * to set it back to Info themselves.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace ash {
namespace {

// Keys and events are listed out of time order, and states are referred to by name, so sorting and
// name lookup both show in the parsed result. The "*" transition belongs to no single state.
constexpr const char* kMinimal = R"({
  "parameters": [{"name": "Moving", "type": "bool", "default": true}, {"name": "Pace", "type": "float", "default": 1.5},
                 {"name": "Hits", "type": "int", "default": 2}, {"name": "Shoot", "type": "trigger"}],
  "clips": [{"name": "Idle", "length": 2, "curves": [
      {"node": "Body", "property": "position", "interpolation": "smooth",
       "keys": [{"t": 1, "v": [0, 1, 0]}, {"t": 0, "v": [0, 0, 0]}, {"t": 2, "v": [0, 0, 0]}]}],
    "events": [{"time": 1.5, "method": "B"}, {"time": 0.5, "method": "A", "int": 3}]}],
  "states": [{"name": "Idle", "clip": "Idle", "speed": 0.5, "speedParameter": "Pace"}, {"name": "Walk"}],
  "defaultState": "Walk",
  "transitions": [{"from": "Walk", "to": "Idle", "duration": 0.2, "conditions": [{"param": "Hits", "mode": "greater", "value": 1}]},
                  {"from": "*", "to": "Walk", "conditions": [{"param": "Shoot"}], "exitTime": 0.5, "offset": 0.25}]
})";

TEST(AnimatorController, ParsesEverySection) {
    auto c = AnimatorController::Parse(kMinimal, "minimal");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->parameters.size(), 4u);
    // Defaults are held as floats whatever the parameter's type, so a bool default of true reads
    // back as 1.
    EXPECT_EQ(c->parameters[0].defaultValue, 1.f);
    EXPECT_EQ(c->parameters[1].defaultValue, 1.5f);
    EXPECT_EQ(c->parameters[2].type, AnimParamType::Int);
    ASSERT_EQ(c->clips.size(), 1u);
    const AnimationClip& idle = c->clips[0];
    EXPECT_EQ(idle.length, 2.f);
    EXPECT_TRUE(idle.loop);
    ASSERT_EQ(idle.curves[0].keys.size(), 3u);
    EXPECT_EQ(idle.curves[0].keys[1].time, 1.f);  // keys sorted
    ASSERT_EQ(idle.events.size(), 2u);
    EXPECT_EQ(idle.events[0].method, "A");  // events sorted
    EXPECT_EQ(std::get<int>(idle.events[0].arg), 3);
    EXPECT_EQ(c->defaultState, c->FindState("Walk"));
    // An index into parameters: "Pace" is the second entry, hence 1.
    EXPECT_EQ(c->states[0].speedParameter, 1);
    // "Walk" names no clip, which is a legal state and is marked by -1.
    EXPECT_EQ(c->states[1].clip, -1);
    ASSERT_EQ(c->transitions.size(), 2u);
    // Both transitions sit in the shared list, but the one from "*" is not counted under Walk. It
    // is reached through anyStateTransitions, whose entries are indices into that list.
    EXPECT_EQ(c->states[size_t(c->FindState("Walk"))].transitions.size(), 1u);
    ASSERT_EQ(c->anyStateTransitions.size(), 1u);
    const AnimTransition& any = c->transitions[size_t(c->anyStateTransitions[0])];
    EXPECT_TRUE(any.hasExitTime);
    EXPECT_EQ(any.exitTime, 0.5f);
    EXPECT_EQ(any.offset, 0.25f);
}

struct BrokenCase {
    const char* name;
    const char* json;
    bool loads;
    // Compared only when the document loads, so refused documents simply carry 0.
    size_t transitions;  // how many survive
};

TEST(AnimatorController, AuthoringMistakesAreDroppedOrRefused) {
    log::SetLevel(log::Level::Off);
    // Brackets are balanced and a valid state is present, so depth is the one thing that can get
    // this document refused. The string must outlive the table below, which keeps just its c_str
    // pointer.
    const std::string deep = R"({"states": [{"name": "A"}], "x": )" + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    // A document is refused when it is not a single JSON object or has no states. A faulty
    // transition costs only itself: in the last case the one from the unknown "Z" goes and the one
    // from "A" stays, leaving 1. A transition with neither a condition nor an exit time is dropped
    // too, while a flag of the wrong type does not cost the transition or clip that holds it.
    const BrokenCase cases[] = {
        {"hostile nesting", deep.c_str(), false, 0},
        {"a second document after the first", R"({"states": [{"name": "A"}]} {"states": []})", false, 0},
        {"flags of the wrong kind", R"({"states": [{"name": "A"}], "clips": [{"name": "c", "loop": 1}],
           "transitions": [{"from": "A", "to": "A", "exitTime": 1, "canTransitionToSelf": "yes"}]})", true, 1},
        {"not json", "{ states: [", false, 0},
        {"not an object", "[1, 2]", false, 0},
        {"no states", R"({"states": []})", false, 0},
        {"unknown target state", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         true, 0},
        {"unknown parameter", R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
           "conditions": [{"param": "Nope"}]}]})", true, 0},
        {"mode that does not fit the type", R"({"parameters": [{"name": "On", "type": "bool"}],
           "states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B",
           "conditions": [{"param": "On", "mode": "greater", "value": 1}]}]})", true, 0},
        {"would fire at once", R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
         true, 0},
        {"one good one bad", R"({"parameters": [{"name": "On", "type": "bool"}], "states": [{"name": "A"}, {"name": "B"}],
           "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "On"}]}, {"from": "Z", "to": "B", "exitTime": 1}]})",
         true, 1},
    };
    for (const auto& c : cases) {
        auto controller = AnimatorController::Parse(c.json, c.name);
        EXPECT_EQ(controller != nullptr, c.loads) << c.name;
        if (controller) {
            EXPECT_EQ(controller->transitions.size(), c.transitions) << c.name;
        }
    }
    log::SetLevel(log::Level::Info);
}

TEST(AnimatorController, BadClipFieldsFallBackSafely) {
    log::SetLevel(log::Level::Off);
    auto c = AnimatorController::Parse(R"({
      "clips": [{"name": "Empty"},
                {"name": "Late", "length": 1, "events": [{"time": 4, "method": "A"}, {"method": "B"}],
                 "curves": [{"node": "X", "property": "colour", "keys": [{"t": 0, "v": [0, 0, 0]}]},
                            {"node": "X", "property": "scale", "keys": [{"t": 0, "v": [1, 1]}, {"t": 1, "v": [2, 2, 2]}]}]},
                {"name": "Late"}],
      "states": [{"name": "S", "clip": "Missing"}], "defaultState": "Nowhere"})",
                                       "bad clips");
    // Restored before the first ASSERT, because a failing ASSERT returns from the test at once and
    // would leave logging off for the tests after it.
    log::SetLevel(log::Level::Info);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->clips.size(), 2u);             // the repeated name is dropped
    EXPECT_EQ(c->clips[0].length, 1.f);         // no length, no keys: one second
    ASSERT_EQ(c->clips[1].events.size(), 1u);   // the event without a time is dropped...
    EXPECT_EQ(c->clips[1].events[0].time, 1.f); // ...the late one is clamped into the clip
    ASSERT_EQ(c->clips[1].curves.size(), 1u);   // unknown property dropped
    EXPECT_EQ(c->clips[1].curves[0].keys.size(), 1u);  // the two-component key dropped
    // A clip name that matches nothing ends up the same as no clip at all.
    EXPECT_EQ(c->states[0].clip, -1);
    // An unknown default state falls back to the first state.
    EXPECT_EQ(c->defaultState, 0);
}

TEST(AnimatorController, LoadFileReportsUnreadableFiles) {
    log::SetLevel(log::Level::Off);
    EXPECT_EQ(AnimatorController::LoadFile("/nonexistent/controller.json"), nullptr);
    log::SetLevel(log::Level::Info);
    const std::string path = ::testing::TempDir() + "controller.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile opens it.
    std::ofstream(path) << R"({"states": [{"name": "Only"}]})";
    auto c = AnimatorController::LoadFile(path);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->source, path);
    std::remove(path.c_str());
}

TEST(AnimCurve, InterpolationModes) {
    AnimCurve curve;
    // A rise from 0 to 2 and back, with the same value in all three components, so checking y
    // alone is enough.
    curve.keys = {{0.f, glm::vec3(0.f)}, {1.f, glm::vec3(2.f)}, {2.f, glm::vec3(0.f)}};
    struct Case {
        Interpolation mode;
        float t;
        float expected;
    };
    // Times outside the keys take the nearest end value, so -1 and 3 both give 0. Step holds a key
    // until the next one is reached: 0 at 0.99, 2 at exactly 1. The last Smooth case works out as
    // 2 * (0.1875 - 0.03125) = 0.3125, where Linear would give 0.5.
    const Case cases[] = {
        {Interpolation::Linear, -1.f, 0.f}, {Interpolation::Linear, 0.5f, 1.f}, {Interpolation::Linear, 1.5f, 1.f},
        {Interpolation::Linear, 3.f, 0.f},  {Interpolation::Step, 0.99f, 0.f},  {Interpolation::Step, 1.f, 2.f},
        {Interpolation::Smooth, 1.f, 2.f},
        // Flat end tangent and a zero middle tangent: Hermite gives 3u^2 - 2u^3 of the rise at u = 0.5.
        {Interpolation::Smooth, 0.5f, 1.f}, {Interpolation::Smooth, 0.25f, 2.f * (3.f / 16.f - 2.f / 64.f)},
    };
    for (const auto& c : cases) {
        curve.interpolation = c.mode;
        EXPECT_NEAR(curve.Sample(c.t).y, c.expected, 1e-5f) << int(c.mode) << " at " << c.t;
    }
}

}  // namespace
}  // namespace ash
