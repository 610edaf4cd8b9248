/*
 * Prepares an effect template's data and hands it to effects. CacheComponents gathers the clip
 * players, animators, particle systems and trails below the root, builds a record for each system
 * and trail, sorts parts and records together by level, and derives the level groups and the
 * length from the result. Each step reads what an earlier one left behind, so the order of the
 * calls matters. After sorting, a record and its part share the same position in their lists.
 * CopyTo then passes the captured parts and values to an effect.
 */
#include "kit/core/presentation/VFXffectData.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Clocks.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/render/materials/Material.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "engine/render/particles/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/scene/Hierarchy.h"

#include <algorithm>

namespace OrvenKit {

ENGINE_REGISTER(VFXffectData)
{
    type.Field("m_disableSimplifier", &VFXffectData::m_disableSimplifier).Optional();
    type.Field("m_estimatedBudgetValue", &VFXffectData::m_estimatedBudgetValue).Optional();
    type.Field("m_transform", &VFXffectData::m_transform).Optional();
    type.Field("m_complexRenderPassCount", &VFXffectData::m_complexRenderPassCount).Optional();
}

namespace {

constexpr std::array<std::string_view, 3> kLevelNodes{"level_1", "level_2", "level_3"};

struct VFXffectDataDataHook {
    BaseBehaviourBinder::InitHook init;
};

// Brings the components into the order of records that have already been sorted. Each record still
// holds its component's old position, which is read before it is overwritten with the new one.
// Records with indexes 2, 0, 1 pull components 2, 0 and 1, and end up with indexes 0, 1, 2. The
// indexes must be valid, as `at` throws on a bad one.
template <class T, class Info>
void Reorder(std::vector<Ref<T>>& components, std::vector<Info>& infos)
{
    std::vector<Ref<T>> sorted;
    sorted.reserve(infos.size());
    for (size_t k = 0; k < infos.size(); ++k) {
        sorted.push_back(components.at(static_cast<size_t>(infos[k].index)));
        infos[k].index = static_cast<int16_t>(k);
    }
    components = std::move(sorted);
}

} // namespace

// Returns a reference into the service, so assigning to the result sets the hook for all effect
// data.
BaseBehaviourBinder::InitHook& VFXffectData::initHook()
{
    return Service<VFXffectDataDataHook>().init;
}

void VFXffectData::CacheComponents()
{
    m_version = Version;
    // Without an authored root, the data's own object serves as one, and its trimmed name decides
    // the placeholder flag: "PlaceHolder_Smoke" sets it. With a root already set, the flag is left
    // as it is.
    if (!m_transform) {
        m_transform = transform();
        m_isPlaceholder = Text::Trim(sceneObject()->name()).starts_with(PlaceHolderPrefix);
    }
    m_parts.particleSystems.clear();
    m_parts.trailRenderers.clear();
    // The records have to be emptied here: PS_InitOriInfo and TR_InitOriInfo return early when
    // their list is empty, so records from an earlier capture would otherwise outlive their parts.
    m_parts.particleSystemsInfo.clear();
    m_parts.trailRenderersInfo.clear();
    const Ref<SceneObject> root = m_transform->sceneObject();
    if (auto animations = root->GetComponentsInChildren<ClipPlayer>(Inactive::Include); !animations.empty()) {
        // A clip player without clips, like an animator without layers below, has nothing to play
        // and is left out.
        std::erase_if(animations, [](const Ref<ClipPlayer>& a) { return a->clips.empty(); });
        m_parts.animations = std::move(animations);
    }
    if (auto animators = root->GetComponentsInChildren<Animator>(Inactive::Include); !animators.empty()) {
        std::erase_if(animators, [](const Ref<Animator>& a) { return a->layers.empty(); });
        m_parts.animators = std::move(animators);
    }
    std::vector<Ref<ParticleSystem>> systems = root->GetComponentsInChildren<ParticleSystem>(Inactive::Include);
    // Filtering comes before the records are made, so systems that cannot draw count neither for
    // the level groups nor for the length.
    FilterPSList(systems);
    m_parts.particleSystems = std::move(systems);
    if (auto trails = root->GetComponentsInChildren<TrailRenderer>(Inactive::Include); !trails.empty()) {
        m_parts.trailRenderers = std::move(trails);
    }
    // SetupLODGroups depends on both lists being sorted by level, so it has to follow these two
    // calls.
    PS_InitOriInfo();
    TR_InitOriInfo();
    SetupLODGroups();
    m_duration = GetDuration(m_isLoop);
    // Time controls on the data's own object do not go with the effect; a named clock is not one of them.
    for (const Ref<Timeline>& timeline : sceneObject()->GetComponents<Timeline>()) {
        DestroyNow(timeline);
    }
    for (const Ref<TimelineChild>& child : sceneObject()->GetComponents<TimelineChild>()) {
        DestroyNow(child);
    }
    for (const Ref<LocalClock>& clock : sceneObject()->GetComponents<LocalClock>()) {
        if (!clock.As<NamedClock>()) {
            DestroyNow(clock);
        }
    }
}

void VFXffectData::FilterPSList(std::vector<Ref<ParticleSystem>>& list)
{
    // Walks backwards, so that erasing an entry does not shift those still to be visited. A null
    // entry counts as having no renderer and is dropped too.
    for (size_t i = list.size(); i-- > 0;) {
        const Ref<ParticleSystemRenderer> renderer =
            list[i] ? list[i]->sceneObject()->GetComponent<ParticleSystemRenderer>() : nullptr;
        if (renderer && renderer->sharedMaterial() && renderer->enabled()) {
            continue;
        }
        if (renderer) {
            // Clearing the material as well as the switch means that a later pass over the same
            // object drops the system again, even if the renderer has been switched back on.
            renderer->SetEnabled(false);
            renderer->SetSharedMaterial(nullptr);
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Raises a part's level to that of a part above it, and never lowers it: a level 1 system below a
// level 2 system becomes level 2, while a level 3 one stays at 3. Records and components must
// still line up by position, so this runs before the sort.
template <class Info, class Component>
void VFXffectData::CheckLOD(Ref<Transform> root, const std::vector<Ref<Component>>& components,
                            std::vector<Info>& infos)
{
    for (size_t i = 0; i < infos.size(); ++i) {
        const Ref<Transform> node = components.at(i)->transform();
        for (size_t j = 0; j < components.size(); ++j) {
            if (j == i || !components[j]) {
                continue;
            }
            const Ref<Transform> other = components[j]->transform();
            bool above = false;
            // The climb starts at the part's own node, so another part on the same object counts
            // as above. It stops before the root, so a part on the root itself passes its level to
            // nothing below.
            for (Ref<Transform> at = node; at && at != root; at = at->parent()) {
                if (at == other) {
                    above = true;
                    break;
                }
            }
            if (above) {
                if (infos[j].lod > infos[i].lod) {
                    infos[i].lod = infos[j].lod;
                }
                // Only the first match in list order is used, even when several parts lie above
                // this one.
                break;
            }
        }
    }
}

void VFXffectData::PS_InitOriInfo()
{
    std::erase(m_parts.particleSystems, nullptr);
    if (m_parts.particleSystems.empty()) {
        return;
    }
    m_parts.particleSystemsInfo.assign(m_parts.particleSystems.size(), {});
    for (size_t i = 0; i < m_parts.particleSystems.size(); ++i) {
        m_parts.particleSystemsInfo[i].Init(static_cast<int32_t>(i), m_parts.particleSystems[i], m_transform);
    }
    CheckLOD(m_transform, m_parts.particleSystems, m_parts.particleSystemsInfo);
    // Ascending level makes each level one unbroken run, which the groups describe by offset and
    // count. Within a level the largest systems come first: level and maximum pairs (2, 50), (1,
    // 10), (1, 80) become (1, 80), (1, 10), (2, 50).
    std::ranges::stable_sort(m_parts.particleSystemsInfo, [](const Gfx::VFXInfo_PS& a, const Gfx::VFXInfo_PS& b) {
        return a.lod != b.lod ? a.lod < b.lod : a.maxParticle > b.maxParticle;
    });
    Reorder(m_parts.particleSystems, m_parts.particleSystemsInfo);
}

void VFXffectData::TR_InitOriInfo()
{
    std::erase(m_parts.trailRenderers, nullptr);
    if (m_parts.trailRenderers.empty()) {
        return;
    }
    m_parts.trailRenderersInfo.assign(m_parts.trailRenderers.size(), {});
    for (size_t i = 0; i < m_parts.trailRenderers.size(); ++i) {
        const Ref<TrailRenderer>& trail = m_parts.trailRenderers[i];
        // A trail that destroys itself would be missing when the pooled effect plays again, so the
        // flag is switched off and the change is logged with the trail's path.
        if (trail->autodestruct) {
            trail->autodestruct = false;
            ULogFile::sharedInstance().LogWarning(
                fmt::format("TrailRenderer.autodestruct is disabled for VFXffect: '{0}'",
                            EngineUtils::GetHierarchyPath(trail->transform())));
        }
        m_parts.trailRenderersInfo[i].Init(static_cast<int32_t>(i), trail, m_transform);
    }
    CheckLOD(m_transform, m_parts.trailRenderers, m_parts.trailRenderersInfo);
    std::ranges::stable_sort(m_parts.trailRenderersInfo, {}, &Gfx::VFXInfo_TR::lod);
    Reorder(m_parts.trailRenderers, m_parts.trailRenderersInfo);
}

// Builds the groups from the sorted records. Systems at levels 1, 1, 2 give the first group offset
// 0 and count 2, and the second offset 2 and count 1, when both level nodes exist.
void VFXffectData::SetupLODGroups()
{
    m_lodGroups = {};
    // The last record of a sorted list has its highest level. If neither list goes above level 1
    // there is nothing to switch between, and the groups stay in their default state.
    int32_t highest =
        m_parts.particleSystemsInfo.empty() ? 1 : std::max<int32_t>(1, m_parts.particleSystemsInfo.back().lod);
    if (!m_parts.trailRenderersInfo.empty()) {
        highest = std::max<int32_t>(highest, m_parts.trailRenderersInfo.back().lod);
    }
    if (highest < 2) {
        return;
    }
    m_lodGroups.valid = true;
    m_lodGroups.groups[0].complexRenderPassCount = m_complexRenderPassCount;
    std::array<Ref<SceneObject>, 3> nodes;
    for (size_t level = 0; level < nodes.size(); ++level) {
        if (const Ref<Transform> child = m_transform ? m_transform->Find(kLevelNodes[level]) : nullptr) {
            nodes[level] = child->sceneObject();
        }
    }
    for (size_t i = 0; i < m_parts.particleSystemsInfo.size(); ++i) {
        const int32_t level = m_parts.particleSystemsInfo[i].lod;
        if (level < 1 || level > 3) {
            continue;
        }
        VFXLOD_Group& group = m_lodGroups.groups[static_cast<size_t>(level - 1)];
        if (!group.group) {
            // The first system met at a level marks where that level's run begins in the sorted
            // list.
            group.particleOffset = static_cast<uint8_t>(i);
            group.particleCount = 1;
            group.childCount = 1;
            group.lod = static_cast<VFXLOD>(level);
            group.group = nodes[static_cast<size_t>(level - 1)];
        } else {
            ++group.particleCount;
            ++group.childCount;
        }
    }
    for (const Gfx::VFXInfo_TR& info : m_parts.trailRenderersInfo) {
        if (info.lod < 1 || info.lod > 3) {
            continue;
        }
        VFXLOD_Group& group = m_lodGroups.groups[static_cast<size_t>(info.lod - 1)];
        if (!group.group) {
            group.lod = static_cast<VFXLOD>(info.lod);
            group.group = nodes[static_cast<size_t>(info.lod - 1)];
        }
        // Trails add to the child count alone; the particle offset and count describe systems
        // only.
        ++group.childCount;
    }
}

float VFXffectData::GetDuration(bool& isLoop) const
{
    return VFXffect::LongestDuration(m_parts.animations, m_parts.particleSystems, isLoop);
}

// Both names must occur on layer 0, but they may belong to different animators. States whose
// animator is null are ignored.
bool VFXffectData::doesHaveFinishingState() const
{
    bool finishing = false;
    bool finished = false;
    for (const VFXAnimatorStateInfo& state : m_parts.animatorStatesInfo) {
        if (state.animator && state.layer == 0) {
            finishing = finishing || state.name == AnimatorStateName_finishing;
            finished = finished || state.name == AnimatorStateName_finished;
        }
    }
    return finishing && finished;
}

VFXffect::Parts VFXffectData::ToParts() const
{
    return m_parts;
}

void VFXffectData::CopyTo(VFXBase& effect) const
{
    // An effect of another kind has no place for the parts and receives just the common fields.
    // ToParts returns a copy, so the same data can fill several effects.
    if (auto* full = dynamic_cast<VFXffect*>(&effect)) {
        full->SetParts(ToParts());
    }
    effect.InitSerializeFields(m_transform, m_duration, m_isLoop, m_isPlaceholder, m_rotateMask, std::nullopt,
                               m_complexRenderPassCount, m_lodGroups);
}

} // namespace OrvenKit
