/*
 * Checks that a template loads completely, can be copied into a scene, and survives being saved
 * and read again. One long function holds the expectations for the arena level and is applied to
 * the loaded template, to two instances and to a saved copy, so the three paths are held to the
 * same result. The remaining checks cover what differs between those paths: which copy a reference
 * points into, which objects are shared, and what saving does with references or folders it cannot
 * use.
 */
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/engine/resources/TempDir.h"
#include "tests/engine/resources/TestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ash::test {
namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
    // Measures the distance between the two points, so small rounding errors in the components are
    // tolerated together.
    EXPECT_NEAR(glm::length(a - b), 0.f, 1e-5f) << what;
}
void ExpectSameRotation(glm::quat a, glm::quat b, const char* what) {
    // A quaternion and its negative describe the same rotation. Their dot product is -1 for unit
    // quaternions, so the absolute value is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5f) << what;
}

/// Everything Levels/Arena.json says, checked against one tree: the loaded template, a clone of it in a
/// scene, or the same level written out and read back. References are checked against nodes of `root`
/// itself, so a clone whose references still point into the template fails.
void ExpectArena(const Node& root) {
    EXPECT_EQ(root.Name(), "Arena");
    // Asserted before the children are fetched, because the pointers below are used without
    // further checks.
    ASSERT_EQ(root.ChildCount(), 5u);
    Node* floor = root.Child(0);
    Node* gate = root.Child(1);
    Node* spawner = root.Child(2);
    Node* boss = root.Child(3);
    Node* blob = root.Child(4);
    EXPECT_EQ(floor->Name(), "Floor");
    EXPECT_EQ(gate->Name(), "Gate");
    EXPECT_EQ(spawner->Name(), "Spawner");

    // Node properties.
    EXPECT_EQ(floor->Tag(), "Floor");
    EXPECT_EQ(floor->Layer(), 8) << "layer by name";
    ExpectNear(floor->LocalPosition(), {1, 2, 3}, "position");
    // glm takes Euler angles in radians, so the 90 degrees about y are converted before the
    // comparison.
    ExpectSameRotation(floor->LocalRotation(), glm::quat(glm::radians(glm::vec3(0, 90, 0))), "Euler rotation");
    ExpectNear(floor->LocalScale(), {2, 2, 2}, "uniform scale");
    EXPECT_FALSE(gate->ActiveSelf());
    EXPECT_EQ(gate->Layer(), 3) << "layer by number";
    // The file lists x, y, z, w but this constructor takes w first. The values are the cosine and
    // sine of 45 degrees, which make a quarter turn about z.
    ExpectSameRotation(gate->LocalRotation(), glm::quat(0.7071068f, 0.f, 0.f, 0.7071068f), "quaternion x,y,z,w");
    ExpectNear(gate->LocalScale(), {1, 2, 3}, "scale");

    // One field of every kind.
    auto* mover = spawner->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FALSE(mover->IsEnabled());
    EXPECT_EQ(mover->speed, 3.5f);
    EXPECT_EQ(mover->weight, 2.25);
    EXPECT_TRUE(mover->flying);
    EXPECT_EQ(mover->label, "spawner");
    EXPECT_EQ(mover->mood, Mood::Angry) << "enum by name";
    EXPECT_EQ(mover->size, glm::vec2(4, 5));
    EXPECT_EQ(mover->direction, glm::vec3(1, 0, 0));
    // Two hex digits make one channel: 80 is 128, so #FF800080 gives 1, 128/255, 0 and an alpha of
    // 128/255. The division is not exact in binary, hence the tolerance.
    EXPECT_NEAR(glm::length(mover->colour - glm::vec4(1.f, 128 / 255.f, 0.f, 128 / 255.f)), 0.f, 1e-6f)
        << "colour from #RRGGBBAA";
    ExpectSameRotation(mover->facing, glm::quat(glm::radians(glm::vec3(0, 90, 0))), "quaternion field from Euler");
    EXPECT_EQ(mover->stats.level, 4);
    EXPECT_EQ(mover->stats.armour, 0.5f);

    // References inside the tree.
    EXPECT_EQ(mover->target.Get(), floor);
    EXPECT_EQ(mover->health.Get(), boss->GetComponent<Health>()) << "a node id stands for its component";
    ASSERT_EQ(mover->waypoints.size(), 3u);
    EXPECT_EQ(mover->waypoints[0].Get(), floor);
    EXPECT_EQ(mover->waypoints[1].Get(), gate);
    // An empty reference keeps its place in the list, so the size stays 3.
    EXPECT_EQ(mover->waypoints[2].Get(), nullptr);
    ASSERT_EQ(mover->drops.size(), 2u);
    EXPECT_EQ(mover->drops[0].item, "coin");
    EXPECT_EQ(mover->drops[0].count, 3);
    EXPECT_EQ(mover->drops[0].spot.Get(), gate) << "reference inside a record inside a list";
    EXPECT_EQ(mover->drops[1].item, "gem");
    // The second record gives an item but no count, so the 1 comes from the record type's own
    // default.
    EXPECT_EQ(mover->drops[1].count, 1) << "absent record fields keep their defaults";

    // Assets by path.
    EXPECT_EQ(mover->spawn.path, "Monsters/Blob");
    ASSERT_TRUE(mover->spawn);
    EXPECT_EQ(mover->spawn->Path(), "Monsters/Blob");
    ASSERT_TRUE(mover->data);
    EXPECT_EQ(mover->data->title, "Goblin");
    ASSERT_TRUE(mover->data->evolvesInto) << "an asset's own assets load too";
    EXPECT_EQ(mover->data->evolvesInto->title, "Hobgoblin");

    // Nested templates: overrides on top of their own contents, references remapped into each copy.
    EXPECT_EQ(boss->Name(), "Boss");
    EXPECT_EQ(boss->Tag(), "Monster");
    ExpectNear(boss->LocalPosition(), {0, 0, 10}, "nested override");
    ASSERT_EQ(boss->ChildCount(), 2u);
    EXPECT_EQ(boss->Child(0)->Name(), "Eye");
    EXPECT_EQ(boss->Child(1)->Name(), "Crown") << "extra children are appended";
    ASSERT_NE(boss->GetComponent<Health>(), nullptr);
    EXPECT_EQ(boss->GetComponent<Health>()->hp, 30);
    ASSERT_NE(boss->GetComponent<Mover>(), nullptr);
    EXPECT_EQ(boss->GetComponent<Mover>()->health.Get(), boss->GetComponent<Health>());
    EXPECT_EQ(boss->GetComponent<Mover>()->target.Get(), boss->Child(0));
    EXPECT_EQ(blob->Name(), "Blob") << "a nested template keeps its own name unless overridden";
    ExpectNear(blob->LocalPosition(), {5, 0, 0}, "second copy");
    ASSERT_NE(blob->GetComponent<Mover>(), nullptr);
    // Compared with the Health on this same node: a reference left pointing into the nested
    // template or at the boss would have the right type but the wrong address.
    EXPECT_EQ(blob->GetComponent<Mover>()->health.Get(), blob->GetComponent<Health>());
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestTypes(resources); }

    LogCapture log;
    Resources resources{Resources::Settings{FixtureRoot()}};
};

