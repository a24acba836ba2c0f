#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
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

// Busy and locked mean another process is using a healthy file; out of memory and a full disk say
// nothing about the file either. Moving the file aside would lose good data in those cases.
bool FileIsAtFault(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT: return false;
        default: return true;
    }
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

    // What readers see: the file's contents with every unsaved change applied.
    std::map<std::string, Value, std::less<>> values;
    // Changes since the last successful Save; an empty optional is a deletion.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool clearAll = false;
    bool reportedUnsaveable = false;

    ~Impl() { CloseDatabase(); }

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

    OpenFailure FailWith(std::string reason) {
        CloseDatabase();
        return {SQLITE_CORRUPT, std::move(reason)};
    }

    std::optional<OpenFailure> OpenDatabase() {
        values.clear();
        if (!FileExists(path)) {
            // Created owner-only before the library creates it with the default mode; its journal
            // files copy the mode of the database.
            int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
        }
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return Fail(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, options.busyTimeoutMs);
        // Until the file is known to be ours and sound, nothing may change it: closing would otherwise
        // fold its log into it and delete the log, and a mode switch would rewrite its header.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        {
            Statement check;
            if ((rc = check.Prepare(db, "PRAGMA quick_check")) != SQLITE_OK) return Fail(rc);
            rc = sqlite3_step(check.Get());
            if (rc != SQLITE_ROW) return Fail(rc);
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
            if (!text || std::string_view(text) != "ok")
                return FailWith(std::string("integrity check failed: ") + (text ? text : "no answer"));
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
        const bool fresh = version == 0 && objects == 0;
        if (!fresh && version != kSchemaVersion) {
            return FailWith("not a preference store of this game (schema version " + std::to_string(version) +
                            ", " + std::to_string(objects) + " objects)");
        }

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
            if (rc != SQLITE_OK) return Fail(rc);
        }

        if (auto failure = Load()) return failure;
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

    std::optional<OpenFailure> Load() {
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
                    values[key] = static_cast<int32_t>(number);
                    continue;
                }
            } else if (kind == static_cast<int>(Kind::Float) &&
                       (type == SQLITE_FLOAT || type == SQLITE_INTEGER || type == SQLITE_NULL)) {
                // The library stores NaN as NULL.
                values[key] = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                  : static_cast<float>(sqlite3_column_double(row, 2));
                continue;
            } else if (kind == static_cast<int>(Kind::String) && type == SQLITE_TEXT) {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                values[key] = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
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
        const bool existed = FileExists(path);
        auto failure = OpenDatabase();
        if (!failure) {
            state = OpenState::Opened;
            return;
        }
        if (!existed || !FileIsAtFault(failure->code)) {
            ASH_LOG_ERROR(kLog, "store {} cannot be opened ({}); keeping preferences in memory only",
                          path.string(), failure->reason);
            state = OpenState::MemoryOnly;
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
        if (auto again = OpenDatabase()) {
            ASH_LOG_ERROR(kLog, "fresh store {} cannot be created ({}); keeping preferences in memory only",
                          path.string(), again->reason);
            state = OpenState::MemoryOnly;
            return;
        }
        state = OpenState::Recovered;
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
        if (!db) {
            if (!reportedUnsaveable)
                ASH_LOG_ERROR(kLog, "store {} is in memory only: changes will be lost at exit", path.string());
            reportedUnsaveable = true;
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
            ASH_LOG_ERROR(kLog, "store {}: saving {} change(s) failed: {}", path.string(), pending.size(),
                          sqlite3_errmsg(db));
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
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
