/*
 * Keeps session documents in one SQLite table whose sequence number is the queue position: Add
 * writes at the end, Oldest reads the lowest number, MoveBehind renumbers an entry past the
 * highest, and Remove deletes by key. The constructors go through Open, which accepts a database
 * only once its settings, integrity and table shape check out; a file that fails twice is replaced
 * by a database in memory. The connection is opened without SQLite's own mutex, so calls on one
 * outbox must not overlap across threads.
 */
#include "game/publisher/SessionOutbox.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

namespace Kestrune::GameUtils {
namespace {

constexpr const char* kLog = "GameUtils";

// Owns one prepared statement for a scope. A null database or SQL that does not compile leaves
// `stmt` null, which callers test before they bind or step; finalizing null does nothing. Copying
// is deleted because two owners would finalize the same statement twice.
struct Statement {
    Statement(sqlite3* db, const char* sql) {
        if (db) sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* stmt = nullptr;
};

}  // namespace

SessionOutbox::SessionOutbox() { Open(":memory:"); }

SessionOutbox::SessionOutbox(const std::filesystem::path& file) {
    std::error_code ec;
    // A bare file name has no parent to create. An error here is not examined: Open then fails on
    // the missing folder.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (Open(file.string())) {
        _persistent = true;
        return;
    }
    // SQLite usually hands out a handle even when opening fails, and Open can also fail after
    // connecting. The handle must be released before the file is renamed and before the next Open
    // overwrites `_db`.
    Close();
    if (std::filesystem::exists(file, ec)) {
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(stamp);
        std::filesystem::rename(file, aside, ec);
        // SQLite finds these side files by the database's name, so a leftover write-ahead log must
        // not meet the fresh file.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path side = file;
            side += suffix;
            std::filesystem::remove(side, ec);
        }
        ASH_LOG_ERROR(kLog, "[GameUtils] the analytics outbox '{}' was unreadable; moved aside as '{}'",
                      file.string(), aside.string());
        if (Open(file.string())) {
            _persistent = true;
            return;
        }
        Close();
    }
    ASH_LOG_ERROR(kLog, "[GameUtils] the analytics outbox '{}' cannot be written: sessions of this run are kept "
                        "in memory only",
                  file.string());
    Open(":memory:");
}

SessionOutbox::~SessionOutbox() { Close(); }

void SessionOutbox::Close() {
    if (_db) sqlite3_close(_db);
    _db = nullptr;
}

