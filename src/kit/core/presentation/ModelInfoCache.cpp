/*
 * Keeps a model's renderers, particle systems, trails, slots and colliders together and applies
 * detail levels, layers and visibility to them, for one model or down through the models hanging
 * from its slots. Settings common to the run, the set of enabled models and the set that follows
 * the global effect level live in one shared ModelStatics. Enabling a model adds it to the totals
 * and disabling takes it out again, while changes to the global level or density are passed on
 * through ReflushLOD. The slot table is built on awake, or on the first lookup that finds none,
 * and dropped at the end.
 */
#include "kit/core/presentation/ModelInfoCache.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/entities/Authoring2D.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/collections/HashSet.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/Silently.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/gfx/BaseMaterialsCache.h"
#include "kit/core/presentation/LayerUtils.h"

#include <algorithm>

namespace OrvenKit {

ENGINE_REGISTER(ModelInfoCache)
{
    type.Field("m_isPlaceholder", &ModelInfoCache::m_isPlaceholder).Optional();
    type.Field("m_classOverride", &ModelInfoCache::m_classOverride).Optional();
    type.Field("m_defaultVFXLOD", &ModelInfoCache::m_defaultVFXLOD).Optional();
    type.Field("m_modelHeight", &ModelInfoCache::m_modelHeight).Optional();
    type.Field("m_particleSystems", &ModelInfoCache::m_particleSystems).Optional();
    type.Field("m_trailRenderers", &ModelInfoCache::m_trailRenderers).Optional();
    type.Field("m_subSlots", &ModelInfoCache::m_subSlots).Optional();
    type.Field("m_animator", &ModelInfoCache::m_animator).Optional();
    type.Field("m_animation", &ModelInfoCache::m_animation).Optional();
    type.Field("m_complexRenderPassCount", &ModelInfoCache::m_complexRenderPassCount).Optional();
    type.Field("m_outlineRenderPassCount", &ModelInfoCache::m_outlineRenderPassCount).Optional();
    type.Field("m_rotateMask", &ModelInfoCache::m_rotateMask).Optional();
    type.Method("OnSpawned", &ModelInfoCache::OnSpawned);
    type.Method("OnDespawned", &ModelInfoCache::OnDespawned);
}

namespace {

/// What all models share for a run.
struct ModelStatics {
    int32_t globalVFXLOD = 3;
    float particleDensity = 1;
    // Models with particle systems that are to be visited when the global level or the density
    // changes.
    HashSet<Ref<ModelInfoCache>> withVFX;
    HashSet<Ref<ModelInfoCache>> enabled;
    ModelInfoCache::ClassOverrideHandler classOverrideHandler;
    ModelInfoCache::AwakeHook awakeHook;
    // Sums over the enabled models, raised in OnEnabled and lowered in OnDisabled.
    int32_t complexRenderPassCount = 0;
    int32_t outlineRenderPassCount = 0;
};

ModelStatics& ModelInfoCacheStatics()
{
    return Service<ModelStatics>();
}

template <class T>
Ref<T> At(const std::vector<Ref<T>>& list, int32_t index)
{
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
}

} // namespace

// For the run.

int32_t ModelInfoCache::globalVFXLOD()
{
    return ModelInfoCacheStatics().globalVFXLOD;
}

void ModelInfoCache::SetGlobalVFXLOD(int32_t value)
{
    // Clamped before the comparison, so asking for more than the maximum while already at it
    // starts no refresh.
    value = std::clamp(value, VFXLOD_Min, VFXLOD_Max);
    if (value != ModelInfoCacheStatics().globalVFXLOD) {
        ModelInfoCacheStatics().globalVFXLOD = value;
        ReflushLOD(false);
    }
}

float ModelInfoCache::particleDensity()
{
    return ModelInfoCacheStatics().particleDensity;
}

void ModelInfoCache::SetParticleDensity(float value)
{
    value = std::clamp(value, 0.0F, 1.0F);
    if (value != ModelInfoCacheStatics().particleDensity) {
        ModelInfoCacheStatics().particleDensity = value;
        // Forced, because a new density leaves each model's level as it was and an unforced
        // refresh would return early.
        ReflushLOD(true);
    }
}

ModelInfoCache::ClassOverrideHandler& ModelInfoCache::classOverrideHandler()
{
    return ModelInfoCacheStatics().classOverrideHandler;
}

void ModelInfoCache::SetClassOverrideHandler(ClassOverrideHandler handler)
{
    ModelInfoCacheStatics().classOverrideHandler = std::move(handler);
    ULogFile::sharedInstance().Log("ModelInfoCache ClassOverrideHandler changed.");
}

ModelInfoCache::AwakeHook& ModelInfoCache::awakeHook()
{
    return ModelInfoCacheStatics().awakeHook;
}

int32_t ModelInfoCache::activeCount()
{
    return ModelInfoCacheStatics().enabled.Count();
}

int32_t ModelInfoCache::complexRenderPassCount()
{
    return ModelInfoCacheStatics().complexRenderPassCount;
}

int32_t ModelInfoCache::outlineRenderPassCount()
{
    return ModelInfoCacheStatics().outlineRenderPassCount;
}

void ModelInfoCache::ReflushLOD(bool force)
{
    // A refresh may change the set.
    std::vector<Ref<ModelInfoCache>> models(ModelInfoCacheStatics().withVFX.begin(),
                                            ModelInfoCacheStatics().withVFX.end());
    Silently([&] {
        for (const Ref<ModelInfoCache>& model : models) {
            if (model) {
                model->ReflushSelfLOD(force);
            }
        }
    });
}

int32_t ModelInfoCache::FixLOD(int32_t value)
{
    return value < VFXLOD_Min ? 0 : std::min(value, VFXLOD_Max);
}

int32_t ModelInfoCache::FixMaxParticle(float density, int32_t maxParticles)
{
    // Caps of 0 and 1 pass through unscaled. This also keeps the clamp below valid, as its lower
    // bound of 1 must not exceed the upper one.
    if (maxParticles < 2) {
        return maxParticles;
    }
    // The fraction is cut off, but at least one particle stays: 50 at a density of 0.25 gives 12,
    // and 10 at a density of 0 gives 1.
    return std::clamp(static_cast<int32_t>(static_cast<float>(maxParticles) * density), 1, maxParticles);
}

void ModelInfoCache::ForEach(const std::function<void(ModelInfoCache&)>& func)
{
    if (!func) {
        return;
    }
    // Works on a copy, since the function may enable or disable models and so change the set
    // during the loop.
    std::vector<Ref<ModelInfoCache>> models(ModelInfoCacheStatics().enabled.begin(),
                                            ModelInfoCacheStatics().enabled.end());
    for (const Ref<ModelInfoCache>& model : models) {
        if (model) {
            func(*model);
        }
    }
}

// The level.

int32_t ModelInfoCache::ReflushSelfLOD(bool force)
{
    // The model's own level wins over the global one once it reaches the minimum.
    const int32_t effective = m_selfVFXLOD >= VFXLOD_Min ? m_selfVFXLOD : globalVFXLOD();
    if (!force && effective == m_realVFXLOD) {
        return 0;
    }
    m_realVFXLOD = effective;
    int32_t shown = 0;
    for (const Gfx::VFXInfo_PS& entry : m_particleSystemsInfo) {
        const Ref<ParticleSystem> system = At(m_particleSystems, entry.index);
        if (!system) {
            continue;
        }
        // entry.lod is the lowest level at which the system is shown: an entry with 3 is hidden at
        // level 2 and shown at 3.
        if (effective < entry.lod) {
            system->sceneObject()->SetActive(false);
            continue;
        }
        system->sceneObject()->SetActive(true);
        // Scaled from the recorded cap and not from the current one, so repeated changes do not
        // add up: 100 becomes 50 at a density of 0.5 and is 100 again at 1.
        system->main.maxParticles = FixMaxParticle(particleDensity(), entry.maxParticle);
        shown += system->main.maxParticles;
    }
    return shown + (m_trailRenderers.empty() ? 0 : 1);
}

void ModelInfoCache::EnableLODCheck(bool enable)
{
    // Without particle systems a level has nothing to switch, so such a model is kept out of the
    // set.
    if (m_particleSystems.empty()) {
        return;
    }
    if (enable) {
        ModelInfoCacheStatics().withVFX.Add(Ref<ModelInfoCache>(this));
    } else {
        ModelInfoCacheStatics().withVFX.Remove(Ref<ModelInfoCache>(this));
    }
}

void ModelInfoCache::SetSelfVFXLOD(int32_t value)
{
    // Tests the old level against the new one, so it must come before the assignment. Going from 2
    // to 0 joins the set that global changes visit; going from 0 to 2 leaves it, and the model
    // then keeps its own level. A change from 2 to 3 touches no membership.
    if (value < 1 && m_selfVFXLOD > 0) {
        EnableLODCheck(true);
    } else if (value > 0 && m_selfVFXLOD < 1) {
        EnableLODCheck(false);
    }
    value = FixLOD(value);
    if (value != m_selfVFXLOD) {
        m_selfVFXLOD = value;
        ReflushSelfLOD(false);
    }
}

float ModelInfoCache::curScale() const
{
    // Takes x for the whole scale, so the value describes the model only if it is scaled evenly.
    return transform()->worldScale().x;
}

void ModelInfoCache::InitSerializeFields(Ref<Transform> /*thisTransform*/, AxisMask rotateMask)
{
    // From here on HandleClassOverride does nothing for this model unless it is forced.
    m_isParentPrefab = true;
    // Stores the mask to return to; OnFrame applies m_curRotateMask, which takes this value over
    // in OnDespawned.
    m_rotateMask = rotateMask;
    InitSubSlotsLut();
}

void ModelInfoCache::HandleClassOverride(bool force)
{
    const ClassOverrideHandler& handler = classOverrideHandler();
    if ((force || !m_isParentPrefab) && !m_classOverride.empty() && handler) {
        Silently([&] { handler(*this); });
    }
}

// Slots.

void ModelInfoCache::InitSubSlotsLut()
{
    // Leaves the table absent and not empty, which GetSlot reads as not built yet.
    if (m_subSlots.empty()) {
        m_subSlotsLut.reset();
        return;
    }
    m_subSlotsLut.emplace();
    for (size_t i = 0; i < m_subSlots.size(); ++i) {
        if (m_subSlots[i]) {
            // Pairs a slot number with its place in m_subSlots. Objects with unknown names are
            // entered under UnDefined, -1, and so sort to the front.
            m_subSlotsLut->emplace_back(SlotTool::GetSlot(m_subSlots[i]->sceneObject()->name()),
                                        static_cast<int32_t>(i));
        }
    }
    // GetSlot searches by halving and needs this order. The sort is stable, so of two objects with
    // the same slot the one listed first is found.
    std::ranges::stable_sort(*m_subSlotsLut, {}, &std::pair<int32_t, int32_t>::first);
}

Ref<Transform> ModelInfoCache::GetSlot(int32_t slot)
{
    if (!m_subSlotsLut) {
        if (m_subSlots.empty()) {
            return nullptr;
        }
        InitSubSlotsLut();
    }
    auto& table = *m_subSlotsLut;
    const auto found = std::ranges::lower_bound(table, slot, {}, &std::pair<int32_t, int32_t>::first);
    if (found == table.end() || found->first != slot) {
        return nullptr;
    }
    if (const Ref<Transform> t = At(m_subSlots, found->second)) {
        return t;
    }
    // The transform behind this entry is gone, so the entry is removed and later lookups do not
    // meet it again.
    table.erase(found);
    return nullptr;
}

Ref<Transform> ModelInfoCache::GetSlot(std::string_view name)
{
    // Known names go through the number table first. A name that is unknown, or whose slot is not
    // found there, falls through to the search by object name.
    if (const SlotTool::Slot slot = SlotTool::GetSlot(name); slot != SlotTool::UnDefined) {
        if (const Ref<Transform> t = GetSlot(static_cast<int32_t>(slot))) {
            return t;
        }
    }
    // Halving the list requires m_subSlots to be ordered by object name, with empty references,
    // which count as empty names, at the front. The search yields the first name not less than the
    // wanted one, hence the test for equality afterwards.
    const auto found = std::ranges::lower_bound(m_subSlots, name, {}, [](const Ref<Transform>& t) {
        return t ? std::string_view(t->sceneObject()->name()) : std::string_view();
    });
    return found != m_subSlots.end() && *found && (*found)->sceneObject()->name() == name ? *found : nullptr;
}

// The pointer leads into one of the two renderer lists, so it must not be kept across a change to
// that list. Null means that the renderer is null or not listed.
Gfx::RendererInfo* ModelInfoCache::FindRenderer(Ref<Renderer> renderer)
{
    if (!renderer) {
        return nullptr;
    }
    for (std::vector<Gfx::RendererInfo>* list : {&m_mainRenderers, &m_otherRenderers}) {
        for (Gfx::RendererInfo& info : *list) {
            if (info.renderer == renderer) {
                return &info;
            }
        }
    }
    return nullptr;
}

// Sub-models.

template <class Visit>
int32_t ModelInfoCache::WalkSubModels(Visit&& visit)
{
    // Counts the models that visit accepts. One it refuses is left out together with everything
    // below it, as its slots are never put on the stack.
    int32_t count = 0;
    // An explicit stack takes the place of recursion. The slots of the model accepted last are
    // handled first, so models do not come out level by level.
    std::vector<std::vector<Ref<Transform>>> stack{m_subSlots};
    while (!stack.empty()) {
        // Moved out before the pop, because the pushes in the loop may relocate the stack's
        // storage.
        const std::vector<Ref<Transform>> slots = std::move(stack.back());
        stack.pop_back();
        for (const Ref<Transform>& slot : slots) {
            if (!slot) {
                continue;
            }
            // Looks at direct children of a slot only; a model nested deeper under a plain object
            // is not found.
            for (const Ref<Transform>& child : slot->children()) {
                const Ref<ModelInfoCache> model = child->GetComponent<ModelInfoCache>();
                if (model && visit(slot, *model)) {
                    ++count;
                    if (!model->m_subSlots.empty()) {
                        stack.push_back(model->m_subSlots);
                    }
                }
            }
        }
    }
    return count;
}

int32_t ModelInfoCache::FillSubsTo(std::vector<Ref<ModelInfoCache>>& models)
{
    // The model itself comes first, which the 1 in the returned count stands for.
    models.emplace_back(this);
    return 1 + WalkSubModels([&](const Ref<Transform>&, ModelInfoCache& model) {
               models.emplace_back(&model);
               return true;
           });
}

int32_t ModelInfoCache::FillSubsTo(std::vector<Ref<Gfx::BaseMaterialsCache>>& caches)
{
    int32_t count = 0;
    if (const Ref<Gfx::BaseMaterialsCache> own = Gfx::BaseMaterialsCache::Require(sceneObject());
        own && own->managed()) {
        // Sub-id 0 marks the model's own materials, as slot ids start at 1.
        own->SetSubId(0);
        caches.push_back(own);
        count = 1;
    }
    return count + WalkSubModels([&](const Ref<Transform>& slot, ModelInfoCache& model) {
               const Ref<Gfx::BaseMaterialsCache> cache = Gfx::BaseMaterialsCache::Require(model.sceneObject());
               if (!cache || !cache->managed()) {
                   // An unmanaged or absent cache also cuts off the models hanging below this one.
                   return false;
               }
               const SlotTool::Slot value = SlotTool::GetSlot(slot->sceneObject()->name());
               // A model on "slot_r", slot 7, gets sub-id 8. One on an object whose name is no
               // known slot shares 0 with the root.
               cache->SetSubId(value == SlotTool::UnDefined ? 0 : SlotTool::SlotToSlotId(value));
               caches.push_back(cache);
               return true;
           });
}

// Layers and visibility.

int32_t ModelInfoCache::SetGraphicLayer(int32_t layer)
{
    int32_t count = 0;
    for (const std::vector<Gfx::RendererInfo>* list : {&m_mainRenderers, &m_otherRenderers}) {
        for (const Gfx::RendererInfo& info : *list) {
            if (info.renderer) {
                info.renderer->sceneObject()->SetLayer(layer);
                ++count;
            }
        }
    }
    // Particle systems are moved to the layer too but are not counted; the result covers renderers
    // alone.
    for (const Ref<ParticleSystem>& system : m_particleSystems) {
        if (system) {
            system->sceneObject()->SetLayer(layer);
        }
    }
    return count;
}

int32_t ModelInfoCache::SetPhysicsLayer(int32_t layer)
{
    int32_t count = 0;
    for (const Gfx::ColliderInfo& info : m_allColliders) {
        if (info.collider) {
            info.collider->sceneObject()->SetLayer(layer);
            ++count;
        }
    }
    return count;
}

// Runs the given setter on this model, then on the models directly under its slots and so on down,
// and adds up what each returns. Unlike WalkSubModels it visits depth first in slot order and has
// no way to leave a branch out.
int32_t ModelInfoCache::Recursively(int32_t (ModelInfoCache::*set)(int32_t), int32_t layer)
{
    int32_t count = (this->*set)(layer);
    for (const Ref<Transform>& slot : m_subSlots) {
        if (!slot) {
            continue;
        }
        for (const Ref<Transform>& child : slot->children()) {
            if (const Ref<ModelInfoCache> model = child->GetComponent<ModelInfoCache>()) {
                count += model->Recursively(set, layer);
            }
        }
    }
    return count;
}

int32_t ModelInfoCache::SetGraphicLayerRecursively(int32_t layer)
{
    return Recursively(&ModelInfoCache::SetGraphicLayer, layer);
}

int32_t ModelInfoCache::SetPhysicsLayerRecursively(int32_t layer)
{
    return Recursively(&ModelInfoCache::SetPhysicsLayer, layer);
}

void ModelInfoCache::EnableAllRenderers(bool enable)
{
    for (std::vector<Gfx::RendererInfo>* list : {&m_mainRenderers, &m_otherRenderers}) {
        for (Gfx::RendererInfo& info : *list) {
            info.SetEnabled(enable);
        }
    }
    for (const Ref<ParticleSystem>& system : m_particleSystems) {
        if (system) {
            // Switches the drawing alone: the particle system is not stopped here, and one without
            // a Renderer is passed over.
            if (const Ref<Renderer> renderer = system->GetComponent<Renderer>()) {
                renderer->SetEnabled(enable);
            }
        }
    }
    for (const Ref<TrailRenderer>& trail : m_trailRenderers) {
        if (trail) {
            trail->SetEnabled(enable);
        }
    }
}

void ModelInfoCache::SetModelActive(std::optional<bool> active)
{
    for (const std::vector<Gfx::RendererInfo>* list : {&m_mainRenderers, &m_otherRenderers}) {
        for (const Gfx::RendererInfo& info : *list) {
            if (info.renderer) {
                // With no value given, each renderer goes to the state its own info reports, so
                // one call can turn some on and others off.
                info.renderer->SetEnabled(active.value_or(info.enabled()));
            }
        }
    }
    for (const Ref<TrailRenderer>& trail : m_trailRenderers) {
        if (trail) {
            trail->SetEnabled(active.value_or(trail->sceneObject()->activeSelf()));
        }
    }
    for (const Ref<ParticleSystem>& system : m_particleSystems) {
        if (!system) {
            continue;
        }
        // Emptied and set back to time 0 before the choice, so that a system which plays starts
        // from its beginning, without particles left from an earlier run.
        system->Clear(WithChildren::No);
        system->SetTime(0);
        if (active.value_or(system->sceneObject()->activeSelf())) {
            system->Play(WithChildren::No);
        } else {
            system->Stop(WithChildren::No);
        }
    }
}

void ModelInfoCache::ResetAllRenderers()
{
    for (const std::vector<Gfx::RendererInfo>* list : {&m_mainRenderers, &m_otherRenderers}) {
        for (const Gfx::RendererInfo& info : *list) {
            if (info.renderer) {
                // Undoes both kinds of change made at run time: visibility and, below, the layer
                // set by SetGraphicLayer.
                info.renderer->SetEnabled(info.enabled());
                info.renderer->sceneObject()->SetLayer(info.layer);
            }
        }
    }
    const size_t count = std::min(m_particleSystemsInfo.size(), m_particleSystems.size());
    for (size_t i = 0; i < count; ++i) {
        const Gfx::VFXInfo_PS& entry = m_particleSystemsInfo[i];
        if (const Ref<ParticleSystem> system = At(m_particleSystems, entry.index)) {
            system->main.maxParticles = entry.maxParticle;
        }
    }
    for (const Ref<TrailRenderer>& trail : m_trailRenderers) {
        if (trail) {
            // Removes the trail drawn so far; otherwise it could still show where the model was
            // before.
            trail->Clear();
        }
    }
}

void ModelInfoCache::SetAnimVfxActive(std::string_view name, bool active)
{
    const auto sameName = [name](const AnimVfxInfo& info) {
        return std::ranges::equal(info.groupName, name,
                                  [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    // The first group with this name, upper and lower case being equal, is the one used; an
    // unknown name changes nothing.
    const auto found = std::ranges::find_if(m_animVfxInfos, sameName);
    if (found == m_animVfxInfos.end()) {
        return;
    }
    // The three lists are switched alike, whatever effect level is in force.
    SetAnimVfxActive(found->animVfxs_Level0, active);
    SetAnimVfxActive(found->animVfxs_Level1, active);
    SetAnimVfxActive(found->animVfxs_Level2, active);
}

void ModelInfoCache::SetAnimVfxActive(const std::vector<Ref<SceneObject>>& objects, bool active)
{
    for (const Ref<SceneObject>& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

// Life.

void ModelInfoCache::OnAwake()
{
    // Runs ahead of InitSubSlotsLut, so slots that the hook adds or renames still get into the
    // table.
    if (const AwakeHook& hook = awakeHook()) {
        Silently([&] { hook(*this); });
    }
    InitSubSlotsLut();
    for (const Ref<TrailRenderer>& trail : m_trailRenderers) {
        if (trail) {
            // Trails begin switched off and stay so until EnableAllRenderers or SetModelActive
            // turns them on.
            trail->SetEnabled(false);
        }
    }
    // Comes last, so the handler already finds the slot table and the trails in their starting
    // state.
    HandleClassOverride(false);
}

void ModelInfoCache::OnEnabled()
{
    ModelStatics& statics = ModelInfoCacheStatics();
    // OnDisabled subtracts these same fields, so they must not change while the model is enabled,
    // or the totals drift. Models with 2 and 3 passes give 5, and 3 once the first is disabled.
    statics.complexRenderPassCount += m_complexRenderPassCount;
    statics.outlineRenderPassCount += m_outlineRenderPassCount;
    statics.enabled.Add(Ref<ModelInfoCache>(this));
    if (ReflushSelfLOD(false) > 0) {
        EnableLODCheck(true);
    }
}

void ModelInfoCache::OnDisabled()
{
    ModelStatics& statics = ModelInfoCacheStatics();
    statics.enabled.Remove(Ref<ModelInfoCache>(this));
    statics.complexRenderPassCount -= m_complexRenderPassCount;
    statics.outlineRenderPassCount -= m_outlineRenderPassCount;
    // A disabled model is no longer reached by changes to the global level or density.
    EnableLODCheck(false);
}

void ModelInfoCache::OnFrame()
{
    if (m_curRotateMask != AxisMask::None) {
        // Bit 1 holds x at zero, bit 2 y and bit 4 z: a mask of 5 clears x and z and keeps the
        // turn about y. It is applied anew each frame, so a rotation set in between does not last
        // on those axes.
        const auto mask = static_cast<int32_t>(m_curRotateMask);
        Vector3 angles = transform()->eulerAngles();
        angles.x = (mask & 1) != 0 ? 0 : angles.x;
        angles.y = (mask & 2) != 0 ? 0 : angles.y;
        angles.z = (mask & 4) != 0 ? 0 : angles.z;
        transform()->SetEulerAngles(angles);
    }
    if (m_userTicker) {
        Silently([this] { m_userTicker.Raise(*this); });
    }
}

void ModelInfoCache::OnSpawned()
{
    // A repeated call before OnDespawned keeps the pool recorded first and leaves m_castShadows
    // alone.
    if (m_fromPool) {
        return;
    }
    m_fromPool = SpawnPool::current();
    m_castShadows = false;
}

void ModelInfoCache::OnDespawned()
{
    // Must be cleared, or the next OnSpawned would return early and keep the old pool.
    m_fromPool = nullptr;
    // Subscribers belong to one use of the model; left in place they would be called for the next
    // one.
    m_userTicker.Clear();
    // Drops whatever mask was set during use in favour of the stored one.
    m_curRotateMask = m_rotateMask;
    ResetAllRenderers();
}

void ModelInfoCache::OnFinish()
{
    m_userTicker.Clear();
    // Takes the model out of the shared set, which would otherwise go on holding a reference to
    // it.
    EnableLODCheck(false);
    m_subSlotsLut.reset();
}

} // namespace OrvenKit