TEST_F(TemplateTest, LoadsEveryPartOfTheFormat) {
    auto arena = resources.Load<Template>("Levels/Arena");
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->Path(), "Levels/Arena");
    // The template's tree belongs to no scene; it only serves as the source that instances are
    // copied from.
    EXPECT_EQ(arena->Root().GetScene(), nullptr);
    ExpectArena(arena->Root());
    EXPECT_EQ(resources.ErrorCount(), 0u) << log.Text();
}

TEST_F(TemplateTest, InstancesPointIntoTheirOwnCopy) {
    auto arena = resources.Load<Template>("Levels/Arena");
    ASSERT_NE(arena, nullptr);
    Application app;
    // A second loader, attached to the application. The arena itself was loaded by the fixture's
    // own loader, so instantiating does not depend on which loader supplied the template.
    Resources attached(app, {FixtureRoot()});
    EXPECT_EQ(Resources::Of(app), &attached);

    Node* first = app.GetScene().Instantiate(arena->Root());
    // Two instances are needed to notice a reference that leads from one copy into the other,
    // which a single instance could not show.
    Node* second = app.GetScene().Instantiate(arena->Root());
    ExpectArena(*first);
    ExpectArena(*second);
    auto* mover = first->Child(2)->GetComponent<Mover>();
    EXPECT_NE(mover->target.Get(), arena->Root().Child(0)) << "not the template's node";
    EXPECT_NE(mover->target.Get(), second->Child(0)) << "not the other instance's node";
    // The nodes are copied but the asset pointer is not: instance and template hold the same
    // object.
    EXPECT_EQ(mover->spawn.asset, arena->Root().Child(2)->GetComponent<Mover>()->spawn.asset)
        << "assets are shared, not copied";
    app.RunFrames(2);
    // The component must survive running frames at the same address, with its nested templates and
    // references in place.
    EXPECT_EQ(first->Child(2)->GetComponent<Mover>(), mover);
}

