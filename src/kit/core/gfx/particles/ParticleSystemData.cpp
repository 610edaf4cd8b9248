/*
 * Copies a particle system into a record and writes such a record onto another system. A full pass
 * covers the object's name, layer, tag and local placement, the seed, the main module, the
 * renderer and the modules that are on; a module the record lacks is switched off at the
 * destination. Sub-emitters travel in a separate wiring pass, as positions in a list of systems
 * that must have the same order when capturing and when applying. The full pass clears the
 * destination's sub-emitters, so the wiring pass has to follow it. The parent path and the
 * activity are recorded, but ApplyTo does not use them.
 */
#include "kit/core/gfx/particles/ParticleSystemData.h"

#include "engine/physics/Colliders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/core/gfx/particles/VFXParticleSystemPool.h"
#include "kit/core/presentation/VFXffectData.h"

#include <algorithm>

namespace OrvenKit::Gfx {
namespace {

constexpr std::string_view kUntagged = "Untagged";
/// Systems that share a first material share a sorting order of this many bits.
constexpr int32_t kSortingOrderMask = 0x7FFF;

// A module that is off leaves the record as it was rather than emptying it, so a missing record
// means "off" only when the capture started from a fresh one.
template <class Module>
void Capture(std::optional<Module>& record, const Module& module)
{
    if (module.enabled) {
        record = module;
    }
}

// Presence of the record decides whether the module is on, whatever flag the copy carries, so the
// flag is set after the assignment. Without a record only the flag changes and the module's other
// settings stay.
template <class Module>
void Apply(const std::optional<Module>& record, Module& module)
{
    if (record) {
        module = *record;
        module.enabled = true;
    } else {
        module.enabled = false;
    }
}

/// The recorded entries of a list, planes or colliders, go onto those the destination has; the rest of its own are
/// cleared.
template <class Entry>
void OverwriteEntries(const std::vector<Entry>& recorded, std::vector<Entry>& entries)
{
    // The destination's count does not change. Three recorded entries on a list of two fill both
    // and drop the third; one recorded entry on a list of three fills the first and nulls the
    // other two.
    for (size_t index = 0; index < entries.size(); ++index) {
        entries[index] = index < recorded.size() ? recorded[index] : nullptr;
    }
}

void ApplyCollision(const std::optional<Engine::ParticleCollision>& record, Engine::ParticleCollision& module)
{
    if (!record) {
        module.enabled = false;
        return;
    }
    // The destination's list is moved out first because assigning the whole module would replace
    // it, and with it the number of slots that OverwriteEntries works from.
    std::vector<Ref<Transform>> planes = std::move(module.planes);
    module = *record;
    module.enabled = true;
    OverwriteEntries(record->planes, planes);
    module.planes = std::move(planes);
}

/// The particles' reach is the system's own.
void ApplyTrigger(const std::optional<Engine::ParticleTrigger>& record, Engine::ParticleTrigger& module)
{
    if (!record) {
        module.enabled = false;
        return;
    }
    std::vector<Ref<Engine::Collider>> colliders = std::move(module.colliders);
    // Saved before the assignment below overwrites it; the record holds only the default value
    // here.
    const float radiusScale = module.radiusScale;
    module = *record;
    module.enabled = true;
    module.radiusScale = radiusScale;
    OverwriteEntries(record->colliders, colliders);
    module.colliders = std::move(colliders);
}

int32_t IndexIn(std::span<const Ref<ParticleSystem>> systems, const Ref<ParticleSystem>& system)
{
    // A null system could match a null element of the list, so the result counts only when the
    // system itself is set. A system listed twice yields its first position.
    const auto found = std::ranges::find(systems, system);
    return system && found != systems.end() ? static_cast<int32_t>(found - systems.begin()) : -1;
}

} // namespace

// A missing source leaves the fields untouched. In a fresh record the version then stays 0, which
// ApplyTo reads as "no sorting recorded".
bool ParticleSystemRendererData::CopyFrom(Ref<ParticleSystemRenderer> source)
{
    if (!source) {
        return false;
    }
    version = Version;
    enabled = source->enabled();
    renderMode = static_cast<int32_t>(source->renderMode);
    alignToObject = source->alignToObject;
    lengthScale = source->lengthScale;
    velocityScale = source->velocityScale;
    pivot = source->pivot;
    materials.assign(source->sharedMaterials().begin(), source->sharedMaterials().end());
    mesh = source->mesh;
    sortingLayerID = source->sortingLayerId();
    sortingOrder = source->sortingOrder();
    return true;
}

// The destination is used without a check, so the caller must pass an existing renderer.
bool ParticleSystemRendererData::ApplyTo(Ref<ParticleSystemRenderer> destination) const
{
    destination->SetEnabled(enabled);
    destination->renderMode = static_cast<Engine::ParticleRenderMode>(renderMode);
    destination->alignToObject = alignToObject;
    destination->lengthScale = lengthScale;
    destination->velocityScale = velocityScale;
    destination->pivot = pivot;
    destination->mesh = mesh;
    destination->SetSharedMaterials(materials);
    // A record that was not filled from a renderer has version 0 and leaves the destination's
    // layer and order alone.
    if (version > 0) {
        destination->SetSortingLayerId(sortingLayerID);
        destination->SetSortingOrder(sortingOrder);
    }
    // Only the order follows the material: the recorded layer stays, so an effect keeps drawing over the ground.
    const Ref<VFXParticleSystemPool> pool = VFXParticleSystemPool::TryGet();
    if (pool && pool->dynamicSortingOrder() && !materials.empty() && materials.front()) {
        // Runs after the recorded order is set, so it wins. The mask keeps the low 15 bits, which
        // gives 0 to 32767 even for a negative id: 40000 becomes 7232. Different materials can
        // still meet on one order, as ids 5 and 32773 do.
        destination->SetSortingOrder(static_cast<int32_t>(materials.front()->instanceId()) & kSortingOrderMask);
    }
    return true;
}

void ParticleSystemData::CopyFrom(Ref<ParticleSystem> system, bool subEmitterParentOnly,
                                  std::span<const Ref<ParticleSystem>> psArray)
{
    source = system;
    // Inactive parents are searched too, so an effect that is switched off still finds its root
    // instead of gaining a second one on the system's object.
    Ref<VFXffectData> owner = system->GetComponentInParent<VFXffectData>(Engine::Inactive::Include);
    if (!owner) {
        owner = system->sceneObject()->AddComponent<VFXffectData>();
    }
    const Ref<Transform> root = owner->transform();
    const Ref<Transform> node = system->transform();
    // The path is that of the parent, not of the system; the system's own name is kept separately.
    // A system on the root itself has no path.
    parentHierarchyPath =
        node == root || !node->parent() ? "" : EngineUtils::GetHierarchyPathFrom(node->parent(), root);
    name = system->sceneObject()->name();
    localPosition = node->localPosition();
    localRotation = node->localRotation();
    localScale = node->localScale();
    layer = system->sceneObject()->layer();
    tag = system->sceneObject()->tag() == kUntagged ? "" : system->sceneObject()->tag();
    active = system->sceneObject()->activeSelf();
    version = Version;

    // The wiring pass stops before the seed, renderer and modules, but the object's name,
    // placement, layer and tag are already filled in by now. With no sub-emitters the record stays
    // unset, and ApplyTo then clears the destination's list.
    if (subEmitterParentOnly) {
        if (!system->subEmitters.empty()) {
            std::vector<SubEmitterData>& wiring = subEmittersModule.emplace();
            for (const Engine::ParticleSubEmitter& entry : system->subEmitters) {
                // An entry whose system is not in the list is kept with -1, so that later entries
                // hold their positions.
                wiring.push_back({IndexIn(psArray, entry.system), entry.type, entry.emitProbability});
            }
        }
        return;
    }
    // The flag tells an automatic seed, stored as 0, from a fixed seed that happens to be 0.
    useAutoRandomSeed = !system->randomSeed().has_value();
    randomSeed = system->randomSeed().value_or(0);
    mainModule = system->main;
    renderer.emplace().CopyFrom(system->GetComponent<ParticleSystemRenderer>());
    Capture(emissionModule, system->emission);
    Capture(shapeModule, system->shape);
    Capture(textureSheetAnimationModule, system->textureSheetAnimation);
    Capture(velocityOverLifetimeModule, system->velocityOverLifetime);
    Capture(limitVelocityOverLifetimeModule, system->limitVelocityOverLifetime);
    Capture(inheritVelocityModule, system->inheritVelocity);
    Capture(forceOverLifetimeModule, system->forceOverLifetime);
    Capture(colorOverLifetimeModule, system->colorOverLifetime);
    Capture(colorBySpeedModule, system->colorBySpeed);
    Capture(sizeOverLifetimeModule, system->sizeOverLifetime);
    Capture(sizeBySpeedModule, system->sizeBySpeed);
    Capture(rotationOverLifetimeModule, system->rotationOverLifetime);
    Capture(rotationBySpeedModule, system->rotationBySpeed);
    Capture(noiseModule, system->noise);
    Capture(collisionModule, system->collision);
    if (collisionModule) {
        // Dropping missing planes moves later ones up: A, missing, B is recorded as A, B, and B
        // goes to the destination's second slot.
        std::erase_if(collisionModule->planes, [](const Ref<Transform>& plane) { return !plane; });
    }
    Capture(triggerModule, system->trigger);
    if (triggerModule) {
        std::erase_if(triggerModule->colliders, [](const Ref<Engine::Collider>& collider) { return !collider; });
        // Resetting to the default keeps the source's own reach out of the record.
        triggerModule->radiusScale = Engine::ParticleTrigger().radiusScale;
    }
}

void ParticleSystemData::ApplyTo(Ref<ParticleSystem> destination, bool subEmitterParentOnly,
                                 std::span<const Ref<ParticleSystem>> psArray) const
{
    if (subEmitterParentOnly) {
        std::vector<Engine::ParticleSubEmitter>& entries = destination->subEmitters;
        if (!subEmittersModule) {
            entries.clear();
            return;
        }
        // Stored entries overwrite the destination's in place; one whose system is not found is passed over.
        const size_t had = entries.size();
        // This only shortens the list; missing slots are appended in the loop. With one slot and
        // three records of which the second is not found, the first is overwritten, the second
        // skipped and the third appended, leaving two entries. A skipped record within the
        // existing slots leaves the old entry there.
        entries.resize(std::min(had, subEmittersModule->size()));
        for (size_t index = 0; index < subEmittersModule->size(); ++index) {
            const SubEmitterData& wiring = (*subEmittersModule)[index];
            // The sign is tested before the cast, since -1 would turn into a huge unsigned index.
            const bool found = wiring.subEmitter >= 0 && static_cast<size_t>(wiring.subEmitter) < psArray.size() &&
                               psArray[static_cast<size_t>(wiring.subEmitter)];
            if (!found) {
                continue;
            }
            const Engine::ParticleSubEmitter entry{psArray[static_cast<size_t>(wiring.subEmitter)], wiring.type,
                                                   wiring.emitProbability};
            if (index < entries.size()) {
                entries[index] = entry;
            } else {
                entries.push_back(entry);
            }
        }
        return;
    }
    const Ref<SceneObject> object = destination->sceneObject();
    object->SetLayer(layer);
    object->SetName(name);
    // An empty recorded tag stands for the untagged state. The tag is set only if the record or
    // the object has a real one, which also strips a tag left from earlier use.
    if (!tag.empty() || object->tag() != kUntagged) {
        object->SetTag(tag.empty() ? kUntagged : std::string_view(tag));
    }
    destination->transform()->SetLocalPlacement(localPosition, localRotation, localScale);
    destination->SetRandomSeed(useAutoRandomSeed ? std::nullopt : std::optional(randomSeed));
    // The main module has no on/off handling, so a record without it leaves the destination's
    // settings in place.
    if (mainModule) {
        destination->main = *mainModule;
    }
    if (const Ref<ParticleSystemRenderer> drawer = destination->GetComponent<ParticleSystemRenderer>();
        renderer && drawer) {
        renderer->ApplyTo(drawer);
    }
    Apply(emissionModule, destination->emission);
    // The cap holds even when emission was just switched off, as the module then keeps its own
    // bursts. Of 20 bursts the first 16 remain.
    if (destination->emission.bursts.size() > MaxBursts) {
        destination->emission.bursts.resize(MaxBursts);
    }
    Apply(shapeModule, destination->shape);
    // Entries from an earlier use would point at systems of another effect; the wiring pass fills
    // the list again.
    destination->subEmitters.clear();
    Apply(textureSheetAnimationModule, destination->textureSheetAnimation);
    Apply(velocityOverLifetimeModule, destination->velocityOverLifetime);
    Apply(limitVelocityOverLifetimeModule, destination->limitVelocityOverLifetime);
    Apply(inheritVelocityModule, destination->inheritVelocity);
    Apply(forceOverLifetimeModule, destination->forceOverLifetime);
    Apply(colorOverLifetimeModule, destination->colorOverLifetime);
    Apply(colorBySpeedModule, destination->colorBySpeed);
    Apply(sizeOverLifetimeModule, destination->sizeOverLifetime);
    Apply(sizeBySpeedModule, destination->sizeBySpeed);
    Apply(rotationOverLifetimeModule, destination->rotationOverLifetime);
    Apply(rotationBySpeedModule, destination->rotationBySpeed);
    Apply(noiseModule, destination->noise);
    // Collision and trigger bypass Apply because a plain copy would replace the destination's
    // lists of scene references.
    ApplyCollision(collisionModule, destination->collision);
    ApplyTrigger(triggerModule, destination->trigger);
}

} // namespace OrvenKit::Gfx
