/*
 * Checks a cache whose entries carry the tick of their last use and are evicted once unused for
 * too long. Use finds or creates, Insert replaces, and Find returns null on a miss; each takes the
 * current tick.
 */
#include "engine/core/UsageCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ash {
namespace {

TEST(UsageCache, KeepsWhatWasUsedWithinItsLifetimeAndDropsTheRest) {
    UsageCache<std::string> cache;
    {
        auto [value, inserted] = cache.Use(1, 10);
        EXPECT_TRUE(inserted);
        // `value` refers to the entry in the cache, so this assignment is what later uses find.
        value = "mesh one";
    }
    EXPECT_FALSE(cache.Use(1, 10).inserted) << "the same id finds the same value";
    EXPECT_EQ(cache.Use(1, 10).value, "mesh one");
    cache.Insert(2, "sprite two", 10);
    EXPECT_EQ(cache.Find(3, 10), nullptr);
    EXPECT_EQ(cache.Size(), 2u) << "a miss adds nothing";

    // Each use restamps: id 1 used again at tick 12 outlives id 2, last used at 10.
    ASSERT_NE(cache.Find(1, 12), nullptr);
    struct Case {
        uint64_t tick;
        size_t left;
    };
    // Id 2 was last used at 10: age 4 at tick 14 stays, age 5 at 15 goes. Id 1, used at 12, goes
    // at 17.
    for (const Case c : {Case{14, 2}, Case{15, 1}, Case{16, 1}, Case{17, 0}}) {
        SCOPED_TRACE(c.tick);
        cache.Evict(c.tick, 4);  // kept while unused for at most 4 ticks
        EXPECT_EQ(cache.Size(), c.left);
    }
    EXPECT_TRUE(cache.Use(1, 18).inserted) << "an evicted id starts afresh";
}

TEST(UsageCache, HoldsMoveOnlyValues) {
    UsageCache<std::unique_ptr<int>> cache;
    cache.Insert(7, std::make_unique<int>(3), 0);
    cache.Insert(7, std::make_unique<int>(4), 0);
    ASSERT_NE(cache.Find(7, 1), nullptr);
    EXPECT_EQ(**cache.Find(7, 1), 4) << "inserting again replaces";
    EXPECT_EQ(cache.Size(), 1u);
}

}  // namespace
}  // namespace ash
