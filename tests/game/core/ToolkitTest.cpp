/*
 * Exercises the game's small helpers: text formatting, easing, colour and range maths, array
 * shuffling, value animation, target search, node and layout edits, and renderer flashes. The pure
 * helpers are checked against inputs with known results. Those that need time or a scene get their
 * own Application, whose frames are stepped by hand with a fixed length, so the expected values
 * can be worked out on paper. Animator bridges the two: it starts a routine in OnStart and stores
 * the values handed to its callback.
 */
#include "tests/game/core/GameTestSupport.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/RendererHelper.h"
#include "game/core/UtilsEase.h"
#include "game/core/VXTool.h"
#include "game/core/VxExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

TEST(ToolkitText, TimeOrdinalsAndThousands) {
    // Seconds are cut, not rounded, so 75.9 gives 1 minute 15. Minutes run past 59 rather than
    // turning into hours, and negative or NaN input reads as zero.
    const std::pair<float, const char*> times[] = {
        {75.9f, "01:15"}, {59.99f, "00:59"}, {3600.f, "60:00"}, {0.f, "00:00"}, {-3.f, "00:00"}, {NAN, "00:00"}};
    for (auto [seconds, text] : times) EXPECT_EQ(VxFloatExtensions::ToStringTime(seconds), text) << seconds;

    // The last two digits decide before the last one does: 111 ends in 11 and takes th, while 21
    // goes by its final 1 and takes st.
    const std::pair<int, const char*> ordinals[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                    {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                    {22, "22nd"}, {111, "111th"}, {112, "112th"}, {0, "0th"}};
    for (auto [n, text] : ordinals) EXPECT_EQ(VxIntegerExtensions::ToStringWithSuffix(n), text) << n;

    const std::pair<long long, const char*> numbers[] = {
        {1234567, "1,234,567"}, {999, "999"}, {1000, "1,000"}, {0, "0"}, {-1234, "-1,234"}};
    for (auto [n, text] : numbers) EXPECT_EQ(VxIntegerExtensions::ToDisplay(n), text) << n;
}

TEST(ToolkitText, StringShapes) {
    EXPECT_EQ(VxStringExtensions::ToCapitalize("ghost"), "Ghost");
    EXPECT_EQ(VxStringExtensions::ToCapitalize(""), "");
    EXPECT_EQ(VxStringExtensions::AddSpacesToSentence("MonsterMenuHome"), "Monster Menu Home");
    EXPECT_EQ(VxStringExtensions::AddSpacesToSentence("HUD"), "HUD") << "no space between capitals";
    EXPECT_EQ(VxStringExtensions::ToCamelCase("monster menu home"), "monsterMenuHome");
    EXPECT_EQ(VxStringExtensions::EnumToString("InCooldown"), "In cooldown");

    struct Colour {
        const char* text;
        std::optional<glm::vec4> expected;
    };
    // Eight digits carry alpha last, so 80 hex is 128 of 255. Three digits are each doubled,
    // making #00F the same as #0000FF. A wrong length, a non-hex digit or an unknown name gives no
    // value instead of a default colour.
    const Colour colours[] = {
        {"#FF0000", glm::vec4(1, 0, 0, 1)},
        {"#00ff0080", glm::vec4(0, 1, 0, 128.f / 255.f)},
        {"#00F", glm::vec4(0, 0, 1, 1)},
        {"white", glm::vec4(1, 1, 1, 1)},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"chartreuse-ish", std::nullopt},
    };
    for (const Colour& c : colours) {
        SCOPED_TRACE(c.text);
        const auto read = VxStringExtensions::ToColor(c.text);
        // Ends the test on a mismatch, so that inside the if below both optionals are known to
        // hold a value.
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        if (read) {
            for (int i = 0; i < 4; ++i) EXPECT_NEAR((*read)[i], (*c.expected)[i], 1e-6f);
        }
    }
}

