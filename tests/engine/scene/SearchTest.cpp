/*
 * Checks scene queries and transforms through a real Application and its Scene. The fixture builds
 * a small tree of marked nodes with one branch switched off, and the search tests compare marker
 * ids with the order a depth-first walk gives. Two later fixture tests move, turn and scale nodes
 * of that same tree and check the poses that follow. The Transform tests do without the tree: they
 * create an application of their own and compare nodes by stored pose, by version number or by
 * facing direction.
 */
#include "tests/engine/scene/Recorder.h"

#include "engine/scene/Application.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class Marker : public Component {
    ASH_COMPONENT(Marker)
    std::string id;
};

// root
//   a (inactive)
//     a1 [Marker "a1"]
//   b [Marker "b"]
//     b1 [Marker "b1"]
// second [Marker "second"]
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = scene.CreateNode("root");
        a = scene.CreateNode("a", root);
        Node* a1 = scene.CreateNode("a1", a);
        Mark(a1, "a1");
        b = scene.CreateNode("b", root);
        Mark(b, "b");
        Mark(scene.CreateNode("b1", b), "b1");
        Mark(scene.CreateNode("second"), "second");
        // Only a is switched off. a1 keeps its own flag as created, so it drops out of a default
        // search because of its parent.
        a->SetActive(false);
    }
    void Mark(Node* n, std::string id) { n->AddComponent<Marker>()->id = std::move(id); }

    Application app;
    // Bound to app, so app has to stay declared before it: members are initialised in declaration
    // order.
    Scene& scene = app.GetScene();
    Node* root = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
};

TEST_F(SearchTest, DepthFirstSkipsInactiveUnlessAsked) {
    struct Case {
        bool includeInactive;
        const char* expectFirst;
        std::vector<std::string> expectAll;
    };
    // Leaving out inactive nodes drops the whole a branch, so b is found first. Including them,
    // the walk enters a before b and meets a1 first.
    for (const Case& c : {Case{false, "b", {"b", "b1"}}, Case{true, "a1", {"a1", "b", "b1"}}}) {
        SCOPED_TRACE(c.includeInactive);
        Marker* first = root->FindInSubtree<Marker>(c.includeInactive);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->id, c.expectFirst);
        std::vector<Marker*> all;
        // The component type is deduced from the vector. Root carries no marker, so it adds
        // nothing to the list itself.
        root->FindAllInSubtree(all, c.includeInactive);
        std::vector<std::string> ids;
        for (auto* m : all) ids.push_back(m->id);
        EXPECT_EQ(ids, c.expectAll);
    }
}

TEST_F(SearchTest, TheNodeItselfComesFirst) {
    EXPECT_EQ(b->FindInSubtree<Marker>()->id, "b");
}

TEST_F(SearchTest, InParentsWalksUpFromTheNode) {
    Node* b1 = b->Find("b1");
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->FindInAncestors<Marker>()->id, "b1");
    // A node without a marker: the walk has to go up one level to find b1.
    Node* bare = scene.CreateNode("bare", b1);
    EXPECT_EQ(bare->FindInAncestors<Marker>()->id, "b1");
    // Root has neither a marker nor a parent, so the walk runs out and gives null.
    EXPECT_EQ(root->FindInAncestors<Marker>(), nullptr);
}

TEST_F(SearchTest, SceneSearchFollowsRootOrder) {
    EXPECT_EQ(scene.FindFirst<Marker>()->id, "b");
    EXPECT_EQ(scene.FindFirst<Marker>(true)->id, "a1");
    std::vector<Marker*> all;
    scene.FindAll(all);
    // The three are b, b1 and second; a1 is left out because its branch is inactive.
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back()->id, "second");
    EXPECT_EQ(scene.Root(0), root);
    EXPECT_EQ(scene.FindNode("b1"), b->Find("b1"));
    // A slash path from root and a single name from a must lead to the same node. When the last
    // part is missing the result is null, not the node reached so far.
    EXPECT_EQ(root->Find("a/a1"), a->Find("a1"));
    EXPECT_EQ(root->Find("a/missing"), nullptr);
}

