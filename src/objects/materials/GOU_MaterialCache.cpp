/*
 * Tracks which material sits in the slots of a set of renderers and swaps in private copies on
 * request. The cache holds the bindings: an instance is cloned from a slot's source, put into the
 * renderer and remembered in the pair, and removal puts the source or the authored material back
 * and destroys the copy. A 32-bit mask records which bindings may hold instances, so that passes
 * with nothing to remove can be skipped. The switcher works on top of this and changes sources by
 * named group; it has to remove a slot's instance before it assigns a new source, since the cache
 * refuses while one is live.
 */
#include "objects/materials/GOU_MaterialCache.h"

#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/render/materials/Material.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace GOUtility {

using namespace Engine;

namespace {

bool HasSlot(const Renderer& renderer, int32_t slot)
{
    return slot >= 0 && static_cast<size_t>(slot) < renderer.sharedMaterials().size();
}

// Null stands both for a slot out of range and for an empty one, so MakeInstance needs only one
// test for the two.
Ref<Material> InSlot(const Renderer& renderer, int32_t slot)
{
    return HasSlot(renderer, slot) ? renderer.sharedMaterials()[static_cast<size_t>(slot)] : nullptr;
}

} // namespace

// The live instance is not registered; it is made again on demand from the source.
ENGINE_REGISTER(MaterialPair)
{
    type.Field("index", &MaterialPair::index);
    type.Field("enabled", &MaterialPair::enabled);
    type.Field("original", &MaterialPair::original).Optional();
    type.Field("source", &MaterialPair::source).Optional();
}

ENGINE_REGISTER(MaterialGroup)
{
    type.Field("count", &MaterialGroup::count);
    type.Field("first", &MaterialGroup::first);
    type.Field("extras", &MaterialGroup::extras);
}

ENGINE_REGISTER(MaterialBinding)
{
    type.Field("materials", &MaterialBinding::materials);
    type.Field("renderer", &MaterialBinding::renderer);
}

ENGINE_REGISTER(GOU_MaterialCache)
{
    type.Field("m_materialBindings", &GOU_MaterialCache::m_materialBindings);
    type.Field("m_onRendererMaterialChanged", &GOU_MaterialCache::m_onRendererMaterialChanged);
    type.Method("CloneAllSourceMaterials", &GOU_MaterialCache::CloneAllSourceMaterials);
    type.Method("UnloadAll", &GOU_MaterialCache::UnloadAll);
}

ENGINE_REGISTER(GOU_MaterialSwitcher::SwitchValue)
{
    type.Field("renderer", &GOU_MaterialSwitcher::SwitchValue::renderer);
    type.Field("material", &GOU_MaterialSwitcher::SwitchValue::material).Optional();
    type.Field("index", &GOU_MaterialSwitcher::SwitchValue::index);
}

ENGINE_REGISTER(GOU_MaterialSwitcher::SwitchGroup)
{
    type.Field("name", &GOU_MaterialSwitcher::SwitchGroup::name);
    type.Field("values", &GOU_MaterialSwitcher::SwitchGroup::values);
}

ENGINE_REGISTER(GOU_MaterialSwitcher)
{
    type.Field("m_materialCache", &GOU_MaterialSwitcher::m_materialCache).Optional();
    type.Field("m_switchGroups", &GOU_MaterialSwitcher::m_switchGroups);
    type.Field("m_switchOnAwake", &GOU_MaterialSwitcher::m_switchOnAwake);
    type.Field("m_defaultGroup", &GOU_MaterialSwitcher::m_defaultGroup);
    type.Method("DoMaterialSwitch", &GOU_MaterialSwitcher::DoMaterialSwitch);
    type.Method("Revert", &GOU_MaterialSwitcher::Revert);
    type.Property("curGroup", &GOU_MaterialSwitcher::curGroup);
}

// Looks at disabled pairs too, since a pair can be disabled after its instance was made and that
// instance still has to be removed.
bool MaterialGroup::dirty() const
{
    return first.cloned || std::ranges::any_of(extras, [](const MaterialPair& pair) { return pair.cloned.isSet(); });
}

// A pair without a source does not count. After OnCreate has copied the authored material into an
// unset source, the two are equal and the pair is not redirected.
bool MaterialGroup::redirected() const
{
    const auto redirects = [](const MaterialPair& pair) { return pair.source && pair.source != pair.original; };
    return redirects(first) || std::ranges::any_of(extras, redirects);
}