TEST(ToolkitMaths, EasingCurvesMeetTheirEndsAndMiddles) {
    struct Curve {
        const char* name;
        float (*f)(float);
        float atQuarter;
    };
    // Values at p = 0.25 follow from the power n: the In curves give p^n, the Out curves 1 - (1 -
    // p)^n, and the InOut curves 2^(n-1) * p^n in their first half. For cubic that is 0.015625, 1
    // - 0.421875 = 0.578125 and 4 * 0.015625 = 0.0625.
    const Curve curves[] = {
        {"InQuad", UtilsEase::InQuad, 0.0625f},       {"OutQuad", UtilsEase::OutQuad, 0.4375f},
        {"InOutQuad", UtilsEase::InOutQuad, 0.125f},  {"InCubic", UtilsEase::InCubic, 0.015625f},
        {"OutCubic", UtilsEase::OutCubic, 0.578125f}, {"InOutCubic", UtilsEase::InOutCubic, 0.0625f},
        {"InQuart", UtilsEase::InQuart, 0.00390625f}, {"OutQuart", UtilsEase::OutQuart, 0.68359375f},
        {"InOutQuart", UtilsEase::InOutQuart, 0.03125f}, {"InQuint", UtilsEase::InQuint, 0.0009765625f},
        {"OutQuint", UtilsEase::OutQuint, 0.7626953125f}, {"InOutQuint", UtilsEase::InOutQuint, 0.015625f},
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.f(0.f), 0.f, 1e-6f);
        EXPECT_NEAR(c.f(1.f), 1.f, 1e-6f);
        EXPECT_NEAR(c.f(0.25f), c.atQuarter, 1e-6f);
    }
    EXPECT_NEAR(UtilsEase::InOutCubic(0.5f), 0.5f, 1e-6f) << "both halves meet in the middle";
    // The second half mirrors the first: 1 - 16 * 0.25^5 = 0.984375, which is 1 minus the value at
    // 0.25.
    EXPECT_NEAR(UtilsEase::InOutQuint(0.75f), 1.f - 16.f * std::pow(0.25f, 5.f), 1e-6f);
}

TEST(ToolkitMaths, IntensifyAndRange) {
    // The channels average 0.4, so an intensity of 1 scales them by 1 / 0.4 = 2.5. Results may
    // pass 1, as blue does, and alpha is left alone.
    const glm::vec4 c = RendererHelper::IntensifyColor({0.2f, 0.4f, 0.6f, 1.f}, 1.f);
    EXPECT_NEAR(c.r, 0.5f, 1e-6f);
    EXPECT_NEAR(c.g, 1.f, 1e-6f);
    EXPECT_NEAR(c.b, 1.5f, 1e-6f);
    EXPECT_EQ(c.a, 1.f);
    const glm::vec4 black = RendererHelper::IntensifyColor({0.f, 0.f, 0.f, 0.5f}, 2.f);
    EXPECT_EQ(black, glm::vec4(2.f, 2.f, 2.f, 0.5f)) << "no division by a zero average";

    // A 3-4-5 triangle puts the point exactly on the limit, which counts as in range; the extra
    // 0.1 on z makes the squared distance 25.01 and fails.
    EXPECT_TRUE(Vector3Helper::IsInRange({0, 0, 0}, {3, 4, 0}, 5.f));
    EXPECT_FALSE(Vector3Helper::IsInRange({0, 0, 0}, {3, 4, 0.1f}, 5.f));
}

TEST(ToolkitArrays, ShuffleCopyAndRemoval) {
    std::vector<int> values(20);
    std::iota(values.begin(), values.end(), 0);
    // Two generators with one seed, since a single one would have moved on after the first
    // shuffle.
    ash::Random a(3), b(3);
    const std::vector<int> shuffled = VxArrayExtensions::Random(values, a);
    EXPECT_EQ(shuffled, VxArrayExtensions::Random(values, b)) << "seeded";
    EXPECT_NE(shuffled, values);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), values.begin()));
    EXPECT_EQ(values[5], 5) << "the copy variant leaves the input alone";

    EXPECT_EQ(VxArrayExtensions::RemoveAt(std::vector<int>{1, 2, 3}, 1), (std::vector<int>{1, 3}));
    EXPECT_EQ(VxArrayExtensions::RemoveAt(std::vector<int>{1, 2, 3}, 7), (std::vector<int>{1, 2, 3}));
}

