/*
 * Drives PrefStore against real SQLite files: values are set, saved and then read through a second
 * store on the same path, so the checks see what reached the disk and not what the first store
 * held in memory. Inner blocks end one store's life before the next opens, which matters because
 * destruction also saves pending changes. Where that save must not happen, the store runs in a
 * forked child that exits without destructors. The later tests put an obstacle in the way, such as
 * an edited header or a lock held by another connection, and expect a memory-only store and an
 * unchanged file.
 */
#include "engine/prefs/PrefStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <sys/stat.h>

namespace ash::test {
namespace {

// Compares bit patterns, because == calls 0.0f and -0.0f equal and would miss a lost sign.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class PrefStoreTest : public ::testing::Test {
protected:
    // Declared before `file`, which is built from it. GoogleTest makes a new fixture object for
    // each test, so a test starts with no database, and the folder is removed after the stores
    // local to the test body are gone.
    ScratchDir dir;
    std::filesystem::path file = dir / "prefs.db";
};

TEST_F(PrefStoreTest, EveryTypeRoundTripsInMemoryAndThroughTheFile) {
    // `set` and `check` are separate so the same check can run twice: on the store that wrote the
    // value and on one that read it from disk. `key` just labels failures; the lambdas repeat it,
    // so the two must be kept in step.
    struct Case {
        const char* key;
        std::function<void(PrefStore&)> set;
        std::function<void(const PrefStore&)> check;
    };
    // The length is given because the constructor from a plain C string would stop at the NUL and
    // leave "a".
    const std::string withNul("a\0b", 3);
    // Longer than SQLite's largest page (65536 bytes), so the value has to span several pages.
    const std::string big(200000, 'z');
    // Where a check passes a default, it differs from the stored value (1 for intMin, 1.0f for
    // negZero), so a missing key cannot pass for a stored one. 1e-45f rounds to the smallest
    // subnormal float and would be lost by flushing to zero. The NaN case asks for any NaN, not
    // for the same bits.
    const Case cases[] = {
        {"int", [](PrefStore& s) { s.SetInt("int", 42); }, [](const PrefStore& s) { EXPECT_EQ(s.GetInt("int"), 42); }},
        {"intMin", [](PrefStore& s) { s.SetInt("intMin", std::numeric_limits<int32_t>::min()); },
         [](const PrefStore& s) { EXPECT_EQ(s.GetInt("intMin", 1), std::numeric_limits<int32_t>::min()); }},
        {"intMax", [](PrefStore& s) { s.SetInt("intMax", std::numeric_limits<int32_t>::max()); },
         [](const PrefStore& s) { EXPECT_EQ(s.GetInt("intMax"), std::numeric_limits<int32_t>::max()); }},
        {"float", [](PrefStore& s) { s.SetFloat("float", 0.1f); },
         [](const PrefStore& s) { EXPECT_TRUE(SameFloat(s.GetFloat("float"), 0.1f)); }},
        {"negZero", [](PrefStore& s) { s.SetFloat("negZero", -0.0f); },
         [](const PrefStore& s) { EXPECT_TRUE(SameFloat(s.GetFloat("negZero", 1.0f), -0.0f)); }},
        {"tiny", [](PrefStore& s) { s.SetFloat("tiny", 1e-45f); },
         [](const PrefStore& s) { EXPECT_TRUE(SameFloat(s.GetFloat("tiny"), 1e-45f)); }},
        {"inf", [](PrefStore& s) { s.SetFloat("inf", -std::numeric_limits<float>::infinity()); },
         [](const PrefStore& s) { EXPECT_EQ(s.GetFloat("inf"), -std::numeric_limits<float>::infinity()); }},
        {"nan", [](PrefStore& s) { s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()); },
         [](const PrefStore& s) { EXPECT_TRUE(std::isnan(s.GetFloat("nan", 1.0f))); }},
        {"string", [](PrefStore& s) { s.SetString("string", "Player \xc3\xa9 '; DROP TABLE prefs; --"); },
         [](const PrefStore& s) { EXPECT_EQ(s.GetString("string"), "Player \xc3\xa9 '; DROP TABLE prefs; --"); }},
        {"empty", [](PrefStore& s) { s.SetString("empty", ""); },
         [](const PrefStore& s) {
             // HasKey and the non-empty default together tell a stored empty string from an absent
             // key.
             EXPECT_TRUE(s.HasKey("empty"));
             EXPECT_EQ(s.GetString("empty", "default"), "");
         }},
        {"nul", [&](PrefStore& s) { s.SetString("nul", withNul); },
         [&](const PrefStore& s) { EXPECT_EQ(s.GetString("nul"), withNul); }},
        {"big", [&](PrefStore& s) { s.SetString("big", big); },
         [&](const PrefStore& s) { EXPECT_EQ(s.GetString("big"), big); }},
        {"", [](PrefStore& s) { s.SetInt("", 5); }, [](const PrefStore& s) { EXPECT_EQ(s.GetInt("", 0), 5); }},
    };
    {
        PrefStore store(file);
        ASSERT_EQ(store.State(), PrefStore::OpenState::Opened);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            // The check right after each set runs before any Save, so it reads the pending value.
            // One Save after the loop then writes all the cases together.
            c.set(store);
            c.check(store);
        }
        EXPECT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    PrefStore reopened(file);
    ASSERT_EQ(reopened.State(), PrefStore::OpenState::Opened);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.check(reopened);
    }
}

