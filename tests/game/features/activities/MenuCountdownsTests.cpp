// The countdown that a menu's button shows in place of its name: a fire pack's own close time after it began, the end
// of the menu's activity, or else the end of what its condition names: a competition's phase, the soonest offer
// or the rotating activity.

#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/CompetitionWire.h"
#include "devserver/wire/FireExpansionWire.h"
#include "devserver/wire/LoopActivityWire.h"
#include "devserver/wire/PushGiftWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetCompetition.h"
#include "game/features/activities/NetFireExpansion.h"
#include "game/features/activities/NetLoopActivity.h"
#include "game/features/lobby/NetPushGift.h"
#include "game/guides/UnlockManager.h"
#include "game/net/GameTime.h"
#include "game/tables/MainMenu.h"
#include "support/game/Tables.h"

#include <gtest/gtest.h>

using namespace TansyGame;
using namespace Testing;

namespace {

constexpr int32_t kNow = 1'700'000'000;

/// Menu 8 counts down the fire pack's hour from its beginning; menu 9 counts down activity 10, which the server runs.
/// Menus 11 to 15 name a condition that is not their countdown's kind, or lack its number: 11 and 13 competition group
/// 1 (whose run lasts 7200 s and the whole 9000 s), 12 the rotating activity, 14 and 15 activity 10; 16 the offers,
/// of which the first lasts two hours and the second three.
class MenuCountdownsTest : public ManagerTest {
protected:
    MenuCountdownsTest()
    {
        LoadTables({{"MainMenu", "id,shownameType,closetime,sp_cond,sp_value\n8,2,3600,6,0\n9,1,0,2,10\n"
                                 "11,2,0,7,1\n12,1,0,10,0\n13,2,3600,7,1\n14,0,0,2,10\n15,2,3600,2,10\n16,0,0,8,0\n"},
                    {"Push", "id,duration\n1,2\n2,3\n"},
                    {"Activity", "id,start_type\n10,0\n"},
                    {"Competition", "id,group,competitiontype\n5,1,1\n"},
                    {"CompetitionType", "id,joinTime,continueTime,endTime\n1,3600,7200,9000\n"}});
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kNow);
        NetFireExpansion::Create();
        NetActivityManager::Create();
        NetCompetition::Create();
        NetLoopActivity::Create();
        NetPushGift::Create();
    }
    ~MenuCountdownsTest() override
    {
        UnlockManager::Destroy();
        NetPushGift::Destroy();
        NetLoopActivity::Destroy();
        NetCompetition::Destroy();
        NetActivityManager::Destroy();
        NetFireExpansion::Destroy();
    }

    static int32_t Left(int32_t menu)
    {
        return UnlockManager::sharedInstance().GetLeftTime(DBConfig::MainMenu::Get(menu));
    }
};

TEST_F(MenuCountdownsTest, EachMenuCountsDownToTheEndOfItsOwnKind)
{
    EXPECT_EQ(Left(8), 3600) << "the fire pack not begun yet";
    Receive(Wire::G2U_FireExpansion{.gorup = 1, .time = kNow - 600});
    // The pack's hour is a span of moments, whatever the zone of the server's days.
    for (const int32_t zone : {0, 8 * 3600}) {
        GameTime::SetTimeZone(zone);
        GameTime::SetServerTime(kNow);
        EXPECT_EQ(Left(8), 3000) << zone;
        GameTime::SetServerTime(kNow + 3100);
        EXPECT_EQ(Left(8), 0) << zone;
    }

    GameTime::SetTimeZone(0);
    GameTime::SetServerTime(kNow);
    Receive(Wire::G2U_ActivityInfo{{{.id = 10, .beginTime = kNow - 10, .endTime = kNow + 500, .cfgId = 10}}});
    EXPECT_EQ(Left(9), 500);
}

TEST_F(MenuCountdownsTest, AMenuOfNoCountdownOfItsOwnCountsDownWhatItsConditionNames)
{
    Receive(Wire::G2U_ActivityInfo{{{.id = 10, .beginTime = kNow - 10, .endTime = kNow + 500, .cfgId = 10}}});
    Receive(Wire::G2U_Competition{{{.cfgId = 5, .beginTime = kNow - 100, .join = true}}});
    Receive(Wire::G2U_LoopActivityInfo{1, kNow + 700});
    // Offered an hour and ten minutes ago: the first has an hour left, the second 110 minutes.
    Receive(Wire::G2U_PushGiftInfo{
        .list = {{.cfgId = 1, .state = 1, .time = kNow - 3600}, {.cfgId = 2, .state = 1, .time = kNow - 4200}}});
    struct Case {
        int32_t menu, left;
    };
    for (const Case c : {Case{11, 7100}, Case{12, 700}, Case{13, 7100}, Case{14, 0}, Case{15, 0}, Case{16, 3600}}) {
        EXPECT_EQ(Left(c.menu), c.left) << c.menu;
    }
}

} // namespace
