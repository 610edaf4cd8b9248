/*
 * Leaves the making of caches to a hook kept in a service, which callers install by assigning
 * through ImpCtorHook.
 */
#include "kit/core/gfx/BaseMaterialsCache.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"

namespace OrvenKit::Gfx {

ENGINE_REGISTER(BaseMaterialsCache) {}

namespace {

struct Hook {
    BaseMaterialsCache::ImpCtorHookFunc make;
};

} // namespace

BaseMaterialsCache::ImpCtorHookFunc& BaseMaterialsCache::ImpCtorHook()
{
    return Service<Hook>().make;
}

Ref<BaseMaterialsCache> BaseMaterialsCache::Require(Ref<SceneObject> sceneObject, std::string_view type,
                                                    const void* userData)
{
    const ImpCtorHookFunc& make = ImpCtorHook();
    return make ? make(sceneObject, type, userData) : nullptr;
}

void BaseMaterialsCache::SetManaged(bool managed)
{
    // This tests whether a value was set, not which one: after SetManaged(false), a later
    // SetManaged(true) is ignored.
    if (!m_managed) {
        m_managed = managed;
    }
}

} // namespace OrvenKit::Gfx
