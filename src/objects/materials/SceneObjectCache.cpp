/*
 * Switches a scene's materials and renderers at run time from lists stored on the component. Each
 * material switch hands its binding list, a direction and an optional transfer function to one
 * shared routine, which either swaps the material in a renderer's slot or lets the function edit
 * the renderer's own material. Hiding the whole scene is separate: renderer states are collected
 * once, and a named counter decides when they go off and come back. Instances add themselves to a
 * shared list on creation and leave it on teardown, and the baked data is looked up through the
 * first of them.
 */
#include "objects/materials/SceneObjectCache.h"

#include "engine/core/types/Register.h"
#include "engine/render/materials/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "objects/lighting/LightmapSavedData.h"
#include "objects/utilities/GOU_CounterGroup.h"

#include <algorithm>
#include <array>

namespace GOUtility {

using namespace Engine;
namespace ULogFile = OrvenKit::ULogFile;

ENGINE_REGISTER(MaterialDynamicBinding)
{
    type.Field("renderer", &MaterialDynamicBinding::renderer).Optional();
    type.Field("matIndex", &MaterialDynamicBinding::matIndex);
    type.Field("srcMaterial", &MaterialDynamicBinding::srcMaterial).Optional();
    type.Field("dstMaterial", &MaterialDynamicBinding::dstMaterial).Optional();
    type.Field("overlapped", &MaterialDynamicBinding::overlapped);
}

ENGINE_REGISTER(SceneObjectCache::Memory)
{
    type.Field("total", &SceneObjectCache::Memory::total);
    type.Field("textures", &SceneObjectCache::Memory::textures);
    type.Field("lightmaps", &SceneObjectCache::Memory::lightmaps);
    type.Field("reflectProbes", &SceneObjectCache::Memory::reflectProbes);
    type.Field("lightProbes", &SceneObjectCache::Memory::lightProbes);
    type.Field("meshes", &SceneObjectCache::Memory::meshes);
    type.Field("staticBatchingMeshes", &SceneObjectCache::Memory::staticBatchingMeshes);
    type.Field("skinnedMeshes", &SceneObjectCache::Memory::skinnedMeshes);
    type.Field("others", &SceneObjectCache::Memory::others);
}

ENGINE_REGISTER(SceneObjectCache)
{
    type.Field("m_shadowReceivers", &SceneObjectCache::m_shadowReceivers).Optional();
    type.Field("m_graphicOccluders", &SceneObjectCache::m_graphicOccluders).Optional();
    type.Field("m_terrainRenderers", &SceneObjectCache::m_terrainRenderers).Optional();
    type.Field("m_planarReflectionRenderers", &SceneObjectCache::m_planarReflectionRenderers).Optional();
    type.Field("m_variantMaterials", &SceneObjectCache::m_variantMaterials).Optional();
    type.Field("m_memory", &SceneObjectCache::m_memory).Optional();
    type.Field("m_version", &SceneObjectCache::m_version).Optional();
    type.Method("ToggleAllRenderers_On", &SceneObjectCache::ToggleAllRenderers_On);
    type.Method("ToggleAllRenderers_Off", &SceneObjectCache::ToggleAllRenderers_Off);
}

namespace {

const PropertyId kShadowType = PropertyIdOf("_ShadowType");
const PropertyId kPlaneReflection = PropertyIdOf("_PlaneReflection");

// The list as it stands, possibly with null entries. Readers go through sharedInstances, which
// drops those first.
std::vector<Ref<SceneObjectCache>>& Instances()
{
    static std::vector<Ref<SceneObjectCache>> instances;
    return instances;
}

/// Renderers on `node` and below it, skipping inactive objects.
void CollectRendererInfo(const SceneObject& node, std::vector<SceneObjectCache::RendererInfo>& into)
{
    for (const Ref<Renderer>& renderer : node.GetComponentsInChildren<Renderer>(Inactive::Skip)) {
        into.push_back({.renderer = renderer,
                        .enabled = renderer->enabled(),
                        .reflectionProbeUsage = renderer->reflectionProbeUsage,
                        .shadowCastingMode = renderer->shadowCastingMode});
    }
}

/// The first light-map holder on the object, its children or their children.
Ref<LightmapSavedData> FindLightmapHolder(const Transform& node, int32_t depth)
{
    if (const Ref<LightmapSavedData> holder = node.sceneObject()->GetComponent<LightmapSavedData>()) {
        return holder;
    }
    if (depth == 0) {
        return nullptr;
    }
    // The search goes depth first, so a holder under the first child is found before one on the
    // second child itself.
    for (const Ref<Transform>& child : node.children()) {
        if (const Ref<LightmapSavedData> holder = FindLightmapHolder(*child, depth - 1)) {
            return holder;
        }
    }
    return nullptr;
}

void SwitchRenderers(const std::vector<SceneObjectCache::RendererInfo>& infos, bool enable)
{
    for (const SceneObjectCache::RendererInfo& info : infos) {
        if (info.renderer) {
            // A renderer that was already disabled when collected stays disabled when the scene is
            // shown again.
            info.renderer->SetEnabled(enable && info.enabled);
        }
    }
}

} // namespace

// Returns the live list, not a copy. Each call may remove entries, so iterators from an earlier
// call must not be kept across it.
std::vector<Ref<SceneObjectCache>>& SceneObjectCache::sharedInstances()
{
    std::vector<Ref<SceneObjectCache>>& instances = Instances();
    std::erase_if(instances, [](const Ref<SceneObjectCache>& cache) { return !cache; });
    return instances;
}

Ref<SceneObjectCache> SceneObjectCache::firstSharedInstance()
{
    const std::vector<Ref<SceneObjectCache>>& instances = sharedInstances();
    return instances.empty() ? nullptr : instances.front();
}

Engine::Event<SceneObjectCache&>& SceneObjectCache::onAwake()
{
    static Engine::Event<SceneObjectCache&> event;
    return event;
}

Engine::Event<SceneObjectCache&>& SceneObjectCache::onEnable()
{
    static Engine::Event<SceneObjectCache&> event;
    return event;
}

void SceneObjectCache::OnCreate()
{
    // Added before the event, so that handlers already find this instance in the shared list.
    Instances().emplace_back(this);
    if (onAwake()) {
        // A standard exception from a handler ends here, so that it does not break off the
        // object's creation.
        try {
            onAwake().Raise(*this);
        } catch (const std::exception&) {
        }
    }
}

void SceneObjectCache::OnEnabled()
{
    if (onEnable()) {
        try {
            onEnable().Raise(*this);
        } catch (const std::exception&) {
        }
    }
}

void SceneObjectCache::OnTeardown()
{
    std::erase(Instances(), Ref<SceneObjectCache>(this));
}

// The first cache's own object is preferred, and a root named "SceneRoot" is searched for only
// when no cache is alive. If the chosen root has no "[baked]" child the result is null; the other
// way is not tried.
Ref<SceneObject> SceneObjectCache::GetBakedDataRoot()
{
    Ref<SceneObject> root;
    if (const Ref<SceneObjectCache> cache = firstSharedInstance()) {
        root = cache->sceneObject();
    } else if (const Ref<Scene> scene = Scenes::active()) {
        for (const Ref<SceneObject>& candidate : scene->roots()) {
            if (candidate->name() == "SceneRoot") {
                root = candidate;
                break;
            }
        }
    }
    if (!root) {
        return nullptr;
    }
    const Ref<Transform> baked = root->transform()->Find("[baked]");
    return baked ? baked->sceneObject() : nullptr;
}

// Enabling selects the destination material, disabling the source. A plain binding puts that
// material into the slot; an overlapped one leaves the slot alone and lets the transfer function
// edit the renderer's material. The result is true when renderer, target and index are usable, so
// an overlapped binding without a transfer function counts although nothing changes.
bool SceneObjectCache::ActiveMaterialDynamicBinding(const MaterialDynamicBinding& binding, bool enable,
                                                    const MatPropsTransfer& matPropsTransfer,
                                                    std::vector<Ref<Material>>* buff)
{
    // Only a log in debug mode, not a refusal: a binding without a source material can still be
    // enabled, since just the material for the requested direction is required below.
    if (OrvenKit::UDebug::enabled() && (!binding.renderer || !binding.dstMaterial || !binding.srcMaterial)) {
        const Ref<Scene> scene = Scenes::active();
        ULogFile::sharedInstance().Log("Dynamic material bindings is missing, scene = {0}",
                                       scene ? scene->name() : std::string());
    }
    const Ref<Renderer> renderer = binding.renderer;
    const Ref<Material> target = enable ? binding.dstMaterial : binding.srcMaterial;
    if (!renderer || !target) {
        return false;
    }
    // Reused by calls that bring no buffer. Being static, it serves one call at a time.
    static std::vector<Ref<Material>> shared;
    std::vector<Ref<Material>>& scratch = buff ? *buff : shared;
    // The shared list holds no material past the call.
    const struct Release {
        std::vector<Ref<Material>>* list;
        ~Release()
        {
            if (list) {
                list->clear();
            }
        }
    } release{buff ? nullptr : &shared};
    scratch.assign(renderer->sharedMaterials().begin(), renderer->sharedMaterials().end());
    const auto count = static_cast<int32_t>(scratch.size());
    // The index is stored data, so it is checked against the slots the renderer has now.
    if (binding.matIndex < 0 || binding.matIndex >= count) {
        return false;
    }
    if (count == 1) {
        if (!binding.overlapped) {
            renderer->SetSharedMaterial(target);
        } else if (matPropsTransfer) {
            try {
                matPropsTransfer(enable, renderer->material(), binding.srcMaterial, binding.dstMaterial);
            } catch (const std::exception&) {
            }
        }
        return true;
    }
    if (!binding.overlapped) {
        // One slot changes, but the setter takes the whole list, so the other slots are handed
        // back as they were.
        scratch[binding.matIndex] = target;
        renderer->SetSharedMaterials(scratch);
        return true;
    }
    const std::span<const Ref<Material>> own = renderer->materials();
    // Checked again because this is a different list from the one counted above.
    if (binding.matIndex < static_cast<int32_t>(own.size()) && matPropsTransfer) {
        matPropsTransfer(enable, own[binding.matIndex], binding.srcMaterial, binding.dstMaterial);
    }
    return true;
}

int32_t SceneObjectCache::ActiveMaterialDynamicBindings(std::span<const MaterialDynamicBinding> bindings, bool enable,
                                                        const MatPropsTransfer& matPropsTransfer)
{
    if (bindings.empty()) {
        return 0;
    }
    // One buffer serves the whole batch and holds the last renderer's materials until this method
    // returns.
    std::vector<Ref<Material>> scratch;
    int32_t switched = 0;
    // An exception that gets out of a binding ends the batch: those before it stay switched and
    // counted, and the rest are not tried.
    try {
        for (const MaterialDynamicBinding& binding : bindings) {
            if (ActiveMaterialDynamicBinding(binding, enable, matPropsTransfer, &scratch)) {
                ++switched;
            }
        }
    } catch (const std::exception& exception) {
        ULogFile::sharedInstance().LogException(exception);
    }
    return switched;
}

namespace {

int32_t SceneObjectCacheSwitch(const std::vector<MaterialDynamicBinding>& bindings, bool flag,
                               const SceneObjectCache::MatPropsTransfer& transfer)
{
    return SceneObjectCache::ActiveMaterialDynamicBindings(bindings, flag, transfer);
}

// Ignores the direction and sets type 0 in either case. Like the other transfer functions it runs
// only for overlapped bindings.
const SceneObjectCache::MatPropsTransfer kShadowOff = [](bool, Ref<Material> own, Ref<Material>, Ref<Material>) {
    SceneObjectCache::SetShadowType(own, 0);
};

/// Off gives the instance the source's reflection; on clears it.
const SceneObjectCache::MatPropsTransfer kPlanarReflection = [](bool flag, Ref<Material> own, Ref<Material> source,
                                                                Ref<Material> destination) {
    if (!flag) {
        SceneObjectCache::SetPlanarReflectionType(own, 0);
        return;
    }
    if (!own || !source) {
        return;
    }
    static const std::array<PropertyId, 6> kCopied = {kPlaneReflection,
                                                      PropertyIdOf("_RefIntensity"),
                                                      PropertyIdOf("_RefDisScaleFactor"),
                                                      PropertyIdOf("_RefFresnelRange"),
                                                      PropertyIdOf("_RimBias"),
                                                      PropertyIdOf("_RimIntensity")};
    const auto type = static_cast<int32_t>(source->GetFloat(kPlaneReflection));
    // Sets the shader keywords along with the value; the plain float copies below would leave the
    // keywords behind.
    SceneObjectCache::SetPlanarReflectionType(own, type);
    for (const PropertyId id : kCopied) {
        own->SetFloat(id, source->GetFloat(id));
    }
    static const PropertyId kBumpMap = PropertyIdOf("_BumpMap");
    if (type == 2 && destination && source->HasProperty(kBumpMap)) {
        destination->SetTexture(kBumpMap, source->GetTexture(kBumpMap));
    }
};

const SceneObjectCache::MatPropsTransfer kPlanarReflectionOff =
    [](bool, Ref<Material> own, Ref<Material>, Ref<Material>) { SceneObjectCache::SetPlanarReflectionType(own, 0); };

int32_t SceneObjectCacheLogged(int32_t count, std::string_view text, const auto&... arguments)
{
    if (count > 0) {
        // The count goes last, so it fills the highest placeholder: {1} when a flag is passed
        // before it, {0} when there are no other arguments. A count of 0 is not logged.
        ULogFile::sharedInstance().Log(text, arguments..., count);
    }
    return count;
}

} // namespace

int32_t SceneObjectCache::ActiveShadowReceivers(bool enable)
{
    // These are SetShadowType's numbers: 2 turns on the projector keywords, 0 the off keyword.
    // They matter for overlapped bindings; the others get their look from the swapped material.
    const int32_t type = enable ? 2 : 0;
    const MatPropsTransfer transfer = [type](bool, Ref<Material> own, Ref<Material>, Ref<Material>) {
        SetShadowType(own, type);
    };
    return SceneObjectCacheLogged(SceneObjectCacheSwitch(m_shadowReceivers, enable, transfer),
                                  "ActiveShadowReceivers( {0} ) -> {1}", enable);
}

int32_t SceneObjectCache::DeactiveShadowReceivers()
{
    // Has the same effect on the bindings as ActiveShadowReceivers(false); only the logged text
    // differs.
    return SceneObjectCacheLogged(SceneObjectCacheSwitch(m_shadowReceivers, false, kShadowOff),
                                  "DeactiveShadowReceivers() -> {0}");
}

int32_t SceneObjectCache::ActiveGraphicOccluders(bool enable)
{
    // There is no transfer function here, so only bindings that swap their material change
    // anything.
    return SceneObjectCacheLogged(SceneObjectCacheSwitch(m_graphicOccluders, enable, nullptr),
                                  "ActiveGraphicOccluders( {0} ) -> {1}", enable);
}

int32_t SceneObjectCache::DeactiveGraphicOccluders()
{
    return SceneObjectCacheLogged(SceneObjectCacheSwitch(m_graphicOccluders, false, nullptr),
                                  "DeactiveGraphicOccluders() -> {0}");
}

int32_t SceneObjectCache::ActiveLowQualityTerrains(bool enable)
{
    return SceneObjectCacheLogged(SceneObjectCacheSwitch(m_terrainRenderers, enable, nullptr),
                                  "ActiveLowQualityTerrains( {0} ) -> {1}", enable);
}

int32_t SceneObjectCache::DeactiveLowQualityTerrains()
{
    return SceneObjectCacheLogged(SceneObjectCacheSwitch(m_terrainRenderers, false, nullptr),
                                  "DeactiveLowQualityTerrains() -> {0}");
}

int32_t SceneObjectCache::ActivePlanarReflectors(bool enable)
{
    // For bindings that swap materials, this list runs the opposite way to the others: activating
    // selects the source material, and DeactivePlanarReflectors passes true to select the
    // destination. The log shows the inverted flag, not the argument.
    const bool flag = !enable;
    return SceneObjectCacheLogged(SceneObjectCacheSwitch(m_planarReflectionRenderers, flag, kPlanarReflection),
                                  "ActivePlanarReflectors( {0} ) -> {1}", flag);
}

int32_t SceneObjectCache::DeactivePlanarReflectors()
{
    return SceneObjectCacheLogged(SceneObjectCacheSwitch(m_planarReflectionRenderers, true, kPlanarReflectionOff),
                                  "DeactivePlanarReflectors() -> {0}");
}

// True means the keyword really changed, not that it is now in the wanted state; callers add this
// to their dirty flag.
bool SceneObjectCache::SetKeywordEnable(Ref<Material> mat, std::string_view keyword, bool enable)
{
    if (!mat || mat->IsKeywordEnabled(keyword) == enable) {
        return false;
    }
    mat->SetKeyword(keyword, enable);
    return true;
}

// The result tells whether the material has the property at all, while dirty tells whether
// something changed. Dirty is only ever set, never cleared, so one flag can be carried across many
// materials.
bool SceneObjectCache::SetShadowType(Ref<Material> mat, int32_t type, bool& dirty)
{
    if (!mat || !mat->HasProperty(kShadowType)) {
        return false;
    }
    if (mat->GetFloat(kShadowType) != static_cast<float>(type)) {
        mat->SetFloat(kShadowType, static_cast<float>(type));
        dirty = true;
    }
    // The |= operator evaluates its right side even when dirty is already true; with || the
    // remaining keywords would be skipped. Type 0 turns on _SHADOWTYPE_OFF and
    // _ENABLE_BUILTIN_SHADOW, type 1 _SHADOWTYPE_BUILTIN and _ENABLE_BUILTIN_SHADOW, and type 2
    // the two projector keywords.
    dirty |= SetKeywordEnable(mat, "_SHADOWTYPE_OFF", type == 0);
    dirty |= SetKeywordEnable(mat, "_SHADOWTYPE_PROJECTOR", type == 2);
    dirty |= SetKeywordEnable(mat, "_SHADOWTYPE_BUILTIN", type == 1);
    dirty |= SetKeywordEnable(mat, "_ENABLE_BUILTIN_SHADOW", type != 2);
    dirty |= SetKeywordEnable(mat, "USE_PROJECTOR_SHADOW", type == 2);
    return true;
}

bool SceneObjectCache::SetShadowType(Ref<Material> mat, int32_t type)
{
    bool dirty = false;
    return SetShadowType(mat, type, dirty);
}

// Result and dirty flag work as in SetShadowType.
bool SceneObjectCache::SetPlanarReflectionType(Ref<Material> mat, int32_t type, bool& dirty)
{
    if (!mat || !mat->HasProperty(kPlaneReflection)) {
        return false;
    }
    if (mat->GetFloat(kPlaneReflection) != static_cast<float>(type)) {
        mat->SetFloat(kPlaneReflection, static_cast<float>(type));
        dirty = true;
    }
    dirty |= SetKeywordEnable(mat, "_PLANEREFLECTION_OFF", type == 0);
    dirty |= SetKeywordEnable(mat, "_PLANEREFLECTION_SIMPLE", type == 1);
    dirty |= SetKeywordEnable(mat, "_PLANEREFLECTION_BUMPY", type == 2);
    // On for both reflecting types: type 1 gives SIMPLE plus this one, type 2 gives BUMPY plus
    // this one, and type 0 leaves only OFF.
    dirty |= SetKeywordEnable(mat, "_USE_PLANAR_REFLECTION", type != 0);
    return true;
}

bool SceneObjectCache::SetPlanarReflectionType(Ref<Material> mat, int32_t type)
{
    bool dirty = false;
    return SetPlanarReflectionType(mat, type, dirty);
}

void SceneObjectCache::CollectAllRenderers()
{
    // Collected states are kept. Collecting again while the scene is hidden would record the
    // renderers as disabled, and showing the scene would then leave them off.
    if (!m_allDynamicRendererInfos.empty() || !m_allStaticRendererInfos.empty()) {
        return;
    }
    m_staticRenderersRoot = nullptr;
    m_allDynamicRendererInfos.clear();
    // A depth of 2 covers this object, its children and its grandchildren.
    const Ref<LightmapSavedData> holder = FindLightmapHolder(*transform(), 2);
    if (!holder) {
        // Without a holder there is no static side, so all active renderers from this object down
        // go into the dynamic list.
        CollectRendererInfo(*sceneObject(), m_allDynamicRendererInfos);
        return;
    }
    // The holder's side of the scene is static: its "[static]" object is switched as a whole when there is one.
    m_staticObjectsRoot = holder;
    if (const Ref<Transform> statics = holder->transform()->Find("[static]")) {
        m_staticRenderersRoot = statics->sceneObject();
    }
    for (const Ref<Transform>& child : transform()->children()) {
        if (child != holder->transform()) {
            CollectRendererInfo(*child->sceneObject(), m_allDynamicRendererInfos);
        }
    }
    m_allStaticRendererInfos.clear();
    // The static list is needed only without a "[static]" object, since otherwise that object is
    // switched instead of its renderers.
    if (!m_staticRenderersRoot) {
        CollectRendererInfo(*holder->sceneObject(), m_allStaticRendererInfos);
    }
}

// Works on what CollectAllRenderers found, so that has to run first; with empty lists and no
// static root it does nothing.
void SceneObjectCache::SwitchAllRenderers(bool enable)
{
    try {
        SwitchRenderers(m_allDynamicRendererInfos, enable);
        if (m_staticRenderersRoot) {
            // Unlike the listed renderers, this object has no remembered state: showing the scene
            // makes it active in any case.
            m_staticRenderersRoot->SetActive(enable);
        } else {
            SwitchRenderers(m_allStaticRendererInfos, enable);
        }
    } catch (const std::exception& exception) {
        ULogFile::sharedInstance().LogException(exception);
    }
}

// Hide requests are counted, so several callers can overlap. With two hides, the first brings the
// count to 1 and switches the renderers off, and the second changes nothing. The first show leaves
// 1 and the scene stays hidden; the second reaches 0 and brings it back. Each hide therefore needs
// its own show.
void SceneObjectCache::EnableAllRenderers(bool enable)
{
    // Before the first switch, while the renderers still have their original state.
    CollectAllRenderers();
    const Ref<GOU_CounterGroup> counters = sceneObject()->GetOrAddComponent<GOU_CounterGroup>();
    if (!enable) {
        if (counters->AddCounter(kHideCounter) == 1) {
            SwitchAllRenderers(false);
        }
    } else if (counters->ReleaseCounter(kHideCounter, true) == 0) {
        SwitchAllRenderers(true);
    }
}

bool SceneObjectCache::IsHidden() const
{
    // Looked up without adding one: an object that has no counter group counts as not hidden.
    const Ref<GOU_CounterGroup> counters = sceneObject()->GetComponent<GOU_CounterGroup>();
    return counters && counters->TryGet(kHideCounter).value_or(0) > 0;
}

} // namespace GOUtility
