#include "server/store/Database.h"

#include "server/store/PostgresDatabase.h"
#include "server/store/SqliteDatabase.h"

#include <cstdlib>

namespace Kestrune::Server {

bool IsPostgresTarget(const std::string& target) {
    return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Database> OpenDatabase(const std::string& target, const std::string& sqliteSync, std::string& error) {
    if (IsPostgresTarget(target)) return PostgresDatabase::Open(target, error);
    return SqliteDatabase::Open(target, sqliteSync, error);
}

int64_t AsInt(const SqlValue& value) { return value ? std::strtoll(value->c_str(), nullptr, 10) : 0; }
double AsDouble(const SqlValue& value) { return value ? std::strtod(value->c_str(), nullptr) : 0.0; }

}  // namespace Kestrune::Server
