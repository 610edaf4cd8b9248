/*
 * Decides for each model whether it gets no shadow, a blob quad or a real-time shadow, and applies
 * that choice to the model and its attached parts. The choice combines the caster's own quality
 * with a global quality and technique shared by all casters. Casters join a shared set on waking
 * and leave it on finishing, so a change of global setting can reach them through RefreshAll.
 * Refresh is where the choice takes effect: it switches the blob component and the shared
 * renderer, then tells the models whether to cast. Landmark, at the end, collects points and
 * answers height queries as a flat world.
 */
#include "kit/core/gfx/shadows/ShadowCaster.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/base/collections/HashSet.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/core/gfx/shadows/Gloam_ShadowManager.h"
#include "kit/core/gfx/shadows/Gloam_ShadowSimple.h"
#include "kit/core/gfx/shadows/ShadowRenderer.h"
#include "kit/core/presentation/LayerUtils.h"
#include "kit/core/presentation/ModelInfoCache.h"

namespace OrvenKit::Gfx {
namespace {

// Shadow resolutions given to the renderer for the global qualities High and Middle.
constexpr int32_t kHighResolution = 512;
constexpr int32_t kMiddleResolution = 256;

/// What all casters share for a run.
struct CasterStatics {
    HashSet<Ref<ShadowCaster>> allCasters;
    ShadowCaster::ShadowTechnique globalTechnique = ShadowCaster::ShadowTechnique::Projector;
    ShadowCaster::ShadowQuality globalQuality = ShadowCaster::ShadowQuality::Middle;
};

CasterStatics& ShadowCasterStatics()
{
    return Service<CasterStatics>();
}

} // namespace

ENGINE_REGISTER(ShadowCaster)
{
    type.Field("m_shadowQuality", &ShadowCaster::m_shadowQuality).Optional();
    type.Field("m_gloamLayerMask", &ShadowCaster::m_gloamLayerMask).Optional();
    type.Field("m_gloamGirth", &ShadowCaster::m_gloamGirth).Optional();
    type.Field("m_gloamHoverHeight", &ShadowCaster::m_gloamHoverHeight).Optional();
    type.Field("m_forceUseSimple", &ShadowCaster::m_forceUseSimple).Optional();
    type.Property("type", &ShadowCaster::type);
    type.Method("OnSpawned", &ShadowCaster::OnSpawned);
    type.Method("OnDespawned", &ShadowCaster::OnDespawned);
}

ENGINE_REGISTER(Landmark)
{
    type.Field("m_size", &Landmark::m_size).Optional();
    type.Field("m_points", &Landmark::m_points).Optional();
}

// The global settings.

ShadowCaster::ShadowTechnique ShadowCaster::globalTechnique()
{
    return ShadowCasterStatics().globalTechnique;
}

void ShadowCaster::SetGlobalTechnique(ShadowTechnique technique)
{
    // An unchanged value is ignored because a refresh walks all the casters and the models they
    // hold.
    if (technique != ShadowCasterStatics().globalTechnique) {
        ShadowCasterStatics().globalTechnique = technique;
        RefreshAll();
    }
}

ShadowCaster::ShadowQuality ShadowCaster::globalQuality()
{
    return ShadowCasterStatics().globalQuality;
}

void ShadowCaster::SetGlobalQuality(ShadowQuality quality)
{
    // These two are relative to the global quality, so they cannot serve as the global quality
    // itself.
    if (quality == ShadowQuality::Better || quality == ShadowQuality::Auto) {
        return;
    }
    if (quality != ShadowCasterStatics().globalQuality) {
        ShadowCasterStatics().globalQuality = quality;
        RefreshAll();
    }
}

void ShadowCaster::RefreshAll()
{
    // A refresh may add or remove casters: walk a copy.
    std::vector<Ref<ShadowCaster>> casters;
    for (const Ref<ShadowCaster>& caster : ShadowCasterStatics().allCasters) {
        casters.push_back(caster);
    }
    for (const Ref<ShadowCaster>& caster : casters) {
        // An earlier refresh in this walk may have destroyed a caster that the copy still lists.
        if (caster) {
            caster->Refresh();
        }
    }
    // Comes after the casters, since refreshing one can switch the renderer on; the global quality
    // then settles its final state.
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    if (!renderer) {
        return;
    }
    switch (globalQuality()) {
    case ShadowQuality::Low:
        if (renderer->enabled()) {
            renderer->SetEnabled(false);
        }
        break;
    case ShadowQuality::High:
    case ShadowQuality::Middle: {
        const bool isHigh = globalQuality() == ShadowQuality::High;
        if (!renderer->enabled()) {
            renderer->SetEnabled(true);
        }
        const int32_t resolution = isHigh ? kHighResolution : kMiddleResolution;
        if (renderer->GetShadowResolution() != resolution) {
            renderer->SetShadowResolution(resolution);
        }
        renderer->SetBlur(isHigh);
        break;
    }
    default:
        break;
    }
}

// Turns a quality into a kind of shadow. Auto takes the global quality and Better the step above
// it, stopping at High. With the global quality at Middle, Auto gives Simple, even when real-time
// shadows are supported.
ShadowCaster::ShadowType ShadowCaster::SelectShadowType(ShadowQuality quality)
{
    const ShadowTechnique technique = globalTechnique();
    if (technique == ShadowTechnique::None) {
        return ShadowType::None;
    }
    const ShadowQuality global = globalQuality();
    if (quality == ShadowQuality::Auto) {
        quality = global;
    } else if (quality == ShadowQuality::Better) {
        // Adding one must land on the next better quality, so the enum values have to keep their
        // rising order up to High.
        quality = global < ShadowQuality::High ? static_cast<ShadowQuality>(static_cast<int32_t>(global) + 1) : global;
    }
    if (quality == ShadowQuality::Low || quality == ShadowQuality::Middle) {
        return ShadowType::Simple;
    }
    if (quality != ShadowQuality::High) {
        return ShadowType::None;
    }
    // High falls back to a blob when there is no renderer, when the renderer is unsupported, or
    // when the technique asks for Simple.
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    return renderer && renderer->isSupported() && technique != ShadowTechnique::Simple ? ShadowType::RealTime
                                                                                       : ShadowType::Simple;
}

// This caster.

void ShadowCaster::SetQuality(ShadowQuality quality)
{
    if (quality != m_shadowQuality) {
        m_shadowQuality = quality;
        Refresh();
    }
}

void ShadowCaster::SetForceUseSimple(bool force)
{
    if (force != m_forceUseSimple) {
        m_forceUseSimple = force;
        Refresh();
    }
}

void ShadowCaster::SetGloamLayerMask(int32_t mask)
{
    // Stored even when there is no blob component yet, because ActiveSimpleShadow copies the mask
    // over when it switches the blob on.
    m_gloamLayerMask = mask;
    if (m_simple) {
        m_simple->layerMask = mask;
    }
}

void ShadowCaster::SetGloamGirth(float girth)
{
    m_gloamGirth = girth;
    if (m_simple) {
        // A moving blob notices that its girth differs from the one last laid out, and places its
        // corners again at its next calculation.
        m_simple->girth = girth;
    }
}

void ShadowCaster::SetGloamHoverHeight(float height)
{
    m_gloamHoverHeight = height;
    if (m_simple) {
        m_simple->shadowHoverHeight = height;
    }
}

// Applies the current settings from scratch, so it can be called again at any time. It first
// settles the kind of shadow, then the blob and renderer, and last the cast flags of the models.
void ShadowCaster::Refresh()
{
    m_shadowType = SelectShadowType(m_shadowQuality);
    bool simple = false;
    // Forcing the simple kind replaces a real-time shadow by a blob, but does not bring back a
    // shadow that the settings turned off.
    if (m_forceUseSimple) {
        if (m_shadowType != ShadowType::None) {
            m_shadowType = ShadowType::Simple;
            simple = true;
        }
    } else if (m_shadowType == ShadowType::Simple) {
        simple = true;
    } else if (m_shadowType == ShadowType::RealTime) {
        // The blob goes off first so that the model does not show both kinds of shadow at once.
        ActiveSimpleShadow(false, this);
        const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
        if (renderer && renderer->isSupported() && !renderer->enabled()) {
            renderer->SetEnabled(true);
        }
        if (renderer && renderer->enabled()) {
            // True selects projector mode and false shadow-map mode; another technique leaves the
            // renderer's mode as it was.
            if (globalTechnique() == ShadowTechnique::Projector) {
                renderer->SetMode(true);
            } else if (globalTechnique() == ShadowTechnique::ShadowMap) {
                renderer->SetMode(false);
            }
        }
    }
    if (simple) {
        ActiveSimpleShadow(true, this);
        // Blobs are drawn through the manager's combined meshes, so it must exist and be enabled
        // once a caster uses one.
        const Ref<Gloam_ShadowManager> manager = Gloam_ShadowManager::Manager();
        if (manager && !manager->enabled()) {
            manager->SetEnabled(true);
        }
    } else if (m_shadowType != ShadowType::RealTime) {
        ActiveSimpleShadow(false, this);
    }
    // Without an owner, a model on the caster's own object is taken. The nested Refresh finds the
    // owner set and goes on to the models, so this repeats once at most, and the return avoids
    // doing the last step twice.
    if (!m_owner) {
        if (const Ref<ModelInfoCache> owner = sceneObject()->GetComponent<ModelInfoCache>()) {
            // Sets the owner and refreshes again.
            RefreshSubModels(owner);
            return;
        }
    }
    if (m_owner) {
        // Models cast only for the real-time kind; with a blob or no shadow their casting is
        // switched off.
        const bool realTime = m_shadowType == ShadowType::RealTime;
        m_owner->SetCastShadows(realTime);
        for (const Ref<ModelInfoCache>& model : m_allSubModels) {
            if (model) {
                model->SetCastShadows(realTime);
            }
        }
    }
}

void ShadowCaster::Refresh(ShadowQuality quality, bool forceUseSimple)
{
    // Stores both values before a single refresh, where calling the two setters in turn could
    // refresh twice.
    if (quality != m_shadowQuality || forceUseSimple != m_forceUseSimple) {
        m_shadowQuality = quality;
        m_forceUseSimple = forceUseSimple;
        Refresh();
    }
}

void ShadowCaster::ActiveSimpleShadow(bool enable, ShadowCaster* caster)
{
    if (caster == nullptr) {
        return;
    }
    if (enable) {
        // The component is fetched the first time a blob is needed. Switching off only disables
        // it, so a later switch on finds it again.
        if (!caster->m_simple) {
            caster->m_simple = Require<Gloam_ShadowSimple>(caster->sceneObject());
        }
        caster->m_simple->SetEnabled(true);
        caster->m_simple->layerMask = caster->m_gloamLayerMask;
        caster->m_simple->girth = caster->m_gloamGirth;
    } else if (caster->m_simple) {
        caster->m_simple->SetEnabled(false);
    }
}

void ShadowCaster::RefreshSubModels(Ref<ModelInfoCache> owner)
{
    m_owner = owner;
    // Rebuilt from nothing, so parts that have since been detached drop out of the list. Call this
    // again after attaching or removing parts, as Refresh alone reuses the old list.
    m_allSubModels.clear();
    if (owner) {
        for (const Ref<Transform>& slot : owner->subSlots()) {
            if (!slot) {
                continue;
            }
            for (const Ref<Transform>& child : slot->children()) {
                CollectSubModels(child, m_allSubModels);
            }
        }
    }
    Refresh();
}

// Walks depth first through the slots of nested models. A sword in a hand slot with a gem in its
// own slot adds the sword, then the gem. A node without a model ends its branch, and nothing below
// it is looked at.
void ShadowCaster::CollectSubModels(Ref<Transform> node, std::vector<Ref<ModelInfoCache>>& list)
{
    const Ref<ModelInfoCache> model = node->sceneObject()->GetComponent<ModelInfoCache>();
    if (!model) {
        return;
    }
    list.push_back(model);
    for (const Ref<Transform>& slot : model->subSlots()) {
        if (!slot) {
            continue;
        }
        for (const Ref<Transform>& child : slot->children()) {
            CollectSubModels(child, list);
        }
    }
}

void ShadowCaster::SetOwner(Ref<ModelInfoCache> owner, ShadowQuality quality, bool forceUseSimple)
{
    m_owner = owner;
    // This already refreshes once with the old quality. The call after it refreshes again only if
    // the quality or the force flag differs.
    RefreshSubModels(owner);
    Refresh(quality, forceUseSimple);
}

void ShadowCaster::OnAwake()
{
    // A mask of 0 would let the blob's ray hit nothing, so it stands for the terrain layers. It
    // must be filled in before Refresh, which copies it to the blob.
    if (m_gloamLayerMask == 0) {
        m_gloamLayerMask = LayerUtils::Get().TerrainMask;
    }
    ShadowCasterStatics().allCasters.Add(this);
    Refresh();
}

void ShadowCaster::OnFinish()
{
    m_owner = nullptr;
    // Leaving the set keeps a later RefreshAll from reaching this caster.
    ShadowCasterStatics().allCasters.Remove(this);
    if (m_simple) {
        m_simple->SetEnabled(false);
        // The member is cleared before the component is destroyed, so it is not left pointing at
        // it.
        EngineUtils::DestroyObject(std::exchange(m_simple, nullptr));
    }
}

void ShadowCaster::OnAppQuit()
{
    // Only lets go of the blob, so an OnFinish that follows has nothing to destroy.
    m_simple = nullptr;
}

// The flat world.

void Landmark::AddPoints(const std::vector<Vector3>& points)
{
    m_points.insert(m_points.end(), points.begin(), points.end());
}

void Landmark::AddPoints(const std::vector<Vector2>& points)
{
    for (const Vector2 point : points) {
        // The second coordinate becomes depth, at height 0: (3, 5) turns into (3, 0, 5).
        m_points.push_back({point.x, 0, point.y});
    }
}

// Reports that no terrain was found, yet still sets the height to 0, so the output is defined
// whatever the result.
bool Landmark::GetHeightOnTerrain(float /*x*/, float /*z*/, float& height)
{
    height = 0;
    return false;
}

bool Landmark::GetHeightOnTerrain(float /*x*/, float /*z*/, float& height, Vector3& normal)
{
    height = 0;
    // Level ground is given as the normal, in keeping with the height of 0.
    normal = Vector3::Up();
    return false;
}

} // namespace OrvenKit::Gfx
