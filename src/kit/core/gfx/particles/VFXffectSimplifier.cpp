/*
 * Turns an effect's plain particle systems into records and back into live systems, so that copies
 * of one template can share a record list and a stock of pooled objects. A template fills its list
 * with `CaptureFrom` when it has none, and `Expire` then moves the list to the backup and makes
 * the handle that copies share through `source`. `RemoveAllPurePS` strips the systems and leaves
 * the status `Simplified`, the only status from which `Build` starts. `Build` follows the handle
 * to the template's records, fills pooled systems from them and wires sub-emitters last, when the
 * systems they point at are in place.
 */
#include "kit/core/gfx/particles/VFXffectSimplifier.h"

#include "engine/core/types/Register.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/presentation/VFXffect.h"
#include "kit/core/presentation/VFXffectData.h"

#include <algorithm>
#include <bit>

namespace OrvenKit::Gfx {

ENGINE_REGISTER(ExternalEngineObject)
{
    type.Field("reference", &ExternalEngineObject::reference).Optional();
}

// Of this class's data only these two are registered here: a copy needs the status for `Build` to
// accept it, and the handle to reach the template. The records themselves stay with the template.
ENGINE_REGISTER(VFXffectSimplifier)
{
    type.Field("status", &VFXffectSimplifier::status).Optional();
    type.Field("source", &VFXffectSimplifier::source).Optional();
}

namespace {

/// Handles that came back, for the next template to take.
std::vector<Ref<ExternalEngineObject>>& FreeHandles()
{
    static std::vector<Ref<ExternalEngineObject>> handles;
    return handles;
}

/// Handles made so far.
size_t& MadeHandles()
{
    static size_t made = 0;
    return made;
}

// `CaptureFrom` also puts the sub-emitter module into the main record of a system that starts
// others, so this test turns down both of its records. Such a system is therefore neither given
// away nor rebuilt.
bool IsPure(const ParticleSystemData& record)
{
    return record.version >= 0 && !record.has_subEmittersModule();
}

// Catches what derives from `std::exception` and carries on; whatever `work` had done before it
// threw stays done.
template <class Work>
void Logged(Work&& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
}

} // namespace

namespace ExternalEngineObjectPool {

Ref<ExternalEngineObject> Alloc(Ref<Object> owner)
{
    std::vector<Ref<ExternalEngineObject>>& handles = FreeHandles();
    Ref<ExternalEngineObject> handle;
    // An entry that has become null while it lay here is dropped, and the search goes on to the
    // one before it.
    while (!handle && !handles.empty()) {
        handle = handles.back();
        handles.pop_back();
    }
    if (!handle) {
        handle = Engine::Create<ExternalEngineObject>();
        // Room for every handle made to come back, as a pool of effects let go of gives them all back at once.
        handles.reserve(std::bit_ceil(++MadeHandles()));
    }
    handle->reference = owner;
    return handle;
}

// The caller's reference is emptied first, and a parked handle keeps no reference, so it no longer
// leads to its former owner.
void Free(Ref<ExternalEngineObject>& handle)
{
    const Ref<ExternalEngineObject> returned = std::exchange(handle, nullptr);
    if (returned) {
        returned->reference = nullptr;
        FreeHandles().push_back(returned);
    }
}

} // namespace ExternalEngineObjectPool

// Keeps a pointer to the record's path, not a copy, so the record list must neither be resized nor
// destroyed while the finder is in use. A null result is remembered as well: a run of records
// below a missing parent costs one search.
Ref<Transform> RecordParentFinder::Find(const ParticleSystemData& record)
{
    if (record.parentHierarchyPath.empty()) {
        m_lastParent = m_root;
    } else if (m_lastPath == nullptr || *m_lastPath != record.parentHierarchyPath) {
        m_lastParent = m_root->Find(record.parentHierarchyPath);
    }
    m_lastPath = &record.parentHierarchyPath;
    return m_lastParent;
}

std::optional<VFXffectSimplifier::Settings>& VFXffectSimplifier::s_settings()
{
    static std::optional<Settings> settings;
    return settings;
}

const VFXffectSimplifier::Settings& VFXffectSimplifier::cfgSettings()
{
    std::optional<Settings>& settings = s_settings();
    if (!settings) {
        // The entry exists before the file is read, so a read that throws is logged once and not
        // tried again: flags not yet reached stay false until `ForgetSettings`.
        Settings& read = settings.emplace();
        Logged([&read] {
            const Value& global = ApplicationStreamingAssetsLoader::Config::Get("Global", false);
            const Value& section = global["vfx_particle_pool_settings"];
            read.enabled = section["enable"].BoolOr(false);
            read.dynamic_sorting_order = section["dynamic_sorting_order"].BoolOr(false);
        });
    }
    return *settings;
}

// Ends the life of the object that `cfgSettings` returned, so a reference to it must not be kept
// across this call.
void VFXffectSimplifier::ForgetSettings()
{
    s_settings().reset();
}

Ref<ParticleSystem> VFXffectSimplifier::AllocPS()
{
    Ref<ParticleSystem> system = VFXParticleSystemPool::sharedInstance()->Alloc();
    return system ? system : VFXParticleSystemPool::CreateTemplate();
}

void VFXffectSimplifier::FreePS(Ref<ParticleSystem>& particleSystem, PoolingType poolingType)
{
    if (!particleSystem) {
        return;
    }
    // The pool may be gone by the time an effect lets go of its systems, hence `TryGet` and the
    // fallback that destroys the object.
    if (const Ref<VFXParticleSystemPool> pool = VFXParticleSystemPool::TryGet()) {
        pool->Free(particleSystem, poolingType);
    } else {
        DestroyNow(std::exchange(particleSystem, nullptr)->sceneObject());
    }
}

void VFXffectSimplifier::FreePS(Ref<Transform>& node, PoolingType poolingType)
{
    if (!node) {
        return;
    }
    if (const Ref<VFXParticleSystemPool> pool = VFXParticleSystemPool::TryGet()) {
        pool->Free(node, poolingType);
    } else {
        DestroyNow(std::exchange(node, nullptr)->sceneObject());
    }
}

// Starts a new list, dropping one already held. Missing systems get no record but still count in
// `psArrayIndex`: the list A, null, B gives records with the indices 0 and 2. A system without a
// renderer, or whose renderer has no timeline entry, gets the key frame index -1.
void VFXffectSimplifier::CaptureFrom(const VFXffectData& data)
{
    const std::vector<Ref<ParticleSystem>>& systems = data.particleSystems();
    const std::vector<VFXInfo_ActiveKeyFrame> timeline = data.ToParts().particleSystemTimeline;
    std::vector<ParticleSystemData>& records = particleSystems.emplace();
    std::vector<ParticleSystemData> wiring;
    for (size_t index = 0; index < systems.size(); ++index) {
        const Ref<ParticleSystem> system = systems[index];
        if (!system) {
            continue;
        }
        ParticleSystemData& record = records.emplace_back();
        record.CopyFrom(system, false, systems);
        record.psArrayIndex = static_cast<int32_t>(index);
        const Ref<Engine::Renderer> drawer = system->GetComponent<ParticleSystemRenderer>();
        const auto keyFrame = std::ranges::find_if(
            timeline, [&drawer](const VFXInfo_ActiveKeyFrame& entry) { return drawer && entry.renderer == drawer; });
        record.psKeyframeIndex = keyFrame == timeline.end() ? -1 : static_cast<int32_t>(keyFrame - timeline.begin());
        if (!system->subEmitters.empty()) {
            // A system that starts others is not rebuilt; the wiring points it at the rebuilt ones.
            ParticleSystemData& tail = wiring.emplace_back();
            tail.CopyFrom(system, true, systems);
            tail.psArrayIndex = record.psArrayIndex;
            // Marks the main record as not plain, which keeps `Release` and `Reconstruct` from
            // treating the system as a pooled one.
            record.subEmittersModule = tail.subEmittersModule;
        }
    }
    // `Reconstruct` reads the wiring from the back and stops at the first record without
    // sub-emitters, so these must stay at the end.
    std::ranges::move(wiring, std::back_inserter(records));
}

Ref<VFXffectSimplifier> VFXffectSimplifier::templateSimplifier() const
{
    if (!source || !source->reference || source->reference.get() == this) {
        return nullptr;
    }
    return source->reference.As<VFXffectSimplifier>();
}

const std::vector<ParticleSystemData>* VFXffectSimplifier::purePSList() const
{
    if (particleSystems) {
        return &*particleSystems;
    }
    return backup_particleSystems ? &*backup_particleSystems : nullptr;
}

bool VFXffectSimplifier::empty() const
{
    if (particleSystems) {
        return particleSystems->empty();
    }
    return !backup_particleSystems || backup_particleSystems->empty();
}

const std::vector<ParticleSystemData>* VFXffectSimplifier::OwnerRecords(Ref<VFXffectSimplifier> owner) const
{
    return owner ? owner->purePSList() : nullptr;
}

// The status becomes `Simplified` even when the release threw, and a second call then releases
// nothing. An obsoleted component changes status without giving anything back.
void VFXffectSimplifier::RemoveAllPurePS(PoolingType poolingType)
{
    const ProfilerAPI::Sample sample("VFXffectSimplifier.Recycle");
    if (status == Status::Normal || status == Status::Reconstructed) {
        Logged([&] { Release(poolingType); });
    }
    status = Status::Simplified;
}

// The data owner gives away the authored systems its records point at, each one once, since
// `source` is emptied on the way. Where there is no such pointer, as on a copy, the system is
// looked up by parent path and name.
void VFXffectSimplifier::Release(PoolingType poolingType)
{
    const Ref<VFXffectSimplifier> owner = dataOwner ? Ref<VFXffectSimplifier>(this) : templateSimplifier();
    const std::vector<ParticleSystemData>* list = OwnerRecords(owner);
    if (list == nullptr) {
        return;
    }
    // Only the owner's own records may be cleared; a copy reads the template's.
    auto& records = const_cast<std::vector<ParticleSystemData>&>(*list);
    RecordParentFinder parents(transform());
    for (ParticleSystemData& record : records) {
        if (!IsPure(record)) {
            continue;
        }
        if (dataOwner && record.source) {
            Ref<ParticleSystem> authored = std::exchange(record.source, nullptr);
            if (poolingType == PoolingType::No) {
                DestroyNow(authored->sceneObject());
            } else {
                FreePS(authored, poolingType);
            }
            continue;
        }
        const Ref<Transform> parent = parents.Find(record);
        if (!parent) {
            continue;
        }
        // A search that returns the parent itself is refused, as freeing that node would take away
        // everything below it too.
        if (Ref<Transform> child = parent->Find(record.name); child && child != parent) {
            if (poolingType == PoolingType::No) {
                DestroyNow(child->sceneObject());
            } else {
                FreePS(child, poolingType);
            }
        }
        if (dataOwner) {
            record.source = nullptr;
        }
    }
    if (!dataOwner) {
        // The effect must not go on driving systems that now belong to the stock.
        if (const Ref<VFXffect> effect = GetComponent<VFXffect>()) {
            effect->CacheComponents();
        }
    }
}

void VFXffectSimplifier::Build()
{
    bool built = false;
    try {
        built = Reconstruct();
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
        if (const Ref<VFXffectData> data = GetComponent<VFXffectData>(); data && !data->m_assetPath.empty()) {
            ULogFile::sharedInstance().LogError("VFXffectSimplifier.Build error! assetPath: '{0}'", data->m_assetPath);
        }
    }
    if (built) {
        status = Status::Reconstructed;
    }
}

// Returns false, with nothing touched, unless the status is `Simplified`, the handle leads to a
// template with records and the object has an effect.
bool VFXffectSimplifier::Reconstruct()
{
    if (status != Status::Simplified || !source || !source->reference) {
        return false;
    }
    const Ref<VFXffectSimplifier> owner = source->reference.As<VFXffectSimplifier>();
    const std::vector<ParticleSystemData>* list = OwnerRecords(owner);
    if (list == nullptr) {
        return false;
    }
    const ProfilerAPI::Sample sample("VFXffectSimplifier.Build");
    const Ref<VFXffect> effect = GetComponent<VFXffect>();
    if (!effect) {
        return false;
    }
    // The systems by their place in the template's list, which sub-emitters are wired by. A copy that gathered its
    // parts as it woke holds them in another order, and without the rebuilt ones.
    std::vector<Ref<ParticleSystem>> psArray;
    // Grows the array as needed and leaves gaps null: index 4 placed in an empty array makes five
    // entries, the first four null. Negative indices are ignored.
    const auto place = [&psArray](int32_t index, Ref<ParticleSystem> system) {
        if (index >= 0) {
            psArray.resize(std::max(psArray.size(), static_cast<size_t>(index) + 1));
            psArray[static_cast<size_t>(index)] = system;
        }
    };
    RecordParentFinder parents(effect->transform());
    for (auto record = list->rbegin(); record != list->rend(); ++record) {
        if (!IsPure(*record)) {
            continue;
        }
        const Ref<Transform> parent = parents.Find(*record);
        if (!parent) {
            continue;
        }
        const Ref<ParticleSystem> system = AllocPS();
        system->transform()->SetParent(parent, Engine::KeepWorld::No);
        place(record->psArrayIndex, system);
        effect->ReplaceParticleSystem(record->psArrayIndex, system);
        effect->SetTimelineRenderer(record->psKeyframeIndex, system->GetComponent<ParticleSystemRenderer>());
        record->ApplyTo(system, false, psArray);
        // Comes last because a pooled object arrives inactive: it must not run before the record's
        // settings are on it.
        system->sceneObject()->SetActive(record->active);
    }
    // The systems that stayed, those that start others.
    RecordParentFinder keptParents(effect->transform());
    for (const ParticleSystemData& record : *list) {
        if (record.version < 0 || IsPure(record) || record.name.empty()) {
            continue;
        }
        if (const Ref<Transform> parent = keptParents.Find(record)) {
            if (const Ref<Transform> kept = parent->Find(record.name); kept && kept != parent) {
                place(record.psArrayIndex, kept->GetComponent<ParticleSystem>());
            }
        }
    }
    // Wiring needs the array complete, with rebuilt and kept systems alike, since an emitter at
    // index 0 may start the system at index 3.
    for (auto record = list->rbegin(); record != list->rend(); ++record) {
        if (record->version < 0) {
            continue;
        }
        if (!record->has_subEmittersModule()) {
            break;
        }
        if (record->psArrayIndex >= 0 && static_cast<size_t>(record->psArrayIndex) < psArray.size()) {
            if (const Ref<ParticleSystem> parentSystem = psArray[static_cast<size_t>(record->psArrayIndex)]) {
                record->ApplyTo(parentSystem, true, psArray);
            }
        }
    }
    if (!list->empty()) {
        // A copy gathers its parts as it wakes, before they were rebuilt; an effect made from data keeps its list.
        effect->CacheComponents();
        effect->RebindAnimators();
    }
    return true;
}

// Works once, and only for a template: a component with a handle already is a copy or has expired
// before. `purePSList` goes on serving the same records from the backup. An obsoleted template
// gets no handle, so no copy can reach its records through it.
bool VFXffectSimplifier::Expire()
{
    if (!particleSystems || source || !enabled()) {
        return false;
    }
    backup_particleSystems = std::exchange(particleSystems, std::nullopt);
    if (status != Status::Obsoleted) {
        source = ExternalEngineObjectPool::Alloc(this);
    }
    SetEnabled(false);
    return true;
}

void VFXffectSimplifier::OnTeardown()
{
    Ref<ExternalEngineObject> handle = std::exchange(source, nullptr);
    // Copies share this handle, so only the template it refers to may return it; a copy merely
    // drops its own reference.
    if (handle && handle->reference.get() == this) {
        ExternalEngineObjectPool::Free(handle);
    }
}

} // namespace OrvenKit::Gfx
