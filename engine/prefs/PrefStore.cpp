#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <variant>

namespace ash {
namespace {

constexpr const char* kLog = "prefs";
constexpr int kSchemaVersion = 1;

// Stored in the `kind` column, so they must never be renumbered.
enum class Kind : int { Int = 1, Float = 2, String = 3 };

using Value = std::variant<int32_t, float, std::string>;

struct OpenFailure {
    int code = SQLITE_OK;
    std::string reason;
};

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

// Only the library's own verdict on the bytes (or ours: a failed integrity check, a foreign schema)
// justifies moving a file aside. Busy, locked, out of memory, a full disk, an I/O error or a refused
// open say nothing about the file; moving it aside there would lose good progress.
bool FileIsDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int Prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
        return sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
    }
    sqlite3_stmt* Get() const { return _stmt; }
    void Finalize() {
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
    }

private:
    sqlite3_stmt* _stmt = nullptr;
};

}  // namespace

struct PrefStore::Impl {
    std::filesystem::path path;
    std::filesystem::path movedAside;
    OpenState state = OpenState::MemoryOnly;
    PrefStoreOptions options;

    sqlite3* db = nullptr;
    Statement upsert;
    Statement erase;
    Statement eraseAll;
    int lockFd = -1;

    // What readers see: the file's contents with every unsaved change applied.
    std::map<std::string, Value, std::less<>> values;
    // Changes since the last successful Save; an empty optional is a deletion.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool clearAll = false;
    // Set when the file could not be opened for writing but what it holds is known (read, or absent):
    // writing the pending changes onto it later cannot undo progress the run never saw.
    bool retryOpen = false;
    // A failed save is reported once per run of failures, not at every attempt.
    bool reportedUnsaved = false;

    ~Impl() {
        CloseDatabase();
        if (lockFd >= 0) ::close(lockFd);
    }

