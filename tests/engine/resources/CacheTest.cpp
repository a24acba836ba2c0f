/*
 * Checks how resources are found, cached, listed and released: different spellings of a path lead
 * to one cache entry, unused entries can be dropped and loaded again, and a failed load gives null
 * plus a log line. The CacheTest cases share a setup of one log capture and one Resources over the
 * fixture folder, with the test types registered before the first load. The two Loaders tests
 * build their own, one over a temporary folder with a custom loader and one attached to an
 * Application. Sharing is judged by comparing pointers, since equal contents alone would not prove
 * that the cache was used.
 */
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/engine/resources/TempDir.h"
#include "tests/engine/resources/TestTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace ash::test {
namespace {

using ::testing::ElementsAre;

class CacheTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the cache and error counts start
    // afresh and no test depends on what another one loaded.
    void SetUp() override { RegisterTestTypes(resources); }

    // Members are constructed in order of declaration and destroyed in reverse, so the capture
    // exists before the loader and outlives it.
    LogCapture log;
    Resources resources{Resources::Settings{FixtureRoot()}};
};

TEST_F(CacheTest, OnePathGivesOneObject) {
    auto blob = resources.Load<Template>("Monsters/Blob");
    ASSERT_NE(blob, nullptr);
    for (const char* spelling : {"Monsters/Blob", "Monsters//Blob", "./Monsters/Blob", "/Monsters/Blob/",
                                 "Monsters\\Blob"}) {
        EXPECT_EQ(resources.Load<Template>(spelling), blob) << spelling;
    }
    EXPECT_EQ(resources.Load(Template::kAssetType, "Monsters/Blob"), blob);
    // A spelling that was not normalised would have added a second entry under its own key, so the
    // count must still be 1 after all these loads.
    EXPECT_EQ(resources.CachedCount(), 1u);
    EXPECT_EQ(resources.ErrorCount(), 0u) << log.Text();
}

TEST_F(CacheTest, ReleaseUnusedKeepsWhatIsStillHeld) {
    // Levels/Arena holds Monsters/Blob and Data/Monsters/Goblin, which holds Data/Monsters/Hobgoblin.
    struct Case {
        const char* name;
        bool holdGoblin;
        bool holdInstance;
        // Together with `alive` this describes one ReleaseUnused call: the number of false flags
        // equals `released`, and the cache keeps 4 minus that number.
        size_t released;
        std::vector<bool> alive;  // Arena, Blob, Goblin, Hobgoblin
    };
    // Holding Goblin also keeps Hobgoblin, which it refers to, so only Arena and Blob go (2). An
    // instance has its own copy of the nodes but shares the assets in their fields, so only the
    // Arena template itself goes (1).
    const Case cases[] = {
        {"nothing held: the whole chain goes", false, false, 4, {false, false, false, false}},
        {"a data asset held", true, false, 2, {false, false, true, true}},
        {"an instance in a scene", false, true, 1, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resources local({FixtureRoot()});
        RegisterTestTypes(local);
        Application app;
        auto arena = local.Load<Template>("Levels/Arena");
        ASSERT_NE(arena, nullptr);
        // Weak pointers observe without owning. The shared pointers returned by these loads are
        // temporaries that end with the statement, leaving the cache and the other assets as
        // owners. The order matches Case::alive.
        std::weak_ptr<const void> watched[] = {arena, local.Load<Template>("Monsters/Blob"),
                                               local.Load<MonsterData>("Data/Monsters/Goblin"),
                                               local.Load<MonsterData>("Data/Monsters/Hobgoblin")};
        ASSERT_EQ(local.CachedCount(), 4u);
        auto goblin = c.holdGoblin ? local.Load<MonsterData>("Data/Monsters/Goblin") : nullptr;
        Node* instance = c.holdInstance ? app.GetScene().Instantiate(arena->Root()) : nullptr;
        // Must come after Instantiate, which reads the template's root, and before ReleaseUnused,
        // since this pointer would otherwise keep the whole chain in use.
        arena.reset();

        // One call has to follow the chain: Hobgoblin becomes unused only after Goblin has gone,
        // and Goblin only after Arena has gone.
        EXPECT_EQ(local.ReleaseUnused(), c.released);
        EXPECT_EQ(local.CachedCount(), 4u - c.released);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(!watched[i].expired(), c.alive[i]) << "asset " << i;

        if (instance) {
            app.GetScene().Destroy(instance);
            app.RunFrames(1);
            // Arena went in the first call, so 4 - 1 = 3 assets are left for this one.
            EXPECT_EQ(local.ReleaseUnused(), 3u) << "released once the instance is gone";
        }
    }
}

TEST_F(CacheTest, AReleasedResourceLoadsAgain) {
    // Only a weak pointer is kept, so once this statement ends the cache is the last owner and the
    // release below can drop the template.
    std::weak_ptr<const Template> first = resources.Load<Template>("Monsters/Blob");
    EXPECT_EQ(resources.ReleaseUnused(), 1u);
    EXPECT_TRUE(first.expired());
    auto again = resources.Load<Template>("Monsters/Blob");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Root().Name(), "Blob");
}

