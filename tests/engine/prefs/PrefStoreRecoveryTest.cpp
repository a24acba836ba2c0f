/*
 * Damages store files in different ways and checks that the store moves an unusable one aside
 * unchanged, starts afresh in its place and logs both paths. Each case writes its damage to a
 * closed file, keeps a copy of the bytes, opens the store and compares the moved file with that
 * copy. A last test covers the milder case, where single bad rows are skipped and the file stays
 * in use. Stores must be closed between steps, because their destructor writes pending values and
 * releases the file.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"
#include "tests/engine/core/LogRecorder.h"

#include <sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace ash::test {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// The same seed gives the same bytes, so a failing case can be repeated. Each byte is the low
// eight bits of one draw.
std::string RandomBytes(size_t size, uint64_t seed) {
    Random random(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(random.NextU64());
    return bytes;
}

// A store with enough entries to span several pages, closed cleanly.
void MakeStore(const std::filesystem::path& file) {
    // The values alone come to 300 * 100 = 30000 bytes, more than the four 4096-byte pages that
    // the overwriting case needs. The destructor saves them.
    PrefStore store(file);
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
}

// A failed ASSERT here leaves only this helper, and the calling test carries on.
void RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Collects what the "prefs" category logs while it lives.
struct LogCapture : LogRecorder {
    LogCapture() : LogRecorder("prefs") {}
};

class PrefStoreRecoveryTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::filesystem::path file = dir / "prefs.db";
};

TEST_F(PrefStoreRecoveryTest, AnUnreadableFileIsMovedAsideKeptAndReplacedByAFreshStore) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const Case cases[] = {
        {"garbage bytes", [](const auto& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
        {"plain text", [](const auto& f) { WriteBytes(f, "coins=250\nlevel=4\n"); }},
        {"header kept, pages overwritten",
         [](const auto& f) {
             MakeStore(f);
             std::string bytes = ReadBytes(f);
             // The overwrite covers bytes 4096 to 16383, so the file must be longer than 16384 for
             // it to stay inside. The first page keeps its valid header, which means the header
             // alone cannot reveal the damage.
             ASSERT_GT(bytes.size(), 4u * 4096);
             bytes.replace(4096, 3 * 4096, RandomBytes(3 * 4096, 2));
             WriteBytes(f, bytes);
         }},
        {"truncated",
         [](const auto& f) {
             MakeStore(f);
             std::string bytes = ReadBytes(f);
             // The extra 100 bytes make the cut fall inside a page and not between two.
             WriteBytes(f, bytes.substr(0, bytes.size() / 2 + 100));
         }},
        {"another program's database",
         [](const auto& f) { RunSql(f, "CREATE TABLE scores (name TEXT, points INTEGER);"); }},
        // Found by fuzzing: sound pages whose keys are out of order. A quick check passes it, and a
        // save then writes a second row for a key that the next start reads as the old one.
        {"rows out of key order",
         [](const auto& f) {
             {
                 PrefStore store(f);
                 store.SetString("bbbb", "first");
                 store.SetString("cccc", "second");
             }
             std::string bytes = ReadBytes(f);
             const size_t at = bytes.find("cccc");
             ASSERT_NE(at, std::string::npos);
             // The replacement has the same length, so nothing else in the file shifts; only the
             // order of the keys becomes wrong, with "aaaa" stored after "bbbb".
             bytes.replace(at, 4, "aaaa");
             WriteBytes(f, bytes);
         }},
        {"store of a newer schema", [](const auto& f) {
             MakeStore(f);
             RunSql(f, "PRAGMA user_version = 7;");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case in an empty folder, so copies moved aside by the previous one cannot
        // affect it.
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        c.damage(file);
        const std::string damaged = ReadBytes(file);

        LogCapture log;
        std::filesystem::path aside;
        {
            PrefStore store(file);
            EXPECT_EQ(store.State(), PrefStore::OpenState::Recovered);
            // Several cases had this key before the damage; the replacement must start empty and
            // not carry over part of the old contents.
            EXPECT_FALSE(store.HasKey("key1"));
            aside = store.MovedAsidePath();
            store.SetInt("fresh", 1);
            EXPECT_TRUE(store.Save());
        }
        EXPECT_THAT(aside.filename().string(), MatchesRegex(R"(prefs\.db\.corrupt-[0-9]+)"));
        EXPECT_EQ(aside.parent_path(), dir.Path());
        // Comparing to a bool keeps kilobytes of binary data out of the failure message.
        EXPECT_TRUE(ReadBytes(aside) == damaged) << "bytes differ";
        EXPECT_THAT(log.Text(), HasSubstr(file.string()));
        EXPECT_THAT(log.Text(), HasSubstr(aside.string()));

        // A normal open now shows that the replacement is a valid store and that recovery does not
        // repeat.
        PrefStore reopened(file);
        EXPECT_EQ(reopened.State(), PrefStore::OpenState::Opened);
        EXPECT_EQ(reopened.GetInt("fresh"), 1);
    }
}

TEST_F(PrefStoreRecoveryTest, EachRecoveryKeepsItsOwnCopyAndTakesTheLogWithIt) {
    const std::string first = RandomBytes(4096, 3);
    const std::string firstLog = RandomBytes(5000, 4);
    WriteBytes(file, first);
    // SQLite keeps its write-ahead log beside the database under this suffix. It may hold data the
    // main file lacks, so it has to move along with it.
    WriteBytes(std::filesystem::path(file.string() + "-wal"), firstLog);
    // The temporary store closes at the end of the statement, which lets the next step overwrite
    // the file.
    std::filesystem::path firstAside = PrefStore(file).MovedAsidePath();

    const std::string second = RandomBytes(4096, 5);
    WriteBytes(file, second);
    std::filesystem::path secondAside = PrefStore(file).MovedAsidePath();

    ASSERT_FALSE(firstAside.empty());
    ASSERT_FALSE(secondAside.empty());
    // The recoveries follow each other directly, so the second name must differ even then, or the
    // first copy would be lost.
    EXPECT_NE(firstAside, secondAside);
    EXPECT_TRUE(ReadBytes(firstAside) == first) << "bytes differ";
    EXPECT_TRUE(ReadBytes(firstAside.string() + "-wal") == firstLog) << "bytes differ";
    EXPECT_TRUE(ReadBytes(secondAside) == second) << "bytes differ";
    EXPECT_EQ(PrefStore(file).State(), PrefStore::OpenState::Opened);
}

TEST_F(PrefStoreRecoveryTest, AnEntryOfUnknownKindIsSkippedAndTheRestLoads) {
    {
        PrefStore store(file);
        store.SetInt("good", 5);
    }
    // The number 5000000000 exceeds 2147483647, the largest 32-bit integer. Its row must be
    // skipped, not cut down to 705032704.
    RunSql(file, "INSERT INTO prefs (key, kind, value) VALUES ('odd', 9, x'00'), ('wide', 1, 5000000000);");
    PrefStore store(file);
    EXPECT_EQ(store.State(), PrefStore::OpenState::Opened);
    EXPECT_EQ(store.GetInt("good"), 5);
    EXPECT_FALSE(store.HasKey("odd"));
    EXPECT_FALSE(store.HasKey("wide"));
}

}  // namespace
}  // namespace ash::test
