#pragma once
#include "server/store/Database.h"

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace Kestrune::Server {

/// An SQLite file in write-ahead-log mode. Statements are prepared once and kept per text.
class SqliteDatabase final : public Database {
public:
    /// `synchronous` is "FULL" (every commit reaches the disk before it is acknowledged) or "NORMAL"
    /// (faster; a power cut may lose the last commits, a killed process loses nothing).
    static std::unique_ptr<SqliteDatabase> Open(const std::string& path, const std::string& synchronous,
                                                std::string& error);
    ~SqliteDatabase() override;

    SqlResult Run(const std::string& sql, const std::vector<SqlValue>& params) override;
    const char* Backend() const override { return "sqlite"; }

private:
    explicit SqliteDatabase(sqlite3* db) : _db(db) {}
    sqlite3_stmt* Prepare(const std::string& sql, std::string& error);

    sqlite3* _db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> _statements;
};

}  // namespace Kestrune::Server
