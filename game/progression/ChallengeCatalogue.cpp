/*
 * Filters the authored challenges into the list the screen can show, working on copies so that the
 * catalogue itself stays unchanged. Each entry runs through a fixed series of tests, and the first
 * one it fails logs an error and skips it. The name is tested most strictly because it is also the
 * key of the claimed flag.
 */
#include "game/progression/ChallengeCatalogue.h"

#include "engine/core/Log.h"
#include "game/core/DataManager.h"
#include "game/progression/ChallengeCounters.h"

#include <set>

namespace Kestrune {
namespace {

/// Key texts of the game store: a claimed flag under one of them would overwrite progress.
bool IsStoreKey(std::string_view name) {
    // Comparing with a string_view compares the text, not the pointers.
    for (const char* key : {DataManager::LEVEL, DataManager::BOSSLEVEL, DataManager::PLAYERMONSTERINDEX,
                            DataManager::MONSTERSDATA, DataManager::MONSTERUNLOCK, DataManager::MONSTERINDEX,
                            DataManager::RANKEXP, DataManager::RANK, DataManager::CAM_SAVED_ZOOM, DataManager::PSEUDO,
                            DataManager::NUMCHARACTER, DataManager::LEVELCOUNTTOUNLOCKMONSTER})
        if (name == key) return true;
    return ChallengeCounters::IsKept(name);
}

}  // namespace

std::vector<ChallengeCatalogue::Entry> CheckChallenges(const ChallengeCatalogue& catalogue, std::string_view file) {
    std::vector<ChallengeCatalogue::Entry> out;
    std::set<std::string> names;
    for (size_t i = 0; i < catalogue.challenges.size(); ++i) {
        ChallengeCatalogue::Entry entry = catalogue.challenges[i];
        // This only logs; each caller must follow it with continue, or the faulty entry would
        // still be added.
        auto refuse = [&](std::string_view field, const std::string& why) {
            ASH_LOG_ERROR("progression", "{}: challenges[{}].{}: {}; the challenge is left out", file, i, field, why);
        };
        if (entry.name.empty()) {
            refuse("name", "empty");
            continue;
        }
        if (IsStoreKey(entry.name)) {
            refuse("name", "'" + entry.name + "' is a key the game stores progress under");
            continue;
        }
        // The name is taken here, before the later tests, so an entry refused further down still
        // blocks a later one of the same name.
        if (!names.insert(entry.name).second) {
            refuse("name", "'" + entry.name + "' is used by an earlier challenge");
            continue;
        }
        if (!ChallengeCounters::IsKept(entry.targetChallenge)) {
            std::string kept;
            // The separator goes before each key but the first, giving "LEVELSPLAYED, WINS" and so
            // on.
            for (std::string_view key : ChallengeCounters::KEYS) kept += (kept.empty() ? "" : ", ") + std::string(key);
            refuse("targetChallenge", "'" + entry.targetChallenge + "' is no counter the game keeps (" + kept + ")");
            continue;
        }
        // A target of 0 passes: Challenge counts such a row as reached at once.
        if (entry.targetCounter < 0) {
            refuse("targetCounter", std::to_string(entry.targetCounter) + " is below 0");
            continue;
        }
        if (entry.addExpAmount < 0) {
            refuse("addExpAmount", std::to_string(entry.addExpAmount) + " is below 0");
            continue;
        }
        if (entry.title.empty()) entry.title = entry.name;
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace Kestrune
