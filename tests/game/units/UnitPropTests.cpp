/*
 * Checks a store of numeric properties that keeps a base and a current value for each and reports
 * changes through a callback. The fixture records every report as index, new value and delta, and
 * the tests compare that record with the values read back. Tests clear the record after their
 * set-up, so that only the step under test is compared.
 */
#include "game/units/UnitProp.h"

#include <gmock/gmock.h>

using namespace TansyGame;
using Index = UnitPropTypeIndex;

namespace {

// The defaulted equality is what lets whole records be compared, by ElementsAre and as vectors;
// the floats must match exactly.
struct Change {
    Index index;
    float value, delta;
    bool operator==(const Change&) const = default;
};

class UnitPropTest : public testing::Test {
protected:
    // Declared before the store, whose callback writes into it, so it is built first and destroyed
    // last.
    std::vector<Change> told;
    UnitProp props{[this](Index index, float value, float delta) { told.push_back({index, value, delta}); }};
};

TEST_F(UnitPropTest, AFreshStoreReadsZeroAndABaseIsAddedOnce)
{
    for (int32_t i = 0; i < static_cast<int32_t>(Index::PROPT_MAX); ++i) {
        EXPECT_EQ(props.GetProp(static_cast<Index>(i)), 0);
        EXPECT_FALSE(props.HasBaseProp(static_cast<Index>(i)));
    }
    props.AddProp(Index::ATK, 30);
    // The property already has a base, so this call changes nothing and reports nothing: 30 stays
    // and the record holds one entry.
    props.AddProp(Index::ATK, 99);
    EXPECT_EQ(props.GetProp(Index::ATK), 30);
    EXPECT_EQ(props.GetBaseProp(Index::ATK), 30);
    EXPECT_THAT(told, testing::ElementsAre(Change{Index::ATK, 30, 30}));
    EXPECT_THROW(props.AddProp(Index::None, 1), std::out_of_range);
    EXPECT_THROW(props.GetProp(Index::PROPT_MAX), std::out_of_range);
}

TEST_F(UnitPropTest, HitPointsChangeByAShareOfTheMaximum)
{
    // With no maximum present, the flat 50 becomes MAX_HP, and CUR_HP still has no base
    // afterwards.
    props.UpdateProp(Index::CUR_HP, 50, 1000);
    EXPECT_THAT(told, testing::ElementsAre(Change{Index::MAX_HP, 50, 50})) << "no maximum yet: it is made";
    EXPECT_FALSE(props.HasBaseProp(Index::CUR_HP));

    props.ResetBaseProp(Index::MAX_HP, 2000);
    props.AddProp(Index::CUR_HP, 1500);
    told.clear();
    // The last argument is in ten-thousandths, and for CUR_HP the share is of MAX_HP: 2000 * 1000
    // / 10000 = 200, plus the flat 50 gives 250, so 1500 becomes 1750.
    props.UpdateProp(Index::CUR_HP, 50, 1000);
    EXPECT_EQ(props.GetProp(Index::CUR_HP), 1750);
    props.UpdateProp(Index::DEF, 5, 0);
    // Other properties take the share of their own value: 5 * 0.5 - 20 = -17.5, which brings 5 to
    // -12.5.
    props.UpdateProp(Index::DEF, -20, 5000);
    EXPECT_EQ(props.GetProp(Index::DEF), -12.5F) << "5, then 2.5 - 20: nothing is clamped";
    EXPECT_THAT(told, testing::ElementsAre(Change{Index::CUR_HP, 1750, 250}, Change{Index::DEF, 5, 5},
                                           Change{Index::DEF, -12.5F, -17.5F}));
}

TEST_F(UnitPropTest, BaseChangesDropTheTemporaryOnes)
{
    struct Case {
        std::string_view name;
        std::function<void(UnitProp&)> act;
        float base, current;
        std::vector<Change> told;
    };
    // Each case starts from base 100 and current 120. Raising the base by 10 gives 110 for both
    // and reports the base's own delta of 10, although the current value fell. Resetting the base
    // reports 0, while resetting the value reports the real step, 90 - 120 = -30, and leaves the
    // base at 100.
    const Case cases[] = {
        {"raise the base",
         [](UnitProp& p) { p.UpdateBaseProp(Index::SPEED, 10); },
         110,
         110,
         {{Index::SPEED, 110, 10}}},
        {"reset the base", [](UnitProp& p) { p.ResetBaseProp(Index::SPEED, 80); }, 80, 80, {{Index::SPEED, 80, 0}}},
        {"reset the value",
         [](UnitProp& p) { p.ResetPropValue(Index::SPEED, 90); },
         100,
         90,
         {{Index::SPEED, 90, -30}}},
        {"remove", [](UnitProp& p) { p.RemoveProp(Index::SPEED); }, 0, 0, {}},
        {"clear", [](UnitProp& p) { p.ClearAllProps(); }, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AddProp ignores a property that already has a base, so without this the next case would
        // start from the last one's values.
        props.ClearAllProps();
        props.AddProp(Index::SPEED, 100);
        props.UpdateProp(Index::SPEED, 20, 0);
        told.clear();
        c.act(props);
        EXPECT_EQ(props.GetBaseProp(Index::SPEED), c.base);
        EXPECT_EQ(props.GetProp(Index::SPEED), c.current);
        EXPECT_EQ(told, c.told);
    }
    told.clear();
    // CRIT was never added in this test, so there is no base to raise and no value to reset.
    props.UpdateBaseProp(Index::CRIT, 5);
    props.ResetPropValue(Index::CRIT, 5);
    EXPECT_FALSE(props.HasBaseProp(Index::CRIT));
    EXPECT_TRUE(told.empty()) << "neither acts on an absent property";
}

} // namespace
