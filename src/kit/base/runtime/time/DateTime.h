#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace OrvenKit {

/// A calendar date and a time of day, in whichever zone its maker chose. Counts ticks of 100 ns from 0001-01-01.
class DateTime {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    /// 1601-01-01, where file times start.
    static constexpr int64_t kFileTimeEpochTicks = 504'911'232'000'000'000;

    constexpr DateTime() = default;
    /// Both throw std::out_of_range for a date that does not exist or lies outside the years 1 to 9999.
    explicit DateTime(int64_t ticks);
    DateTime(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0);

    /// Both read the engine's clock.
    static DateTime UtcNow();
    static DateTime Now() { return UtcNow().ToLocalTime(); }

    int64_t ticks() const { return m_ticks; }
    /// In 100 ns since 1601-01-01 of the same zone: of a UtcNow(), the file time of the system's clock.
    int64_t ToFileTime() const { return m_ticks - kFileTimeEpochTicks; }
    int32_t year() const;
    int32_t month() const;
    int32_t day() const;
    int32_t hour() const { return static_cast<int32_t>(m_ticks / kTicksPerHour % 24); }
    int32_t minute() const { return static_cast<int32_t>(m_ticks / kTicksPerMinute % 60); }
    int32_t second() const { return static_cast<int32_t>(m_ticks / kTicksPerSecond % 60); }

    DateTime AddTicks(int64_t ticks) const { return DateTime(m_ticks + ticks); }
    /// Takes this for UTC and gives the same moment in the device's zone.
    DateTime ToLocalTime() const;

    /// Runs of y, M, d, H, m and s give that field in at least so many digits ("yy": the last two), and a run of f
    /// gives decimals of the second. Other characters stand for themselves. By default "MM/dd/yyyy HH:mm:ss".
    std::string ToString(std::string_view pattern = {}) const;
    /// The same text appended to `out`, which takes from the heap only when it has no room for it.
    void AppendTo(std::string& out, std::string_view pattern = {}) const;

    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    int64_t m_ticks = 0;
};

namespace Utils {

constexpr int64_t UnixTimeMSToTicks(int64_t ms)
{
    return ms * DateTime::kTicksPerMillisecond;
}

/// These give local time.
DateTime UnixTimeTicksToDateTime(int64_t ticks);
DateTime UnixTimeMSToDateTime(int64_t ms);
/// "2024-03-05 14:07:09".
std::string GetFormatedLocalTime();

} // namespace Utils
} // namespace OrvenKit