TEST_F(PrefStoreTest, AbsentKeysAndOtherTypesReadAsTheDefault) {
    PrefStore store(file);
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetInt("k", 7), 7);
    EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("k", "d"), "d");

    // The last write wins whatever its type; the other getters then see nothing.
    store.SetInt("k", 5);
    store.SetString("k", "five");
    EXPECT_EQ(store.GetInt("k", 7), 7);
    EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("k", "d"), "five");
    store.SetFloat("k", 1.0f);
    EXPECT_EQ(store.GetInt("k", 7), 7);
    EXPECT_EQ(store.GetString("k", "d"), "d");
    EXPECT_EQ(store.GetFloat("k"), 1.0f);
    ASSERT_TRUE(store.Save());

    // The int, the string and the float were all written before the one Save, so the file must
    // hold the last of them alone, with no older value left under the same key.
    PrefStore reopened(file);
    EXPECT_EQ(reopened.GetFloat("k"), 1.0f);
    EXPECT_EQ(reopened.GetInt("k", 7), 7);
    EXPECT_EQ(reopened.GetString("k", "d"), "d");
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAllReachTheFile) {
    {
        PrefStore store(file);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetString("c", "3");
        ASSERT_TRUE(store.Save());
        // "b" is already in the file here, so the removal has to reach a saved row and not merely
        // cancel a pending set.
        store.DeleteKey("b");
        // Deleting a key that was never set must not make the Save below fail.
        store.DeleteKey("never-set");
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("b", -1), -1);
        ASSERT_TRUE(store.Save());
    }
    {
        PrefStore store(file);
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetString("c"), "3");

        // A key set after DeleteAll survives it; one deleted and set again is present.
        store.SetInt("b", 20);
        store.DeleteKey("b");
        store.SetInt("b", 21);
        // Has to clear both the saved "a" and "c" and the pending "b" = 21. After reopening, "d",
        // which was set later, is the key that remains.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("a"));
        store.SetInt("d", 4);
        ASSERT_TRUE(store.Save());
    }
    PrefStore store(file);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("d"), 4);
}

TEST_F(PrefStoreTest, ReopenShowsSavedValuesAndNotUnsavedOnes) {
    // The child dies without closing the store: only what Save() made durable may be there.
    int status = RunInChild([&] {
        // On the heap because a local would be destroyed when the lambda returns, before _exit,
        // and its destructor would save the changes made below.
        auto* store = new PrefStore(file);  // deliberately never destroyed
        store->SetInt("saved", 1);
        store->SetString("name", "Kes");
        // Exit code 2 carries the failure to the parent, since a GoogleTest failure recorded in
        // the child would stay in the child's memory.
        if (!store->Save()) ::_exit(2);
        // One unsaved change of each kind: an overwrite, a new key and a deletion. The parent must
        // find none of them.
        store->SetInt("saved", 2);
        store->SetInt("unsaved", 3);
        store->DeleteKey("name");
    });
    // WIFEXITED comes first because the exit code has a meaning only if the child was not ended by
    // a signal.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    PrefStore store(file);
    EXPECT_EQ(store.State(), PrefStore::OpenState::Opened);
    EXPECT_EQ(store.GetInt("saved"), 1);
    EXPECT_FALSE(store.HasKey("unsaved"));
    EXPECT_EQ(store.GetString("name"), "Kes");
}

