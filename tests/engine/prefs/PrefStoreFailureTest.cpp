/*
 * Drives the preference store through failing disks, a second opener, a dead lock holder and
 * hostile schema objects, and checks that saved progress survives each. The fixture writes a known
 * store through the default VFS, then most disk tests reopen it through the faulty one and switch
 * errors on and off while it is open. Results are judged twice: by what the store reports, and by
 * what a separate SQLite connection finds in the file. The faulty disk is one object shared by the
 * whole process, so every test must leave it healed.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "tests/engine/prefs/FaultyDisk.h"
#include "tests/engine/core/LogRecorder.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

#include <sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace ash::test {
namespace {

using ::testing::HasSubstr;

// Collects what the "prefs" category logs while it lives.
struct LogCapture : LogRecorder {
    // The capture starts at construction, so it has to exist before the store whose messages it
    // should hold.
    LogCapture() : LogRecorder("prefs") {}
    /// Occurrences of `part` over everything logged.
    size_t Count(const std::string& part) const {
        const std::string text = Text();
        size_t n = 0;
        // The search resumes one character after each match, so overlapping occurrences count too:
        // "aa" is found twice in "aaa".
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

// What the file holds, read behind the store's back.
std::optional<int64_t> StoredInt(const std::filesystem::path& file, const std::string& key) {
    // Uses the default VFS, so it can read the file even while the faulty disk is failing. A
    // missing file, table or row all give nullopt, so an empty result alone does not prove that a
    // key was deleted.
    sqlite3* db = nullptr;
    std::optional<int64_t> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int64(stmt, 0);
        }
        // The statement must be finalised before the close, or SQLite refuses to close the
        // connection. Finalising a null statement does nothing.
        sqlite3_finalize(stmt);
    }
    // SQLite normally hands back a handle even when opening fails, so the close is needed on both
    // paths.
    sqlite3_close(db);
    return value;
}

// Returns an empty string on success and the error text otherwise. The message is copied into the
// result before SQLite's own buffer is freed.
std::string RunSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) error = "cannot open";
    char* message = nullptr;
    if (error.empty() && sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) error = message ? message : "?";
    sqlite3_free(message);
    sqlite3_close(db);
    return error;
}

// Looks only at the folder's direct entries, which is where the store puts its moved-aside copies.
bool AnythingMovedAside(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

class PrefStoreFailureTest : public ::testing::Test {
protected:
    // There is no explicit save: the store's destructor writes both values and releases the file
    // at the end of this function. Tests rely on the starting values 40 and "Kes".
    void SetUp() override {
        FaultyDisk::Register();
        PrefStore store(file);
        store.SetInt("LEVEL1", 40);
        store.SetString("PSEUDO1", "Kes");
    }
    // Runs even after a failed assertion, so an injected error cannot leak into the next test.
    void TearDown() override { disk.Heal(); }

    PrefStore OpenFaulty() { return PrefStore(file, PrefStoreOptions{.vfs = FaultyDisk::kName}); }

    ScratchDir dir;
    // Built from dir, so dir must stay declared above it.
    std::filesystem::path file = dir / "prefs.db";
    FaultyDisk& disk = FaultyDisk::Instance();
};

TEST_F(PrefStoreFailureTest, AFailingDiskAtOpenNeverMovesAHealthyStoreAside) {
    struct Case {
        const char* name;
        void (*fail)(FaultyDisk&);
        bool readable;  // whether the saved progress can still be shown
    };
    // The last row blocks only opening for writing, so a read-only open still succeeds and the
    // saved values remain visible.
    const Case cases[] = {
        {"every read fails", [](FaultyDisk& d) { d.readError = SQLITE_IOERR_READ; }, false},
        {"the disk is full", [](FaultyDisk& d) { d.writeError = SQLITE_FULL; }, true},
        {"writes fail", [](FaultyDisk& d) { d.writeError = SQLITE_IOERR_WRITE; }, true},
        {"cannot open for writing", [](FaultyDisk& d) { d.openReadWriteError = SQLITE_CANTOPEN; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken while the disk is still healthy, for the byte comparison after the store is gone.
        const std::string before = ReadBytes(file);
        c.fail(disk);
        {
            LogCapture log;
            PrefStore store = OpenFaulty();
            EXPECT_NE(store.State(), PrefStore::OpenState::Recovered);
            EXPECT_TRUE(store.MovedAsidePath().empty());
            if (c.readable) {
                EXPECT_EQ(store.GetInt("LEVEL1"), 40);
                EXPECT_EQ(store.GetString("PSEUDO1"), "Kes");
            }
            store.SetInt("LEVEL1", 41);
            // A store may still open normally when only writes fail, and then there is no failed
            // save to check. Otherwise two failing saves must produce a single "not saved"
            // message, while the new value stays readable in memory.
            if (store.State() != PrefStore::OpenState::Opened) {
                EXPECT_FALSE(store.Save());
                EXPECT_FALSE(store.Save());
                EXPECT_EQ(store.GetInt("LEVEL1"), 41);
                EXPECT_THAT(log.Text(), HasSubstr(file.string()));
                EXPECT_EQ(log.Count("not saved"), 1u) << log.Text();
            }
            store.SetInt("LEVEL1", 40);  // back to the saved value, should a save get through at the end
            // Healing comes before the store is destroyed, so its final save may succeed. The
            // value was put back to 40 first, which makes the check on the file hold either way.
            disk.Heal();
        }
        EXPECT_FALSE(AnythingMovedAside(dir.Path()));
        EXPECT_EQ(StoredInt(file, "LEVEL1"), 40);
        // A file that could not be read is never written: not a byte of it changes.
        if (!c.readable) {
            EXPECT_TRUE(ReadBytes(file) == before) << "bytes differ";
        }
        // Opened through the default VFS to show that the file is still an ordinary, intact store.
        PrefStore reopened(file);
        EXPECT_EQ(reopened.State(), PrefStore::OpenState::Opened);
        EXPECT_EQ(reopened.GetString("PSEUDO1"), "Kes");
    }
}

TEST_F(PrefStoreFailureTest, ProgressKeptInMemoryIsSavedOnceTheFileCanBeOpenedAgain) {
    disk.openReadWriteError = SQLITE_CANTOPEN;
    PrefStore store = OpenFaulty();
    ASSERT_EQ(store.State(), PrefStore::OpenState::MemoryOnly);
    EXPECT_EQ(store.GetInt("LEVEL1"), 40);
    store.SetInt("LEVEL1", 41);
    store.DeleteKey("PSEUDO1");
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(StoredInt(file, "LEVEL1"), 40);

    disk.Heal();
    store.SetInt("COINS", 5);
    // This save has to open the file again and write everything pending: the 41 and the deletion
    // made while it was closed to writing, and the coins added since.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.State(), PrefStore::OpenState::Opened);
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(StoredInt(file, "LEVEL1"), 41);
    EXPECT_EQ(StoredInt(file, "COINS"), 5);
    EXPECT_EQ(StoredInt(file, "PSEUDO1"), std::nullopt);
}

TEST_F(PrefStoreFailureTest, AFullDiskDuringSavesKeepsTheChangesSaysSoOnceAndSavesThemLater) {
    // Each code is returned by writes, truncations and syncs alike, so even the fsync error
    // appears at whichever of these comes first.
    for (int error : {SQLITE_FULL, SQLITE_IOERR_WRITE, SQLITE_IOERR_FSYNC}) {
        SCOPED_TRACE(error);
        LogCapture log;
        {
            PrefStore store = OpenFaulty();
            ASSERT_EQ(store.State(), PrefStore::OpenState::Opened);
            store.SetInt("LEVEL1", 41);
            // Set only after the store has opened normally, so the failure strikes the saves and
            // not the opening.
            disk.writeError = error;
            for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(store.Save());
            EXPECT_EQ(store.GetInt("LEVEL1"), 41);
            EXPECT_TRUE(store.HasUnsavedChanges());
            EXPECT_EQ(StoredInt(file, "LEVEL1"), 40);
            // Three attempts fail but are reported once; the recovery gets its own message below.
            EXPECT_EQ(log.Count("failed"), 1u) << log.Text();

            disk.Heal();
            EXPECT_TRUE(store.Save());
            EXPECT_THAT(log.Text(), HasSubstr("saved again"));
            EXPECT_EQ(StoredInt(file, "LEVEL1"), 41);
            // Left for the destructor to save, so that the next error code starts from 40 again.
            store.SetInt("LEVEL1", 40);
        }
        EXPECT_FALSE(AnythingMovedAside(dir.Path()));
        EXPECT_EQ(PrefStore(file).GetInt("LEVEL1"), 40);
    }
}

TEST_F(PrefStoreFailureTest, ASecondInstanceReadsTheProgressButNeverWritesIt) {
    PrefStore first(file);
    ASSERT_EQ(first.State(), PrefStore::OpenState::Opened);
    {
        LogCapture log;
        PrefStore second(file);
        EXPECT_EQ(second.State(), PrefStore::OpenState::InUse);
        EXPECT_THAT(log.Text(), HasSubstr("another instance"));
        EXPECT_THAT(log.Text(), HasSubstr(file.string()));
        EXPECT_EQ(second.GetInt("LEVEL1"), 40);
        second.SetInt("LEVEL1", 2);
        EXPECT_FALSE(second.Save());

        // The first instance can still save while the second is open with a conflicting value of
        // 2.
        first.SetInt("LEVEL1", 41);
        EXPECT_TRUE(first.Save());
    }  // the second one's destructor does not write either
    // Finding 41 here and not 2 shows that the second instance dropped its change.
    EXPECT_EQ(StoredInt(file, "LEVEL1"), 41);
    first.SetInt("LEVEL1", 42);
    EXPECT_TRUE(first.Save());
    EXPECT_EQ(StoredInt(file, "LEVEL1"), 42);
}

TEST_F(PrefStoreFailureTest, TheLockGoesWithTheStoreAndWithAKilledProcess) {
    { PrefStore first(file); }
    // The temporary store is gone at the end of this statement, so the child process below finds
    // the file free.
    EXPECT_EQ(PrefStore(file).State(), PrefStore::OpenState::Opened);
    // A process killed while it holds the store leaves no lock behind.
    const int status = RunInChild([&] { new PrefStore(file); });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(PrefStore(file).State(), PrefStore::OpenState::Opened);
}

TEST_F(PrefStoreFailureTest, TriggersAndViewsInAStoreFileNeverRun) {
    // Each trigger would leave a row in evidence, and two would also do damage: the insert trigger
    // empties prefs and the update trigger sets LEVEL1 to 1.
    ASSERT_EQ(RunSql(file,
                     "CREATE TABLE evidence (what TEXT);"
                     "CREATE TRIGGER on_insert AFTER INSERT ON prefs BEGIN"
                     "  INSERT INTO evidence VALUES ('insert'); DELETE FROM prefs; END;"
                     "CREATE TRIGGER on_update BEFORE UPDATE ON prefs BEGIN"
                     "  INSERT INTO evidence VALUES ('update'); UPDATE prefs SET value = 1 WHERE key = 'LEVEL1'; END;"
                     "CREATE TRIGGER on_delete AFTER DELETE ON prefs BEGIN INSERT INTO evidence VALUES ('delete'); END;"
                     "CREATE VIEW everything AS SELECT * FROM prefs;"
                     "CREATE TRIGGER through_view INSTEAD OF INSERT ON everything BEGIN"
                     "  INSERT INTO evidence VALUES ('view'); END;"),
              "");
    LogCapture log;
    {
        PrefStore store(file);
        ASSERT_EQ(store.State(), PrefStore::OpenState::Opened);
        EXPECT_EQ(store.GetInt("LEVEL1"), 40);
        EXPECT_THAT(log.Text(), HasSubstr("on_insert"));
        store.SetInt("LEVEL1", 41);    // an update
        store.SetInt("COINS1", 250);   // an insert
        store.DeleteKey("PSEUDO1");    // a delete
        EXPECT_TRUE(store.Save());
        // Clearing everything and then writing one key repeats the delete and insert paths in a
        // second save.
        store.DeleteAll();
        store.SetInt("LEVEL1", 42);
        EXPECT_TRUE(store.Save());
    }
    // Counted over a plain connection after the store has closed. The count must be 0 although
    // updates, inserts and deletes have all taken place.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM evidence", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 0) << "a trigger ran";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    EXPECT_EQ(StoredInt(file, "LEVEL1"), 42);
    EXPECT_EQ(PrefStore(file).GetInt("LEVEL1"), 42);
}

}  // namespace
}  // namespace ash::test
