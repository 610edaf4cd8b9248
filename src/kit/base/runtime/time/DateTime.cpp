#include "kit/base/runtime/time/DateTime.h"

#include "engine/core/Clock.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace OrvenKit {
namespace {

namespace chrono = std::chrono;

constexpr int64_t kUnixEpochDays = DateTime::kUnixEpochTicks / DateTime::kTicksPerDay;
constexpr int64_t kDaysToYear10000 = 3'652'059;
constexpr size_t kTickDecimals = 7;

chrono::year_month_day DateOf(int64_t ticks)
{
    return chrono::sys_days(chrono::days(ticks / DateTime::kTicksPerDay - kUnixEpochDays));
}

int64_t TicksOf(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    const auto within = [](int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; };
    const chrono::year_month_day date = chrono::year(year) / month / day;
    if (!within(year, 1, 9999) || !within(month, 1, 12) || !within(day, 1, 31) || !date.ok() || !within(hour, 0, 23) ||
        !within(minute, 0, 59) || !within(second, 0, 59)) {
        throw std::out_of_range("No such date and time.");
    }
    const int64_t days = chrono::sys_days(date).time_since_epoch().count() + kUnixEpochDays;
    return (((days * 24 + hour) * 60 + minute) * 60 + second) * DateTime::kTicksPerSecond;
}

std::string FieldText(DateTime time, char field, size_t width)
{
    const auto padded = [](int64_t value, size_t digits) { return fmt::format("{:0{}}", value, digits); };
    switch (field) {
    case 'y':
        return padded(width <= 2 ? time.year() % 100 : time.year(), width);
    case 'M':
        return padded(time.month(), width);
    case 'd':
        return padded(time.day(), width);
    case 'H':
        return padded(time.hour(), width);
    case 'm':
        return padded(time.minute(), width);
    case 's':
        return padded(time.second(), width);
    case 'f':
        return padded(time.ticks() % DateTime::kTicksPerSecond, kTickDecimals).substr(0, width);
    default:
        return std::string(width, field);
    }
}

} // namespace

DateTime::DateTime(int64_t ticks) : m_ticks(ticks)
{
    if (ticks < 0 || ticks >= kDaysToYear10000 * kTicksPerDay) {
        throw std::out_of_range("The date is outside the years 1 to 9999.");
    }
}

DateTime::DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
    : m_ticks(TicksOf(year, month, day, hour, minute, second))
{}

DateTime DateTime::UtcNow()
{
    return DateTime(kUnixEpochTicks + Engine::Clock::UnixMilliseconds() * kTicksPerMillisecond);
}

int32_t DateTime::year() const
{
    return static_cast<int32_t>(DateOf(m_ticks).year());
}

int32_t DateTime::month() const
{
    return static_cast<int32_t>(static_cast<unsigned>(DateOf(m_ticks).month()));
}

int32_t DateTime::day() const
{
    return static_cast<int32_t>(static_cast<unsigned>(DateOf(m_ticks).day()));
}

DateTime DateTime::ToLocalTime() const
{
    return AddTicks(Engine::Clock::UtcOffsetSeconds() * kTicksPerSecond);
}

std::string DateTime::ToString(std::string_view pattern) const
{
    std::string text;
    AppendTo(text, pattern);
    return text;
}

void DateTime::AppendTo(std::string& out, std::string_view pattern) const
{
    if (pattern.empty()) {
        pattern = "MM/dd/yyyy HH:mm:ss";
    }
    while (!pattern.empty()) {
        const size_t run = std::min(pattern.find_first_not_of(pattern.front()), pattern.size());
        out += FieldText(*this, pattern.front(), run);
        pattern.remove_prefix(run);
    }
}

DateTime Utils::UnixTimeTicksToDateTime(int64_t ticks)
{
    return DateTime(DateTime::kUnixEpochTicks + ticks).ToLocalTime();
}

DateTime Utils::UnixTimeMSToDateTime(int64_t ms)
{
    return UnixTimeTicksToDateTime(UnixTimeMSToTicks(ms));
}

std::string Utils::GetFormatedLocalTime()
{
    return DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss");
}

} // namespace OrvenKit