    void CloseDatabase() {
        upsert.Finalize();
        erase.Finalize();
        eraseAll.Finalize();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    OpenFailure Fail(int code) {
        OpenFailure failure{code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
        CloseDatabase();
        return failure;
    }

    OpenFailure FailWith(int code, std::string reason) {
        CloseDatabase();
        return {code, std::move(reason)};
    }

    // One instance of the game writes the store at a time. The lock is a separate file: the library's
    // own locks on the database are per process, and closing any descriptor of that file drops them.
    enum class Lock { Held, HeldElsewhere, Unavailable };
    Lock TakeInstanceLock() {
        const auto lockPath = WithSuffix(path, ".lock");
        lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd < 0) {
            ASH_LOG_WARN(kLog, "store {}: cannot create the lock file {}: {}", path.string(), lockPath.string(),
                         std::strerror(errno));
            return Lock::Unavailable;
        }
        if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return Lock::Held;
        const int error = errno;
        ::close(lockFd);
        lockFd = -1;
        if (error == EWOULDBLOCK) return Lock::HeldElsewhere;
        ASH_LOG_WARN(kLog, "store {}: cannot lock {}: {}", path.string(), lockPath.string(), std::strerror(error));
        return Lock::Unavailable;
    }

    int Connect(int flags) {
        int rc = sqlite3_open_v2(path.c_str(), &db, flags, options.vfs.empty() ? nullptr : options.vfs.c_str());
        if (rc != SQLITE_OK) return rc;
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, options.busyTimeoutMs);
        // A store file may come from anywhere (a backup, a "save" shared online). Whatever its schema
        // carries, nothing in it runs: no trigger fires, no view expands, no schema-defined function is
        // trusted, and no statement can write the schema or pages directly.
        for (const auto& [option, value] : {std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1},
                                            std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                            std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                                            std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0}}) {
            int applied = -1;
            if ((rc = sqlite3_db_config(db, option, value, &applied)) != SQLITE_OK) return rc;
            if (applied != value) return SQLITE_MISUSE;
        }
        // Until the file is known to be ours and sound, nothing may change it: closing would otherwise
        // fold its log into it and delete the log, and a mode switch would rewrite its header.
        return sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }

    // Checks that the open file is sound and a store of ours (or empty), and reads its values into
    // `loaded`. `fresh` tells an empty file from a store.
    std::optional<OpenFailure> CheckAndLoad(std::map<std::string, Value, std::less<>>& loaded, bool& fresh) {
        int rc = SQLITE_OK;
        {
            Statement check;
            if ((rc = check.Prepare(db, "PRAGMA integrity_check")) != SQLITE_OK) return Fail(rc);
            rc = sqlite3_step(check.Get());
            if (rc != SQLITE_ROW) return Fail(rc);
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
            if (!text || std::string_view(text) != "ok")
                return FailWith(SQLITE_CORRUPT, std::string("integrity check failed: ") + (text ? text : "no answer"));
        }

        int version = 0;
        int objects = 0;
        {
            Statement query;
            if ((rc = query.Prepare(db, "PRAGMA user_version")) != SQLITE_OK) return Fail(rc);
            if ((rc = sqlite3_step(query.Get())) != SQLITE_ROW) return Fail(rc);
            version = sqlite3_column_int(query.Get(), 0);
            if ((rc = query.Prepare(db, "SELECT count(*) FROM sqlite_master")) != SQLITE_OK) return Fail(rc);
            if ((rc = sqlite3_step(query.Get())) != SQLITE_ROW) return Fail(rc);
            objects = sqlite3_column_int(query.Get(), 0);
        }
        fresh = version == 0 && objects == 0;
        if (fresh) return std::nullopt;
        if (version != kSchemaVersion) {
            return FailWith(SQLITE_NOTADB, "not a preference store of this game (schema version " +
                                               std::to_string(version) + ", " + std::to_string(objects) +
                                               " objects)");
        }
        if (auto failure = CheckSchema()) return failure;
        return Load(loaded);
    }

    // The store's table must be ours. Anything else in the schema was not written by this game; as it
    // cannot run (see Connect), it is named once and otherwise left alone with the player's values.
    std::optional<OpenFailure> CheckSchema() {
        Statement query;
        int rc = query.Prepare(db, "SELECT type, name FROM sqlite_master");
        if (rc != SQLITE_OK) return Fail(rc);
        bool haveTable = false;
        while ((rc = sqlite3_step(query.Get())) == SQLITE_ROW) {
            auto type = reinterpret_cast<const char*>(sqlite3_column_text(query.Get(), 0));
            auto name = reinterpret_cast<const char*>(sqlite3_column_text(query.Get(), 1));
            const std::string_view t = type ? type : "";
            const std::string_view n = name ? name : "";
            if (t == "table" && n == "prefs") {
                haveTable = true;
            } else if (!(t == "index" && n == "sqlite_autoindex_prefs_1")) {
                ASH_LOG_WARN(kLog, "store {}: ignoring {} '{}', which this game never creates", path.string(), t, n);
            }
        }
        if (rc != SQLITE_DONE) return Fail(rc);
        if (!haveTable) return FailWith(SQLITE_NOTADB, "not a preference store of this game (no prefs table)");

        const char* const expected[] = {"key", "kind", "value"};
        if ((rc = query.Prepare(db, "SELECT name FROM pragma_table_info('prefs')")) != SQLITE_OK) return Fail(rc);
        size_t column = 0;
        while ((rc = sqlite3_step(query.Get())) == SQLITE_ROW) {
            auto name = reinterpret_cast<const char*>(sqlite3_column_text(query.Get(), 0));
            if (column >= std::size(expected) || !name || std::string_view(name) != expected[column])
                return FailWith(SQLITE_NOTADB, "not a preference store of this game (unexpected columns)");
            ++column;
        }
        if (rc != SQLITE_DONE) return Fail(rc);
        if (column != std::size(expected))
            return FailWith(SQLITE_NOTADB, "not a preference store of this game (unexpected columns)");
        return std::nullopt;
    }

    std::optional<OpenFailure> OpenDatabase(std::map<std::string, Value, std::less<>>& loaded) {
        if (!FileExists(path)) {
            // Created owner-only before the library creates it with the default mode; its journal
            // files copy the mode of the database.
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        }
        int rc = Connect(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (rc != SQLITE_OK) return Fail(rc);
        bool fresh = false;
        if (auto failure = CheckAndLoad(loaded, fresh)) return failure;
        // The library may open a sound file read-only when its header asks for a newer writer than this one:
        // the values are good, but every save would fail, so the file is kept exactly as it is.
        if (sqlite3_db_readonly(db, "main") == 1)
            return FailWith(SQLITE_READONLY, "the file can be read but not written (made by a newer writer?)");

        // A commit in write-ahead-log mode appends to the log and cannot tear the main file; with
        // synchronous=FULL the log is synced at each commit, so a Save survives power loss as well.
        {
            Statement mode;
            if ((rc = mode.Prepare(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return Fail(rc);
            rc = sqlite3_step(mode.Get());
            if (rc != SQLITE_ROW) return Fail(rc);
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(mode.Get(), 0));
            if (!text || std::string_view(text) != "wal")
                ASH_LOG_WARN(kLog, "store {}: write-ahead log unavailable (journal mode {})", path.string(),
                             text ? text : "unknown");
        }
        if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return Fail(rc);
        if (fresh) {
            rc = sqlite3_exec(db,
                              "BEGIN IMMEDIATE;"
                              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                              " WITHOUT ROWID;"
                              "PRAGMA user_version = 1;"
                              "COMMIT;",
                              nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return Fail(rc);
            }
        }

        if ((rc = upsert.Prepare(db,
                                 "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
                                 " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value")) !=
                SQLITE_OK ||
            (rc = erase.Prepare(db, "DELETE FROM prefs WHERE key = ?1")) != SQLITE_OK ||
            (rc = eraseAll.Prepare(db, "DELETE FROM prefs")) != SQLITE_OK)
            return Fail(rc);
        // A clean close folds the log into the file and removes it.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return std::nullopt;
    }

    // Reads the values of a file this process may not write. True when what the file holds is known
    // (read, or there is no file).
    bool ReadOnly(std::string* reason) {
        if (!FileExists(path)) return true;
        std::map<std::string, Value, std::less<>> loaded;
        bool fresh = false;
        int rc = Connect(SQLITE_OPEN_READONLY);
        std::optional<OpenFailure> failure;
        if (rc != SQLITE_OK) {
            failure = Fail(rc);
        } else {
            failure = CheckAndLoad(loaded, fresh);
        }
        CloseDatabase();
        if (failure) {
            if (reason) *reason = failure->reason;
            return false;
        }
        values = std::move(loaded);
        return true;
    }

    std::optional<OpenFailure> Load(std::map<std::string, Value, std::less<>>& loaded) {
        Statement select;
        int rc = select.Prepare(db, "SELECT key, kind, value FROM prefs");
        if (rc != SQLITE_OK) return Fail(rc);
        while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
            sqlite3_stmt* row = select.Get();
            auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
            int kind = sqlite3_column_int(row, 1);
            int type = sqlite3_column_type(row, 2);
            if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
                sqlite3_int64 number = sqlite3_column_int64(row, 2);
                if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
                    loaded[key] = static_cast<int32_t>(number);
                    continue;
                }
            } else if (kind == static_cast<int>(Kind::Float) &&
                       (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
                // The library stores NaN as NULL.
                loaded[key] = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                  : static_cast<float>(sqlite3_column_double(row, 2));
                continue;
            } else if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT) {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                loaded[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
                continue;
            }
            ASH_LOG_WARN(kLog, "store {}: skipped entry '{}' with an unknown kind or value", path.string(), key);
        }
        if (rc != SQLITE_DONE) return Fail(rc);
        return std::nullopt;
    }

    // Renames the file and its journal files to "<name>.corrupt-<unix time>[.n]", never replacing
    // an earlier one. Returns the new name of the database file, or empty on failure.
    std::filesystem::path MoveAside() {
        const std::string base = path.string() + ".corrupt-" + std::to_string(std::time(nullptr));
        std::filesystem::path target = base;
        for (int n = 1; FileExists(target) || FileExists(WithSuffix(target, "-wal")); ++n)
            target = base + "." + std::to_string(n);
        std::error_code ec;
        std::filesystem::rename(path, target, ec);
        if (ec) {
            ASH_LOG_ERROR(kLog, "store {}: cannot move the unreadable file aside: {}", path.string(), ec.message());
            return {};
        }
        // A log left behind would be replayed into the fresh store.
        for (const char* suffix : {"-wal", "-shm"}) {
            auto journal = WithSuffix(path, suffix);
            if (!FileExists(journal)) continue;
            std::filesystem::rename(journal, WithSuffix(target, suffix), ec);
            if (ec) {
                ASH_LOG_ERROR(kLog, "store {}: cannot move {} aside: {}", path.string(), journal.string(),
                              ec.message());
                return {};
            }
        }
        return target;
    }

    void Open() {
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        if (TakeInstanceLock() == Lock::HeldElsewhere) {
            // Two writers on one store would each overwrite the other's progress. The first instance
            // keeps the store; this one shows the saved progress and keeps its own changes to itself.
            state = OpenState::InUse;
            std::string reason;
            if (ReadOnly(&reason)) {
                ASH_LOG_ERROR(kLog, "store {} is in use by another instance of the game: this one runs without "
                              "saving, its progress will be lost at exit", path.string());
            } else {
                ASH_LOG_ERROR(kLog, "store {} is in use by another instance of the game and cannot be read ({}): "
                              "this one runs without saving, its progress will be lost at exit",
                              path.string(), reason);
            }
            return;
        }
        const bool existed = FileExists(path);
        std::map<std::string, Value, std::less<>> loaded;
        auto failure = OpenDatabase(loaded);
        if (!failure) {
            values = std::move(loaded);
            state = OpenState::Opened;
            return;
        }
        if (!existed || !FileIsDamaged(failure->code)) {
            KeepInMemory(failure->reason);
            return;
        }
        movedAside = MoveAside();
        if (movedAside.empty()) {
            ASH_LOG_ERROR(kLog, "store {} is unreadable ({}); keeping preferences in memory only", path.string(),
                          failure->reason);
            state = OpenState::MemoryOnly;
            return;
        }
        ASH_LOG_ERROR(kLog, "store {} is unreadable ({}); moved it to {} and started a fresh store", path.string(),
                      failure->reason, movedAside.string());
        loaded.clear();
        if (auto again = OpenDatabase(loaded)) {
            ASH_LOG_ERROR(kLog, "fresh store {} cannot be created ({}); keeping preferences in memory only",
                          path.string(), again->reason);
            state = OpenState::MemoryOnly;
            retryOpen = true;
            return;
        }
        state = OpenState::Recovered;
    }

    // The file could not be opened for writing for a reason that is not its content (a full disk, an
    // I/O error, another program holding it): it is left exactly as it is.
    void KeepInMemory(const std::string& reason) {
        state = OpenState::MemoryOnly;
        std::string readFailure;
        retryOpen = ReadOnly(&readFailure);
        if (retryOpen) {
            ASH_LOG_ERROR(kLog, "store {} cannot be opened for writing ({}); progress is kept in memory and saving "
                          "will be retried", path.string(), reason);
        } else {
            ASH_LOG_ERROR(kLog, "store {} cannot be opened ({}) nor read ({}); the file is left untouched and this "
                          "run's progress will not be saved", path.string(), reason, readFailure);
        }
    }

    // Opens the file for writing after an earlier failure. The file's values are taken again and this
    // run's changes laid over them, as a Save would have written them.
    bool Reopen() {
        std::map<std::string, Value, std::less<>> loaded;
        if (OpenDatabase(loaded)) return false;
        if (clearAll) loaded.clear();
        for (const auto& [key, change] : pending) {
            if (change) {
                loaded.insert_or_assign(key, *change);
            } else {
                loaded.erase(key);
            }
        }
        values = std::move(loaded);
        state = OpenState::Opened;
        return true;
    }

    int Write(const std::string& key, const std::optional<Value>& change) {
        sqlite3_stmt* stmt = change ? upsert.Get() : erase.Get();
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (change) {
            if (auto i = std::get_if<int32_t>(&*change)) {
                sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Int));
                sqlite3_bind_int(stmt, 3, *i);
            } else if (auto f = std::get_if<float>(&*change)) {
                sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Float));
                if (std::isnan(*f)) {
                    sqlite3_bind_null(stmt, 3);
                } else {
                    sqlite3_bind_double(stmt, 3, *f);
                }
            } else {
                const auto& s = std::get<std::string>(*change);
                sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::String));
                sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    bool Save() {
        if (pending.empty() && !clearAll) return true;
        if (!db && !(retryOpen && Reopen())) {
            if (!reportedUnsaved)
                ASH_LOG_ERROR(kLog, "store {}: {} change(s) not saved{}", path.string(), pending.size() + clearAll,
                              state == OpenState::InUse ? " (another instance of the game holds the store)"
                              : retryOpen          ? "; saving will be retried"
                                                   : ": they will be lost at exit");
            reportedUnsaved = true;
            return false;
        }
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && clearAll) {
            sqlite3_reset(eraseAll.Get());
            rc = sqlite3_step(eraseAll.Get());
            sqlite3_reset(eraseAll.Get());
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) rc = Write(it->first, it->second);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // A full disk or an I/O error: the file keeps its last saved state, the changes stay pending
            // and the next Save tries again.
            if (!reportedUnsaved)
                ASH_LOG_ERROR(kLog, "store {}: saving {} change(s) failed ({}); they are kept in memory and saving "
                              "will be retried", path.string(), pending.size(), sqlite3_errmsg(db));
            reportedUnsaved = true;
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        if (reportedUnsaved) ASH_LOG_INFO(kLog, "store {}: saved again", path.string());
        reportedUnsaved = false;
        pending.clear();
        clearAll = false;
        return true;
    }

    template <class T>
    const T* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }

    void Set(std::string_view key, Value value) {
        std::string owned(key);
        pending.insert_or_assign(owned, value);
        values.insert_or_assign(std::move(owned), std::move(value));
    }
};

