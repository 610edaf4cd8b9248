#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/DesignerEvent.h"

#include <utility>
#include <vector>

namespace Engine {
class Material;
class Renderer;
} // namespace Engine

namespace GOUtility {

/// One material slot of a renderer.
struct MaterialPair {
    ENGINE_STRUCT(MaterialPair);

    MaterialPair() = default;
    MaterialPair(int32_t index, bool enabled, Engine::Ref<Engine::Material> shared,
                 Engine::Ref<Engine::Material> cloned = nullptr)
        : index(index), enabled(enabled), original(shared), source(shared), cloned(cloned)
    {}

    int32_t index = 0;
    /// Takes part in instancing and in changes of source.
    bool enabled = true;
    /// What the slot had when it was authored.
    Engine::Ref<Engine::Material> original;
    /// What instances are copied from.
    Engine::Ref<Engine::Material> source;
    /// The live instance.
    Engine::Ref<Engine::Material> cloned;
};

/// The slots of one renderer.
struct MaterialGroup {
    ENGINE_STRUCT(MaterialGroup);

    /// 0 is `first`, the others are in `extras`.
    MaterialPair& operator[](size_t position) { return position == 0 ? first : extras.at(position - 1); }
    size_t size() const { return 1 + extras.size(); }
    bool dirty() const;
    bool redirected() const;

    int32_t count = 1;
    MaterialPair first;
    std::vector<MaterialPair> extras;
};

struct MaterialBinding {
    ENGINE_STRUCT(MaterialBinding);

    bool dirty() const { return materials.dirty(); }
    bool redirected() const { return materials.redirected(); }

    MaterialGroup materials;
    Engine::Ref<Engine::Renderer> renderer;
};

using EngineEvent_OnRendererMaterialChanged =
    Engine::DesignerEvent<Engine::Ref<Engine::Renderer>, Engine::Ref<Engine::Material>, Engine::Ref<Engine::Material>,
                          int32_t>;

/// Keeps, for the renderers of one object, each slot's authored material, the material that instances are made from,
/// and the live instance, which it places in the renderer. Each time it puts another material into a slot it raises
/// the changed event with (renderer, previous, new, slot).
class GOU_MaterialCache final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_MaterialCache, Engine::Behaviour);

public:
    /// With `force`, one is made when there is none. A negative slot takes the first enabled one.
    Engine::Ref<Engine::Material> GetMaterialInstance(Engine::Ref<Engine::Renderer> renderer, bool force,
                                                      int32_t index);
    Engine::Ref<Engine::Material> GetMaterialInstance(int32_t rendererIndex, bool force, int32_t index);
    void GetAllMaterialInstance(std::vector<std::pair<int32_t, Engine::Ref<Engine::Material>>>& materials,
                                Engine::Ref<Engine::Renderer> renderer, bool force);
    void GetAllMaterialInstanceForRenderer(Engine::Ref<Engine::Renderer> renderer, bool force);
    void CloneAllSourceMaterials();
    void ClearAllClonedMaterials(bool restoreToOriginal) { UnloadAll(restoreToOriginal); }
    void UnloadAll(bool restoreToOriginal);
    /// The binding's index and true when an instance went; otherwise (-1, false).
    std::pair<int32_t, bool> RevertAllMaterialInstanceForRenderer(Engine::Ref<Engine::Renderer> renderer, int32_t index,
                                                                  bool restoreToOriginal);
    /// Only while the binding has no instance. A null material means the slot's authored one.
    bool AssignNewSourceMaterialAsset(Engine::Ref<Engine::Material> material, Engine::Ref<Engine::Renderer> renderer,
                                      int32_t index, int32_t rendererSlotIndex);
    void RawSetSharedMaterialToRenderer(Engine::Ref<Engine::Renderer> renderer, Engine::Ref<Engine::Material> material,
                                        int32_t index);
    void UpdateAllDirtyMask();
    void UpdateDirtyMask(int32_t slot);

    int32_t dirtyMask() const { return m_dirty; }
    std::vector<MaterialBinding>& bindings() { return m_materialBindings; }

    std::vector<MaterialBinding> m_materialBindings;
    EngineEvent_OnRendererMaterialChanged m_onRendererMaterialChanged;

protected:
    void OnCreate() override;
    void OnTeardown() override;

private:
    int32_t FindBinding(const Engine::Ref<Engine::Renderer>& renderer) const;
    Engine::Ref<Engine::Material> InstanceOf(MaterialBinding& binding, bool force, int32_t index, bool& changed);
    Engine::Ref<Engine::Material> MakeInstance(const Engine::Ref<Engine::Renderer>& renderer, int32_t slot,
                                               const Engine::Ref<Engine::Material>& source);
    bool RemoveInstances(MaterialBinding& binding, int32_t index, bool restoreToOriginal);
    void Place(const Engine::Ref<Engine::Renderer>& renderer, int32_t slot,
               const Engine::Ref<Engine::Material>& material);
    void SetBit(int32_t bindingIndex)
    {
        m_dirty |= static_cast<int32_t>(1U << (static_cast<uint32_t>(bindingIndex) & 31U));
    }

    int32_t m_dirty = 0;
};

/// Applies named groups of (renderer, material, slot), making those materials the sources of their slots through the
/// cache of the same object.
class GOU_MaterialSwitcher final : public Engine::Behaviour {
    ENGINE_TYPE(GOU_MaterialSwitcher, Engine::Behaviour);

public:
    struct SwitchValue {
        ENGINE_STRUCT(SwitchValue);

        Engine::Ref<Engine::Renderer> renderer;
        Engine::Ref<Engine::Material> material;
        int32_t index = 0;
    };

    struct SwitchGroup {
        ENGINE_STRUCT(SwitchGroup);

        std::string name;
        std::vector<SwitchValue> values;
    };

    /// By name in any case; an empty name means the first group. How many values were applied.
    int32_t DoMaterialSwitch(const std::string& groupName);
    int32_t Revert();
    const std::string& curGroup() const { return m_curGroup; }

    Engine::Ref<GOU_MaterialCache> m_materialCache;
    std::vector<SwitchGroup> m_switchGroups;
    bool m_switchOnAwake = false;
    std::string m_defaultGroup;

protected:
    void OnCreate() override;
    void OnTeardown() override;

private:
    const SwitchGroup* FindGroup(std::string_view name) const;

    std::string m_curGroup;
};

} // namespace GOUtility
