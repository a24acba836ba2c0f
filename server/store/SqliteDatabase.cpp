/*
 * Wraps one SQLite connection: `Open` configures it, and `Run` binds text parameters, steps the
 * statement to its end and copies the rows out. The connection has no mutex of its own, so callers
 * must keep to one thread at a time, as the session store does with a connection per writer and a
 * lock around its reader.
 */
#include "server/store/SqliteDatabase.h"

#include <sqlite3.h>

namespace Kestrune::Server {

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::string& path, const std::string& synchronous,
                                                     std::string& error) {
    if (synchronous != "FULL" && synchronous != "NORMAL") {
        error = "synchronous mode must be FULL or NORMAL, not \"" + synchronous + "\"";
        return nullptr;
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open SQLite database \"" + path + "\": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite may hand back a handle even when opening fails. It must be closed, after its
        // message has been read; closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(db));
    // A reader and the writer may meet on the same file: wait for each other rather than fail.
    sqlite3_busy_timeout(db, 5000);
    SqlResult mode = database->Run("PRAGMA journal_mode=WAL", {});
    if (!mode.ok || mode.rows.empty() || mode.rows[0][0].value_or("") != "wal") {
        error = "cannot switch \"" + path + "\" to write-ahead logging" + (mode.ok ? "" : ": " + mode.error);
        return nullptr;
    }
    SqlResult sync = database->Run("PRAGMA synchronous=" + synchronous, {});
    if (!sync.ok) {
        error = sync.error;
        return nullptr;
    }
    return database;
}

SqliteDatabase::~SqliteDatabase() {
    // Statements go first: `sqlite3_close` refuses to close a connection that still has some.
    for (auto& [sql, statement] : _statements) sqlite3_finalize(statement);
    sqlite3_close(_db);
}

sqlite3_stmt* SqliteDatabase::Prepare(const std::string& sql, std::string& error) {
    if (auto found = _statements.find(sql); found != _statements.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        return nullptr;
    }
    // Batch inserts build texts of many lengths: keep only the statements that are likely to recur.
    if (_statements.size() < 256) _statements.emplace(sql, statement);
    return statement;
}

SqlResult SqliteDatabase::Run(const std::string& sql, const std::vector<SqlValue>& params) {
    SqlResult result;
    sqlite3_stmt* statement = Prepare(sql, result.error);
    if (!statement) {
        result.ok = false;
        return result;
    }
    // Tells who owns the statement. A text prepared when 256 are already kept is not in the map,
    // so it must be finalised below, while a kept one is reset for its next use.
    const bool cached = _statements.count(sql) != 0;
    for (size_t i = 0; i < params.size(); ++i) {
        const int index = int(i) + 1;
        if (params[i]) {
            sqlite3_bind_text(statement, index, params[i]->data(), int(params[i]->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        SqlRow row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(statement, c) == SQLITE_NULL) continue;
            // The text is fetched before its length, because converting a number to text can
            // change the byte count.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row[size_t(c)] = std::string(text, size_t(sqlite3_column_bytes(statement, c)));
        }
        result.rows.push_back(std::move(row));
    }
    if (step != SQLITE_DONE) {
        result.ok = false;
        result.error = sqlite3_errmsg(_db);
    } else {
        result.changes = sqlite3_changes(_db);
    }
    if (cached) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    } else {
        sqlite3_finalize(statement);
    }
    return result;
}

}  // namespace Kestrune::Server