/// Starts a value animation from its first frame and records what it hands over.
class Animator : public ash::Behaviour {
    ASH_COMPONENT(Animator)
    std::function<ash::Routine(const ash::Time&, std::function<void(float)>)> make;
    std::vector<float> values;

protected:
    void OnStart() override {
        // Calls make, so a test must set it after AddComponent and before the first frame; an
        // empty std::function would throw here.
        StartRoutine(make(GetTime(), [this](float v) { values.push_back(v); }));
    }
};

TEST(ToolkitAnimation, MoveValueStepsOncePerFrameAndLandsOnTheTarget) {
    struct Case {
        const char* name;
        std::function<ash::Routine(const ash::Time&, std::function<void(float)>)> make;
        std::vector<float> expected;
    };
    const auto linear = [](float p) { return p; };
    // With 0.1 s frames, a 1 s move reports ten values, the first of them already one step away
    // from the start. The eased case takes five: at p = 0.2 InQuad gives 0.04, so 0.4 of 10.
    const Case cases[] = {
        {"up", [](const ash::Time& t, auto cb) { return VXTool::MoveValue(t, cb, 0.f, 10.f, 1.f); },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"down", [](const ash::Time& t, auto cb) { return VXTool::MoveValue(t, cb, 10.f, 0.f, 1.f); },
         {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"down with a linear curve",
         [linear](const ash::Time& t, auto cb) { return VXTool::MoveValue(t, cb, linear, 10.f, 0.f, 1.f); },
         {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
        {"eased", [](const ash::Time& t, auto cb) { return VXTool::MoveValue(t, cb, UtilsEase::InQuad, 0.f, 10.f, 0.5f); },
         {0.4f, 1.6f, 3.6f, 6.4f, 10.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ash::Application app;
        auto* animator = app.GetScene().CreateNode("a")->AddComponent<Animator>();
        animator->make = c.make;
        // Runs five frames more than the longest case needs, so the size check below also catches
        // callbacks made after the end.
        app.RunFrames(15, 0.1f);
        ASSERT_EQ(animator->values.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(animator->values[i], c.expected[i], 1e-4f) << i;
        EXPECT_EQ(animator->values.back(), c.expected.back()) << "exactly";
    }
}

TEST(ToolkitSearch, TaggedTargetsNearestFirstAndNeverBehind) {
    ash::Application app;
    ash::Scene& scene = app.GetScene();
    ash::PhysicsWorld::Install(scene);
    auto place = [&](const char* name, const char* tag, glm::vec3 at) {
        ash::Node* n = scene.CreateNode(name);
        n->SetTag(tag);
        n->SetPosition(at);
        n->AddComponent<ash::SphereCollider>();
        return n;
    };
    ash::Node* seeker = scene.CreateNode("Seeker");
    seeker->SetForward({0.f, 0.f, 1.f});
    ash::Node* behind = place("Behind", "Monster", {0.f, 0.f, -2.f});
    ash::Node* ahead = place("Ahead", "Monster", {0.f, 0.f, 5.f});
    place("FarAhead", "Monster", {1.f, 0.f, 8.f});
    place("Wall", "Wall", {0.f, 0.f, 1.f});
    place("OutOfReach", "Monster", {0.f, 0.f, 30.f});

    EXPECT_EQ(VXTool::FindClosestTransform(scene, "Monster", seeker->Position(), 10.f), behind);
    // Behind is nearer, at 2 against 5, but lies opposite the +z facing, so the forward search
    // passes over it. Wall is nearer still and fails on its tag.
    EXPECT_EQ(VXTool::FindNearestForwardTarget(scene, "Monster", *seeker, 10.f), ahead);
    EXPECT_EQ(VXTool::FindClosestTransform(scene, "Ghost", seeker->Position(), 10.f), nullptr);
    // Matches by component with no tag: Ahead is 0.6 away, Wall 3.4 and FarAhead about 3.7.
    EXPECT_EQ(VXTool::FindClosestComponent<ash::SphereCollider>(scene, {0.f, 0.f, 4.4f}, 10.f),
              ahead->GetComponent<ash::SphereCollider>());
}

TEST(ToolkitSearch, TurnIsBoundedBySpeedAndStopsOnTarget) {
    ash::Application app;
    ash::Node* node = app.GetScene().CreateNode("Turret");
    // Gives the clock a 0.1 s step. No further frame runs, so each Turn below has the same limit.
    app.Frame(0.1f);
    node->SetForward({0.f, 0.f, 1.f});
    VXTool::Turn(*node, {10.f, 0.f, 0.f}, 90.f, app.GetTime());  // 9 degrees this frame
    const float yaw = glm::degrees(std::atan2(node->Forward().x, node->Forward().z));
    EXPECT_NEAR(yaw, 9.f, 0.05f);
    // About 81 degrees are left, covered by nine calls; the other eleven show that the turn
    // doesn't overshoot.
    for (int i = 0; i < 20; ++i) VXTool::Turn(*node, {10.f, 0.f, 0.f}, 90.f, app.GetTime());
    EXPECT_NEAR(node->Forward().x, 1.f, 1e-4f);
}

TEST(ToolkitNodes, FindsResetsAndLayoutEdges) {
    ash::Application app;
    ash::Scene& scene = app.GetScene();
    ash::Node* root = scene.CreateNode("Root");
    ash::Node* a = VxSceneObjectExtensions::AddChild(*root, "Arm");
    ash::Node* hand = VxSceneObjectExtensions::AddChild(*a, "Hand");
    VxSceneObjectExtensions::AddChild(*root, "Hand");
    EXPECT_EQ(VxSceneObjectExtensions::FindChild(*root, "Arm"), a);
    // The Hand under Arm was added first, so the parent check shows that FindChild prefers a
    // direct child to a deeper one.
    EXPECT_EQ(VxSceneObjectExtensions::FindChild(*root, "Hand")->Parent(), root);
    EXPECT_EQ(VxSceneObjectExtensions::FindChildRecursive(*a, "Hand"), hand);
    EXPECT_EQ(VxSceneObjectExtensions::FindChildByPrefix(*root, "Ha"), hand) << "depth first";
    EXPECT_EQ(VxSceneObjectExtensions::FindAllChildren(*root, "Hand").size(), 2u);
    {
        LogCapture log("game");
        EXPECT_EQ(VxSceneObjectExtensions::FindChild(*root, "Tail", true), nullptr);
        EXPECT_EQ(log.Count("Root do not have object Tail"), 1u);
        EXPECT_EQ(VxSceneObjectExtensions::FindChild(*root, "Tail"), nullptr);
        EXPECT_EQ(log.Size(), 1u) << "silent unless asked to assert";
    }
    VxSceneObjectExtensions::SetLayerRecursively(*root, 5);
    EXPECT_EQ(hand->Layer(), 5);

    hand->SetLocalPosition({1.f, 2.f, 3.f});
    hand->SetLocalScale(glm::vec3(2.f));
    VxNodeExtensions::ResetLocal(*hand);
    EXPECT_EQ(hand->LocalPosition(), glm::vec3(0.f));
    EXPECT_EQ(hand->LocalScale(), glm::vec3(1.f));
    a->SetPosition({5.f, 0.f, 0.f});
    // Arm now stands at x = 5, so a world reset leaves the hand at the origin with a local offset
    // of -5 rather than zero.
    VxNodeExtensions::ResetWorld(*hand);
    EXPECT_NEAR(glm::length(hand->Position()), 0.f, 1e-6f);

    auto* rect = scene.CreateNode("Panel")->AddComponent<ash::RectTransform>();
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {1.f, 1.f};
    // With anchors on the parent's corners and no size delta, the rect fills its parent, and the
    // setters below then act as insets.
    rect->sizeDelta = {0.f, 0.f};
    VxLayoutRectExtensions::SetLeft(*rect, 10.f);
    VxLayoutRectExtensions::SetRight(*rect, 20.f);
    VxLayoutRectExtensions::SetTop(*rect, 5.f);
    VxLayoutRectExtensions::SetBottom(*rect, 15.f);
    // Width is 200 - 10 - 20 = 170 and height 100 - 5 - 15 = 80. min.y equals the bottom inset,
    // since y grows upwards.
    const ash::Rect laid = rect->Layout(ash::Rect{{0.f, 0.f}, {200.f, 100.f}});
    EXPECT_NEAR(laid.min.x, 10.f, 1e-4f);
    EXPECT_NEAR(laid.size.x, 170.f, 1e-4f);
    EXPECT_NEAR(laid.min.y, 15.f, 1e-4f);
    EXPECT_NEAR(laid.size.y, 80.f, 1e-4f);
}

TEST(ToolkitRenderers, FlashesEndOnTheStartingColourAndRestartFromTheEnd) {
    ash::Application app;
    ash::Scene& scene = app.GetScene();
    scene.AddSystem<ash::TweenSystem>();
    ash::Node* monster = scene.CreateNode("Monster");
    auto* body = scene.CreateNode("Body", monster)->AddComponent<ash::MeshRenderer>();
    scene.CreateNode("Hidden", monster)->AddComponent<ash::MeshRenderer>()->GetNode().SetActive(false);
    EXPECT_EQ(RendererHelper::Get3DRenderers(*monster), std::vector<ash::MaterialRenderer*>{body})
        << "inactive parts are left out";

    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.f};
    body->GetMaterial().SetMainColor(grey);
    RendererHelper::BlinkColor(*body, {1.f, 0.f, 0.f, 1.f}, 0.4f, 2);
    // Two flashes in 0.4 s take 0.2 s each, so the first peaks after 0.1 s, which is two frames of
    // 0.05 s.
    app.RunFrames(1, 0.05f);
    app.RunFrames(1, 0.05f);
    EXPECT_GT(body->GetMaterial().MainColor().r, 0.9f) << "at the top of the first flash";
    EXPECT_LT(body->GetMaterial().MainColor().g, 0.1f);
    // A second flash first completes the first one, so the colour it returns to is still the original.
    RendererHelper::BlinkColor(*body, {0.f, 0.f, 1.f, 1.f}, 0.2f, 1);
    // Ten frames cover 0.5 s, well past the 0.2 s flash, and the colour must then match exactly,
    // not nearly.
    app.RunFrames(10, 0.05f);
    EXPECT_EQ(body->GetMaterial().MainColor(), grey);

    RendererHelper::BlinkEmission(*body, {1.f, 1.f, 0.f, 1.f}, 0.2f, 1, 2.f);
    EXPECT_TRUE(body->GetMaterial().IsKeywordEnabled(ash::material::kEmissionKeyword));
    app.RunFrames(10, 0.05f);
    EXPECT_FALSE(body->GetMaterial().IsKeywordEnabled(ash::material::kEmissionKeyword)) << "off when done";

    RendererHelper::SetRendererColor(*body, {1.f, 1.f, 1.f, 0.25f});
    EXPECT_EQ(body->GetMaterial().Blend(), ash::BlendMode::Transparent);
    EXPECT_FLOAT_EQ(VxRendererExtensions::GetOpacity(*body), 0.25f);
}

TEST(ToolkitRenderers, RigsAreFoundAndFlashedLikeMeshes) {
    ash::Application app;
    ash::Scene& scene = app.GetScene();
    scene.AddSystem<ash::TweenSystem>();
    ash::Node* monster = scene.CreateNode("Monster");
    auto* rig = monster->AddComponent<ash::SkinnedMeshRenderer>();
    auto* prop = scene.CreateNode("Prop", monster)->AddComponent<ash::MeshRenderer>();
    // The search includes the node itself, whose rig is listed before the renderer of its child.
    EXPECT_EQ(RendererHelper::Get3DRenderers(*monster), (std::vector<ash::MaterialRenderer*>{rig, prop}));

    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.f};
    rig->GetMaterial().SetMainColor(grey);
    RendererHelper::BlinkColor(*rig, {1.f, 0.f, 0.f, 1.f}, 0.4f, 2);
    app.RunFrames(2, 0.05f);
    EXPECT_GT(rig->GetMaterial().MainColor().r, 0.9f) << "the rig flashes";
    app.RunFrames(10, 0.05f);
    EXPECT_EQ(rig->GetMaterial().MainColor(), grey);
    RendererHelper::SetRendererColor(*rig, {1.f, 1.f, 1.f, 0.5f});
    EXPECT_FLOAT_EQ(VxRendererExtensions::GetOpacity(*rig), 0.5f);
}

}  // namespace
}  // namespace Kestrune::test
