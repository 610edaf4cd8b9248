#pragma once

#include <cstdint>

/// The lengths of the server's days and weeks. Its days begin at its midnight, in the zone that the realm keeps, and
/// its weeks on Monday; `Player` counts them (`today`, `thisWeek`) and tells when they turn (`nextMidnight`,
/// `nextMonday`).
namespace DevServer::Calendar {

constexpr int32_t kDaySeconds = 24 * 60 * 60;
constexpr int32_t kWeekDays = 7;
/// The first day of the count, 1 January 1970, was a Thursday.
constexpr int32_t kDaysSinceMonday = 3;

} // namespace DevServer::Calendar