// The cache.

void GOU_MaterialCache::OnCreate()
{
    // An authored slot whose source was not given starts from its own material.
    for (MaterialBinding& binding : m_materialBindings) {
        for (size_t i = 0; i < binding.materials.size(); ++i) {
            MaterialPair& pair = binding.materials[i];
            if (!pair.source.isSet()) {
                pair.source = pair.original;
            }
        }
    }
}

// Restoring has to come before the clear, because the bindings hold the only record of the
// authored materials and of the instances to destroy.
void GOU_MaterialCache::OnTeardown()
{
    for (MaterialBinding& binding : m_materialBindings) {
        RemoveInstances(binding, -1, true);
    }
    m_materialBindings.clear();
    m_dirty = 0;
}

// Returns the first match, so a second binding for the same renderer is not reached by renderer,
// only by its index.
int32_t GOU_MaterialCache::FindBinding(const Ref<Renderer>& renderer) const
{
    for (size_t i = 0; i < m_materialBindings.size(); ++i) {
        if (m_materialBindings[i].renderer == renderer) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// The slot must be within the renderer's list; both callers check that first. The renderer takes
// its materials as a whole list, so one slot is changed in a copy that is then set. The event
// follows, when the renderer already has the new list.
void GOU_MaterialCache::Place(const Ref<Renderer>& renderer, int32_t slot, const Ref<Material>& material)
{
    std::vector<Ref<Material>> materials(renderer->sharedMaterials().begin(), renderer->sharedMaterials().end());
    const Ref<Material> previous = materials[static_cast<size_t>(slot)];
    materials[static_cast<size_t>(slot)] = material;
    renderer->SetSharedMaterials(std::move(materials));
    m_onRendererMaterialChanged.Invoke(renderer, previous, material, slot);
}

// Copies the given source, not the material now in the slot, but still requires that slot to be
// filled. A null result means nothing was cloned and the renderer is untouched.
Ref<Material> GOU_MaterialCache::MakeInstance(const Ref<Renderer>& renderer, int32_t slot, const Ref<Material>& source)
{
    if (!source || !renderer || !InSlot(*renderer, slot)) {
        return nullptr;
    }
    const Ref<Material> copy = Clone(source);
    Place(renderer, slot, copy);
    return copy;
}

// Stops at the first enabled pair that fits. The index is compared with the slot number stored in
// the pair, not with its position: if the pairs hold slots 0 and 3, asking for 3 gives the second
// one. Without force the result may be null.
Ref<Material> GOU_MaterialCache::InstanceOf(MaterialBinding& binding, bool force, int32_t index, bool& changed)
{
    for (size_t i = 0; i < binding.materials.size(); ++i) {
        MaterialPair& pair = binding.materials[i];
        if (!pair.enabled || (index >= 0 && pair.index != index)) {
            continue;
        }
        if (!pair.cloned && force) {
            pair.cloned = MakeInstance(binding.renderer, pair.index, pair.source);
            // The first slot counts the attempt, the others only what was made.
            changed = changed || i == 0 || pair.cloned.isSet();
        }
        return pair.cloned;
    }
    return nullptr;
}

Ref<Material> GOU_MaterialCache::GetMaterialInstance(Ref<Renderer> renderer, bool force, int32_t index)
{
    const int32_t found = FindBinding(renderer);
    return found < 0 ? nullptr : GetMaterialInstance(found, force, index);
}

Ref<Material> GOU_MaterialCache::GetMaterialInstance(int32_t rendererIndex, bool force, int32_t index)
{
    if (rendererIndex < 0 || static_cast<size_t>(rendererIndex) >= m_materialBindings.size()) {
        return nullptr;
    }
    bool changed = false;
    const Ref<Material> instance =
        InstanceOf(m_materialBindings[static_cast<size_t>(rendererIndex)], force, index, changed);
    if (changed) {
        SetBit(rendererIndex);
    }
    return instance;
}

// The list is cleared before the lookup, so an unknown renderer leaves it empty. Enabled pairs are
// listed even when their instance is null; with slots 0, 1 and 2 and slot 1 disabled, the result
// has two entries, for 0 and 2.
void GOU_MaterialCache::GetAllMaterialInstance(std::vector<std::pair<int32_t, Ref<Material>>>& materials,
                                               Ref<Renderer> renderer, bool force)
{
    materials.clear();
    const int32_t found = FindBinding(renderer);
    if (found < 0) {
        return;
    }
    MaterialBinding& binding = m_materialBindings[static_cast<size_t>(found)];
    bool changed = false;
    for (size_t i = 0; i < binding.materials.size(); ++i) {
        MaterialPair& pair = binding.materials[i];
        if (!pair.enabled) {
            continue;
        }
        if (force && !pair.cloned) {
            pair.cloned = MakeInstance(binding.renderer, pair.index, pair.source);
            changed = changed || i == 0 || pair.cloned.isSet();
        }
        materials.emplace_back(pair.index, pair.cloned);
    }
    if (changed) {
        SetBit(found);
    }
}

void GOU_MaterialCache::GetAllMaterialInstanceForRenderer(Ref<Renderer> renderer, bool force)
{
    // Only the cloning matters here, so the list is dropped; without force the call changes
    // nothing.
    std::vector<std::pair<int32_t, Ref<Material>>> unused;
    GetAllMaterialInstance(unused, renderer, force);
}

void GOU_MaterialCache::CloneAllSourceMaterials()
{
    // Old instances go first, so that the new ones are copied from the present sources. Otherwise
    // a pair that still had its copy would be passed over below.
    if (m_dirty != 0) {
        for (MaterialBinding& binding : m_materialBindings) {
            RemoveInstances(binding, -1, false);
        }
        m_dirty = 0;
    }
    for (size_t b = 0; b < m_materialBindings.size(); ++b) {
        MaterialBinding& binding = m_materialBindings[b];
        if (binding.materials.count <= 0) {
            continue;
        }
        bool made = false;
        for (size_t i = 0; i < binding.materials.size(); ++i) {
            MaterialPair& pair = binding.materials[i];
            if (pair.enabled && !pair.cloned) {
                pair.cloned = MakeInstance(binding.renderer, pair.index, pair.source);
                made = made || pair.cloned.isSet();
            }
        }
        if (made) {
            SetBit(static_cast<int32_t>(b));
        }
    }
}

// Gathers the slot changes in one list, sets that list once and raises one event, which carries
// the first changed slot. If slots 0 and 2 change, the event names 0. The result tells whether an
// instance was destroyed, so a restore that only put materials back returns false.
bool GOU_MaterialCache::RemoveInstances(MaterialBinding& binding, int32_t index, bool restoreToOriginal)
{
    const Ref<Renderer> renderer = binding.renderer;
    std::vector<Ref<Material>> materials;
    if (renderer) {
        materials.assign(renderer->sharedMaterials().begin(), renderer->sharedMaterials().end());
    }
    bool destroyed = false;
    bool listChanged = false;
    int32_t changedSlot = -1;
    Ref<Material> replaced;
    Ref<Material> placed;
    for (size_t i = 0; i < binding.materials.size(); ++i) {
        MaterialPair& pair = binding.materials[i];
        // A restore also takes pairs without an instance, because their slot may hold a shared
        // material set by a switch. Otherwise only pairs with an instance have anything to undo.
        const bool matches = (restoreToOriginal || pair.cloned) && (index < 0 || index == pair.index);
        if (!matches) {
            continue;
        }
        const Ref<Material> target = restoreToOriginal ? pair.original : pair.source;
        // With the renderer gone the list is empty and no slot is in range, so listChanged stays
        // false and the renderer is not used below, yet the instances are still destroyed.
        const bool inRange = pair.index >= 0 && static_cast<size_t>(pair.index) < materials.size();
        if (inRange) {
            Ref<Material>& slot = materials[static_cast<size_t>(pair.index)];
            // Outside a restore, a slot that no longer shows this pair's instance was given
            // another material by someone else, and that one stays.
            if ((restoreToOriginal || slot == pair.cloned) && target != slot) {
                if (!listChanged) {
                    changedSlot = pair.index;
                    replaced = slot;
                    placed = target;
                }
                slot = target;
                listChanged = true;
            }
        }
        if (pair.cloned) {
            DestroyNow(pair.cloned);
            pair.cloned = nullptr;
            destroyed = true;
        }
        if (restoreToOriginal && i == 0) {
            pair.source = pair.original;
        }
    }
    if (restoreToOriginal) {
        for (MaterialPair& extra : binding.materials.extras) {
            extra.source = extra.original;
        }
    }
    if (listChanged) {
        renderer->SetSharedMaterials(std::move(materials));
        m_onRendererMaterialChanged.Invoke(renderer, replaced, placed, changedSlot);
    }
    return destroyed;
}

std::pair<int32_t, bool> GOU_MaterialCache::RevertAllMaterialInstanceForRenderer(Ref<Renderer> renderer, int32_t index,
                                                                                 bool restoreToOriginal)
{
    const int32_t found = FindBinding(renderer);
    if (found < 0) {
        return {-1, false};
    }
    const uint32_t bit = 1U << (static_cast<uint32_t>(found) & 31U);
    // A clear bit means that no binding sharing it has an instance, so there is nothing to remove.
    // A restore goes on regardless, since sources and slots can differ from the authored state
    // without one.
    if (!restoreToOriginal && (static_cast<uint32_t>(m_dirty) & bit) == 0) {
        return {-1, false};
    }
    if (RemoveInstances(m_materialBindings[static_cast<size_t>(found)], index, restoreToOriginal)) {
        UpdateDirtyMask(found);
        return {found, true};
    }
    return {-1, false};
}

// Changes only the recorded source; the renderer is left to the caller. A source that already
// equals the wanted one counts as success, and false means that no enabled pair fitted or the
// binding was refused.
bool GOU_MaterialCache::AssignNewSourceMaterialAsset(Ref<Material> material, Ref<Renderer> renderer, int32_t index,
                                                     int32_t rendererSlotIndex)
{
    if (m_materialBindings.empty()) {
        return false;
    }
    // A negative binding index, as returned by a revert that removed nothing, falls back to a
    // search by renderer.
    if (rendererSlotIndex < 0) {
        if (!renderer) {
            return false;
        }
        rendererSlotIndex = FindBinding(renderer);
        if (rendererSlotIndex < 0) {
            return false;
        }
    }
    if (static_cast<size_t>(rendererSlotIndex) >= m_materialBindings.size()) {
        return false;
    }
    MaterialBinding& binding = m_materialBindings[static_cast<size_t>(rendererSlotIndex)];
    // An instance in any slot of the binding blocks the change, not just one in the slot asked
    // for. This keeps a live instance from outlasting the source it was copied from.
    if (!binding.renderer || binding.dirty()) {
        return false;
    }
    bool considered = false;
    for (size_t i = 0; i < binding.materials.size(); ++i) {
        MaterialPair& pair = binding.materials[i];
        if (!pair.enabled || (index != -1 && pair.index != index)) {
            continue;
        }
        considered = true;
        const Ref<Material> wanted = material ? material : pair.original;
        if (pair.source != wanted) {
            pair.source = wanted;
            return true;
        }
    }
    return considered;
}

// Goes past the pairs: neither source nor instance is updated. The range test guards the indexing
// in Place, and a material already in the slot raises no event.
void GOU_MaterialCache::RawSetSharedMaterialToRenderer(Ref<Renderer> renderer, Ref<Material> material, int32_t index)
{
    if (renderer && HasSlot(*renderer, index) && InSlot(*renderer, index) != material) {
        Place(renderer, index, material);
    }
}

// Rebuilds the mask from the pairs themselves, which brings it back in line after the list from
// bindings() has been edited.
void GOU_MaterialCache::UpdateAllDirtyMask()
{
    m_dirty = 0;
    for (size_t i = 0; i < m_materialBindings.size(); ++i) {
        if (m_materialBindings[i].dirty()) {
            SetBit(static_cast<int32_t>(i));
        }
    }
}

// Bindings 32 apart share a bit. For slot 33 the bit is 1 and bindings 1, 33, 65 and so on are
// examined; it is cleared only if none of them holds an instance.
void GOU_MaterialCache::UpdateDirtyMask(int32_t slot)
{
    const auto k = static_cast<uint32_t>(slot) & 31U;
    bool dirty = false;
    for (size_t i = k; i < m_materialBindings.size(); i += 32) {
        dirty = dirty || m_materialBindings[i].dirty();
    }
    const uint32_t bit = 1U << k;
    m_dirty =
        static_cast<int32_t>(dirty ? static_cast<uint32_t>(m_dirty) | bit : static_cast<uint32_t>(m_dirty) & ~bit);
}

void GOU_MaterialCache::UnloadAll(bool restoreToOriginal)
{
    // Without instances there is work only for a restore, which also resets sources and slots that
    // a switch has changed.
    if (m_dirty != 0 || restoreToOriginal) {
        for (MaterialBinding& binding : m_materialBindings) {
            RemoveInstances(binding, -1, restoreToOriginal);
        }
    }
    m_dirty = 0;
}

// The switcher.

void GOU_MaterialSwitcher::OnCreate()
{
    if (!m_materialCache) {
        m_materialCache = sceneObject()->GetOrAddComponent<GOU_MaterialCache>();
    }
    // An empty default applies nothing here, although DoMaterialSwitch would take an empty name as
    // the first group.
    if (m_switchOnAwake && !m_defaultGroup.empty()) {
        try {
            DoMaterialSwitch(m_defaultGroup);
        } catch (const std::exception&) {
            // A default that cannot be applied leaves the authored materials.
        }
    }
}

void GOU_MaterialSwitcher::OnTeardown()
{
    Revert();
}

// The list must not be empty, as front() is taken for an empty name; both callers test that. The
// pointer leads into m_switchGroups and holds only while that list is unchanged, so the callers
// copy the group before they start changing materials.
const GOU_MaterialSwitcher::SwitchGroup* GOU_MaterialSwitcher::FindGroup(std::string_view name) const
{
    if (name.empty()) {
        return &m_switchGroups.front();
    }
    const auto found = std::ranges::find_if(
        m_switchGroups, [&](const SwitchGroup& group) { return Text::EqualsIgnoreCase(group.name, name); });
    return found == m_switchGroups.end() ? nullptr : &*found;
}

int32_t GOU_MaterialSwitcher::DoMaterialSwitch(const std::string& groupName)
{
    if (m_switchGroups.empty() || !m_materialCache) {
        return 0;
    }
    const SwitchGroup* group = FindGroup(groupName);
    if (group == nullptr) {
        return 0;
    }
    // A value's change may reach back into this switcher, so the group is copied.
    const SwitchGroup applied = *group;
    const Ref<GOU_MaterialCache> cache = m_materialCache;
    int32_t count = 0;
    for (const SwitchValue& value : applied.values) {
        if (!value.renderer || value.index < 0) {
            continue;
        }
        // Removal comes first because the cache refuses a new source while an instance is live. If
        // nothing was removed, binding is -1 and the next call finds the renderer itself.
        const auto [binding, removed] = cache->RevertAllMaterialInstanceForRenderer(value.renderer, value.index, false);
        if (!cache->AssignNewSourceMaterialAsset(value.material, value.renderer, value.index, binding)) {
            continue;
        }
        ++count;
        if (value.material) {
            // A slot that had an instance gets a new one, cloned from the new source, and stays
            // private to its renderer. A slot without one shows the shared material directly.
            if (removed) {
                cache->GetMaterialInstance(binding, true, value.index);
            } else {
                cache->RawSetSharedMaterialToRenderer(value.renderer, value.material, value.index);
            }
        }
    }
    if (count > 0) {
        // Stores the group's own spelling, also when the request was empty or in another case, so
        // that Revert can find the group by name.
        m_curGroup = applied.name;
    }
    return count;
}

int32_t GOU_MaterialSwitcher::Revert()
{
    if (m_switchGroups.empty() || m_curGroup.empty() || !m_materialCache) {
        m_curGroup.clear();
        return 0;
    }
    const SwitchGroup* group = FindGroup(m_curGroup);
    if (group == nullptr) {
        return 0;
    }
    // Cleared before the loop, so a listener that calls Revert during the changes finds no group
    // and returns at once. The group pointer is not affected, as it leads into the list and not to
    // this name.
    m_curGroup.clear();
    const SwitchGroup reverted = *group;
    const Ref<GOU_MaterialCache> cache = m_materialCache;
    int32_t count = 0;
    for (const SwitchValue& value : reverted.values) {
        if (!value.renderer) {
            continue;
        }
        const auto [binding, removed] = cache->RevertAllMaterialInstanceForRenderer(value.renderer, value.index, true);
        // The revert has just set the source back to the authored material, so the instance made
        // here is a copy of that one.
        if (removed) {
            cache->GetMaterialInstance(binding, true, value.index);
        }
        // Counts values that have a renderer, whether or not anything changed for them.
        ++count;
    }
    return count;
}

} // namespace GOUtility