PrefStore::PrefStore(std::filesystem::path path, const PrefStoreOptions& options) : _impl(std::make_unique<Impl>()) {
    _impl->path = std::move(path);
    _impl->options = options;
    _impl->Open();
}

PrefStore::~PrefStore() {
    if (_impl) _impl->Save();
}

PrefStore::PrefStore(PrefStore&&) noexcept = default;

PrefStore& PrefStore::operator=(PrefStore&& other) noexcept {
    if (this != &other) {
        if (_impl) _impl->Save();
        _impl = std::move(other._impl);
    }
    return *this;
}

PrefStore::OpenState PrefStore::State() const { return _impl->state; }
const std::filesystem::path& PrefStore::Path() const { return _impl->path; }
const std::filesystem::path& PrefStore::MovedAsidePath() const { return _impl->movedAside; }

int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto* value = _impl->Find<int32_t>(key);
    return value ? *value : defaultValue;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto* value = _impl->Find<float>(key);
    return value ? *value : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* value = _impl->Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void PrefStore::SetInt(std::string_view key, int32_t value) { _impl->Set(key, value); }
void PrefStore::SetFloat(std::string_view key, float value) { _impl->Set(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { _impl->Set(key, std::string(value)); }

bool PrefStore::HasKey(std::string_view key) const { return _impl->values.find(key) != _impl->values.end(); }

void PrefStore::DeleteKey(std::string_view key) {
    auto it = _impl->values.find(key);
    if (it != _impl->values.end()) _impl->values.erase(it);
    _impl->pending.insert_or_assign(std::string(key), std::nullopt);
}

void PrefStore::DeleteAll() {
    _impl->values.clear();
    _impl->pending.clear();
    _impl->clearAll = true;
}

bool PrefStore::Save() { return _impl->Save(); }

bool PrefStore::HasUnsavedChanges() const { return !_impl->pending.empty() || _impl->clearAll; }

}  // namespace ash
