/*
 * Answers a request's questions about time, other accounts and saves through the realm. Days,
 * weeks and months all derive from Unix seconds plus the realm's zone offset. Loaded state stays
 * in m_loaded until SaveChanges writes it back, and messages wait in the realm's outbox.
 */
#include "devserver/game/realm/Player.h"

#include "devserver/game/realm/Calendar.h"
#include "devserver/game/realm/Realm.h"

#include <chrono>

namespace DevServer {

using namespace Engine;

namespace {

constexpr int32_t kPlayerYearMonths = 12;

} // namespace

int32_t Player::now() const
{
    return m_realm.now();
}

int32_t Player::createdAt() const
{
    return static_cast<int32_t>(m_realm.store().CreationTime(m_userId));
}

int32_t Player::today() const
{
    return (now() + m_realm.timeZone()) / Calendar::kDaySeconds;
}

int32_t Player::secondOfDay() const
{
    return (now() + m_realm.timeZone()) % Calendar::kDaySeconds;
}

int32_t Player::nextMidnight() const
{
    return now() - secondOfDay() + Calendar::kDaySeconds;
}

int32_t Player::nextMonday() const
{
    // 0 on a Monday, which leads to the Monday seven days on. Day 0, a Thursday, gives 3, so the
    // next Monday is 4 days later.
    const int32_t dayOfWeek = (today() + Calendar::kDaysSinceMonday) % Calendar::kWeekDays;
    return now() - secondOfDay() + (Calendar::kWeekDays - dayOfWeek) * Calendar::kDaySeconds;
}

int32_t Player::dayOf(int32_t unixSeconds) const
{
    return (unixSeconds + m_realm.timeZone()) / Calendar::kDaySeconds;
}

int32_t Player::thisWeek() const
{
    return weekOf(now());
}

int32_t Player::weekOf(int32_t unixSeconds) const
{
    // The shift puts the turn of the week on Monday: day 3 gives 6 / 7 = 0, and day 4 gives 7 / 7
    // = 1.
    return (dayOf(unixSeconds) + Calendar::kDaysSinceMonday) / Calendar::kWeekDays;
}

int32_t Player::monthOf(int32_t unixSeconds) const
{
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{dayOf(unixSeconds)}}};
    // Consecutive across years: December 1970 is 23652 and January 1971 is 23653.
    return static_cast<int32_t>(date.year()) * kPlayerYearMonths + static_cast<int32_t>(unsigned{date.month()});
}

Random& Player::random() const
{
    return m_realm.m_random;
}

Player& Player::Other(int64_t userId) const
{
    return m_realm.player(userId);
}

std::vector<int64_t> Player::AllUserIds() const
{
    return m_realm.store().AllAccounts();
}

const std::string* Player::everyText() const
{
    return m_realm.m_everyText ? &*m_realm.m_everyText : nullptr;
}

Value Player::Load(std::string_view name) const
{
    return m_realm.store().Load(m_userId, name);
}

void Player::ForgetEverything()
{
    // Without this, SaveChanges could write the loaded structs back after their removal.
    // References that State gave out earlier are dangling from here on.
    m_loaded.clear();
    m_realm.store().RemoveSaves(m_userId);
}

void Player::SaveChanges() const
{
    for (const auto& [name, loaded] : m_loaded) {
        // Comparing written forms finds changes made through State's references without any
        // marking, and spares a write for structs that were only read.
        if (const Value state = loaded.write(loaded.state); state != loaded.saved) {
            m_realm.store().Save(m_userId, name, state);
        }
    }
}

void Player::Post(Packet packet) const
{
    m_realm.m_outbox.push_back({m_userId, std::move(packet)});
}

} // namespace DevServer
