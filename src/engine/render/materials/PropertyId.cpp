/*
 * Hands out ids by position in one process-wide table and turns them back into names, with a mutex
 * around each access.
 */
#include "engine/render/materials/PropertyId.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace Engine {
namespace {

struct PropertyNames {
    PropertyNames()
    {
        // The order gives ids 0, 1 and 2, which must match the constants in the header.
        for (const std::string_view name : {"", "_MainTex", "_Color"}) {
            Add(name);
        }
    }

    PropertyId Add(std::string_view name)
    {
        const auto id = static_cast<PropertyId>(names.size());
        ids.emplace(names.emplace_back(name), id);
        return id;
    }

    std::mutex mutex;
    // The map's keys view these strings. A deque does not move its elements when it grows at the
    // end, so keys and the references from PropertyName stay valid.
    std::deque<std::string> names;
    std::unordered_map<std::string_view, PropertyId> ids;
};

PropertyNames& PropertyIdNames()
{
    static PropertyNames names;
    return names;
}

} // namespace

PropertyId PropertyIdOf(std::string_view name)
{
    PropertyNames& table = PropertyIdNames();
    const std::scoped_lock lock(table.mutex);
    const auto found = table.ids.find(name);
    return found != table.ids.end() ? found->second : table.Add(name);
}

const std::string& PropertyName(PropertyId id)
{
    PropertyNames& table = PropertyIdNames();
    const std::scoped_lock lock(table.mutex);
    return table.names.at(static_cast<size_t>(id));
}

} // namespace Engine
