/*
 * Filters a reward table in place: the ordinary entries and the optional unique one go through the
 * same check, those that fail are removed, and the caller gets one message per problem. An
 * ordinary entry lacking only its picture is reported but kept.
 */
#include "game/progression/ChestRewardTable.h"

#include <fmt/format.h>

namespace Kestrune {
namespace {

/// Why `entry` cannot be given, or "" when it can.
std::string Fault(const ChestRewardTable::Entry& entry, std::string_view field) {
    if (entry.title.empty()) return fmt::format("{}.title: empty; the entry is dropped", field);
    if (entry.coins < 1 || entry.coins > ChestRewardTable::MAX_COINS)
        return fmt::format("{}.coins: {} is not an amount from 1 to {}; the entry is dropped", field, entry.coins,
                           ChestRewardTable::MAX_COINS);
    return "";
}

}  // namespace

std::vector<std::string> ChestRewardTable::Validate(std::string_view file) {
    std::vector<std::string> problems;
    std::vector<Entry> kept;
    for (size_t i = 0; i < rewards.size(); ++i) {
        // The index is the authored position, not the one after filtering: if rewards[0] is
        // dropped, a message about rewards[1] still says 1 although that entry ends up first.
        const std::string fault = Fault(rewards[i], fmt::format("rewards[{}]", i));
        if (fault.empty()) kept.push_back(rewards[i]);
        else problems.push_back(fmt::format("{}: {}", file, fault));
        if (fault.empty() && !rewards[i].icon)
            problems.push_back(fmt::format("{}: rewards[{}].icon: no picture ('{}'); the title shows alone", file, i,
                                           rewards[i].icon.path));
    }
    rewards = std::move(kept);
    if (uniqueReward) {
        const std::string fault = Fault(*uniqueReward, "uniqueReward");
        if (!fault.empty()) {
            problems.push_back(fmt::format("{}: {}", file, fault));
            uniqueReward.reset();
        }
    }
    // Tests the filtered list, so a table left with only a unique reward gets this message too.
    if (rewards.empty()) problems.push_back(fmt::format("{}: rewards: no reward to give; no chest room is offered", file));
    return problems;
}

}  // namespace Kestrune
