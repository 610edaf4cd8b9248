#include "game/net/GameTime.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "game/signals/MainSignals.h"
#include "game/signals/Sig.h"

#include <chrono>

namespace TansyGame::GameTime {

using namespace OrvenKit;

namespace {

constexpr int32_t kUnknown = -1;
constexpr int32_t kWeekDays = 7;

struct GameTimeState {
    int32_t serverTime = 0;
    int32_t lastSystemTime = 0;
    /// The server's day and week of the last check, counted whole from a Monday.
    int32_t curDay = kUnknown;
    int32_t week = kUnknown;
    int32_t timeZone = kUnknown;
};

GameTimeState& gameTimeState()
{
    return Service<GameTimeState>();
}

int32_t SystemSeconds()
{
    return ToInt32(Time::unscaledNow());
}

int32_t SecondsIntoDay(DateTime date)
{
    return date.hour() * HOUR_SECONDS + date.minute() * MINUTE_SECONDS + date.second();
}

/// The server's days since 1 January of the year 1, a Monday, so that every seven of them make one of its weeks.
int32_t ServerDaysFromMonday()
{
    return static_cast<int32_t>(GetServerDate().ticks() / DateTime::kTicksPerDay);
}

Vector4Int UntilMidnightAfter(int32_t days)
{
    return SplitTime(days * DAY_SECONDS + GetNow2ZeroTimeSec());
}

} // namespace

int32_t timeZone()
{
    return gameTimeState().timeZone;
}

void SetTimeZone(int32_t timeZone)
{
    gameTimeState().timeZone = timeZone;
}

void SetServerTime(int32_t time)
{
    gameTimeState().serverTime = time;
    gameTimeState().lastSystemTime = SystemSeconds();
    CheckNextDay();
}

void CheckNextDay()
{
    if (timeZone() == kUnknown) {
        return;
    }
    // Counted whole rather than by the day of the month and of the week, so that a clock set again a month or a week
    // later, as after a device has slept, still brings the day's and the week's resets.
    const int32_t day = ServerDaysFromMonday();
    const int32_t week = day / kWeekDays;
    const int32_t lastDay = std::exchange(gameTimeState().curDay, day);
    const int32_t lastWeek = std::exchange(gameTimeState().week, week);
    if (lastDay == kUnknown || lastDay == day) {
        return;
    }
    // A new day is an ordinary event, which the refreshes that follow the signal rely on.
    Log::Info(kNextDayLine);
    Sig().Main.TheNextDay.Raise();
    if (week != lastWeek) {
        Log::Info(kNextWeekLine);
        Sig().Main.TheNextWeek.Raise();
    }
}

int32_t GetServerTime(bool useTimeZone)
{
    return (useTimeZone ? timeZone() : 0) + gameTimeState().serverTime + SystemSeconds() -
           gameTimeState().lastSystemTime;
}

DateTime GetServerDate()
{
    return GetDateTimeByTime(GetServerTime(false), true);
}

DateTime GetDateTimeByTime(int32_t timeStamp, bool isUseTimeZone)
{
    const int32_t seconds = timeStamp + (isUseTimeZone ? timeZone() : 0);
    return DateTime(DateTime::kUnixEpochTicks + seconds * DateTime::kTicksPerSecond);
}

int32_t GetZeroTimeStamp(int32_t timeStamp)
{
    return timeStamp + timeZone() - SecondsIntoDay(GetDateTimeByTime(timeStamp, true));
}

int32_t ServerDay(int32_t utcSeconds)
{
    return GetZeroTimeStamp(utcSeconds) / DAY_SECONDS;
}

int32_t GetWeekByTime(int32_t time)
{
    // Ticks count from a Monday.
    return static_cast<int32_t>(GetDateTimeByTime(time, false).ticks() / DateTime::kTicksPerDay % kWeekDays) + 1;
}

DateTime GetDateTimeMonthLastDay(DateTime date)
{
    const auto last = std::chrono::year(date.year()) / date.month() / std::chrono::last;
    return {date.year(), date.month(), static_cast<int32_t>(static_cast<unsigned>(last.day()))};
}

int32_t GetNow2ZeroTimeSec()
{
    return DAY_SECONDS - SecondsIntoDay(GetServerDate());
}

Vector4Int GetDayRefreshTime()
{
    return UntilMidnightAfter(0);
}

Vector4Int GetWeekRefreshTime()
{
    return UntilMidnightAfter(kWeekDays - GetWeekByTime(GetServerTime(true)));
}

Vector4Int GetMonthRefreshTime()
{
    const DateTime today = GetServerDate();
    return UntilMidnightAfter(GetDateTimeMonthLastDay(today).day() - today.day());
}

Vector4Int SplitTime(int32_t sec)
{
    sec = std::max(sec, 0);
    return {sec / DAY_SECONDS, sec % DAY_SECONDS / HOUR_SECONDS, sec % HOUR_SECONDS / MINUTE_SECONDS,
            sec % MINUTE_SECONDS};
}

Vector4Int SplitTime(float sec)
{
    return SplitTime(std::isinf(sec) ? 0 : ToInt32(sec));
}

} // namespace TansyGame::GameTime
