/*
 * Keeps one shared copy of each text behind a single mutex. The deque owns the bytes and the set
 * of views finds them, so Clear can empty the set while earlier views stay valid.
 */
#include "game/tables/runtime/UniqueString.h"

#include "engine/core/Text.h"
#include "kit/base/pools/Immortal.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_set>

namespace DBConfig::UniqueString {

namespace {

struct Pool {
    std::mutex mutex;
    // A deque does not move its elements when it grows at the end, which the views rely on.
    std::deque<std::string> storage;
    std::unordered_set<std::string_view> strings;
};

Pool& pool()
{
    return OrvenKit::Immortal<Pool>();
}

} // namespace

std::string_view Intern(std::string_view text)
{
    if (text.empty()) {
        return "";
    }
    std::unique_lock lock(pool().mutex);
    if (const auto found = pool().strings.find(text); found != pool().strings.end()) {
        return *found;
    }
    // Checked on a miss only. The mutex is not recursive, so it is released before the nested
    // call.
    if (!Engine::Text::IsValidUtf8(text)) {
        lock.unlock();
        return Intern(Engine::Text::Repaired(text));
    }
    return *pool().strings.insert(pool().storage.emplace_back(text)).first;
}

bool IsInterned(std::string_view text)
{
    const std::lock_guard lock(pool().mutex);
    const auto found = pool().strings.find(text);
    // Compares addresses, so a copy handed out before Clear no longer counts.
    return found != pool().strings.end() && found->data() == text.data();
}

void Clear()
{
    const std::lock_guard lock(pool().mutex);
    pool().strings.clear();
}

void TrimExcess()
{
    const std::lock_guard lock(pool().mutex);
    pool().strings.rehash(0);
}

} // namespace DBConfig::UniqueString
