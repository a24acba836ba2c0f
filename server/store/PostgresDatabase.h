#pragma once
#include "server/store/Database.h"

#include <string>

struct pg_conn;

namespace Kestrune::Server {

/// A connection to a PostgreSQL server. Parameters go as text and the server infers their types from
/// the statement, which is what lets the store share its SQL with SQLite.
class PostgresDatabase final : public Database {
public:
    static std::unique_ptr<PostgresDatabase> Open(const std::string& uri, std::string& error);
    ~PostgresDatabase() override;

    SqlResult Run(const std::string& sql, const std::vector<SqlValue>& params) override;
    const char* Backend() const override { return "postgresql"; }
    /// After the server restarted or the network dropped the connection.
    void EnsureConnected() override;

    /// `?` placeholders as `$1`, `$2`, ... (the store's SQL never has a `?` inside a literal).
    static std::string NumberPlaceholders(const std::string& sql);
    /// The URI with its password replaced by "***", for messages.
    static std::string MaskPassword(const std::string& uri);

private:
    explicit PostgresDatabase(pg_conn* connection) : _connection(connection) {}
    pg_conn* _connection = nullptr;
};

}  // namespace Kestrune::Server
