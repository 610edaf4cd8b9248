#pragma once

#include "engine/core/Application.h"
#include "kit/base/Kit.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace OrvenKit {

/// A stack of wishes for the engine's loading priority, of which the newest holds. Main thread only.
namespace EngineUtils::BackgroundLoadingPriority {

/// How a pushed priority combines with the one below it. The entry keeps the priority that was asked for.
enum class Mode : int32_t { Replace, Min, Max };

/// Names one entry, and tests true while that is on the stack. Dropping a key leaves its entry there.
class Key {
public:
    Key() = default;
    explicit Key(uint64_t id) : m_id(id) {}

    uint64_t id() const { return m_id; }
    explicit operator bool() const;

    /// Pops the entry if it is still there.
    void Dispose();

private:
    uint64_t m_id = 0;
};

/// On an empty stack both push an entry, which stays.
LoadingPriority current();
void SetCurrent(LoadingPriority priority);

/// These return the entry's key and the priority that the engine now has. A 17th entry pushes out the oldest.
std::pair<Key, LoadingPriority> Push();
std::pair<Key, LoadingPriority> Push(LoadingPriority priority, Mode mode = Mode::Replace);

/// Changes an entry where it lies. False for a stale key.
bool Set(Key key, LoadingPriority priority);
/// True and the entry's priority; for a stale key, false and the engine's.
std::pair<bool, LoadingPriority> Pop(Key key);

} // namespace EngineUtils::BackgroundLoadingPriority

/// The priorities of an asynchronous load.
struct EnginePriority {
    static EnginePriority current() { return {0, EngineUtils::BackgroundLoadingPriority::current()}; }
    static EnginePriority GetCurrent(std::optional<EnginePriority> priority)
    {
        return priority ? *priority : current();
    }

    int32_t asyncPriority = 0;
    LoadingPriority threadPriority = LoadingPriority::Normal;
};

} // namespace OrvenKit
