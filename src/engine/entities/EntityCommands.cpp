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
    m_commands.push_back({Jobs::CurrentOrder(), entity, std::move(change)});
}

void EntityCommands::Playback(EntityStore& store)
{
    std::vector<Command> commands = std::exchange(m_commands, {});
    std::ranges::stable_sort(commands, {}, &Command::order);
    for (const Command& command : commands) {
        if (store.Exists(command.entity)) {
            Guard([&] { command.change(store, command.entity); });
        }
    }
}

} // namespace Engine
