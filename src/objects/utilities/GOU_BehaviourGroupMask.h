#pragma once

#include "engine/scene/Behaviour.h"
#include "kit/core/assets/spawning/ISpawnable.h"

#include <optional>
#include <vector>

namespace GOUtility {

/// Switches groups of components and scene objects with a 32-bit mask: an entry belongs to the groups of its bits, and
/// a mask switches the entries that share a bit with it; reverting puts every entry back in its initial state.
class GOU_BehaviourGroupMask final : public Engine::Behaviour, public OrvenKit::ISpawnable {
    ENGINE_TYPE(GOU_BehaviourGroupMask, Engine::Behaviour);

public:
    struct ComponentMask {
        ENGINE_STRUCT(ComponentMask);

        Engine::Ref<Engine::Component> behaviour;
        Engine::Ref<Engine::SceneObject> sceneObject;
        bool initialState = false;
        /// Switches to the opposite of the initial state instead of on.
        bool flipMode = false;
        int32_t mask = 0;
    };

    /// How many switches it made.
    int32_t ApplyMask(int32_t activeMask);
    static void ApplyMask(const Engine::Ref<Engine::Transform>& node, int32_t activeMask);
    int32_t Revert();
    /// Also forgets how many masks were applied.
    void RevertWithCounter();
    /// Nothing without a list of entries, and the list untouched.
    int32_t GetTargets(std::vector<ComponentMask>* list) const;
    /// Entries that name nothing are left out. None removes the list.
    int32_t SetTargets(const std::vector<ComponentMask>* list);

    void OnSpawned() {}
    void OnDespawned() override;

    int32_t type() const { return m_type; }
    int32_t curMask() const { return m_curMask; }
    void SetCurMask(int32_t mask) { m_curMask = mask; }
    int32_t count() const { return m_count; }

    int32_t m_type = 0;
    std::optional<std::vector<ComponentMask>> m_targets;
    bool m_autoSet = false;
    int32_t m_autoSetMask = -1;
    bool m_oneShot = false;
    bool m_autoReset = false;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    int32_t m_curMask = 0;
    int32_t m_count = 0;
};

} // namespace GOUtility
