#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/base/Kit.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace GOUtility {

/// Counts the users of whatever is shared on an object, under a name or under an engine object. No count goes below 0.
class GOU_CounterGroup final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_CounterGroup, Engine::Behaviour);

public:
    using ObjectKey = Engine::Ref<Engine::Object>;

    /// These give the new count. With `deleteEntry`, a counter that reaches 0 is removed.
    int32_t AddCounter(std::string_view name);
    int32_t AddCounter(ObjectKey key);
    int32_t ReleaseCounter(std::string_view name, bool deleteEntry = true);
    int32_t ReleaseCounter(ObjectKey key, bool deleteEntry = true);

    /// Whether there was one.
    bool DeleteCounter(std::string_view name) { return m_counters.erase(std::string(name)) > 0; }
    bool DeleteCounter(ObjectKey key) { return m_countersLut.erase(key) > 0; }
    /// Gives the number of counters that there were.
    int32_t DeleteAll();
    void EnsureCounter(std::string_view name) { m_counters.try_emplace(std::string(name)); }

    std::optional<int32_t> TryGet(std::string_view name) const;
    std::optional<int32_t> TryGet(ObjectKey key) const;

    /// Of counters, not of users.
    int32_t count() const { return static_cast<int32_t>(m_counters.size() + m_countersLut.size()); }
    bool empty() const { return count() == 0; }
    bool hasAnyDynamicCounter() const { return !m_countersLut.empty(); }

    void OnClonedFrom(const Engine::Object& source) override;

private:
    std::map<std::string, int32_t, std::less<>> m_counters;
    std::unordered_map<ObjectKey, int32_t> m_countersLut;
};

} // namespace GOUtility
