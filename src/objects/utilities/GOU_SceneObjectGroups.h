#pragma once

#include "engine/scene/Behaviour.h"

#include <span>
#include <string>
#include <vector>

namespace GOUtility {

class GOU_CustomTag;

/// Named groups of scene objects, switched on and off a whole group at a time.
class GOU_SceneObjectGroups final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_SceneObjectGroups, Engine::Behaviour);

public:
    struct GroupInfo {
        ENGINE_STRUCT(GroupInfo);

        std::string groupName;
        std::vector<Engine::Ref<Engine::SceneObject>> groupObjs;
    };

    void SetAllActive(bool active);
    /// By name in any case. As a mutex only one group is left on: the named one, or when it goes off the one after it.
    /// Always false.
    bool SetGroupActive(const std::string& groupName, bool active, bool isMutex);
    // For designer events: the group by name, on and the others off.
    void ShowOnly(const std::string& groupName) { SetGroupActive(groupName, true, true); }
    static void SetAryObjActive(std::span<const Engine::Ref<Engine::SceneObject>> objects, bool active);
    void Reverse() {}

    std::vector<GroupInfo> groupInfos;
};

/// Keeps at most one object active among those that carry the same custom tag: enabling one switches the one before
/// off, and disabling the active one switches the next on.
class GOU_SceneObjectMutex final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_SceneObjectMutex, Engine::Behaviour);

public:
    /// The tag of its object's custom tag, or empty.
    const std::string& customTag();
    /// The members under the tag, the active one first.
    static std::vector<Engine::Ref<GOU_SceneObjectMutex>> MembersOf(std::string_view tag);

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::vector<Engine::Ref<GOU_SceneObjectMutex>>& Members();

    Engine::Ref<GOU_CustomTag> m_tagObject;
    std::string m_lastCustomTag;
};

/// Finds and keeps a target object by its engine tag or a custom tag; the base of components that react when it
/// changes.
class GOU_SceneObjectSearcher : public Engine::Behaviour {
    ENGINE_TYPE(GOU_SceneObjectSearcher, Engine::Behaviour);

public:
    bool includeInactive() const { return m_includeInactive; }
    void SetIncludeInactive(bool include);
    const std::string& customTag() const { return m_customTag; }
    /// A tag switches custom-tag mode on; none switches it off.
    void SetCustomTag(std::string_view tag);
    /// Searches when the kept one is stale or the settings changed.
    Engine::Ref<Engine::SceneObject> target();

    static Engine::Ref<Engine::SceneObject> Find(const Engine::Ref<Engine::SceneObject>& self, std::string_view tag,
                                                 bool useCustomTag, bool includeInactive);
    Engine::Ref<Engine::SceneObject> ChangeTarget(Engine::Ref<Engine::SceneObject> target);

    std::string m_customTag;
    bool m_includeInactive = false;
    bool m_useCustomTag = false;

protected:
    virtual void OnAwake() {}
    virtual void OnFinish() {}
    virtual void OnTargetObjectChanged(Engine::Ref<Engine::SceneObject> /*previous*/,
                                       Engine::Ref<Engine::SceneObject> /*current*/)
    {}

    void OnCreate() final;
    void OnTeardown() final;

private:
    bool IsStale() const;

    std::string m_lastTag;
    std::string m_lastCustomTag;
    bool m_lastUseCustomTag = false;
    bool m_lastIncludeInactive = false;
    Engine::Ref<Engine::SceneObject> m_sceneObject;
};

} // namespace GOUtility
