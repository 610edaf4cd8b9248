/*
 * Checks where the server's days, weeks and months turn when its time zone is not UTC. For each
 * case a realm is made whose clock stands still at a chosen second, and an account's player is
 * asked for its calendar. The expected times are fixed numbers, not worked out by the code under
 * test.
 */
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
    // Standing on a midnight, the next one is a whole day on: 1799020800 + 86400 is 1799107200,
    // and the next Monday is 604800 later. Eight hours east the same Monday begins 28800 seconds
    // sooner, at 1798992000.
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
        // The clock counts milliseconds. The seconds are widened first, since 1799020800 * 1000
        // does not fit 32 bits.
        Realm realm({.clock = [&c] { return int64_t{c.now} * 1000; }, .timeZone = c.timeZone}, none);
        realm.Transact([&realm, &c] {
            const Player& player = realm.player(realm.CreateAccount());
            EXPECT_EQ(player.nextMidnight(), c.nextMidnight);
            EXPECT_EQ(player.nextMonday(), c.nextMonday);
        });
    }
}

// 2027-01-04 00:00 eight hours east is 1798992000, a Sunday's 16:00 in UTC; 2027-02-01 00:00 there is 1801411200.
TEST(Calendar, EachCountOfDaysWeeksAndMonthsTurnsAtTheServersOwnMidnight)
{
    struct Case {
        std::string_view turn;
        int32_t at;
        bool week, month;
    };
    // The first of February is 28 days after the fourth of January, so it is a Monday too and
    // turns both counts.
    const Case cases[] = {
        {"Monday's midnight", 1798992000, true, false},
        {"Tuesday's midnight", 1798992000 + 86400, false, false},
        {"the first of February's midnight, a Monday", 1801411200, true, true},
    };
    const Features none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        // The clock stands on the last second before the turn, so `today()` is the day that ends
        // and the turn itself falls into the next.
        const int32_t before = c.at - 1;
        Realm realm({.clock = [before] { return int64_t{before} * 1000; }, .timeZone = 8 * 3600}, none);
        realm.Transact([&realm, &c, before] {
            const Player& player = realm.player(realm.CreateAccount());
            EXPECT_EQ(player.dayOf(before), player.today());
            EXPECT_EQ(player.dayOf(c.at), player.today() + 1);
            EXPECT_EQ(player.weekOf(before), player.thisWeek());
            EXPECT_EQ(player.weekOf(c.at) != player.weekOf(before), c.week);
            EXPECT_EQ(player.monthOf(c.at) != player.monthOf(before), c.month);
        });
    }
}

} // namespace
