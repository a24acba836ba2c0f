/*
 * Checks what Scene::Instantiate copies from a node tree, whether the source is live in the scene
 * or a free tree that was never adopted. Component state is copied, while references are remapped:
 * one that points into the source tree must end up at the matching object in the clone, and one
 * that points outside must stay as it was. The Recorder journal shows when the cloned components
 * come alive, which depends on their node being active.
 */
#include "engine/scene/Application.h"
#include "tests/engine/scene/Recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ash::test {
namespace {

using ::testing::ElementsAre;

// Puts a reference inside a record inside a list, so remapping has to go down through
// Patrol::route to find it.
struct Waypoint {
    ASH_REFLECT_RECORD(Waypoint)
    glm::vec3 at{0.f};
    Ref<Node> marker;
    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, at);
        ASH_FIELD(f, marker);
    }
};

class Patrol : public Behaviour {
    ASH_COMPONENT(Patrol)
    float speed = 1.f;
    Ref<Node> home;                 // inside the template
    Ref<Node> outside;              // in the scene, not in the template
    Ref<Recorder> partner;          // a component inside the template
    std::vector<Waypoint> route;
    // Not listed in Reflect. Listeners must not follow the copy, or raising the clone's event
    // would call those of the source.
    Event<> onArrived;
    int runtimeCounter = 0;         // not a field: still copied, the clone is a copy

    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, speed);
        ASH_FIELD(f, home);
        ASH_FIELD(f, outside);
        ASH_FIELD(f, partner);
        ASH_FIELD(f, route);
    }
};

TEST(Clone, CopiesTheTreeAndRemapsInternalReferences) {
    TakeJournal();
    Application app;
    Scene& scene = app.GetScene();
    Node* outside = scene.CreateNode("outside");

    // Built inside the scene, then cloned: the source is live and keeps its own references.
    Node* source = scene.CreateNode("Guard");
    source->SetLocalPosition({1.f, 0.f, 0.f});
    Node* post = scene.CreateNode("Post", source);
    post->SetLayer(3);
    // Inactive before the Recorder is added, so neither the source's recorder nor its clone is
    // created until activation.
    post->SetActive(false);
    auto* rec = post->AddComponent<Recorder>();
    rec->label = "post";
    auto* patrol = source->AddComponent<Patrol>();
    patrol->speed = 3.f;
    patrol->home = post;
    patrol->outside = outside;
    patrol->partner = rec;
    // One marker points inside the tree and one outside, so both rules are tested within the same
    // list.
    patrol->route = {Waypoint{{1, 2, 3}, post}, Waypoint{{4, 5, 6}, outside}};
    patrol->onArrived.Subscribe([] {});
    TakeJournal();

    Node* parent = scene.CreateNode("parent");
    parent->SetPosition({0.f, 10.f, 0.f});
    Node* clone = scene.Instantiate(*source, parent);
    EXPECT_EQ(clone->Parent(), parent);
    // The clone keeps the source's local position under its new parent: local (1, 0, 0) below (0,
    // 10, 0) gives world (1, 10, 0).
    EXPECT_NEAR(clone->Position().y, 10.f, 1e-5f);
    EXPECT_NEAR(clone->Position().x, 1.f, 1e-5f);

    auto* copy = clone->GetComponent<Patrol>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, patrol);
    Node* clonedPost = clone->Find("Post");
    ASSERT_NE(clonedPost, nullptr);
    EXPECT_EQ(clonedPost->Layer(), 3);
    EXPECT_FALSE(clonedPost->ActiveSelf());
    EXPECT_EQ(copy->speed, 3.f);
    EXPECT_EQ(copy->home.Get(), clonedPost) << "reference into the tree follows the clone";
    // A component reference must land on the clone's own Recorder, found here through the cloned
    // node.
    EXPECT_EQ(copy->partner.Get(), clonedPost->GetComponent<Recorder>());
    EXPECT_EQ(copy->outside.Get(), outside) << "reference out of the tree is kept";
    ASSERT_EQ(copy->route.size(), 2u);
    EXPECT_EQ(copy->route[0].marker.Get(), clonedPost);
    EXPECT_EQ(copy->route[1].marker.Get(), outside);
    EXPECT_EQ(copy->route[1].at, glm::vec3(4, 5, 6));
    EXPECT_EQ(copy->onArrived.ListenerCount(), 0u);
    // Remapping must write to the copy alone; changing the source would make a second clone point
    // into the first.
    EXPECT_EQ(patrol->home.Get(), post) << "the source is untouched";
    // The cloned recorder sits on an inactive node: it is not created yet.
    EXPECT_TRUE(TakeJournal().empty());
    clonedPost->SetActive(true);
    // The "post" label in the create entry shows that fields were copied before OnCreate ran.
    EXPECT_THAT(TakeJournal(), ElementsAre("post.create", "post.enable"));
}

// Holds a resource that cannot be shared, so it cannot be cloned.
class Unique : public Component {
    ASH_COMPONENT(Unique)
    Unique() = default;
    // Instantiate has to leave this component out, as its copy constructor is deleted.
    Unique(const Unique&) = delete;
};

class Pointer : public Component {
    ASH_COMPONENT(Pointer)
    Ref<Unique> target;
    template <class F>
    static void Reflect(F& f) {
        ASH_FIELD(f, target);
    }
};

TEST(Clone, ReferencesToComponentsThatCouldNotBeClonedBecomeNone) {
    Application app;
    Scene& scene = app.GetScene();
    Node* source = scene.CreateNode("source");
    auto* unique = source->AddComponent<Unique>();
    source->AddComponent<Pointer>()->target = unique;
    Node* clone = scene.Instantiate(*source);
    EXPECT_EQ(clone->GetComponent<Unique>(), nullptr);
    // Pointer itself is cloned, but its target has no counterpart in the new tree. Keeping the old
    // value would tie the clone to the source's component.
    EXPECT_EQ(clone->GetComponent<Pointer>()->target, nullptr) << "never the source's component";
}

TEST(Clone, FreeTemplateTreesStayInertUntilInstantiated) {
    TakeJournal();
    Application app;
    Scene& scene = app.GetScene();
    // Held by the unique_ptr and never given to the scene, so its Recorder writes nothing, even
    // though the node is active.
    auto templ = std::make_unique<Node>("T");
    templ->AddComponent<Recorder>()->label = "t";
    EXPECT_TRUE(TakeJournal().empty());

    Node* a = scene.Instantiate(*templ, glm::vec3(0, 0, 5), glm::quat(1, 0, 0, 0));
    Node* b = scene.Instantiate(*templ);
    // Two pairs for two clones, and none for the template. The label is already "t" at creation
    // because it was set on the template beforehand.
    EXPECT_THAT(TakeJournal(), ElementsAre("t.create", "t.enable", "t.create", "t.enable"));
    EXPECT_NEAR(a->Position().z, 5.f, 1e-5f);
    EXPECT_NE(a, b);
    app.Frame(0.01f);
    // Two starts, one per clone: the template takes no part in the frame either.
    EXPECT_THAT(TakeJournal(), ElementsAre("t.start", "t.start"));
}

}  // namespace
}  // namespace ash::test
