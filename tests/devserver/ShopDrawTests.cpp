#include "devserver/game/features/Shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace DevServer;

namespace {

/// How often each goods is drawn, in many draws of `count` goods each.
std::map<int32_t, int32_t> Tally(const std::vector<RandomGoods>& goods, int32_t level, int32_t count, int32_t draws)
{
    Engine::Random random(7);
    std::map<int32_t, int32_t> tally;
    for (int32_t i = 0; i < draws; ++i) {
        const std::vector<int32_t> drawn = DrawRandomGoods(goods, level, count, random);
        std::vector<int32_t> sorted = drawn;
        std::ranges::sort(sorted);
        EXPECT_EQ(std::ranges::adjacent_find(sorted), sorted.end()) << "a goods is offered once";
        for (const int32_t id : drawn) {
            ++tally[id];
        }
    }
    return tally;
}

TEST(RandomShopDraw, LeavesOutWhatTheLevelOrTheWeightOrAGroupAlreadyDrawnRulesOut)
{
    const std::vector<RandomGoods> goods{
        {.id = 1, .weight = 10}, {.id = 2, .weight = 10, .minLevel = 5}, {.id = 3, .weight = 10, .maxLevel = 4},
        {.id = 4, .weight = 0},  {.id = 5, .weight = 10, .repeatId = 9}, {.id = 6, .weight = 10, .repeatId = 9},
    };
    struct Case {
        int32_t level;
        /// What each draw of three holds: 1, one of 5 and 6, and the one of 2 and 3 that the level allows.
        int32_t allowed, barred;
    };
    for (const Case& c : {Case{4, 3, 2}, Case{5, 2, 3}}) {
        SCOPED_TRACE(c.level);
        const std::map<int32_t, int32_t> tally = Tally(goods, c.level, 3, 200);
        EXPECT_EQ(tally.count(4), 0U);
        EXPECT_EQ(tally.count(c.barred), 0U);
        EXPECT_EQ(tally.at(1), 200);
        EXPECT_EQ(tally.at(c.allowed), 200);
        EXPECT_EQ(tally.at(5) + tally.at(6), 200) << "one of the group in each draw";
    }
    // Four asked, three can be drawn.
    Engine::Random random(3);
    EXPECT_EQ(DrawRandomGoods(goods, 5, 4, random).size(), 3U);
    EXPECT_TRUE(DrawRandomGoods(goods, 5, 0, random).empty());
    EXPECT_TRUE(DrawRandomGoods(std::vector<RandomGoods>{{.id = 4, .weight = 0}}, 5, 3, random).empty());
}

TEST(RandomShopDraw, EachGoodsComesWithTheChanceOfItsWeight)
{
    // One of three, weighed 1, 3 and 6: a tenth, three tenths and six tenths of 5,000 draws, within a few hundredths.
    const std::map<int32_t, int32_t> tally =
        Tally({{.id = 1, .weight = 1}, {.id = 2, .weight = 3}, {.id = 3, .weight = 6}}, 1, 1, 5000);
    EXPECT_NEAR(tally.at(1), 500, 100);
    EXPECT_NEAR(tally.at(2), 1500, 150);
    EXPECT_NEAR(tally.at(3), 3000, 150);
    // Two of them, the second from those left: by hand, the lightest is drawn 0.1 + 0.3 * 1/7 + 0.6 * 1/4 = 0.293 of
    // the time.
    const std::map<int32_t, int32_t> pairs =
        Tally({{.id = 1, .weight = 1}, {.id = 2, .weight = 3}, {.id = 3, .weight = 6}}, 1, 2, 5000);
    EXPECT_NEAR(pairs.at(1), 1464, 150);
}

} // namespace
