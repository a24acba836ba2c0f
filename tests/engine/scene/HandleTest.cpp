/*
 * Checks that handles and the Ref types built on them notice when their object is gone. A handle
 * joins a slot index with a generation, so a reused slot does not bring an old Ref back to life.
 * Destruction takes effect in a frame, which is why the tests run one after Destroy before they
 * expect a Ref to be dead. Get and comparisons accept a dead Ref, while going through it with an
 * operator asserts.
 */
#include "tests/engine/core/AssertCapture.h"
#include "tests/engine/scene/Recorder.h"

#include "engine/scene/Application.h"

#include <gtest/gtest.h>

namespace ash::test {
namespace {

class Target : public Component {
    ASH_COMPONENT(Target)

public:
    int value = 5;
};

TEST(Handle, PacksIndexAndGenerationAndZeroIsNone) {
    const Handle h = Handle::Make(7, 3);
    EXPECT_EQ(h.Index(), 7u);
    EXPECT_EQ(h.Generation(), 3u);
    EXPECT_TRUE(Handle{}.IsNull());
    EXPECT_EQ(Object::Resolve(Handle{}), nullptr);
}

TEST(Handle, StaleRefNeverAliasesTheSlotsNextOccupant) {
    Application app;
    Scene& scene = app.GetScene();
    Node* first = scene.CreateNode("first");
    Ref<Node> stale(first);
    // The raw handle is kept for comparison, since the Ref itself will read as none once the node
    // is gone.
    const Handle old = stale.GetHandle();
    scene.Destroy(first);
    app.Frame(0.01f);
    ASSERT_EQ(stale, nullptr);

    // The freed slot is reused at once (last in, first out) but with another generation.
    Node* second = scene.CreateNode("second");
    EXPECT_EQ(second->GetHandle().Index(), old.Index());
    // Index alone would match the new node; the differing generation is what keeps the stale Ref
    // dead.
    EXPECT_NE(second->GetHandle().Generation(), old.Generation());
    EXPECT_EQ(stale, nullptr);
    EXPECT_FALSE(stale == Ref<Node>(second));
}

TEST(Handle, DeadRefsCompareEqualToNoneAndToEachOther) {
    Application app;
    Scene& scene = app.GetScene();
    Node* node = scene.CreateNode("n");
    Ref<Target> a(node->AddComponent<Target>());
    Ref<Component> widened = a;
    EXPECT_TRUE(widened == a);
    EXPECT_EQ(RefCast<Target>(widened).Get(), a.Get());
    scene.Destroy(node);
    app.Frame(0.01f);
    EXPECT_TRUE(a == nullptr);
    // A dead Ref equals one that never pointed anywhere, even across the component types.
    EXPECT_TRUE(widened == Ref<Target>());
    EXPECT_FALSE(static_cast<bool>(a));
}

TEST(Handle, GoingThroughANoneOrDeadRefAsserts) {
    Application app;
    Scene& scene = app.GetScene();
    Node* node = scene.CreateNode("n");
    Ref<Target> live(node->AddComponent<Target>());
    Ref<Target> dead(scene.CreateNode("gone")->AddComponent<Target>());
    // This goes through dead while it is still alive; after the frame below the same expression
    // would assert.
    scene.Destroy(&dead->GetNode());
    app.Frame(0.01f);

    test::AssertCapture asserts;
    EXPECT_EQ(live->value, 5);
    EXPECT_EQ((*live).value, 5);
    EXPECT_TRUE(asserts.Failures().empty());

    // What callers that may hold a dead Ref use instead: no assertion.
    EXPECT_EQ(dead.Get(), nullptr);
    EXPECT_FALSE(dead);
    EXPECT_TRUE(asserts.Failures().empty());

    struct Case {
        const char* name;
        Ref<Target> ref;
    };
    for (const Case& c : {Case{"dead", dead}, Case{"none", Ref<Target>()}}) {
        SCOPED_TRACE(c.name);
        asserts.Failures().clear();
        // Called by name to see the returned pointer without reading through it. The capturing
        // handler returns, so execution gets this far.
        EXPECT_EQ(c.ref.operator->(), nullptr);
        EXPECT_EQ(asserts.Failures().size(), 1u);
        // The default handler stops the program before anything is read through the null.
        SetAssertHandler(nullptr);
        // The death check runs the statement in a child process, so the test itself survives the
        // abort.
        EXPECT_DEATH((void)(*c.ref).value, "none or dead Ref");
        EXPECT_DEATH((void)c.ref->value, "none or dead Ref");
        // Put back so that the next pass can count its failure again.
        SetAssertHandler(&test::AssertCapture::Record);
    }
}

// Not derived from Component, so a Ref to it has to reach the object's handle and liveness from an
// unrelated base.
struct IHittable {
    virtual ~IHittable() = default;
    virtual int Hits() const = 0;
};
struct Dummy : Component, IHittable {
    ASH_COMPONENT(Dummy)
    int Hits() const override { return 3; }
};

TEST(Handle, RefToAnInterfaceResolvesThroughTheObject) {
    Application app;
    Node* node = app.GetScene().CreateNode("n");
    // With two bases the interface pointer normally differs from the component's address, so the
    // Ref must lead back to this very subobject.
    Ref<IHittable> ref(static_cast<IHittable*>(node->AddComponent<Dummy>()));
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Hits(), 3);
    app.GetScene().Destroy(node);
    app.Frame(0.01f);
    EXPECT_EQ(ref, nullptr);
}

}  // namespace
}  // namespace ash::test
