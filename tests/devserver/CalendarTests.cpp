#include "devserver/game/realm/Player.h"
#include "devserver/game/realm/Realm.h"

#include <gtest/gtest.h>

using namespace DevServer;

namespace {

// The times are worked out from the calendar: 2027-01-04 was a Monday.
TEST(Calendar, TheDayTurnsAtTheServersMidnightAndTheWeekOnItsMonday)
{
    struct Case {
        std::string_view when;
        int32_t now, timeZone, nextMidnight, nextMonday;
    };
    const Case cases[] = {
        {"Monday 00:00, which begins a week", 1799020800, 0, 1799107200, 1799625600},
        {"Sunday 23:59:59", 1799020799, 0, 1799020800, 1799020800},
        {"Wednesday noon", 1799236800, 0, 1799280000, 1799625600},
        {"Monday 00:00 eight hours east, Sunday 16:00 in UTC", 1798992000, 8 * 3600, 1799078400, 1799596800},
        {"Sunday 23:59:59 in UTC, Monday 07:59:59 eight hours east", 1799020799, 8 * 3600, 1799078400, 1799596800},
    };
    const Features none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Realm realm({.clock = [&c] { return int64_t{c.now} * 1000; }, .timeZone = c.timeZone}, none);
        realm.Transact([&realm, &c] {
            const Player& player = realm.player(realm.CreateAccount());
            EXPECT_EQ(player.nextMidnight(), c.nextMidnight);
            EXPECT_EQ(player.nextMonday(), c.nextMonday);
        });
    }
}

} // namespace
