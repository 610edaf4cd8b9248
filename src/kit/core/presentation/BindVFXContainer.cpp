/*
 * Starts effects through the shared manager and remembers them by id, so that they can be stopped
 * together later. Play prunes ended ids, loads and places an effect, starts it and records its id
 * and tag bit. The stop methods look each id up again and take it off the list once the manager
 * has removed the effect. The tag mask is a summary for quick refusals: it may still hold bits of
 * effects that have ended.
 */
#include "kit/core/presentation/BindVFXContainer.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/base/runtime/scene/ILayerKeeper.h"
#include "kit/core/presentation/LayerUtils.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/presentation/VFXPlayParams.h"
#include "kit/core/presentation/VFXffect.h"

namespace OrvenKit {

namespace {

Ref<VFXManager> BindVFXContainerManager()
{
    return VFXManager::valid() ? VFXManager::sharedInstance() : nullptr;
}

Ref<VFXBase> EffectOf(int32_t id)
{
    const Ref<VFXManager> manager = BindVFXContainerManager();
    return manager ? manager->Get(id) : nullptr;
}

// An id that the manager no longer knows counts as gone, and so does every id while there is no
// manager.
bool Gone(int32_t id)
{
    const Ref<VFXBase> effect = EffectOf(id);
    return !effect || effect->state() == VFXState::Finished;
}

// An effect without a tag matches no mask, not even -1, so callers that mean all effects must test
// for -1 themselves.
bool Tagged(const Ref<VFXBase>& effect, int32_t tagMask)
{
    const std::optional<int32_t> tag = effect->vfxTag();
    return tag && (VFXBase::TagToMask(*tag) & tagMask) != 0;
}

} // namespace

void BindVFXContainer::Bind(Ref<Transform> owner)
{
    // The old effects must stop before the owner changes; binding the same owner again leaves them
    // playing.
    if (owner != m_owner) {
        StopAll();
    }
    m_owner = owner;
}

int32_t BindVFXContainer::Update()
{
    if (m_vfxIds.empty()) {
        return 0;
    }
    auto back = static_cast<int32_t>(m_vfxIds.size()) - 1;
    int32_t front = 0;
    // Ended ids are swapped behind the living ones, and the id swapped in is tested next. With 5
    // gone, [5, 6, 7] becomes [7, 6, 5] and is cut to two, so the order of ids is not kept.
    while (front <= back) {
        if (Gone(m_vfxIds[static_cast<size_t>(front)])) {
            std::swap(m_vfxIds[static_cast<size_t>(front)], m_vfxIds[static_cast<size_t>(back)]);
            --back;
        } else {
            ++front;
        }
    }
    m_vfxIds.resize(static_cast<size_t>(back + 1));
    // Bits cannot be taken out one by one, because an ended effect can no longer be asked for its
    // tag.
    if (m_vfxIds.empty()) {
        m_tagMask = 0;
    }
    return static_cast<int32_t>(m_vfxIds.size());
}

int32_t BindVFXContainer::Play(const VFXPlayParams& param)
{
    int32_t id = 0;
    Play(param, id);
    return id;
}

Ref<VFXffect> BindVFXContainer::Play(const VFXPlayParams& param, int32_t& vfxId)
{
    vfxId = 0;
    Update();
    const Ref<VFXManager> manager = BindVFXContainerManager();
    if (!manager) {
        return nullptr;
    }
    const PrefabPoolOpArgs poolOpArgs{.pose = param.GetPose(m_owner),
                                      .subscribeArgs = SubscribeArgs::FromSubscribeId(param.subscribeId)};
    const Ref<VFXffect> effect =
        manager->Load(param.prefabPath, param.withRootPath == VFXPathWithRoot::True,
                      param.async == VFXUseAsyncLoad::True, param.vfxTag, param.assetUsageScopeMask, poolOpArgs);
    // Id 0 means failure to callers, so an effect with that id is not tracked.
    if (!effect || effect->id() == 0) {
        return nullptr;
    }
    const Ref<Transform> t = effect->transform();
    // A negative layer keeps the one the effect came with.
    if (param.layer >= 0 && param.layer != effect->sceneObject()->layer()) {
        if (ILayerKeeper* keeper = ILayerKeeper::Find(*effect->sceneObject())) {
            keeper->SetLayer(param.layer, true, LayerUtils::Get().IgnoreVFXMask);
        } else {
            EngineUtils::SetLayerRecursively(t, param.layer, LayerUtils::Get().IgnoreVFXMask);
        }
    }
    // An explicit parent replaces the owner, but is used only while an owner is bound.
    if (param.bind == VFXBindType::True && m_owner) {
        t->SetParent(param.trans ? param.trans : m_owner);
    } else {
        t->SetParent(nullptr);
    }
    if (param.userClockSynchronizer) {
        effect->userClockSynchronizer = param.userClockSynchronizer;
    }
    // The sign is dropped, so a negative size cannot mirror the effect.
    const float size = std::abs(param.scaleSize);
    t->SetLocalScale({size, size, size});
    effect->SetBaseSpeedScale(param.speedScale);
    effect->SetLOD(param.maxLod, true);
    effect->SetParticleDensity(param.particleDensity);
    effect->Play(param.ownerMask, param.playOnce);
    if (const std::optional<int32_t> tag = effect->vfxTag()) {
        m_tagMask |= VFXBase::TagToMask(*tag);
    }
    vfxId = effect->id();
    m_vfxIds.push_back(vfxId);
    return effect;
}

bool BindVFXContainer::Stop(int32_t id)
{
    const auto found = std::ranges::find(m_vfxIds, id);
    if (id == 0 || found == m_vfxIds.end()) {
        return false;
    }
    const Ref<VFXManager> manager = BindVFXContainerManager();
    // The last id fills the gap, and the id stays listed when the manager removes nothing.
    if (manager && manager->Remove(id)) {
        *found = m_vfxIds.back();
        m_vfxIds.pop_back();
    }
    return true;
}

int32_t BindVFXContainer::StopWithTags(int32_t tagMask)
{
    if ((tagMask & m_tagMask) == 0) {
        return 0;
    }
    int32_t stopped = 0;
    if (const Ref<VFXManager> manager = BindVFXContainerManager(); manager && !m_vfxIds.empty()) {
        // Ids whose effect the manager no longer finds stay here until the next Update.
        stopped = static_cast<int32_t>(std::erase_if(m_vfxIds, [&](int32_t id) {
            const Ref<VFXBase> effect = manager->Get(id);
            return effect && Tagged(effect, tagMask) && manager->Remove(effect);
        }));
    }
    m_tagMask &= ~tagMask;
    return stopped;
}

int32_t BindVFXContainer::StopAll()
{
    int32_t stopped = 0;
    if (!m_vfxIds.empty()) {
        if (const Ref<VFXManager> manager = BindVFXContainerManager()) {
            for (const int32_t id : m_vfxIds) {
                stopped += manager->Remove(id) ? 1 : 0;
            }
        }
        m_vfxIds.clear();
    }
    m_tagMask = 0;
    return stopped;
}

int32_t BindVFXContainer::StopAllBinded()
{
    return StopAllBindedWithTags(-1);
}

int32_t BindVFXContainer::StopAllBindedWithTags(int32_t tagMask)
{
    const Ref<VFXManager> manager = BindVFXContainerManager();
    if (m_vfxIds.empty() || (tagMask != -1 && (tagMask & m_tagMask) == 0) || !manager) {
        return 0;
    }
    // The tag mask is left alone, since unbound effects that stay may carry the same tags.
    return static_cast<int32_t>(std::erase_if(m_vfxIds, [&](int32_t id) {
        const Ref<VFXBase> effect = manager->Get(id);
        return effect && manager->IsBound(effect) && (tagMask == -1 || Tagged(effect, tagMask)) &&
               manager->Remove(effect);
    }));
}

bool BindVFXContainer::SeparateBindedVFXId(int32_t id)
{
    const auto found = std::ranges::find(m_vfxIds, id);
    if (found == m_vfxIds.end()) {
        return false;
    }
    const Ref<VFXBase> effect = EffectOf(id);
    // An effect without a parent has nothing to be separated from and stays in the container,
    // whereas an id whose effect is gone is dropped below, though the result is false too.
    if (effect && !effect->transform()->parent()) {
        return false;
    }
    *found = m_vfxIds.back();
    m_vfxIds.pop_back();
    if (!effect) {
        return false;
    }
    effect->transform()->SetParent(nullptr);
    return true;
}

} // namespace OrvenKit
