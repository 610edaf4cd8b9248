#include "engine/entities/EntityCommands.h"

#include "engine/core/Log.h"
#include "engine/entities/Jobs.h"

#include <algorithm>
#include <utility>

namespace Engine {

void EntityCommands::Destroy(Entity entity)
{
    Record(entity, [](EntityStore& store, Entity target) { store.Destroy(target); });
}

void EntityCommands::SetEnabled(Entity entity, bool enabled)
{
    Record(entity, [enabled](EntityStore& store, Entity target) { store.SetEnabled(target, enabled); });
}

void EntityCommands::Record(Entity entity, std::function<void(EntityStore&, Entity)> change)
{
    const std::scoped_lock lock(m_mutex);
    m_commands.push_back({Jobs::CurrentOrder(), m_commands.size(), entity, std::move(change)});
}

void EntityCommands::Reserve(size_t count)
{
    // The two lists trade places at each playback.
    const std::scoped_lock lock(m_mutex);
    m_commands.reserve(count);
    m_playing.reserve(count);
}

void EntityCommands::Playback(EntityStore& store)
{
    // A playback from inside a command plays what was recorded meanwhile with a list of its own.
    std::vector<Command> nested;
    std::vector<Command>& commands = m_isPlaying ? nested : m_playing;
    {
        const std::scoped_lock lock(m_mutex);
        commands.swap(m_commands);
    }
    m_isPlaying = true;
    // The buffer of a stable sort would be allocated at each playback; the sequence makes the order strict instead.
    if (!std::ranges::is_sorted(commands, {}, &Command::order)) {
        std::ranges::sort(commands, [](const Command& a, const Command& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
    }
    for (const Command& command : commands) {
        if (store.Exists(command.entity)) {
            Guard([&] { command.change(store, command.entity); });
        }
    }
    commands.clear();
    if (&commands == &m_playing) {
        m_isPlaying = false;
    }
}

} // namespace Engine
