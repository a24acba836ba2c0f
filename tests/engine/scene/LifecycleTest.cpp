/*
 * Pins down the order and timing of component handlers by comparing the shared journal with exact
 * lists. Components are added to the fixture's scene, frames are stepped by hand, and each journal
 * read also empties it, so every expectation covers just what happened since the previous read.
 * Create and enable happen as soon as a component is live on an active node, start waits for the
 * next frame, and destruction is marked at once but carried out at the end of the frame. The
 * remaining tests cover pausing, quitting and changes made from inside handlers.
 */
#include "tests/engine/scene/Recorder.h"

#include "engine/scene/Application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ash::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public ::testing::Test {
protected:
    // Clearing on both sides is deliberate: the fixture's members are destroyed after TearDown, so
    // anything handlers write then is removed by the next SetUp.
    void SetUp() override { TakeJournal(); }
    void TearDown() override { TakeJournal(); }

    template <class T>
    T* Add(Node* node, const std::string& label) {
        // On an active node create and enable run inside this call and are logged under the
        // default label "r". On an inactive node they come later and carry the given label.
        auto* c = node->AddComponent<T>();
        c->label = label;
        return c;
    }
    // Returns everything logged since the last read, not the frame alone. Tests also call it
    // without using the result, to get past the start entries.
    std::vector<std::string> Frame() {
        app.Frame(1.f / 60.f);
        return TakeJournal();
    }

    Application app;
    // Bound to the scene owned by app, so it has to stay declared after app: members are
    // initialised in declaration order.
    Scene& scene = app.GetScene();
};

TEST_F(LifecycleTest, CreationAndEnableRunAtOnceAndStartBeforeTheFirstFrame) {
    Node* node = scene.CreateNode("n");
    Add<Ticker>(node, "a");
    // The label is set after AddComponent returned, so the handlers that already ran used the default.
    EXPECT_THAT(TakeJournal(), ElementsAre("r.create", "r.enable"));
    EXPECT_THAT(Frame(), ElementsAre("a.start", "a.update", "a.after"));
    EXPECT_THAT(Frame(), ElementsAre("a.update", "a.after"));
}

// The declared orders are -20 for early and 10 for late, with the plain Ticker between them. The
// two plain ones are added around the early one, so their relative order can come only from
// creation. Each phase finishes for all components before the next begins.
TEST_F(LifecycleTest, ExecutionOrderSortsTypesThenCreationOrder) {
    Node* node = scene.CreateNode("n");
    Add<LateTicker>(node, "late");
    Add<Ticker>(node, "mid1");
    Add<EarlyTicker>(node, "early");
    Add<Ticker>(node, "mid2");
    TakeJournal();
    EXPECT_THAT(Frame(), ElementsAre("early.start", "mid1.start", "mid2.start", "late.start",  //
                                     "early.update", "mid1.update", "mid2.update", "late.update",
                                     "early.after", "mid1.after", "mid2.after", "late.after"));
}

// Handlers stay silent while the tree is built outside the scene. On Adopt the early component of
// the child goes before the late one of the root, so execution order outranks depth, and each
// component is enabled before the next is created.
TEST_F(LifecycleTest, ExecutionOrderAlsoOrdersCreationOfObjectsThatComeAliveTogether) {
    auto tree = std::make_unique<Node>("root");
    tree->AddComponent<LateTicker>()->label = "late";
    auto child = std::make_unique<Node>("child");
    child->AddComponent<EarlyTicker>()->label = "early";
    child->AddComponent<Ticker>()->label = "mid";
    tree->AddChild(std::move(child));
    scene.Adopt(std::move(tree));
    EXPECT_THAT(TakeJournal(),
                ElementsAre("early.create", "early.enable", "mid.create", "mid.enable", "late.create", "late.enable"));
}