TEST_F(CacheTest, LoadAllIsSortedByNameAndSkipsWhatFails) {
    // Ant10 sorts before Ant2 because '1' is less than '2', and ogre comes last because lower-case
    // letters follow capitals in ASCII.
    auto all = resources.LoadAll<MonsterData>("Data/Monsters");
    std::vector<std::string> names;
    for (auto& entry : all) names.push_back(entry.name);
    // Byte order; notes.txt has another extension, dot files are hidden, Broken.json is malformed.
    EXPECT_THAT(names, ElementsAre("Ant10", "Ant2", "Goblin", "Hobgoblin", "ogre"));
    ASSERT_EQ(all.size(), 5u);
    // The path is the folder joined with the name, without the extension, so it can be passed
    // straight back to Load.
    EXPECT_EQ(all[2].path, "Data/Monsters/Goblin");
    EXPECT_EQ(all[2].asset->title, "Goblin");
    EXPECT_EQ(all[2].asset, resources.Load<MonsterData>("Data/Monsters/Goblin")) << "shares the cache";
    EXPECT_TRUE(log.Contains("Data/Monsters/Broken.json: malformed JSON at line 3")) << log.Text();

    EXPECT_TRUE(resources.LoadAll<MonsterData>("Data/Nowhere").empty());
    EXPECT_TRUE(log.Contains("'Data/Nowhere': folder not found")) << log.Text();
}

TEST_F(CacheTest, TextResources) {
    auto en = resources.LoadText("Lang/en");
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(*en, "hello = Hello\n") << "the byte-order mark is dropped";
    auto fr = resources.LoadText("Lang/fr");
    ASSERT_NE(fr, nullptr) << "falls back to .json";
    // The .json file is returned as raw text, not parsed. The .txt name is tried first, in the
    // order the message for Lang/de lists them.
    EXPECT_EQ(*fr, "{\"hello\": \"Bonjour\"}\n");
    EXPECT_EQ(resources.LoadText("Lang/en"), en);
    EXPECT_EQ(resources.LoadText("Lang/de"), nullptr);
    EXPECT_TRUE(log.Contains("'Lang/de' not found (Text files looked for Lang/de.txt, Lang/de.json")) << log.Text();
}

TEST_F(CacheTest, ExistsProbesWithoutLogging) {
    EXPECT_TRUE(resources.Exists<Template>("Monsters/Blob"));
    EXPECT_FALSE(resources.Exists<Template>("Monsters/Blob7"));
    EXPECT_FALSE(resources.Exists<Template>("../resources/Monsters/Blob"));
    EXPECT_FALSE(resources.Exists("NoSuchType", "Monsters/Blob"));
    // Three of the four probes fail, for a missing file, a '..' path and an unknown type, and none
    // of them may log. The successful one must not load anything either, hence the empty cache.
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    EXPECT_EQ(resources.CachedCount(), 0u);
}

