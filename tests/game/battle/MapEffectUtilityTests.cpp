/*
 * Adds three map effects by id, of which one exists, and reads the log to see which were applied.
 */
#include "game/battle/combat/MapEffectUtility.h"

#include "support/game/Tables.h"
#include "support/kit/KitTest.h"

namespace TansyGame {
namespace {

class MapEffectUtilityTest : public Testing::KitTest {};

TEST_F(MapEffectUtilityTest, AMissingRowIsLoggedAndTheRestStillApplies)
{
    Testing::LoadTables({{"MapsEffect", "id,type,value_1\n5,5,301"}});
    // Id 0 means no effect and passes without a log line, unlike the unknown id.
    for (const int32_t id : {0, 999999, 5}) {
        MapEffectUtility::AddMapEffect(id);
    }
    EXPECT_EQ(log.Take("战斗Effect不存在:999999"), 1);
    EXPECT_NE(LogFileText().find("添加战斗Effect:5"), std::string::npos);
    EXPECT_EQ(LogFileText().find("添加战斗Effect:0"), std::string::npos);
}

} // namespace
} // namespace TansyGame
