#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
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

    // A component that several users need on one object: added at the first demand, counted, and removed at the last
    // release. One that was there before is counted twice, so that a single release never removes it.

    /// Under a name; an empty one means "AquireComponent: " and the type's name. Null without an object.
    template <class T>
    static Engine::Ref<T> AquireComponentWithKey(Engine::Ref<Engine::SceneObject> sceneObject,
                                                 std::string_view key = {}, bool dontSave = true);
    /// Clears the caller's reference when it removes the component, and tells whether it did. A name that was never
    /// acquired removes it too.
    template <class T>
    static bool ReleaseComponentWithKey(Engine::Ref<Engine::SceneObject> sceneObject, Engine::Ref<T>& target,
                                        std::string_view key = {}, bool deleteEntry = false);
    /// Under an object; none means the scene object itself.
    template <class T>
    static Engine::Ref<T> AquireComponentWithRef(Engine::Ref<Engine::SceneObject> sceneObject, ObjectKey key = {},
                                                 bool dontSave = true);
    template <class T>
    static bool ReleaseComponentWithRef(Engine::Ref<Engine::SceneObject> sceneObject, ObjectKey key = {},
                                        bool deleteEntry = false);

private:
    /// The default name of a component type's counter.
    static std::string KeyOf(std::string_view key, std::string_view typeName);
    /// Adds the component unless the object has one, and gives the count that a new counter starts at.
    template <class T>
    static std::pair<Engine::Ref<T>, int32_t> Ensure(Engine::SceneObject& sceneObject, bool dontSave, bool isOwnMark);

    std::map<std::string, int32_t, std::less<>> m_counters;
    std::unordered_map<ObjectKey, int32_t> m_countersLut;
};

template <class T>
std::pair<Engine::Ref<T>, int32_t> GOU_CounterGroup::Ensure(Engine::SceneObject& sceneObject, bool dontSave,
                                                            bool isOwnMark)
{
    if (const Engine::Ref<T> found = sceneObject.GetComponent<T>()) {
        // Added by these operations, it carries their mark.
        const bool isOurs = isOwnMark && (found->hideFlags() & Engine::HideFlags::kNotSaved) != 0;
        return {found, isOurs ? 1 : 2};
    }
    const Engine::Ref<T> added = sceneObject.AddComponent<T>();
    if (dontSave) {
        added->SetHideFlags(added->hideFlags() | Engine::HideFlags::kNotSaved);
    }
    return {added, 1};
}

template <class T>
Engine::Ref<T> GOU_CounterGroup::AquireComponentWithKey(Engine::Ref<Engine::SceneObject> sceneObject,
                                                        std::string_view key, bool dontSave)
{
    if (!sceneObject) {
        return nullptr;
    }
    const Engine::Ref<GOU_CounterGroup> group = sceneObject->GetOrAddComponent<GOU_CounterGroup>();
    const auto [component, initial] = Ensure<T>(*sceneObject, dontSave, false);
    const std::string name = KeyOf(key, Engine::TypeOf<T>().name());
    const auto [counter, isNew] = group->m_counters.try_emplace(name, initial);
    if (!isNew) {
        ++counter->second;
    }
    return component;
}

template <class T>
bool GOU_CounterGroup::ReleaseComponentWithKey(Engine::Ref<Engine::SceneObject> sceneObject, Engine::Ref<T>& target,
                                               std::string_view key, bool deleteEntry)
{
    const Engine::Ref<GOU_CounterGroup> group = sceneObject ? sceneObject->GetComponent<GOU_CounterGroup>() : nullptr;
    if (!group || group->ReleaseCounter(KeyOf(key, Engine::TypeOf<T>().name()), deleteEntry) != 0) {
        return false;
    }
    if (const Engine::Ref<T> component = sceneObject->GetComponent<T>()) {
        target = nullptr;
        Engine::Destroy(component);
        return true;
    }
    return false;
}

template <class T>
Engine::Ref<T> GOU_CounterGroup::AquireComponentWithRef(Engine::Ref<Engine::SceneObject> sceneObject, ObjectKey key,
                                                        bool dontSave)
{
    if (!sceneObject) {
        return nullptr;
    }
    const Engine::Ref<GOU_CounterGroup> group = sceneObject->GetOrAddComponent<GOU_CounterGroup>();
    const auto [component, initial] = Ensure<T>(*sceneObject, dontSave, true);
    const ObjectKey held = key ? key : ObjectKey(sceneObject);
    const auto [counter, isNew] = group->m_countersLut.try_emplace(held, initial);
    if (!isNew) {
        ++counter->second;
    }
    return component;
}

template <class T>
bool GOU_CounterGroup::ReleaseComponentWithRef(Engine::Ref<Engine::SceneObject> sceneObject, ObjectKey key,
                                               bool deleteEntry)
{
    const Engine::Ref<T> component = sceneObject ? sceneObject->GetComponent<T>() : nullptr;
    const Engine::Ref<GOU_CounterGroup> group = component ? sceneObject->GetComponent<GOU_CounterGroup>() : nullptr;
    if (!group || group->ReleaseCounter(key ? key : ObjectKey(sceneObject), deleteEntry) != 0) {
        return false;
    }
    Engine::DestroyNow(component);
    return true;
}

} // namespace GOUtility