bool SessionOutbox::Exec(const char* sql) const { return _db && sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Expects `_db` to hold no open connection. On false the handle may still be open, and Close has
// to release it.
bool SessionOutbox::Open(const std::string& name) {
    if (sqlite3_open_v2(name.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(_db, 2000);
    // Nothing in the file may run code of its own.
    sqlite3_db_config(_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL")) return false;
    {
        // A sound database yields the single row "ok"; otherwise the first row describes a
        // problem. The block finalizes the check, which ends its read, before the table is created
        // or altered.
        Statement check(_db, "PRAGMA integrity_check");
        if (!check.stmt || sqlite3_step(check.stmt) != SQLITE_ROW) return false;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        if (!text || std::string(text) != "ok") return false;
    }
    if (!Exec("CREATE TABLE IF NOT EXISTS outbox (seq INTEGER PRIMARY KEY AUTOINCREMENT, session_key TEXT NOT NULL "
              "UNIQUE, document TEXT NOT NULL, attempts INTEGER NOT NULL DEFAULT 0)"))
        return false;
    // Files written before documents counted their server errors: their documents start at none.
    if (Statement counted(_db, "SELECT attempts FROM outbox LIMIT 0"); !counted.stmt &&
        !Exec("ALTER TABLE outbox ADD COLUMN attempts INTEGER NOT NULL DEFAULT 0"))
        return false;
    // A file of another shape under the same name is not ours to send from.
    Statement probe(_db, "SELECT seq, session_key, document, attempts FROM outbox LIMIT 0");
    return probe.stmt != nullptr;
}

// REPLACE deletes a waiting row with the same key and inserts a new one, so a document added again
// goes to the end of the queue with its attempts back at 0.
bool SessionOutbox::Add(const std::string& key, const std::string& document) {
    Statement insert(_db, "INSERT OR REPLACE INTO outbox (session_key, document) VALUES (?1, ?2)");
    if (!insert.stmt) return false;
    sqlite3_bind_text(insert.stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.stmt, 2, document.data(), int(document.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(insert.stmt) == SQLITE_DONE) {
        _mayHoldEntries = true;
        // By count, not by sequence number: sent documents and documents moved behind leave gaps.
        Statement trim(_db, "DELETE FROM outbox WHERE seq NOT IN (SELECT seq FROM outbox ORDER BY seq DESC LIMIT ?1)");
        // With 1000 documents waiting, a new key makes 1001 and the row with the lowest number
        // goes. A failed trim does not change the result, since the new document is already
        // stored.
        if (trim.stmt) {
            sqlite3_bind_int64(trim.stmt, 1, MAX_ENTRIES);
            if (sqlite3_step(trim.stmt) == SQLITE_DONE && sqlite3_changes(_db) > 0)
                ASH_LOG_ERROR(kLog, "[GameUtils] the analytics outbox is full: {} oldest unsent session(s) dropped",
                              sqlite3_changes(_db));
        }
        return true;
    }
    ASH_LOG_ERROR(kLog, "[GameUtils] the analytics outbox could not keep session {}: {}", key, sqlite3_errmsg(_db));
    return false;
}

void SessionOutbox::Remove(const std::string& key) {
    Statement remove(_db, "DELETE FROM outbox WHERE session_key = ?1");
    if (!remove.stmt) return;
    sqlite3_bind_text(remove.stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(remove.stmt) != SQLITE_DONE)
        ASH_LOG_ERROR(kLog, "[GameUtils] the analytics outbox could not drop session {}: {}", key, sqlite3_errmsg(_db));
}

// With numbers 3, 5 and 8 waiting, moving 3 renumbers it to 9, so 5 becomes the oldest.
std::optional<int> SessionOutbox::MoveBehind(const std::string& key, bool countAttempt) {
    Statement move(_db, "UPDATE outbox SET seq = (SELECT MAX(seq) FROM outbox) + 1, attempts = attempts + ?2 "
                        "WHERE session_key = ?1 RETURNING attempts");
    if (!move.stmt) return std::nullopt;
    sqlite3_bind_text(move.stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(move.stmt, 2, countAttempt ? 1 : 0);
    const int step = sqlite3_step(move.stmt);
    if (step == SQLITE_ROW) {
        const int attempts = sqlite3_column_int(move.stmt, 0);
        // RETURNING delivers its row before the statement has finished; the attempts are reported
        // only once the step to SQLITE_DONE has completed the update.
        if (sqlite3_step(move.stmt) == SQLITE_DONE) return attempts;
    }
    // `step` still holds the first result: done without a row means the key is not waiting and is
    // not logged, while a failure of either step is.
    if (step != SQLITE_DONE)
        ASH_LOG_ERROR(kLog, "[GameUtils] the analytics outbox could not move session {} behind: {}", key,
                      sqlite3_errmsg(_db));
    return std::nullopt;
}

std::optional<SessionOutbox::Entry> SessionOutbox::Oldest() const {
    // The flag starts true because the file may bring documents from an earlier run, and Add sets
    // it again.
    if (!_mayHoldEntries) return std::nullopt;
    Statement select(_db, "SELECT session_key, document, attempts FROM outbox ORDER BY seq LIMIT 1");
    if (!select.stmt) return std::nullopt;
    if (sqlite3_step(select.stmt) != SQLITE_ROW) {
        _mayHoldEntries = false;
        return std::nullopt;
    }
    Entry entry;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
    const auto* document = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 1));
    entry.key = key ? key : "";
    entry.document = document ? document : "";
    entry.attempts = sqlite3_column_int(select.stmt, 2);
    return entry;
}

// A failed query also gives 0, so 0 alone does not prove the outbox empty.
size_t SessionOutbox::Size() const {
    Statement count(_db, "SELECT COUNT(*) FROM outbox");
    if (!count.stmt || sqlite3_step(count.stmt) != SQLITE_ROW) return 0;
    return size_t(sqlite3_column_int64(count.stmt, 0));
}

}  // namespace Kestrune::GameUtils