TEST_F(LifecycleTest, FixedStepsFollowTheGameClock) {
    Node* node = scene.CreateNode("n");
    Add<FixedTicker>(node, "a");
    TakeJournal();
    // 0.05 s of game time holds two whole 0.02 s steps; the remainder carries into the next frame.
    app.Frame(0.05f);
    auto first = TakeJournal();
    EXPECT_EQ(std::count(first.begin(), first.end(), "a.fixed"), 2);
    app.Frame(0.05f);
    auto second = TakeJournal();
    // The 0.01 s left over plus 0.05 s makes 0.06 s, which holds three steps.
    EXPECT_EQ(std::count(second.begin(), second.end(), "a.fixed"), 3);
    // Game time stands still at scale 0, so the frame runs without adding any fixed step.
    app.GetTime().SetTimeScale(0.f);
    app.Frame(0.05f);
    auto paused = TakeJournal();
    EXPECT_EQ(std::count(paused.begin(), paused.end(), "a.fixed"), 0);
}

TEST_F(LifecycleTest, InactiveNodesDeferCreationUntilFirstActivated) {
    Node* node = scene.CreateNode("n");
    node->SetActive(false);
    Add<Recorder>(node, "a");
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_THAT(Frame(), IsEmpty());
    node->SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.create", "a.enable"));
    EXPECT_THAT(Frame(), ElementsAre("a.start"));
    node->SetActive(false);
    node->SetActive(true);
    // Creation and start happen once per component, enable/disable on every change.
    EXPECT_THAT(TakeJournal(), ElementsAre("a.disable", "a.enable"));
}

// A component is enabled only while its node and all ancestors are active. Deactivating the parent
// disables it once; switching the child off then changes nothing more, and reactivating the parent
// is not enough until the child is switched back on.
TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
    Node* parent = scene.CreateNode("parent");
    Node* child = scene.CreateNode("child", parent);
    Add<Recorder>(child, "c");
    TakeJournal();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("c.disable"));
    child->SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("c.enable"));
}

