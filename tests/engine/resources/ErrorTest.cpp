/*
 * Feeds broken templates to the loader and checks that it reports each problem with file and
 * position, never throws, and keeps whatever can still be used. Most cases sit in a table that
 * pairs a fixture path with its expected log lines and a check on the loaded tree; one test runs
 * them all and compares the log in both directions. The remaining tests cover repeated failures
 * and input nested so deep that it has to be refused by a limit. That input is generated into a
 * temporary folder instead of being kept as fixtures.
 */
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "tests/engine/resources/TempDir.h"
#include "tests/engine/resources/TestTypes.h"

#include <gtest/gtest.h>

#include <functional>

namespace ash::test {
namespace {

struct ErrorCase {
    const char* name;
    const char* path;
    /// Every error line the load must log (substrings); any other error line fails the case.
    std::vector<std::string> errors;
    /// What must still have loaded (the template is null when the case expects nothing).
    std::function<void(const Template*, Resources&)> check;
};

// Gives null when the node has no Mover, so callers assert on the result before they read a field.
const Mover* MoverOn(const Node& node) { return node.GetComponent<Mover>(); }

const std::vector<ErrorCase>& Cases() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<ErrorCase> cases = {
        {"unknown component",
         "Errors/UnknownComponent",
         {"Errors/UnknownComponent.json: components[0].type: unknown component type 'Teleporter'; skipped"},
         [](const Template* t, Resources&) {
             // A failed ASSERT leaves only this lambda, not the test that calls it, so the log is
             // still compared afterwards and the remaining cases still run.
             ASSERT_NE(t, nullptr);
             // A skipped component leaves no placeholder behind; Health is the only one on the
             // node although it was not first in the file.
             ASSERT_EQ(t->Root().ComponentCount(), 1u);
             ASSERT_NE(t->Root().GetComponent<Health>(), nullptr);
             EXPECT_EQ(t->Root().GetComponent<Health>()->hp, 7);
         }},
        {"unknown field",
         "Errors/UnknownField",
         {"Errors/UnknownField.json: components[0].fields.sped: unknown field (fields: speed, weight"},
         [](const Template* t, Resources&) {
             ASSERT_NE(t, nullptr);
             ASSERT_NE(MoverOn(t->Root()), nullptr);
             // The default speed is 1, so 4 must come from the file: an unknown field does not
             // stop the other fields of the component from being read.
             EXPECT_EQ(MoverOn(t->Root())->speed, 4.f);
         }},
        {"wrong field types",
         "Errors/WrongFieldType",
         {"Errors/WrongFieldType.json: components[0].fields.speed: expected number, got string",
          "components[0].fields.direction: expected an array of 3 numbers, got 2 elements",
          R"(components[0].fields.waypoints[1]: expected {"ref": "<id>"} or null, got number)",
          R"(components[0].fields.colour: expected a colour "#RRGGBB" or "#RRGGBBAA")"},
         [](const Template* t, Resources&) {
             ASSERT_NE(t, nullptr);
             const Mover* m = MoverOn(t->Root());
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m->speed, 1.f) << "a rejected value leaves the default";
             EXPECT_EQ(m->direction, glm::vec3(0.f));
             EXPECT_EQ(m->colour, glm::vec4(1.f));
             EXPECT_EQ(m->label, "kept");
             // The number at index 1 becomes an empty reference instead of being dropped, so the
             // valid one after it stays at index 2.
             ASSERT_EQ(m->waypoints.size(), 3u) << "list positions hold";
             EXPECT_EQ(m->waypoints[0].Get(), &t->Root());
             EXPECT_EQ(m->waypoints[1].Get(), nullptr);
             EXPECT_EQ(m->waypoints[2].Get(), &t->Root());
         }},
        {"broken references",
         "Errors/BrokenRef",
         {"Errors/BrokenRef.json: components[0].fields.target: broken reference: no node or component has the "
          "id 'nobody'",
          "components[0].fields.health: the node 'BrokenRef' (id 'root') has no component this reference can hold",
          "children[1].id: duplicate id 'plain' (first used at children[0].id); this one is ignored"},
         [](const Template* t, Resources&) {
             ASSERT_NE(t, nullptr);
             const Mover* m = MoverOn(t->Root());
             ASSERT_NE(m, nullptr);
             // The two references fail for different reasons. The id 'nobody' does not exist,
             // while the id used for `health` names a real node that has no Health component. Both
             // end up empty.
             EXPECT_EQ(m->target.Get(), nullptr);
             EXPECT_EQ(m->health.Get(), nullptr);
             EXPECT_EQ(m->speed, 5.f);
             // The duplicate id costs the second child only its id; the node itself stays in the
             // tree.
             EXPECT_EQ(t->Root().ChildCount(), 2u);
         }},
        {"malformed JSON",
         "Errors/Malformed",
         {"Errors/Malformed.json: malformed JSON at line 4, column 18", "'Errors/Malformed' could not be loaded"},
         [](const Template* t, Resources&) { EXPECT_EQ(t, nullptr); }},
        {"not a node",
         "Errors/NotANode",
         {"Errors/NotANode.json: expected an object describing a node, got array",
          "'Errors/NotANode' could not be loaded"},
         [](const Template* t, Resources&) { EXPECT_EQ(t, nullptr); }},
        {"missing file",
         "Errors/Nowhere",
         {"'Errors/Nowhere' not found (Template file looked for Errors/Nowhere.json under"},
         [](const Template* t, Resources&) { EXPECT_EQ(t, nullptr); }},
        {"asset cycle",
         "Errors/CycleA",
         {"Errors/CycleB.json: components[0].fields.spawn: asset cycle: Errors/CycleA -> Errors/CycleB -> "
          "Errors/CycleA; the reference is left empty"},
         [](const Template* t, Resources& resources) {
             // Loading A loads B, which asks for A while A is still being loaded. Only the
             // reference that closes the loop is left empty, so A still holds B, and the two do
             // not keep each other alive.
             ASSERT_NE(t, nullptr);
             const Mover* a = MoverOn(t->Root());
             ASSERT_NE(a, nullptr);
             EXPECT_EQ(a->speed, 1.5f);
             ASSERT_TRUE(a->spawn);
             // B was cached during the load of A, in the form where its reference to A is empty,
             // and this load returns that same object.
             EXPECT_EQ(a->spawn.asset, resources.Load<Template>("Errors/CycleB"));
             const Mover* b = MoverOn(a->spawn->Root());
             ASSERT_NE(b, nullptr);
             EXPECT_EQ(b->speed, 2.5f);
             EXPECT_FALSE(b->spawn);
             EXPECT_EQ(b->spawn.path, "Errors/CycleA") << "the path survives for the author to fix";
         }},
        {"template nested in itself",
         "Errors/SelfNested",
         {"Errors/SelfNested.json: children[0].template: asset cycle: Errors/SelfNested -> Errors/SelfNested"},
         [](const Template* t, Resources&) {
             ASSERT_NE(t, nullptr);
             Node* inner = t->Root().Find("Inner/Kept");
             EXPECT_NE(inner, nullptr) << "the stand-in keeps its overrides and children";
         }},
        {"bad node values and asset paths",
         "Errors/BadNode",
         {"Errors/BadNode.json: layer: unknown layer 'Lava'",
          ": colour: unknown key (a node has: id, name",
          ": position: expected an array of 3 numbers, got 2 elements",
          "children[0]: expected an object describing a node, got number",
          "children[1].scale: expected one number or an array of 3 numbers, got string",
          "children[2].scale: element 1: expected number, got string",
          "children[2].rotation: the quaternion has zero length",
          R"(components[0]: a component needs "type": "<component type name>"; skipped)",
          "components[1].fields.spawn: invalid resource path '../../etc/passwd': '..' is not allowed",
          "components[1].fields.data: 'Data/Missing' not found (MonsterData file looked for Data/Missing.json"},
         [](const Template* t, Resources&) {
             ASSERT_NE(t, nullptr);
             // An unknown layer name leaves the node on layer 0.
             EXPECT_EQ(t->Root().Layer(), 0);
             // The file lists three children and the first is a number, which is dropped. Unlike
             // list fields, children close up: Child(0) is children[1] of the file and Child(1) is
             // children[2]. The messages keep the file's numbering.
             ASSERT_EQ(t->Root().ChildCount(), 2u);
             EXPECT_EQ(t->Root().Child(0)->Name(), "Fine");
             EXPECT_EQ(t->Root().Child(1)->LocalScale(), glm::vec3(1.f));
             // The glm::quat constructor takes w first, so this is the identity rotation that
             // remains when the zero-length quaternion is refused.
             EXPECT_EQ(t->Root().Child(1)->LocalRotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
             // The entry without a type is skipped, so the Mover from components[1] is the only
             // component left.
             ASSERT_EQ(t->Root().ComponentCount(), 1u);
             const Mover* m = MoverOn(t->Root());
             ASSERT_NE(m, nullptr);
             EXPECT_FALSE(m->spawn);
             // The refused path is kept as text in the field even though nothing is loaded from
             // it.
             EXPECT_EQ(m->spawn.path, "../../etc/passwd");
             EXPECT_FALSE(m->data);
         }},
    };
    return cases;
}

TEST(TemplateErrors, AreLoggedWithFileAndPositionAndTheRestLoads) {
    for (const ErrorCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // A new loader for each case keeps assets and error counts from carrying over, which the
        // last check in the loop relies on.
        Resources resources({FixtureRoot()});
        RegisterTestTypes(resources);
        std::shared_ptr<const Template> loaded;
        EXPECT_NO_THROW(loaded = resources.Load<Template>(c.path));
        // Runs before the log is compared, so an error caused by a load inside the check counts as
        // unexpected too.
        c.check(loaded.get(), resources);

        for (auto& expected : c.errors) EXPECT_TRUE(log.Contains(expected)) << "missing: " << expected << "\n" << log.Text();
        // The loop above finds messages that are missing; this one finds messages nobody expected.
        // Both are needed to pin down the whole log.
        for (auto& line : log.Lines()) {
            bool explained = false;
            for (auto& expected : c.errors) explained = explained || line.find(expected) != std::string::npos;
            EXPECT_TRUE(explained) << "unexpected: " << line;
        }
        // Each error counts once and logs exactly one line, so neither a silent error nor a second
        // line for the same one gets through.
        EXPECT_EQ(resources.ErrorCount(), log.Lines().size());
    }
}

TEST(TemplateErrors, AFailedLoadIsRetriedNotCached) {
    LogCapture log;
    Resources resources({FixtureRoot()});
    EXPECT_EQ(resources.Load<Template>("Errors/Malformed"), nullptr);
    EXPECT_EQ(resources.Load<Template>("Errors/Malformed"), nullptr);
    EXPECT_EQ(resources.CachedCount(), 0u);
    // One attempt logs two lines, the parse error with its position and the notice that the path
    // could not be loaded. Two attempts therefore give 4, where a remembered failure would have
    // given 2.
    EXPECT_EQ(log.Lines().size(), 4u) << "each attempt reports again:\n" << log.Text();
}

// Brackets(3) gives [[[]]]. The brackets balance, so the depth is the only thing wrong with the
// text.
std::string Brackets(size_t n) { return std::string(n, '[') + std::string(n, ']'); }

// Templates that each add `levels` nested nodes and then nest the next one, `count` files long.
void WriteChain(const TempDir& dir, const std::string& prefix, int count, int levels) {
    for (int i = 0; i < count; ++i) {
        // Built from the inside out. With count 2 and levels 1, file 0 becomes {"children":
        // [{"template": "<prefix>1"}]} and file 1 becomes {"children": [{}]}. The last file holds
        // a plain empty node, which ends the chain.
        std::string inner = i + 1 < count ? R"({"template": ")" + prefix + std::to_string(i + 1) + R"("})" : "{}";
        for (int l = 0; l < levels; ++l) inner = R"({"children": [)" + inner + "]}";
        dir.Write(prefix + std::to_string(i) + ".json", inner);
    }
}

TEST(TemplateErrors, HostileNestingIsRefusedWithTheFileNamedAndNothingOverflows) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> write;
        std::function<bool(Resources&)> load;  // whether something loaded
        // False where the text cannot be parsed, since then nothing is usable. True where a
        // nesting limit cuts off only the part that lies too deep.
        bool loads;
        std::string error;
        std::string file = {};  // the start of the error's line, when not part of `error`
    };
    // In the case with two documents, {"name": "a"} fills columns 1 to 13 and a space follows, so
    // the second document starts at column 15. The template chain adds 0 node levels per file,
    // which singles out the limit on asset nesting: C0 to C31 make 32 files, and C32 is refused.
    const Case cases[] = {
        {"brackets in a template",
         [](const TempDir& dir) { dir.Write("Deep/Level.json", R"({"name": "x", "children": )" + Brackets(100000) + "}"); },
         [](Resources& r) { return r.Load<Template>("Deep/Level") != nullptr; }, false,
         "Deep/Level.json: malformed JSON: nested deeper than 512 levels"},
        {"brackets in a data asset",
         [](const TempDir& dir) { dir.Write("Data/Deep.json", R"({"tags": )" + Brackets(100000) + "}"); },
         [](Resources& r) { return r.Load<MonsterData>("Data/Deep") != nullptr; }, false,
         "Data/Deep.json: malformed JSON: nested deeper than 512 levels"},
        {"a second document after a template",
         [](const TempDir& dir) { dir.Write("Deep/Twice.json", R"({"name": "a"} {"name": "b"})"); },
         [](Resources& r) { return r.Load<Template>("Deep/Twice") != nullptr; }, false,
         "Deep/Twice.json: malformed JSON at line 1, column 15"},
        {"a long chain of templates nesting templates",
         [](const TempDir& dir) { WriteChain(dir, "Chain/C", 5000, 0); },
         [](Resources& r) { return r.Load<Template>("Chain/C0") != nullptr; }, true,
         "Chain/C31.json: template: 'Chain/C32': assets nest more than 32 deep (Chain/C0 -> ... -> Chain/C31)"},
        {"nested templates that together nest nodes too deep",
         [](const TempDir& dir) { WriteChain(dir, "Tall/T", 20, 8); },
         [](Resources& r) {
             // The innermost template is finished first, so heights add up from the end of the
             // chain. T19 is 9 nodes high and each file before it adds 8, which makes T8 97 high.
             // T7 would place it under 8 more levels, giving 105, above the limit of 100, so T7 is
             // the file named. The chain has 20 files and so stays under the separate limit of 32
             // nested assets.
             auto t = r.Load<Template>("Tall/T0");
             return t != nullptr;
         },
         true, ".template: 'Tall/T8' would nest nodes more than 100 levels deep here; an empty stand-in is used",
         "Tall/T7.json: children[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that the folder is removed and made again for each case, and
        // before the loader so that it outlives it.
        TempDir dir;
        c.write(dir);
        LogCapture log;
        Resources resources({dir.Path()});
        RegisterTestTypes(resources);
        EXPECT_EQ(c.load(resources), c.loads);
        // The file name and the reason are matched separately because a long run of nested
        // children[0] steps can stand between them.
        EXPECT_TRUE(log.Contains(c.file)) << log.Text();
        // Only the start of the log is printed, as positions this deep would make a failure
        // message unreadable.
        EXPECT_TRUE(log.Contains(c.error)) << log.Text().substr(0, 2000);
    }
}

}  // namespace
}  // namespace ash::test
