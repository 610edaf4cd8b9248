#pragma once

#include "kit/base/runtime/gfx/RenderStateInfo.h"
#include "kit/base/runtime/scene/CachedBehaviour.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class Material;
}

namespace OrvenKit::Gfx {

/// The base of a model's per-object material cache, on which material effects work. The caches of one model are told
/// apart by their sub id: 0 for the model's root, an attachment's slot id for each attached model. The concrete cache
/// comes through a hook, so that callers need not know its class.
class BaseMaterialsCache : public CachedBehaviour {
    ENGINE_TYPE(BaseMaterialsCache, CachedBehaviour);

public:
    /// (object, type name or empty for the standard one, user data) → the object's cache, added when missing.
    using ImpCtorHookFunc = std::function<Ref<BaseMaterialsCache>(Ref<SceneObject>, std::string_view, const void*)>;

    /// A renderer's material in one slot: the shared source, and the renderer's own copy that effects write, or none.
    struct MaterialPair {
        Ref<Material> _1;
        Ref<Material> _2;
    };

    /// One renderer of the model, with a pair for each of its material slots.
    struct RendererInfo {
        Ref<Renderer> renderer;
        std::vector<MaterialPair> materials;
    };

    /// Null without a hook.
    static Ref<BaseMaterialsCache> Require(Ref<SceneObject> sceneObject, std::string_view type = {},
                                           const void* userData = nullptr);
    static ImpCtorHookFunc& ImpCtorHook();

    int32_t subId() const { return m_subId; }
    void SetSubId(int32_t id) { m_subId = id; }
    int32_t subIdMask() const { return 1 << (m_subId & 31); }

    virtual bool dirty() const { return false; }
    /// True until set; the first setting holds.
    virtual bool managed() const { return m_managed.value_or(true); }
    virtual void SetManaged(bool managed);
    virtual void Revert() {}
    virtual void Preserve() {}
    virtual std::vector<Ref<Renderer>> GetSourceRenderers() const { return {}; }
    /// The records, after giving each renderer its own copies.
    virtual std::span<const RendererInfo> allRenderers() { return {}; }
    /// The records as they are, without making copies.
    virtual std::span<const RendererInfo> allReadOnlyRenderers() const { return {}; }

private:
    int32_t m_subId = 0;
    std::optional<bool> m_managed;
};

} // namespace OrvenKit::Gfx
