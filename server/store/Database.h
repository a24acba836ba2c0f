#pragma once
// The one SQL connection interface the session store is written against. Statements use `?` for their
// parameters and portable SQL (the same text runs on SQLite and on PostgreSQL); values travel as text in
// both directions, so callers never see a backend's own types.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Kestrune::Server {

/// One parameter or column value; nullopt is SQL NULL.
using SqlValue = std::optional<std::string>;
using SqlRow = std::vector<SqlValue>;

struct SqlResult {
    bool ok = true;
    std::string error;
    /// Rows changed by an INSERT, UPDATE or DELETE.
    int64_t changes = 0;
    std::vector<SqlRow> rows;
};

/// A single connection: not safe for concurrent use; the store gives each one to one thread at a time.
class Database {
public:
    virtual ~Database() = default;
    virtual SqlResult Run(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
    /// Re-establishes a lost connection. Called only between transactions: a connection silently
    /// replaced inside one would commit its remaining statements on their own.
    virtual void EnsureConnected() {}
    /// "sqlite" or "postgresql", for logs and the read API.
    virtual const char* Backend() const = 0;
};

/// Opens `target`: a "postgresql://" or "postgres://" URI, otherwise an SQLite file path. On failure
/// returns null and sets `error` (a PostgreSQL URI's password is never part of it).
/// `sqliteSync` is the SQLite synchronous mode ("FULL" or "NORMAL"); PostgreSQL ignores it.
std::unique_ptr<Database> OpenDatabase(const std::string& target, const std::string& sqliteSync, std::string& error);

/// Whether `target` names a PostgreSQL server rather than an SQLite file.
bool IsPostgresTarget(const std::string& target);

/// Number helpers for reading text columns: 0 for NULL or non-numeric text.
int64_t AsInt(const SqlValue& value);
double AsDouble(const SqlValue& value);

}  // namespace Kestrune::Server
