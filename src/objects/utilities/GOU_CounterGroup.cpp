/*
 * Keeps use counts in two separate tables, one keyed by name and one by engine object. Both go
 * through the same two helpers for release and lookup, and the component templates of the class
 * work on the same tables.
 */
#include "objects/utilities/GOU_CounterGroup.h"

#include "engine/core/types/Register.h"

namespace GOUtility {

namespace {

// A result of 0 means that the last user left or that nothing was counted; the component templates
// treat both alike. From 2, two releases give 1 and then 0.
int32_t Release(auto& counters, const auto& key, bool deleteEntry)
{
    const auto found = counters.find(key);
    if (found == counters.end() || found->second <= 0) {
        return 0;
    }
    const int32_t left = --found->second;
    if (left == 0 && deleteEntry) {
        counters.erase(found);
    }
    return left;
}

std::optional<int32_t> Find(const auto& counters, const auto& key)
{
    const auto found = counters.find(key);
    return found != counters.end() ? std::optional(found->second) : std::nullopt;
}

} // namespace

ENGINE_REGISTER(GOU_CounterGroup) {}

// Acquire and release both build their key here, so the spelling of the prefix must stay the same
// for both.
std::string GOU_CounterGroup::KeyOf(std::string_view key, std::string_view typeName)
{
    return key.empty() ? "AquireComponent: " + std::string(typeName) : std::string(key);
}

int32_t GOU_CounterGroup::AddCounter(std::string_view name)
{
    return ++m_counters[std::string(name)];
}

int32_t GOU_CounterGroup::AddCounter(ObjectKey key)
{
    // A key that is not set is not counted and gives 0.
    return key.isSet() ? ++m_countersLut[key] : 0;
}

int32_t GOU_CounterGroup::ReleaseCounter(std::string_view name, bool deleteEntry)
{
    return Release(m_counters, name, deleteEntry);
}

int32_t GOU_CounterGroup::ReleaseCounter(ObjectKey key, bool deleteEntry)
{
    return Release(m_countersLut, key, deleteEntry);
}

int32_t GOU_CounterGroup::DeleteAll()
{
    // Taken before the tables are cleared.
    const int32_t deleted = count();
    m_counters.clear();
    m_countersLut.clear();
    return deleted;
}

std::optional<int32_t> GOU_CounterGroup::TryGet(std::string_view name) const
{
    return Find(m_counters, name);
}

std::optional<int32_t> GOU_CounterGroup::TryGet(ObjectKey key) const
{
    return Find(m_countersLut, key);
}

void GOU_CounterGroup::OnClonedFrom(const Engine::Object& source)
{
    const auto& other = static_cast<const GOU_CounterGroup&>(source);
    m_counters = other.m_counters;
    m_countersLut = other.m_countersLut;
}

} // namespace GOUtility
