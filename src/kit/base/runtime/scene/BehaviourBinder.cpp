#include "kit/base/runtime/scene/BehaviourBinder.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "kit/base/runtime/scene/Hierarchy.h"

namespace OrvenKit {

ENGINE_REGISTER(BaseBehaviourBinder)
{
    type.Field("m_classOverride", &BaseBehaviourBinder::m_classOverride);
    type.Field("m_assetPath", &BaseBehaviourBinder::m_assetPath);
    type.Field("m_userData", &BaseBehaviourBinder::m_userData).Optional();
    type.Field("m_instance", &BaseBehaviourBinder::m_instance).Optional();
}

void BaseBehaviourBinder::SetInstance(Ref<Behaviour> instance)
{
    // Storing the instance it already holds must not destroy it.
    if (instance != m_instance) {
        EngineUtils::DestroyObject(std::exchange(m_instance, instance));
    }
}

Ref<Behaviour> BaseBehaviourBinder::GetInstance(Ref<Object> binder)
{
    const Ref<BaseBehaviourBinder> live = binder.As<BaseBehaviourBinder>();
    return live ? live->instance() : nullptr;
}

ENGINE_REGISTER(BehaviourBinder) {}

namespace {

struct BinderHook {
    BaseBehaviourBinder::InitHook init;
};

} // namespace

BaseBehaviourBinder::InitHook& BehaviourBinder::initHook()
{
    return Service<BinderHook>().init;
}

void BehaviourBinder::OnCreate()
{
    if (!enabled()) {
        return;
    }
    if (const InitHook hook = GetInitHook()) {
        hook(this);
    }
}

ENGINE_REGISTER(BehaviourBinderRootData)
{
    type.Field("m_binders", &BehaviourBinderRootData::m_binders).Optional();
}

ENGINE_REGISTER(BehaviourBinderRoot)
{
    type.Field("DisableAutoRemovingInSpawnPool", &BehaviourBinderRoot::DisableAutoRemovingInSpawnPool);
}

} // namespace OrvenKit
