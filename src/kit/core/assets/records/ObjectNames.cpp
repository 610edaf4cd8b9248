/*
 * Builds tables that find a loaded object by name and type through sorted name hashes. `For` sorts
 * small lists by name, or, for sprites while playing, reuses the table kept for the same path. A
 * table stores indexes rather than objects, so `Find` needs the objects in the order that `For`
 * left them.
 */
#include "kit/core/assets/records/ObjectNames.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/render/textures/Sprite.h"
#include "kit/base/pools/DataCache.h"

#include <algorithm>

namespace OrvenKit {

namespace {

constexpr size_t kMaxSortedCount = 31;
constexpr int32_t kSheetCountThatSweeps = 128;

struct SheetNames {
    DataCache<std::string, Shared<ObjectNames>> byPath;
};

std::string_view NameOfObject(Ref<Object> object)
{
    return object ? std::string_view(object->name()) : std::string_view();
}

} // namespace

Shared<ObjectNames> ObjectNames::For(std::vector<Ref<Object>>& objects, std::string_view loadPath, const Type* loadType)
{
    if (loadType != &TypeOf<Sprite>() || !Application::profile().isPlaying) {
        // The sort is stable, so objects of the same name keep their load order. From 32 objects
        // on, the list stays as it came.
        if (objects.size() <= kMaxSortedCount) {
            std::ranges::stable_sort(objects, {}, NameOfObject);
        }
        return MakeShared<ObjectNames>(objects);
    }

    auto& sheets = Service<SheetNames>().byPath;
    Shared<ObjectNames> names = sheets.Get(loadPath, false);
    // A patch or another variant may have put a different sheet at the path.
    if (!names || !names->Describes(objects)) {
        names = MakeShared<ObjectNames>(objects);
        sheets.Set(loadPath, names);
        if (sheets.Count() >= kSheetCountThatSweeps) {
            sheets.Sweep();
        }
    }
    return names;
}

ObjectNames::ObjectNames(std::span<const Ref<Object>> objects)
{
    m_names.reserve(objects.size());
    m_hashes.reserve(objects.size());
    for (const Ref<Object> object : objects) {
        // Comes before the name is added, so that `m_names.size()` is this object's index.
        m_hashes.emplace_back(HashOf(NameOfObject(object)), m_names.size());
        m_names.emplace_back(NameOfObject(object));
    }
    // Pairs sort by hash, then by index, so of two objects with the same name and a fitting type
    // `Find` returns the earlier one.
    std::ranges::sort(m_hashes);
}

bool ObjectNames::Describes(std::span<const Ref<Object>> objects) const
{
    // Order counts as well as content, since the stored indexes would otherwise point at the wrong
    // objects.
    return std::ranges::equal(m_names, objects, {}, {}, NameOfObject);
}

Ref<Object> ObjectNames::Find(std::span<const Ref<Object>> objects, std::string_view name, const Type* type) const
{
    const auto hashOf = &std::pair<uint32_t, size_t>::first;
    for (const auto& [hash, index] : std::ranges::equal_range(m_hashes, HashOf(name), {}, hashOf)) {
        // The list can be shorter than the table, for instance empty once a record has dropped its
        // objects.
        const Ref<Object> object = index < objects.size() ? objects[index] : nullptr;
        // Different names can share a hash, so the name itself is compared too.
        if (object && m_names[index] == name && (type == nullptr || object->GetType().IsA(*type))) {
            return object;
        }
    }
    return nullptr;
}

std::string_view ObjectNames::NameAt(int32_t index) const
{
    return index >= 0 && index < std::ssize(m_names) ? std::string_view(m_names[index]) : std::string_view();
}

} // namespace OrvenKit
