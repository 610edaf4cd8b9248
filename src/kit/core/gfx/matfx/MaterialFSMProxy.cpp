/*
 * Ties a material machine to a scene object: it finds the materials caches, builds the machine
 * with its states, ticks it each frame and destroys it at the end. `Check` is the one place that
 * builds, and the awake, frame and refresh paths go through it first. The caches come from the
 * model's `ModelInfoCache` when the object has one, otherwise from the object itself.
 */
#include "kit/core/gfx/matfx/MaterialFSMProxy.h"

#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/matfx/MaterialStates.h"
#include "kit/core/gfx/matfx/MaterialsCache.h"
#include "kit/core/presentation/ModelInfoCache.h"

namespace OrvenKit::Gfx::MatFX {

ENGINE_REGISTER(MaterialFSMProxy) {}

namespace {

Ref<BaseMaterialsCache> RequireCache(Ref<SceneObject> object, std::string_view typeName, const void* /*userData*/)
{
    if (!object) {
        return nullptr;
    }
    Ref<BaseMaterialsCache> cache;
    if (typeName.empty()) {
        cache = object->GetOrAddComponent<MaterialsCache>();
    } else {
        // The registry resolves each name once and keeps it, so no cache of names is needed here.
        const Type* type = Types::Find(typeName);
        // The type test is what makes the `static_cast` below valid; an unknown or unrelated name
        // yields null and adds no component.
        if (type == nullptr || !type->IsA(TypeOf<BaseMaterialsCache>())) {
            return nullptr;
        }
        Component* found = object->FindComponent(*type);
        cache = found != nullptr ? Ref<BaseMaterialsCache>(static_cast<BaseMaterialsCache*>(found))
                                 : object->AddComponent(*type).As<BaseMaterialsCache>();
    }
    if (cache && !cache->enabled()) {
        cache->SetEnabled(true);
    }
    return cache;
}

} // namespace

void MaterialFSMProxy::InstallCacheHook()
{
    BaseMaterialsCache::ImpCtorHook() = &RequireCache;
}

void MaterialFSMProxy::FSM::CollectOwnerCache()
{
    // Cleared first, so collecting again never lists the cache twice; without an owner or a cache
    // the list stays empty.
    m_allCaches.clear();
    if (m_owner) {
        if (const Ref<BaseMaterialsCache> cache = m_owner->sceneObject()->GetComponent<BaseMaterialsCache>()) {
            m_allCaches.push_back(cache);
        }
    }
}

bool MaterialFSMProxy::FSM::OnInit(const std::any& param)
{
    // The list has to be filled before the base `OnInit` runs on it.
    if (m_host) {
        m_allCaches.clear();
        m_host->FillSubsTo(m_allCaches);
    } else {
        CollectOwnerCache();
    }
    return BaseMaterialFSM::OnInit(param);
}

void MaterialFSMProxy::FSM::Refresh()
{
    if (!m_host) {
        CollectOwnerCache();
    }
    // With a host, the base refills the list from it; with a null host, it works on the list
    // collected just above.
    BaseMaterialFSM::Refresh(m_host);
}

void MaterialFSMProxy::Check()
{
    if (m_fsm) {
        return;
    }
    // A hook that is already set is kept.
    if (!BaseMaterialsCache::ImpCtorHook()) {
        InstallCacheHook();
    }
    m_host = sceneObject()->GetComponent<ModelInfoCache>();
    auto fsm = std::make_unique<FSM>(m_host, transform());
    fsm->AddState(MakeShared<MFX_Simple>());
    fsm->AddState(MakeShared<MFX_Normal>());
    fsm->AddState(MakeShared<MFX_FadeIn>(StateId::Normal));
    fsm->AddState(MakeShared<MFX_FadeOut>(StateId::Normal));
    fsm->AddState(MakeShared<MFX_Dissolve>(StateId::Normal));
    fsm->SetDefaultStateId(StateId::None);
    // Stored before `Init`, so `fsm()` already answers while the default state is being entered,
    // and a nested `Check` returns at once instead of building a second machine.
    m_fsm = std::move(fsm);
    m_fsm->Init();
}

void MaterialFSMProxy::Reflesh()
{
    Check();
    m_fsm->Refresh();
}

void MaterialFSMProxy::OnAwake()
{
    Check();
}

void MaterialFSMProxy::OnFrame()
{
    Check();
    m_fsm->UpdateFSM(Time::delta());
}

void MaterialFSMProxy::OnFinish()
{
    // Moved out first, so `fsm()` is null while the machine is being destroyed.
    if (const std::unique_ptr<FSM> fsm = std::move(m_fsm)) {
        fsm->DestroyFSM();
    }
}

} // namespace OrvenKit::Gfx::MatFX
