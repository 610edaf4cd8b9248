#include "game/battle/combat/MapEffectUtility.h"
#include "kit/base/runtime/text/Format.h"

#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/battle/timeline/TimeLineController.h"
#include "game/units/UnitPropType.h"
#include "support/game/EmptyFlowBattle.h"

#include <gmock/gmock.h>

namespace TansyGame {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Map 1's time-line waits far beyond the test. Rows 5 and 6 give every new monster a buff and an effect, row 7 adds
// 40 and 15% to their health, row 8 names no buff, and row 9 no property.
const Testing::InlineTables kTables{
    {"Maps", "id,timeline_group\n1,5"},
    {"MapsTimeline", "id,group,monster_id,monster_base,time_start,time_end\n31,5,11,3,600000,900000"},
    {"Monster", "id\n11"},
    {"MonsterProp", "id\n3"},
    {"MapsEffect", "id,type,value_1,value_2,value_3\n5,5,301,,\n6,6,401,,\n7,7,102,40,15\n8,5,0,,\n9,7,9999,40,15"},
};

/// A battle of map 1, entered, with an empty flow.
class MapEffectUtilityTest : public Testing::EmptyFlowBattleTest {
protected:
    MapEffectUtilityTest() : EmptyFlowBattleTest(kTables)
    {
        auto args = MakeShared<BattleArgs>();
        args->type = BattleArgs::Type::Main;
        args->mapId = 1;
        Enter(args);
    }

    const TimeLineController& timeLine() const { return *scene->mapCtr()->curTimeLine(); }
};

TEST_F(MapEffectUtilityTest, RowsGiveTheTimeLinesMonstersTheirBuffsEffectsAndProperties)
{
    for (const int32_t id : {0, 999999, 5, 6, 7, 7, 8, 9}) {
        MapEffectUtility::AddMapEffect(id);
    }
    EXPECT_EQ(log.Take(StringUtils::Format(MapEffectUtility::kNoRowLine, 999999)), 1);
    EXPECT_THAT(timeLine().buffs(), ElementsAre(301));
    EXPECT_THAT(timeLine().effects(), ElementsAre(401));
    EXPECT_THAT(timeLine().bossPassives(), IsEmpty());

    // Twice the same row adds up; a number that maps to no property changes none.
    ASSERT_EQ(timeLine().propList().Count(), 1);
    const MonsterPropData* health = timeLine().propList().Find(static_cast<int32_t>(UnitPropTypeMapping::ToIndex(102)));
    ASSERT_TRUE(health);
    EXPECT_FLOAT_EQ(health->value, 80);
    EXPECT_FLOAT_EQ(health->percent, 30);
}

} // namespace
} // namespace TansyGame
