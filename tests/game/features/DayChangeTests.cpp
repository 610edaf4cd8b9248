#include "game/features/ManagerTest.h"
#include "game/features/activities/NetActivityManager.h"
#include "game/features/lobby/NetGoldTree.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/lobby/NetSignIn.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/social/NetArena.h"
#include "game/features/stages/NetDailyStage.h"
#include "game/features/stages/NetStage.h"
#include "game/features/tasks/NetTask.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"

using namespace TansyGame;

namespace {

using DayChange = Testing::ManagerTest;

struct Manager {
    std::string_view name;
    void (*create)();
    void (*destroy)();
};

template <class T>
Manager Of(std::string_view name)
{
    return {name, [] { T::Create(); }, [] { T::Destroy(); }};
}

// A destroyed manager keeps its memory for a call that is under way; a change of day that still reached it would run
// on a manager with no connection and no player.
TEST_F(DayChange, EveryManagerThatHearsTheNextDayStopsWhenItEnds)
{
    const Manager managers[] = {
        Of<NetPlayer>("NetPlayer"), Of<NetArena>("NetArena"),           Of<NetShop>("NetShop"),
        Of<NetSignIn>("NetSignIn"), Of<NetGoldTree>("NetGoldTree"),     Of<NetTask>("NetTask"),
        Of<NetStage>("NetStage"),   Of<NetDailyStage>("NetDailyStage"), Of<NetActivityManager>("NetActivityManager"),
    };
    auto& day = Sig().Main.TheNextDay;
    auto& week = Sig().Main.TheNextWeek;
    for (const Manager& manager : managers) {
        SCOPED_TRACE(manager.name);
        const int32_t days = day.count();
        const int32_t weeks = week.count();
        manager.create();
        EXPECT_EQ(day.count(), days + 1);
        manager.destroy();
        EXPECT_EQ(day.count(), days);
        EXPECT_EQ(week.count(), weeks);
    }
}

} // namespace
