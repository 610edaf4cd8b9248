#pragma once

#include "engine/entities/EntityStore.h"

#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

/// Changes to make later, when no query is being walked. Jobs may record into one side by side: the commands are played
/// in the order in which one thread would have recorded them. A command on an entity that is gone does nothing.
class EntityCommands {
public:
    void Destroy(Entity entity);
    void SetEnabled(Entity entity, bool enabled);

    /// Adds the component, or replaces the one that is there.
    template <class T>
    void Add(Entity entity, T component = {})
    {
        Record(entity, [component](EntityStore& store, Entity target) { store.Add(target, component); });
    }

    /// Replaces the component if the entity still has it.
    template <class T>
    void Set(Entity entity, T component)
    {
        Record(entity, [component](EntityStore& store, Entity target) {
            if (store.Has<T>(target)) {
                store.Set(target, component);
            }
        });
    }

    template <class... T>
    void Remove(Entity entity)
    {
        Record(entity, [](EntityStore& store, Entity target) { store.Remove<T...>(target); });
    }

    /// Any other change to an entity, such as cloning it.
    void Record(Entity entity, std::function<void(EntityStore&, Entity)> change);

    /// Makes room for that many commands between two playbacks, so that a frame that records as many takes nothing from
    /// the heap for them.
    void Reserve(size_t count);

    /// Makes the changes and forgets them. One that throws is logged; what they record waits for the next playback.
    void Playback(EntityStore& store);

private:
    struct Command {
        uint64_t order;
        /// Where it was recorded, which breaks ties of `order` as a stable sort would.
        uint64_t sequence;
        Entity entity;
        std::function<void(EntityStore&, Entity)> change;
    };

    std::mutex m_mutex;
    std::vector<Command> m_commands;
    /// The commands being played; kept, with its room, from one playback to the next.
    std::vector<Command> m_playing;
    bool m_isPlaying = false;
};

} // namespace Engine
