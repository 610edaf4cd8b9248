// The countdown that a menu's button shows in place of its name: a fire pack's own close time after it began, or the
// end of the menu's activity.

#include "devserver/wire/ActivityWire.h"
#include "devserver/wire/FireExpansionWire.h"
#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/activities/NetFireExpansion.h"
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
class MenuCountdownsTest : public ManagerTest {
protected:
    MenuCountdownsTest()
    {
        LoadTables({{"MainMenu", "id,shownameType,closetime,sp_cond,sp_value\n8,2,3600,6,0\n9,1,0,2,10\n"},
                    {"Activity", "id,start_type\n10,0\n"}});
        GameTime::SetTimeZone(0);
        GameTime::SetServerTime(kNow);
        NetFireExpansion::Create();
        NetActivityManager::Create();
    }
    ~MenuCountdownsTest() override
    {
        UnlockManager::Destroy();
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
    EXPECT_EQ(Left(8), 3000);
    GameTime::SetServerTime(kNow + 3100);
    EXPECT_EQ(Left(8), 0);

    GameTime::SetServerTime(kNow);
    Receive(Wire::G2U_ActivityInfo{{{.id = 10, .beginTime = kNow - 10, .endTime = kNow + 500, .cfgId = 10}}});
    EXPECT_EQ(Left(9), 500);
}

} // namespace