TEST_F(PrefStoreTest, DestroyingTheStoreSavesItsChanges) {
    {
        PrefStore store(file);
        store.SetInt("level", 3);
        EXPECT_TRUE(store.HasUnsavedChanges());
    }
    {
        PrefStore moved = PrefStore::Open(file);
        // Both stores die at the end of the block, `target` first and the moved-from one after it.
        // The latter must not write its old level 3 over the 4 just saved.
        PrefStore target(std::move(moved));
        EXPECT_EQ(target.GetInt("level"), 3);
        target.SetInt("level", 4);
    }
    EXPECT_EQ(PrefStore(file).GetInt("level"), 4);
}

TEST_F(PrefStoreTest, CreatesMissingFoldersAndAnOwnerOnlyFile) {
    auto nested = dir / "a/b/prefs.db";
    {
        PrefStore store(nested);
        ASSERT_EQ(store.State(), PrefStore::OpenState::Opened);
        store.SetInt("x", 1);
    }
    struct stat info {};
    ASSERT_EQ(::stat(nested.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(PrefStore(nested).GetInt("x"), 1);
}

TEST_F(PrefStoreTest, AnUnusablePlaceGivesAMemoryOnlyStoreThatSaysItCannotSave) {
    // A regular file where a folder is needed makes the path unusable even for root, which
    // permission bits would not.
    WriteBytes(dir / "file", "not a folder");
    PrefStore store(dir / "file/prefs.db");
    EXPECT_EQ(store.State(), PrefStore::OpenState::MemoryOnly);
    store.SetInt("x", 9);
    EXPECT_EQ(store.GetInt("x"), 9);
    EXPECT_FALSE(store.Save());
    // A failed save must keep the change pending and not count it as written.
    EXPECT_TRUE(store.HasUnsavedChanges());
}

// A sound store whose header asks for a newer writer (write version above 2) opens read-only in the library:
// found by fuzzing, the store said it was open, yet every save failed. Its values are read, the store says it
// cannot save, and the file is left byte for byte as it was.
TEST_F(PrefStoreTest, AFileOnlyANewerWriterMayWriteIsReadAndLeftUntouched) {
    {
        PrefStore store(file);
        store.SetInt("LEVEL1", 7);
        ASSERT_TRUE(store.Save());
    }
    {
        // Fold the log into the file (which stays in log mode) so the header edit is the whole story.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    std::string bytes = ReadBytes(file);
    ASSERT_GT(bytes.size(), 18u);
    ASSERT_EQ(bytes[19], 2) << "read version: write-ahead log";
    bytes[18] = char(0xfe);  // the write version, as the fuzzer left it
    WriteBytes(file, bytes);

    PrefStore store(file);
    EXPECT_EQ(store.State(), PrefStore::OpenState::MemoryOnly);
    EXPECT_EQ(store.GetInt("LEVEL1"), 7);
    store.SetInt("LEVEL1", 8);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.GetInt("LEVEL1"), 8) << "the run's progress stays in memory";
    EXPECT_EQ(ReadBytes(file), bytes);
}

TEST_F(PrefStoreTest, AFileLockedByAnotherProcessIsLeftAloneNotTreatedAsCorrupt) {
    {
        PrefStore store(file);
        store.SetInt("coins", 250);
    }
    const std::string before = ReadBytes(file);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // With a write-ahead log, BEGIN EXCLUSIVE alone still lets other connections read. Exclusive
    // locking mode, set before the file is first used, shuts them out as well.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        // With a timeout of 0 the store gives up at once, as the lock is held for the whole block
        // and waiting could not help.
        PrefStore store(file, PrefStoreOptions{.busyTimeoutMs = 0});
        EXPECT_EQ(store.State(), PrefStore::OpenState::MemoryOnly);
        EXPECT_TRUE(store.MovedAsidePath().empty());
    }
    // The transaction wrote nothing, so ending it frees the file without changing its content.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Compared inside EXPECT_TRUE so that a mismatch prints a short message and not two whole
    // binary files.
    EXPECT_TRUE(ReadBytes(file) == before) << "bytes differ";
    PrefStore store(file);
    EXPECT_EQ(store.State(), PrefStore::OpenState::Opened);
    EXPECT_EQ(store.GetInt("coins"), 250);
}

}  // namespace
}  // namespace ash::test
