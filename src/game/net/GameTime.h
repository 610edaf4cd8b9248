#pragma once

#include "engine/core/math/Vector4Int.h"
#include "kit/base/runtime/time/DateTime.h"

#include <string_view>

/// The game server's clock, in whole seconds since 1970. Days, weeks and months are those of the server's zone, never
/// the device's. A duration is (x days, y hours, z minutes, w seconds). Main thread only.
namespace TansyGame::GameTime {

constexpr int32_t DAY_SECONDS = 86400;
constexpr int32_t HOUR_SECONDS = 3600;
constexpr int32_t MINUTE_SECONDS = 60;
constexpr int32_t HOUR_MINUTES = 60;
/// The interval of a timer that follows the clock second by second.
constexpr float kSecondTick = 1.0F;
/// What the clock logs when it finds that a day, and then a week, has begun.
constexpr std::string_view kNextDayLine = "跨天了";
constexpr std::string_view kNextWeekLine = "跨周了";

/// The server's offset from UTC in seconds; -1 until a login has told it.
int32_t timeZone();
void SetTimeZone(int32_t timeZone);

/// Sets the clock, and checks for a new day.
void SetServerTime(int32_t time);
/// Emits `TheNextDay`, and then `TheNextWeek`, when a day or a week has begun since the last check, however long ago.
void CheckNextDay();

int32_t GetServerTime(bool useTimeZone);
OrvenKit::DateTime GetServerDate();
OrvenKit::DateTime GetDateTimeByTime(int32_t timeStamp, bool isUseTimeZone);
/// The start of the server's day that holds this UTC time, with the zone's offset added.
int32_t GetZeroTimeStamp(int32_t timeStamp);
/// The number of the server's day that holds a moment of UTC time: the days since 1970 in the server's zone.
int32_t ServerDay(int32_t utcSeconds);
/// Monday 1 to Sunday 7, of a time that has the zone's offset added.
int32_t GetWeekByTime(int32_t time);
OrvenKit::DateTime GetDateTimeMonthLastDay(OrvenKit::DateTime date);

/// The seconds until midnight: 1 to 86400.
int32_t GetNow2ZeroTimeSec();
/// The time until midnight, until Monday, and until the first of the next month.
Engine::Vector4Int GetDayRefreshTime();
Engine::Vector4Int GetWeekRefreshTime();
Engine::Vector4Int GetMonthRefreshTime();

/// Less than nothing counts as nothing.
Engine::Vector4Int SplitTime(int32_t sec);
Engine::Vector4Int SplitTime(float sec);

} // namespace TansyGame::GameTime
