// The generator-call hook and the tests' call log on it.
#include "support/random_call_log.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit/random.h"

namespace {

TEST(RandomCallLog, RecordsEveryCallWithItsRoutine)
{
    RandomCallLog log;
    // The log has to exist before this call for the seeding to become entry 0.
    RandomSeed(0);
    const int32_t i = RandomInt(1, 100);
    float f = 0;
    {
        const RandomCallerScope outer("Outer");
        f = RandomFloat(-2.5f, 2.5f);
        {
            // Scopes nest: the innermost name applies, and leaving this block brings "Outer" back
            // for the RandomInt below.
            const RandomCallerScope inner("Inner");
            RandomFloat(0, 1);
        }
        RandomInt(-3, 3);
    }
    RandomFloat(0, 1);
    const std::vector<RandomCallEntry>& e = log.Entries();
    // One entry per call, the seeding included, even though an integer draw takes two generator
    // results.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].function, RANDOM_CALL_SEED);
    EXPECT_EQ(e[0].min, 0.0);
    EXPECT_EQ(e[1].function, RANDOM_CALL_INT);
    EXPECT_EQ(e[1].min, 1.0);
    EXPECT_EQ(e[1].max, 100.0);
    EXPECT_EQ(e[1].result, i);
    EXPECT_EQ(e[2].function, RANDOM_CALL_FLOAT);
    EXPECT_EQ(e[2].max, 2.5);
    EXPECT_EQ(e[2].result, f);
    const char* routines[] = {"", "", "Outer", "Inner", "Outer", ""};
    for (size_t k = 0; k < e.size(); ++k) EXPECT_EQ(e[k].routine, routines[k]) << k;
    // Counts only calls made directly under the name; the draw inside "Inner" is not added to
    // "Outer".
    EXPECT_EQ(log.CountOf("Outer"), 2u);
    EXPECT_EQ(log.CallsOf("Inner").size(), 1u);
    EXPECT_STREQ(RandomCallFunctionName(e[4].function), "RandomInt");
}

TEST(RandomCallLog, NothingIsReportedWithoutAHook)
{
    // Declared outside the block so that the count outlives the first log.
    size_t seen = 0;
    {
        RandomCallLog log;
        RandomFloat(0, 1);
        seen = log.Entries().size();
    }
    // The log is gone and the hook with it; a new log starts empty.
    RandomFloat(0, 1);
    // Created after the draw above, so that draw must not show up in its entries or its digest.
    RandomCallLog log;
    EXPECT_EQ(seen, 1u);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(log.TakeDigest().count, 0u);
}

TEST(RandomCallLog, DigestTellsCallsApart)
{
    // The digest of a run of calls, from the same generator state.
    auto digestOf = [](const std::function<void()>& calls) {
        // With false the log stores no entries and only keeps the digest going.
        RandomCallLog log(false);
        // Seeding after the log is created puts this call in the digest too, and the fixed seed
        // leaves the calls themselves as the only difference between runs.
        RandomSeed(5);
        calls();
        EXPECT_TRUE(log.Entries().empty()) << "only the digest is kept";
        return log.TakeDigest();
    };
    const RandomCallDigest base = digestOf([] { RandomFloat(0, 1); });
    EXPECT_EQ(base.count, 2u);  // the seeding and the draw
    EXPECT_EQ(digestOf([] { RandomFloat(0, 1); }), base);
    struct Case {
        const char* what;
        std::function<void()> calls;
    };
    // Each case departs from the base in one respect. The "Spawner" case draws the same range and
    // gets the same number, so only the routine name can change its digest.
    const Case cases[] = {
        {"another range", [] { RandomFloat(0, 2); }},
        {"another function", [] { RandomInt(0, 1); }},
        {"another routine",
         [] {
             const RandomCallerScope scope("Spawner");
             RandomFloat(0, 1);
         }},
        {"one call more",
         [] {
             RandomFloat(0, 1);
             RandomFloat(0, 1);
         }},
    };
    for (const Case& c : cases) EXPECT_NE(digestOf(c.calls), base) << c.what;

    // Taking the digest starts the next one afresh.
    RandomCallLog log;
    RandomFloat(0, 1);
    EXPECT_EQ(log.TakeDigest().count, 1u);
    // With no call since the last take, the digest equals a default-constructed one.
    EXPECT_EQ(log.TakeDigest(), RandomCallDigest{});
}

}  // namespace