TEST_F(CacheTest, PathsCannotLeaveTheRoot) {
    EXPECT_EQ(resources.LoadText("../resources/data/Lang/en"), nullptr);
    // This path would still end inside the root once resolved. It is refused all the same, because
    // the rule is about the '..' segment and not about where the path leads.
    EXPECT_EQ(resources.LoadText("Lang/../Lang/en"), nullptr);
    EXPECT_TRUE(log.Contains("invalid resource path '../resources/data/Lang/en': '..' is not allowed")) << log.Text();
    EXPECT_EQ(resources.LoadText("/Lang/en"), resources.LoadText("Lang/en")) << "a leading slash is the root";
}

struct Word {
    // The loader is filed under this name, so Load<Word> and Load("Word", ...) reach the same
    // loader and the same cache entries.
    static constexpr std::string_view kAssetType = "Word";
    std::string text;
};

TEST(Loaders, OtherFacilitiesRegisterTheirAssetTypes) {
    TempDir dir;
    dir.Write("Words/b.word", "bee");
    dir.Write("Words/a.word", "ant");
    dir.Write("Words/a.WORD", "ignored: extensions match exactly");
    dir.Write("Words/c.word", "throw");
    dir.Write("Words/d.word", "");
    dir.Write("Words/e.txt", "not a word");
    LogCapture log;
    Resources resources({dir.Path()});
    int loads = 0;
    // The return type is spelled out because the branches return nullptr and a shared_ptr<Word>,
    // from which a lambda could not deduce one type. The three ways out are the ones a loader has:
    // throw, return null, or return an asset.
    resources.RegisterLoader<Word>({"word"}, [&](const std::filesystem::path& file) -> std::shared_ptr<const Word> {
        ++loads;
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (text == "throw") throw std::runtime_error("unreadable word");
        if (text.empty()) return nullptr;
        return std::make_shared<Word>(Word{text});
    });
    EXPECT_TRUE(resources.HasLoader("Word"));

    auto words = resources.LoadAll<Word>("Words");
    // A file that fails is left out of the list without ending the scan: c throws and d gives
    // null, yet a and b are both returned.
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].asset->text, "ant");
    EXPECT_EQ(words[1].asset->text, "bee");
    EXPECT_TRUE(log.Contains("Words/c.word: the Word loader failed: unreadable word")) << log.Text();
    EXPECT_TRUE(log.Contains("'Words/d' could not be loaded as Word")) << log.Text();
    // Only a, b, c and d have the exact extension. a.WORD and e.txt never reach the loader, so
    // they do not count.
    EXPECT_EQ(loads, 4);

    EXPECT_EQ(resources.Load<Word>("Words/a"), words[0].asset);
    // The overload that takes a type name returns a pointer without the static type, so it is cast
    // back before the comparison.
    EXPECT_EQ(std::static_pointer_cast<const Word>(resources.Load("Word", "Words/b")), words[1].asset);
    EXPECT_EQ(loads, 4) << "served from the cache";
    EXPECT_EQ(resources.Load("Sound", "Words/a"), nullptr);
    EXPECT_TRUE(log.Contains("'Words/a': no loader is registered for the asset type 'Sound'")) << log.Text();
}

TEST(Loaders, TheApplicationsLoaderIsReachableWhileItLives) {
    Application app;
    Application other;
    EXPECT_EQ(Resources::Of(app), nullptr);
    {
        // Constructing with an Application attaches the loader to that one application, and the
        // end of this block detaches it again.
        Resources resources(app);
        EXPECT_EQ(Resources::Of(app), &resources);
        EXPECT_EQ(Resources::Of(other), nullptr);
        EXPECT_EQ(resources.Root(), Resources::DefaultRoot());
    }
    EXPECT_EQ(Resources::Of(app), nullptr);
}

}  // namespace
}  // namespace ash::test
