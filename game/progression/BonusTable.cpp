/*
 * Checks the authored entries in file order, collects those that can be built and puts that list
 * in place of the original at the end. The tests form one chain, so a dropped entry reports just
 * its first fault. A missing sprite is reported as well, but the entry stays.
 */
#include "game/progression/BonusTable.h"

#include <algorithm>

#include <fmt/format.h>

namespace Kestrune {
namespace {

// Plain ranges keep the locale out of it; a single lowercase letter fails the whole key.
bool KeyCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '-'; }

}  // namespace

std::vector<std::string> BonusTable::Validate(std::string_view file) {
    std::vector<std::string> problems;
    std::vector<Entry> kept;
    for (size_t i = 0; i < bonuses.size(); ++i) {
        const Entry& entry = bonuses[i];
        // The index is the authored position, because the list is not changed until the loop is
        // over.
        const std::string at = fmt::format("{}: bonuses[{}]", file, i);
        std::string fault;
        // Duplicates are sought among kept entries only: if the first "BEAR" is dropped for its
        // cost, a later "BEAR" is accepted.
        if (entry.key.empty() || entry.key.size() > MAX_KEY_LENGTH ||
            !std::all_of(entry.key.begin(), entry.key.end(), KeyCharacter))
            fault = fmt::format("key: '{}' is not 1 to {} capitals, digits, spaces, '_' or '-'", entry.key, MAX_KEY_LENGTH);
        else if (std::any_of(kept.begin(), kept.end(), [&](const Entry& e) { return e.key == entry.key; }))
            fault = fmt::format("key: '{}' is already the key of another bonus", entry.key);
        else if (entry.kind != "Monster" && entry.kind != "Bear" && entry.kind != "Hotdog")
            fault = fmt::format("kind: '{}' is not one of Monster, Bear, Hotdog", entry.kind);
        else if (entry.kind == "Monster" && !entry.monsterPrefab)
            fault = fmt::format("monsterPrefab: no monster template ('{}')", entry.monsterPrefab.path);
        else if (entry.cost < 0)
            fault = fmt::format("cost: {} is negative", entry.cost);
        if (!fault.empty()) {
            problems.push_back(fmt::format("{}.{}; the bonus is dropped", at, fault));
            continue;
        }
        if (!entry.sprite) problems.push_back(fmt::format("{}.sprite: no picture ('{}')", at, entry.sprite.path));
        kept.push_back(entry);
    }
    bonuses = std::move(kept);
    return problems;
}

}  // namespace Kestrune
