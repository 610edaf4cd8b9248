/*
 * Sets the server's clock and zone, moves time on by a frame or a new setting, and checks what
 * GameTime reports. Clock and zone belong to GameTime, not to a test, so each test sets both
 * before relying on them. Moments are offsets in seconds from kSunday. The first two tests read
 * dates and countdowns, as days, hours, minutes and seconds; the last two listen for the signals
 * of a new day or week.
 */
#include "game/net/GameTime.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"
#include "support/kit/KitTest.h"

using namespace TansyGame;
using Engine::Vector4Int;

namespace {

using GameTimeTest = Testing::KitTest;

/// Sunday 28 June 2026, 00:00 UTC.
constexpr int32_t kSunday = 1'782'604'800;
constexpr int32_t kHour = 3600;

} // namespace

TEST_F(GameTimeTest, CountsDownInTheServersZone)
{
    // 14:00 UTC is 22:00 at UTC+8, and a frame of 90 seconds makes it 22:01:30, which leaves
    // 1:58:30. The week ends with this Sunday, so it has the same left; the month still has the
    // 29th and 30th.
    GameTime::SetTimeZone(8 * kHour);
    GameTime::SetServerTime(kSunday + 14 * kHour);
    runtime->RunFrame(90);
    EXPECT_EQ(GameTime::GetServerDate().ToString(), "06/28/2026 22:01:30");
    EXPECT_EQ(GameTime::GetDayRefreshTime(), Vector4Int(0, 1, 58, 30));
    EXPECT_EQ(GameTime::GetWeekRefreshTime(), Vector4Int(0, 1, 58, 30));
    EXPECT_EQ(GameTime::GetMonthRefreshTime(), Vector4Int(2, 1, 58, 30));
    // The stamp is midnight UTC of the server's date, not the moment its day begins, which at
    // UTC+8 is eight hours earlier.
    EXPECT_EQ(GameTime::GetZeroTimeStamp(kSunday + 16 * kHour - 1), kSunday);
    EXPECT_EQ(GameTime::GetZeroTimeStamp(kSunday + 16 * kHour), kSunday + 24 * kHour);
    // 28 June 2026 is the 20,632nd day since 1970; at UTC+8 it ends at 16:00 UTC.
    EXPECT_EQ(GameTime::ServerDay(kSunday + 16 * kHour - 1), 20'632);
    EXPECT_EQ(GameTime::ServerDay(kSunday + 16 * kHour), 20'633);

    // This lands on Monday 00:00:00 exactly, where a full new week is left, not zero.
    runtime->RunFrame(2 * kHour - 90);
    EXPECT_EQ(GameTime::GetWeekRefreshTime(), Vector4Int(7, 0, 0, 0));
    EXPECT_EQ(GameTime::SplitTime(-5), Vector4Int());
    EXPECT_EQ(GameTime::SplitTime(INFINITY), Vector4Int());
    EXPECT_EQ(GameTime::GetDateTimeMonthLastDay({2028, 2, 3}).day(), 29);
}

// Near a midnight the server's date is a day ahead of UTC's, or a day behind, and each refresh counts to the server's.
TEST_F(GameTimeTest, TheRefreshesCountToTheServersMidnightsWhenUTCIsOnAnotherDay)
{
    struct Case {
        std::string_view name;
        int32_t zoneHours, utcHours;
        Vector4Int day, week, month;
    };
    const Case cases[] = {
        {"Wednesday 1 July 02:00, UTC's Tuesday 30 June", 8, 66, {0, 22, 0, 0}, {4, 22, 0, 0}, {30, 22, 0, 0}},
        {"Tuesday 30 June 21:00, UTC's Wednesday 1 July", -5, 74, {0, 3, 0, 0}, {5, 3, 0, 0}, {0, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTime::SetTimeZone(c.zoneHours * kHour);
        GameTime::SetServerTime(kSunday + c.utcHours * kHour);
        EXPECT_EQ(GameTime::GetDayRefreshTime(), c.day);
        EXPECT_EQ(GameTime::GetWeekRefreshTime(), c.week);
        EXPECT_EQ(GameTime::GetMonthRefreshTime(), c.month);
    }
}

TEST_F(GameTimeTest, AnnouncesEachNewDayAndWeekOnce)
{
    std::string heard;
    Sig().Main.TheNextDay.Add([&] { heard += 'D'; });
    Sig().Main.TheNextWeek.Add([&] { heard += 'W'; });
    GameTime::SetServerTime(kSunday - 72 * kHour);
    GameTime::SetTimeZone(0);
    for (const int32_t hours : {-1, 0, 23, 24, 25, 48}) {
        GameTime::SetServerTime(kSunday + hours * kHour);
        heard += '.';
    }
    // Each dot ends one setting. Saturday 23:00 is silent, though the clock stood at Thursday
    // before the zone was set; Sunday 00:00 brings D, Monday 00:00 DW and Tuesday 00:00 D.
    EXPECT_EQ(heard, ".D..DW..D.");
    EXPECT_EQ(log.Count(GameTime::kNextDayLine), 3);
    EXPECT_TRUE(log.errors().empty()) << "a new day is no error";
}

// A device that sleeps between two settings of the clock must still bring the resets of every day and week it missed,
// whatever the day of the month and of the week it wakes on.
TEST_F(GameTimeTest, ANewDayAndWeekAreAnnouncedHoweverLongTheClockWasAway)
{
    constexpr int32_t kDay = 24 * kHour;
    struct Case {
        std::string_view name;
        int32_t zoneHours;
        int32_t from, to;
        std::string_view heard;
    };
    // Comparing weekdays alone would miss "exactly seven days", and comparing days of the month
    // would miss 3 July to 3 August.
    const Case cases[] = {
        {"a later hour of the same day", 0, kDay + kHour, kDay + 23 * kHour, ""},
        {"Tuesday to Wednesday", 0, 2 * kDay + 10 * kHour, 3 * kDay + 9 * kHour, "D"},
        {"Sunday to Monday", 0, 23 * kHour, kDay + kHour, "DW"},
        {"Monday to the last second of its Sunday", 0, kDay, 8 * kDay - 1, "D"},
        {"exactly seven days", 0, 3 * kDay + 12 * kHour, 10 * kDay + 12 * kHour, "DW"},
        {"Wednesday to the next week's Thursday", 0, 3 * kDay, 11 * kDay, "DW"},
        {"3 July to 3 August", 0, 5 * kDay, 36 * kDay, "DW"},
        {"Thursday 31 December to Friday 1 January", 0, 186 * kDay, 187 * kDay, "D"},
        {"Sunday 31 December to Monday 1 January", 0, 918 * kDay - 1, 918 * kDay, "DW"},
        {"midnight in UTC, morning in the server's zone", 8, kDay - kHour, kDay + kHour, ""},
        {"the server's Monday, at 16:00 on Sunday in UTC", 8, 16 * kHour - 1, 16 * kHour, "DW"},
    };
    std::string heard;
    Sig().Main.TheNextDay.Add([&] { heard += 'D'; });
    Sig().Main.TheNextWeek.Add([&] { heard += 'W'; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameTime::SetTimeZone(c.zoneHours * kHour);
        GameTime::SetServerTime(kSunday + c.from);
        // The jump from the last case's end to this start may itself announce a day, so what was
        // heard is dropped here.
        heard.clear();
        GameTime::SetServerTime(kSunday + c.to);
        EXPECT_EQ(heard, c.heard);
    }
}