TEST_F(SearchTest, ReparentingKeepsOrResetsTheWorldPose) {
    root->SetPosition({10.f, 0.f, 0.f});
    Node* moved = scene.CreateNode("moved");
    moved->SetPosition({1.f, 2.f, 3.f});
    // Keeping the world pose rewrites the local one: world x 1 under a parent at x 10 gives local
    // x 1 - 10 = -9.
    moved->SetParent(root, true);
    EXPECT_NEAR(moved->Position().x, 1.f, 1e-5f);
    EXPECT_NEAR(moved->LocalPosition().x, -9.f, 1e-5f);
    moved->SetParent(nullptr, false);
    EXPECT_NEAR(moved->Position().x, -9.f, 1e-5f) << "local pose kept as the world pose of a root";
    moved->SetParent(b, false);
    EXPECT_NEAR(moved->Position().x, 1.f, 1e-5f) << "local pose kept under the new parent at x = 10";
    // A reparented node is added after the existing children, and it no longer counts as a root,
    // which leaves root and second.
    EXPECT_EQ(b->Child(b->ChildCount() - 1), moved);
    EXPECT_EQ(scene.RootCount(), 2u);
}

TEST_F(SearchTest, WorldTransformComposesParentRotationAndScale) {
    root->SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    root->SetLocalScale(glm::vec3(2.f));
    Node* child = scene.CreateNode("c", root);
    child->SetLocalPosition({0.f, 0.f, 1.f});
    // +Z turned 90 degrees about +Y becomes +X, doubled by the parent's scale.
    EXPECT_NEAR(child->Position().x, 2.f, 1e-5f);
    EXPECT_NEAR(child->Position().z, 0.f, 1e-5f);
    EXPECT_NEAR(child->Forward().x, 1.f, 1e-5f);
    // Read from the child while only root is moved below, so a new number shows that the change
    // reached the descendant.
    const uint32_t before = child->TransformVersion();
    root->SetPosition({0.f, 1.f, 0.f});
    EXPECT_NE(child->TransformVersion(), before) << "observers see ancestor moves";
    // A node's own world position maps back to its local origin.
    EXPECT_NEAR(child->InverseTransformPoint(child->Position()).z, 0.f, 1e-5f);
}

// The physics write-back relies on both halves: a repeated pose moves nothing (no version change down the
// subtree), and a new one is stored exactly as SetPose stores it, so a run is the same either way.
TEST(Transform, SetPoseIfMovedStoresWhatSetPoseStoresAndIgnoresTheSamePose) {
    Application app;
    Scene& scene = app.GetScene();
    struct Case {
        const char* name;
        bool parented;
        glm::vec3 position;
        glm::quat rotation;
    };
    const Case cases[] = {
        {"root", false, {1.f, 2.f, 3.f}, glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 0)))},
        {"under a turned, scaled parent", true, {-4.f, 0.5f, 7.f}, glm::angleAxis(2.f, glm::vec3(0, 1, 0))},
        {"unnormalised rotation", true, {0.f, 0.f, 0.f}, glm::quat(2.f, 0.f, 1.f, 0.f)},
    };
    Node* parent = scene.CreateNode("parent");
    parent->SetPose({3.f, 1.f, -2.f}, glm::angleAxis(0.7f, glm::normalize(glm::vec3(0, 1, 1))));
    parent->SetLocalScale(glm::vec3(1.5f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The twin takes the plain SetPose and the node takes SetPoseIfMoved. Both share one
        // parent, so their local poses can be compared directly.
        Node* twin = scene.CreateNode("twin", c.parented ? parent : nullptr);
        Node* node = scene.CreateNode("node", c.parented ? parent : nullptr);
        Node* child = scene.CreateNode("child", node);
        twin->SetPose(c.position, c.rotation);
        // The version is read from a child of the node, which shows whether a move spreads down
        // the subtree.
        uint32_t version = child->TransformVersion();
        node->SetPoseIfMoved(c.position, c.rotation);
        EXPECT_NE(child->TransformVersion(), version);
        // Compared without tolerance, because the two calls must store identical bits of work, not
        // merely close ones.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(node->LocalPosition()[i], twin->LocalPosition()[i]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(node->LocalRotation()[i], twin->LocalRotation()[i]);
        version = child->TransformVersion();
        node->SetPoseIfMoved(c.position, c.rotation);
        EXPECT_EQ(child->TransformVersion(), version) << "the same pose again is no move";
    }
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    Application app;
    Node* n = app.GetScene().CreateNode("n");
    // The node stays at the origin, so the wanted direction is the normalised target. The last
    // target is straight up, where a Y up vector gives no roll to choose; only the forward
    // direction is checked.
    for (glm::vec3 target : {glm::vec3(5, 0, 0), glm::vec3(0, 0, -3), glm::vec3(1, 2, 3), glm::vec3(0, 4, 0)}) {
        n->LookAt(target);
        const glm::vec3 f = n->Forward();
        const glm::vec3 want = glm::normalize(target);
        EXPECT_NEAR(glm::dot(f, want), 1.f, 1e-4f) << target.x << "," << target.y << "," << target.z;
    }
}

}  // namespace
}  // namespace ash::test
