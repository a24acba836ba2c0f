#pragma once
#include "engine/scene/Record.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune {

/// The authored challenges (resources/Progression/Challenges.json), in the order the achievement screen
/// lists them before finished ones move down.
struct ChallengeCatalogue {
    static constexpr std::string_view kAssetType = "ChallengeCatalogue";

    struct Entry {
        /// Name of the row, and the store key of its claimed flag.
        std::string name;
        /// What the player reads.
        std::string title;
        /// Store key of the counter it reads: one of the counters the game keeps (ChallengeCounters).
        std::string targetChallenge;
        int32_t targetCounter = 1;
        /// Rank experience the claim adds.
        int32_t addExpAmount = 0;
        ASH_RECORD(Entry, name, title, targetChallenge, targetCounter, addExpAmount)
    };

    std::vector<Entry> challenges;
    ASH_RECORD(ChallengeCatalogue, challenges)
};

/// The entries that can be shown, in order; each fault is reported with `file` and the entry's field and the
/// entry left out: no name, a name used twice or one that is a store key of the game's own, a counter the
/// game does not keep, a negative target or reward. A missing title shows the name.
std::vector<ChallengeCatalogue::Entry> CheckChallenges(const ChallengeCatalogue& catalogue, std::string_view file);

}  // namespace Kestrune
