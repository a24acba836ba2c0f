#pragma once
// The read side: the dashboard's figures and the stored documents, as JSON texts for the read API.
#include "server/store/Database.h"

#include <cstdint>
#include <string>

namespace Kestrune::Server {

std::string QueryStats(Database& db, const std::string& gameKey, int64_t since, int64_t bucketSeconds,
                       std::string& error);
std::string QueryDocuments(Database& db, const std::string& gameKey, int64_t limit, int64_t offset,
                           std::string& error);
/// The "name" of a game's settings record, or "".
std::string GameNameOf(const std::string& settings);

}  // namespace Kestrune::Server
