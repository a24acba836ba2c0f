#include "server/store/PostgresDatabase.h"

#include <libpq-fe.h>

namespace Kestrune::Server {

std::string PostgresDatabase::MaskPassword(const std::string& uri) {
    // scheme://user:password@host/...: the password runs from the first ':' after the scheme to the last
    // '@' before the path.
    const size_t scheme = uri.find("://");
    if (scheme == std::string::npos) return uri;
    const size_t authorityStart = scheme + 3;
    const size_t authorityEnd = uri.find_first_of("/?", authorityStart);
    const size_t at = uri.rfind('@', authorityEnd == std::string::npos ? uri.size() : authorityEnd);
    if (at == std::string::npos || at < authorityStart) return uri;
    const size_t colon = uri.find(':', authorityStart);
    if (colon == std::string::npos || colon > at) return uri;
    return uri.substr(0, colon + 1) + "***" + uri.substr(at);
}

std::unique_ptr<PostgresDatabase> PostgresDatabase::Open(const std::string& uri, std::string& error) {
    PGconn* connection = PQconnectdb(uri.c_str());
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        error = "cannot connect to " + MaskPassword(uri) + ": " +
                (connection ? PQerrorMessage(connection) : "out of memory");
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        PQfinish(connection);
        return nullptr;
    }
    std::unique_ptr<PostgresDatabase> database(new PostgresDatabase(connection));
    // Notices ("relation already exists, skipping") are expected on every start: keep them off stderr.
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    return database;
}

PostgresDatabase::~PostgresDatabase() { PQfinish(_connection); }

void PostgresDatabase::EnsureConnected() {
    if (PQstatus(_connection) == CONNECTION_BAD) PQreset(_connection);
}

std::string PostgresDatabase::NumberPlaceholders(const std::string& sql) {
    std::string out;
    out.reserve(sql.size() + sql.size() / 4);
    int next = 1;
    for (char c : sql) {
        if (c == '?') {
            out += '$';
            out += std::to_string(next++);
        } else {
            out += c;
        }
    }
    return out;
}

SqlResult PostgresDatabase::Run(const std::string& sql, const std::vector<SqlValue>& params) {
    SqlResult result;
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const SqlValue& p : params) values.push_back(p ? p->c_str() : nullptr);
    const std::string text = NumberPlaceholders(sql);
    PGresult* answer = PQexecParams(_connection, text.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                                    nullptr, 0);
    const ExecStatusType status = PQresultStatus(answer);
    if (status == PGRES_TUPLES_OK) {
        const int rows = PQntuples(answer);
        const int columns = PQnfields(answer);
        result.rows.reserve(size_t(rows));
        for (int r = 0; r < rows; ++r) {
            SqlRow row(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (!PQgetisnull(answer, r, c)) row[size_t(c)] = std::string(PQgetvalue(answer, r, c), size_t(PQgetlength(answer, r, c)));
            }
            result.rows.push_back(std::move(row));
        }
        const char* tuples = PQcmdTuples(answer);
        if (tuples && *tuples) result.changes = std::stoll(tuples);
    } else if (status == PGRES_COMMAND_OK) {
        const char* tuples = PQcmdTuples(answer);
        if (tuples && *tuples) result.changes = std::stoll(tuples);
    } else {
        result.ok = false;
        result.error = answer ? PQresultErrorMessage(answer) : PQerrorMessage(_connection);
        while (!result.error.empty() && (result.error.back() == '\n' || result.error.back() == ' ')) result.error.pop_back();
    }
    PQclear(answer);
    return result;
}

}  // namespace Kestrune::Server
