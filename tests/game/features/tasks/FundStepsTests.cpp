#include "game/features/tasks/FundSteps.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace TansyGame;

namespace {

struct FundInfo {
    int32_t m_cfgId = 0;
    int64_t m_reward = 0;
};

struct CountInfo {
    int32_t m_cfgId = 0;
    int32_t m_count = 0;
};

struct Step {
    int32_t FundId = 0;
    int32_t Index = 0;
    int32_t CondId = 0;
    static DBConfig::Row<Step> Get(int32_t id);
};

/// Rows 1 to 5: the first, second, 64th and 65th steps of fund 7, and the third of fund 8, which is never bought. No
/// other row, so that a step that the server has not counted measures 0.
constexpr Step kSteps[] = {{7, 1}, {7, 2}, {7, 64}, {7, 65}, {8, 3}};

DBConfig::Row<Step> Step::Get(int32_t id)
{
    return id >= 1 && id <= static_cast<int32_t>(std::size(kSteps)) ? &kSteps[id - 1] : nullptr;
}

using Funds = FundSteps<FundInfo, CountInfo, Step>;

Engine::Shared<CountInfo> Counted(int32_t step, int32_t count)
{
    auto info = Engine::MakeShared<CountInfo>();
    info->m_cfgId = step;
    info->m_count = count;
    return info;
}

TEST(FundSteps, AClaimIsHeldInItsFundsWordFromTheFirstStepToTheSixtyFourth)
{
    Funds funds;
    funds.Buy(7);
    // The steps of fund 7, one beyond the word among them, and one of a fund never bought, which the claim buys.
    for (const int32_t step : {1, 2, 3, 4, 5}) {
        EXPECT_TRUE(funds.Claim(step)) << step;
    }
    EXPECT_FALSE(funds.Claim(6)) << "no such step";
    struct Case {
        int32_t fund, index;
        bool isClaimed;
    };
    for (const Case& c : {Case{7, 0, false}, Case{7, 1, true}, Case{7, 2, true}, Case{7, 3, false}, Case{7, 63, false},
                          Case{7, 64, true}, Case{7, 65, false}, Case{8, 3, true}, Case{9, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "fund " << c.fund << ", step " << c.index);
        EXPECT_EQ(funds.IsClaimed(c.fund, c.index), c.isClaimed);
    }
    funds.Buy(7);
    EXPECT_TRUE(funds.IsClaimed(7, 1)) << "a fund bought again keeps its claims";
}

TEST(FundSteps, TheServersCountsStandUntilTheyChangeAndAFullListReplacesOnlyTheFunds)
{
    Funds funds;
    EXPECT_EQ(funds.Progress(11), 0);
    funds.Count({Counted(11, 2), Counted(12, 5)});
    funds.Recount(Counted(11, 3));
    funds.Recount(Counted(13, 1));
    funds.Recount({}); // a change that names no step
    EXPECT_EQ(funds.Progress(11), 3);
    EXPECT_EQ(funds.Progress(12), 5);
    EXPECT_EQ(funds.Progress(13), 1);

    funds.Claim(1);
    auto held = Engine::MakeShared<FundInfo>();
    held->m_cfgId = 8;
    funds.Hold({held});
    EXPECT_FALSE(funds.IsClaimed(7, 1)) << "a fund that the list leaves out is held no more";
    EXPECT_EQ(funds.Progress(12), 5);
    funds.Clear();
    EXPECT_EQ(funds.Progress(12), 0);
}

} // namespace
