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
    GameTime::SetTimeZone(8 * kHour);
    GameTime::SetServerTime(kSunday + 14 * kHour);
    runtime->RunFrame(90);
    EXPECT_EQ(GameTime::GetServerDate().ToString(), "06/28/2026 22:01:30");
    EXPECT_EQ(GameTime::GetDayRefreshTime(), Vector4Int(0, 1, 58, 30));
    EXPECT_EQ(GameTime::GetWeekRefreshTime(), Vector4Int(0, 1, 58, 30));
    EXPECT_EQ(GameTime::GetMonthRefreshTime(), Vector4Int(2, 1, 58, 30));
    EXPECT_EQ(GameTime::GetZeroTimeStamp(kSunday + 16 * kHour - 1), kSunday);
    EXPECT_EQ(GameTime::GetZeroTimeStamp(kSunday + 16 * kHour), kSunday + 24 * kHour);
    // 28 June 2026 is the 20,632nd day since 1970; at UTC+8 it ends at 16:00 UTC.
    EXPECT_EQ(GameTime::ServerDay(kSunday + 16 * kHour - 1), 20'632);
    EXPECT_EQ(GameTime::ServerDay(kSunday + 16 * kHour), 20'633);

    runtime->RunFrame(2 * kHour - 90);
    EXPECT_EQ(GameTime::GetWeekRefreshTime(), Vector4Int(7, 0, 0, 0));
    EXPECT_EQ(GameTime::SplitTime(-5), Vector4Int());
    EXPECT_EQ(GameTime::SplitTime(INFINITY), Vector4Int());
    EXPECT_EQ(GameTime::GetDateTimeMonthLastDay({2028, 2, 3}).day(), 29);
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
    EXPECT_EQ(heard, ".D..DW..D.");
    EXPECT_EQ(log.Count(GameTime::kNextDayLine), 3);
    EXPECT_TRUE(log.errors().empty()) << "a new day is no error";
}
