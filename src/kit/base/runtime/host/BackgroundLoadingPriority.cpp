/*
 * Keeps the requested priorities in a map under rising ids, so the last entry is the newest, and
 * passes the one that holds on to the engine. Push hands out the key by which Set and Pop later
 * find the entry.
 */
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"

#include "engine/core/Service.h"
#include "kit/base/logging/UDebug.h"

#include <algorithm>
#include <map>

namespace OrvenKit::EngineUtils::BackgroundLoadingPriority {
namespace {

constexpr size_t kBackgroundLoadingPriorityMaxEntries = 16;

/// By id, which is the order of pushing.
struct Stack : std::map<uint64_t, LoadingPriority> {
    // With no entries this is the engine's own value, so popping the last entry leaves the
    // engine's priority as it is.
    LoadingPriority top() const { return empty() ? Application::loadingPriority() : rbegin()->second; }
};

// Raised before use, so ids start at 1 and the 0 of a default key never names an entry.
uint64_t g_lastId = 0;

} // namespace

Key::operator bool() const
{
    return Service<Stack>().contains(m_id);
}

void Key::Dispose()
{
    // The key is cleared before the pop, so a second call does nothing.
    Pop(std::exchange(*this, {}));
}

LoadingPriority current()
{
    const Stack& stack = Service<Stack>();
    return stack.empty() ? Push(stack.top()).second : stack.top();
}

void SetCurrent(LoadingPriority priority)
{
    if (const Stack& stack = Service<Stack>(); stack.empty()) {
        Push(priority);
    } else {
        Set(Key(stack.rbegin()->first), priority);
    }
}

std::pair<Key, LoadingPriority> Push()
{
    return Push(current());
}

std::pair<Key, LoadingPriority> Push(LoadingPriority priority, Mode mode)
{
    Stack& stack = Service<Stack>();
    LoadingPriority applied = priority;
    if (mode != Mode::Replace) {
        // The entry below must be read before the new one is stored, as top() would then return
        // the new one.
        applied = mode == Mode::Min ? std::min(priority, stack.top()) : std::max(priority, stack.top());
    }
    const Key key(++g_lastId);
    stack[key.id()] = priority;
    Application::SetLoadingPriority(applied);
    if (!UDebug::Ensure(stack.size() <= kBackgroundLoadingPriorityMaxEntries,
                        "BackgroundLoadingPriority stack overflow!")) {
        // The lowest id is the oldest entry; its key tests false from now on.
        stack.erase(stack.begin());
    }
    return {key, applied};
}

bool Set(Key key, LoadingPriority priority)
{
    if (!key) {
        return false;
    }
    Stack& stack = Service<Stack>();
    stack[key.id()] = priority;
    // A change further down reaches the engine only when the entries above it are popped.
    if (key.id() == stack.rbegin()->first) {
        Application::SetLoadingPriority(priority);
    }
    return true;
}

std::pair<bool, LoadingPriority> Pop(Key key)
{
    // A stale key pops nothing: popping the newest entry in its place would end the wish of another phase.
    if (!key) {
        return {false, Application::loadingPriority()};
    }
    Stack& stack = Service<Stack>();
    // The check above guarantees a node here; mapped() on an empty one is undefined.
    const LoadingPriority popped = stack.extract(key.id()).mapped();
    Application::SetLoadingPriority(stack.top());
    return {true, popped};
}

} // namespace OrvenKit::EngineUtils::BackgroundLoadingPriority