TEST_F(LifecycleTest, DisabledComponentDoesNotStartOrTickUntilEnabled) {
    Node* node = scene.CreateNode("n");
    auto* t = Add<Ticker>(node, "a");
    t->SetEnabled(false);
    // Drops the create, enable and disable entries: the component was created as usual and only
    // its start is held back.
    TakeJournal();
    EXPECT_THAT(Frame(), IsEmpty());
    t->SetEnabled(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.enable"));
    EXPECT_THAT(Frame(), ElementsAre("a.start", "a.update", "a.after"));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrameChildrenFirst) {
    Node* parent = scene.CreateNode("parent");
    Node* child = scene.CreateNode("child", parent);
    Add<Recorder>(parent, "p");
    Add<Recorder>(child, "c");
    Frame();
    Ref<Node> parentRef(parent);
    Ref<Node> childRef(child);
    // Marks the whole subtree but frees nothing, so the raw pointers below may still be used until
    // the frame ends.
    scene.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_TRUE(parent->IsDestroying());
    EXPECT_TRUE(child->IsDestroying());
    // The child goes completely, disable and destroy, before its parent is touched, so a child's
    // handlers still find the parent.
    EXPECT_THAT(Frame(), ElementsAre("c.disable", "c.destroy", "p.disable", "p.destroy"));
    EXPECT_EQ(parentRef, nullptr);
    EXPECT_EQ(childRef, nullptr);
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyedObjectsStopTickingAtOnce) {
    Node* a = scene.CreateNode("a");
    Node* b = scene.CreateNode("b");
    Add<Ticker>(a, "a");
    Add<Ticker>(b, "b");
    Frame();
    scene.Destroy(b);
    // The node b gets no update in this frame, although its disable and destroy come only after
    // the last after-update of a.
    EXPECT_THAT(Frame(), ElementsAre("a.update", "a.after", "b.disable", "b.destroy"));
}

TEST_F(LifecycleTest, DestroyingASingleComponentKeepsTheNode) {
    Node* node = scene.CreateNode("n");
    auto* a = Add<Recorder>(node, "a");
    Add<Recorder>(node, "b");
    Frame();
    scene.Destroy(a);
    scene.Destroy(a);  // repeated calls are harmless
    // Two Destroy calls still give a single disable and destroy pair.
    EXPECT_THAT(Frame(), ElementsAre("a.disable", "a.destroy"));
    EXPECT_EQ(node->ComponentCount(), 1u);
    EXPECT_EQ(node->GetComponent<Recorder>()->label, "b");
}

// OnDestroy is the counterpart of OnCreate. This component was never created, as its node was
// inactive from the start, so it gets neither disable nor destroy.
TEST_F(LifecycleTest, NeverCreatedComponentsGetNoDestroyHandler) {
    Node* node = scene.CreateNode("n");
    node->SetActive(false);
    Add<Recorder>(node, "a");
    scene.Destroy(node);
    EXPECT_THAT(Frame(), IsEmpty());
}

TEST_F(LifecycleTest, QuitCallsEveryQuitHandlerBeforeAnyDestruction) {
    Node* a = scene.CreateNode("a");
    Node* b = scene.CreateNode("b");
    Add<Recorder>(a, "a");
    Add<Recorder>(b, "b");
    Frame();
    bool quittingRaised = false;
    app.onQuitting.Subscribe([&] { quittingRaised = true; });
    app.Quit();
    // Quit handlers run in creation order while everything still exists. The roots are then
    // destroyed in reverse, b before a.
    EXPECT_THAT(TakeJournal(), ElementsAre("a.quit", "b.quit", "b.disable", "b.destroy", "a.disable", "a.destroy"));
    EXPECT_TRUE(quittingRaised);
    // A second Quit finds nothing left to do and calls no handler again.
    app.Quit();
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(LifecycleTest, PauseReachesCreatedComponentsOnActiveNodes) {
    Node* a = scene.CreateNode("a");
    Node* b = scene.CreateNode("b");
    Add<Recorder>(a, "a");
    Add<Recorder>(b, "b");
    // The component on b was created while the node was active, so it is inactivity alone that
    // keeps pause and resume from it.
    b->SetActive(false);
    TakeJournal();
    app.SetPaused(true);
    app.SetPaused(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("a.pause", "a.resume"));
}

// Looks for a Recorder anywhere in the scene when it is created.
class Seeker : public Component {
    ASH_COMPONENT(Seeker)
    bool found = false;

protected:
    void OnCreate() override { found = GetScene()->FindFirst<Recorder>(true) != nullptr; }
};

// The seeker is on the first root and the Recorder on the second. The search from OnCreate
// succeeds only if all roots are in the scene before any handler runs; adopting them one at a time
// would leave found false.
TEST_F(LifecycleTest, RootsAdoptedTogetherAreCompleteBeforeTheFirstCreation) {
    std::vector<std::unique_ptr<Node>> roots;
    roots.push_back(std::make_unique<Node>("first"));
    auto* seeker = roots.back()->AddComponent<Seeker>();
    roots.push_back(std::make_unique<Node>("second"));
    roots.back()->AddComponent<Recorder>()->label = "late";
    scene.AdoptRoots(std::move(roots));
    EXPECT_TRUE(seeker->found);
    EXPECT_EQ(scene.Root(1)->Name(), "second");
    // Seeker is no Recorder and writes nothing, so the late component's entries stand alone.
    EXPECT_THAT(TakeJournal(), ElementsAre("late.create", "late.enable"));
}

// A component that destroys and creates things from inside its handlers.
class Meddler : public Behaviour {
    ASH_COMPONENT(Meddler)
    Ref<Node> victim;
    bool spawn = false;

protected:
    void OnUpdate() override {
        // Once the victim is gone the Ref tests false, so later frames do not destroy it again.
        if (victim) GetScene()->Destroy(victim.Get());
        if (spawn) {
            // Cleared first so that a single node is spawned, not one per frame.
            spawn = false;
            Node* n = GetScene()->CreateNode("spawned");
            n->AddComponent<Ticker>()->label = "s";
        }
    }
};

TEST_F(LifecycleTest, ChangesMadeWhileTickingApplySafely) {
    Node* first = scene.CreateNode("first");
    auto* meddler = first->AddComponent<Meddler>();
    Node* victim = scene.CreateNode("victim");
    Add<Ticker>(victim, "v");
    meddler->victim = victim;
    meddler->spawn = true;
    TakeJournal();
    // The victim was marked in the same pass, before its turn, so it does not update; the spawned ticker
    // is created at once but starts and ticks from the next frame.
    EXPECT_THAT(Frame(), ElementsAre("v.start", "r.create", "r.enable", "v.disable", "v.destroy"));
    EXPECT_THAT(Frame(), ElementsAre("s.start", "s.update", "s.after"));
}

}  // namespace
}  // namespace ash::test
