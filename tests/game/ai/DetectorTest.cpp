#include "tests/game/ai/AiWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrune::test {
namespace {

struct Candidate {
    const char* name;
    glm::vec3 at;
    const char* layer = "Ghosts";
};

struct DetectorCase {
    const char* title;
    std::vector<Candidate> candidates;
    bool seeThroughWalls;
    bool wall;  // a wall across z = 3, between the eye and everything beyond
    const char* expected;  // name of the target, "" for none
};

TEST(DetectorTest, NearestCandidateWithinRadiusOnTheTargetedLayersAndInSight) {
    const DetectorCase cases[] = {
        {"nothing in range", {{"far", {0.f, 0.5f, 12.f}}}, false, false, ""},
        {"nearest wins", {{"b", {0.f, 0.5f, 6.f}}, {"a", {2.f, 0.5f, 0.f}}}, false, false, "a"},
        {"other layers are ignored", {{"m", {1.f, 0.5f, 0.f}, "Monsters"}, {"g", {4.f, 0.5f, 0.f}}}, false, false, "g"},
        {"a wall hides the nearest", {{"hidden", {0.f, 0.5f, 5.f}}}, false, true, ""},
        {"a hidden nearest hides a visible farther one",
         {{"hidden", {0.f, 0.5f, 5.f}}, {"visible", {-7.f, 0.5f, 0.f}}}, false, true, ""},
        {"seeing through walls", {{"hidden", {0.f, 0.5f, 5.f}}}, true, true, "hidden"},
        // A ghost pressed against the monster's face: nothing can stand between the eye and it.
        {"the eye inside the target", {{"pressed", {0.f, 0.5f, 0.2f}}}, false, false, "pressed"},
    };
    for (const DetectorCase& c : cases) {
        SCOPED_TRACE(c.title);
        AiWorld w;
        ash::Node* eye = w.scene.CreateNode("Eye");
        eye->SetPosition({0.f, 0.5f, 0.f});
        eye->SetLayer(ash::Layers::NameToLayer("Ghosts"));
        eye->AddComponent<ash::SphereCollider>()->SetRadius(0.4f);
        RadiusTargetDetector* detector = &AiWorld::Eye(*eye, 8.f, c.seeThroughWalls);
        if (c.wall) w.Wall({0.f, 1.f, 3.f}, {4.f, 3.f, 0.4f});
        std::vector<std::pair<ash::Node*, std::string>> nodes;
        for (const Candidate& candidate : c.candidates) {
            ash::Node& node = w.Target(candidate.at, candidate.layer);
            nodes.emplace_back(&node, candidate.name);
        }
        w.Frames(2);
        std::string found;
        for (const auto& [node, name] : nodes)
            if (detector->currentTarget() == node) found = name;
        // The detector's own collider is never reported.
        EXPECT_NE(detector->currentTarget(), eye);
        EXPECT_EQ(found, c.expected);
    }
}

TEST(DetectorTest, TheTargetSwitchesAndDropsAsCandidatesMove) {
    AiWorld w;
    ash::Node* eye = w.scene.CreateNode("Eye");
    RadiusTargetDetector* detector = &AiWorld::Eye(*eye, 8.f, true);
    ash::Node& a = w.Target({5.f, 0.5f, 0.f});
    ash::Node& b = w.Target({0.f, 0.5f, 6.f});
    w.Frames(2);
    EXPECT_EQ(detector->currentTarget(), &a);
    auto move = [](ash::Node& node, glm::vec3 to) { node.GetComponent<ash::RigidBody>()->MovePosition(to); };
    move(a, {7.f, 0.5f, 0.f});
    move(b, {0.f, 0.5f, 3.f});
    // Bodies move in the physics step after the detector looked: the change shows one step later.
    w.Frames(4);
    EXPECT_EQ(detector->currentTarget(), &b);
    move(a, {30.f, 0.5f, 0.f});
    move(b, {0.f, 0.5f, 30.f});
    w.Frames(4);
    EXPECT_EQ(detector->currentTarget(), nullptr);
}

TEST(DetectorTest, OnlyTenCollidersAreRankedWhenMoreAreInRange) {
    AiWorld w;
    ash::Node* eye = w.scene.CreateNode("Eye");
    RadiusTargetDetector* detector = &AiWorld::Eye(*eye, 20.f, true);
    std::vector<ash::Node*> ring;
    for (int i = 0; i < 14; ++i) ring.push_back(&w.Target({float(2 + i), 0.5f, 0.f}));
    w.Frames(2);
    // Some candidate is always found, and it is one of those the query returned: never a crash or a miss.
    ASSERT_NE(detector->currentTarget(), nullptr);
    EXPECT_NE(std::find(ring.begin(), ring.end(), detector->currentTarget()), ring.end());
}

}  // namespace
}  // namespace Kestrune::test