TEST_F(TemplateTest, SavedTreesReadBackTheSame) {
    // Starts from a copy of the fixtures because the saved file names its assets by path, and they
    // must be found under the same root when it is read back.
    TempDir dir(FixtureRoot());
    Resources scratch({dir.Path()});
    RegisterTestTypes(scratch);
    auto arena = scratch.Load<Template>("Levels/Arena");
    ASSERT_NE(arena, nullptr);

    ASSERT_TRUE(scratch.SaveTemplate(arena->Root(), "Saved/Arena"));
    auto saved = scratch.Load<Template>("Saved/Arena");
    ASSERT_NE(saved, nullptr);
    ExpectArena(saved->Root());
    // Checked before the next save, which reports an error on purpose.
    EXPECT_EQ(scratch.ErrorCount(), 0u) << log.Text();

    // Writing a built tree over it replaces the cached template; a reference leaving the tree becomes none.
    Application app;
    // Lives in the scene and not under `root`, so no id in the saved file could stand for it.
    Node* outsider = app.GetScene().CreateNode("Outsider");
    auto root = std::make_unique<Node>("Built");
    Node* child = root->AddChild(std::make_unique<Node>("Child"));
    auto* mover = child->AddComponent<Mover>();
    // This reference leads up to the root and the second waypoint leads to the component's own
    // node, so both directions are written and resolved again.
    mover->target = root.get();
    mover->waypoints = {Ref<Node>(outsider), Ref<Node>(child)};
    // The bytes C3 A9 are the UTF-8 form of one accented letter, which must come back unchanged.
    mover->label = "caf\xC3\xA9";
    ASSERT_TRUE(scratch.SaveTemplate(*root, "Saved/Arena"));
    EXPECT_TRUE(log.Contains("Saved/Arena.json: references to objects outside the saved tree are written as none"))
        << log.Text();
    auto rebuilt = scratch.Load<Template>("Saved/Arena");
    ASSERT_NE(rebuilt, nullptr);
    // `saved` still holds the old template, so its address cannot be reused, and a different
    // pointer proves that a new object was loaded.
    ASSERT_NE(rebuilt, saved);
    EXPECT_EQ(rebuilt->Root().Name(), "Built");
    ASSERT_EQ(rebuilt->Root().ChildCount(), 1u);
    auto* readBack = rebuilt->Root().Child(0)->GetComponent<Mover>();
    ASSERT_NE(readBack, nullptr);
    EXPECT_EQ(readBack->target.Get(), &rebuilt->Root());
    ASSERT_EQ(readBack->waypoints.size(), 2u);
    // The reference to the outsider is written as none but keeps its place, so the child stays at
    // index 1.
    EXPECT_EQ(readBack->waypoints[0].Get(), nullptr);
    EXPECT_EQ(readBack->waypoints[1].Get(), rebuilt->Root().Child(0));
    EXPECT_EQ(readBack->label, "caf\xC3\xA9");
    // No temporary file may remain next to the result after a successful save.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Saved/Arena.json.tmp"));
}

TEST_F(TemplateTest, SaveReportsAnUnwritableFolder) {
    TempDir dir;
    // A plain file with the folder's name stops the folder from being created, which makes the
    // write fail whatever rights the user running the tests has.
    dir.Write("Saved", "a file where a folder should be");
    Resources scratch({dir.Path()});
    Node root("Root");
    EXPECT_FALSE(scratch.SaveTemplate(root, "Saved/Level"));
    EXPECT_TRUE(log.Contains("Saved/Level.json: cannot be written")) << log.Text();
    EXPECT_FALSE(scratch.SaveTemplate(root, "../Outside"));
    // Saving obeys the same rule against '..' as loading. Checking the parent folder shows that
    // nothing was written there, which the false result alone would not.
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "Outside.json"));
}

}  // namespace
}  // namespace ash::test
