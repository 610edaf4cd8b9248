/*
 * Draws materials on small quads into an offscreen texture, so that the cost of their first draw
 * is paid ahead of use. Initialising builds the camera, the quads and the texture; the two warm-up
 * methods then gather material and renderer settings from a prefab or the active scene into
 * records, and `RunBatch` puts these on the quads and draws them. A set of path hashes keeps a
 * prefab or scene from being warmed twice. Separately, two spawn pool hooks keep the list of
 * canvases about to be destroyed.
 */
#include "game/tools/warmup/MaterialWarmupHelper.h"

#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/Display.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/materials/Material.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/TrailRenderer.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Canvases.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/base/values/SValue.h"
#include "kit/core/assets/records/AssetObject.h"
#include "kit/core/assets/spawning/PrefabPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/presentation/ModelInfoCache.h"
#include "kit/core/presentation/VFXffect.h"
#include "objects/materials/SceneObjectCache.h"

#include <array>
#include <functional>

namespace TansyGame {

ENGINE_REGISTER(MaterialWarmupHelper)
{
    type.Property("renderCount", &MaterialWarmupHelper::renderCount);
}

namespace {

constexpr float kQuadScale = 0.25F;
constexpr Vector3 kOutOfSight{0, -1000, 0};

// A square of side 1 around the origin, made of two triangles that share the diagonal from corner
// 0 to corner 2.
Ref<Mesh> MakeQuad()
{
    const Ref<Mesh> mesh = Engine::Create<Mesh>();
    const std::array<Vertex, 4> corners = {Vertex{{-0.5F, -0.5F, 0}, {}, {0, 0}}, Vertex{{0.5F, -0.5F, 0}, {}, {1, 0}},
                                           Vertex{{0.5F, 0.5F, 0}, {}, {1, 1}}, Vertex{{-0.5F, 0.5F, 0}, {}, {0, 1}}};
    const std::array<uint32_t, 6> triangles = {0, 1, 2, 0, 2, 3};
    mesh->SetVertices(corners);
    mesh->SetIndices(triangles);
    return mesh;
}

/// Measures a warm-up while debug output is on, and tells of a slow one.
class Sample {
public:
    // Only views of the texts are kept, so format and path must outlive the sample. The clock is
    // read only while debug output is on.
    Sample(std::string_view name, std::string_view format, std::string_view path)
        : m_format(format), m_path(path), m_start(UDebug::enabled() ? Utils::GetSystemTicksMS() : 0)
    {
        ProfilerAPI::BeginSample(name);
    }
    // A copy would end the same profiler sample a second time.
    Sample(const Sample&) = delete;
    Sample& operator=(const Sample&) = delete;

    ~Sample()
    {
        ProfilerAPI::EndSample();
        if (!UDebug::enabled()) {
            return;
        }
        const int32_t elapsed = Utils::GetSystemTicksMS() - m_start;
        if (elapsed > MaterialWarmupHelper::kReportedMilliseconds) {
            ULogFile::sharedInstance().Log(m_format, m_path, elapsed);
        }
    }

private:
    std::string_view m_format;
    std::string_view m_path;
    int32_t m_start;
};

} // namespace

// `RunBatch` takes records with equal hashes for the same one. Each step multiplies by 52 before
// adding the next setting, so the same value counts differently in different fields: no material,
// shadows received and zeros elsewhere give 52 to the fourth power, 7311616.
int32_t MaterialWarmupHelper::RendererInfo::GetHashCode() const
{
    // Wrapping arithmetic, as the hash has always been computed.
    uint32_t h = material ? static_cast<uint32_t>(material->instanceId()) * 52U : 0U;
    h += receiveShadows ? 1U : 0U;
    h = h * 52U + static_cast<uint32_t>(reflectionProbeUsage);
    h = h * 52U + static_cast<uint32_t>(shadowCastingMode);
    h = h * 52U + static_cast<uint32_t>(lightProbeUsage);
    // The cast makes the index -1, no lightmap, count as 255.
    h = h * 52U + static_cast<uint8_t>(lightmapIndex);
    return static_cast<int32_t>(h);
}

// The quads must exist before the loop at the end, which finds them as children and fills
// `m_meshRenderers`. While that list is empty, `TakeFirstTime` refuses all warm-ups.
void MaterialWarmupHelper::OnInitialize()
{
    // A project without a layer of that name warms on the default one.
    int32_t layer = Layers::IndexOf("Unit");
    layer = layer < 0 ? Layers::kDefault : layer;
    sceneObject()->SetLayer(layer);
    if (!m_camera) {
        const Ref<SceneObject> eye = SceneObject::Create("[RenderCamera]", transform());
        m_camera = eye->AddComponent<Camera>();
    }
    m_camera->SetDepth(-100);
    // Read here once and off by default; while on, `WarmupPrefabPool` passes over the UI pools.
    s_uiPrefabABPreUnzipEnabled =
        ApplicationStreamingAssetsLoader::Config::global()["enable_ui_prefab_warmup"].BoolOr(false);

    const Ref<Mesh> quad = MakeQuad();
    // The number of quads bounds how many materials a single draw can warm.
    for (int32_t i = 0; i < MaxWarmupNumInBatch; ++i) {
        const Ref<SceneObject> object = SceneObject::Create("Quad", transform());
        object->SetLayer(layer);
        object->transform()->SetLocalPosition(kOutOfSight);
        object->transform()->SetLocalScale({kQuadScale, kQuadScale, kQuadScale});
        object->AddComponent<MeshFilter>()->SetMesh(quad);
        object->AddComponent<MeshRenderer>();
    }

    // A disabled camera is not drawn in the normal course of a frame; `Refresh` draws it on
    // demand.
    m_camera->SetEnabled(false);
    // The camera stands one unit in front of the quads when this object is at the world's origin.
    // A near plane of 0.3, for example, gives a range of 0.3 to 1.3, which holds them.
    m_camera->SetFarClip(m_camera->nearClip() + 1);
    m_camera->SetCullingMask((1U << static_cast<uint32_t>(layer)) | (1U << static_cast<uint32_t>(Layers::kDefault)));
    // The picture itself does not matter, only that the draws happen, so nothing is cleared and 4
    // by 4 pixels are enough.
    m_camera->SetClearMode(ClearMode::Nothing);
    m_camera->transform()->SetPosition({0, -1000, -1});
    m_camera->SetBackgroundColor(Color::Black());
    // A target that the camera already has is kept. Otherwise the texture held so far is released
    // before its handle is overwritten.
    if (!m_camera->targetTexture()) {
        OrvenKit::Gfx::TraceableRenderTexture::Release(m_renderTexture);
        m_renderTexture =
            OrvenKit::Gfx::TraceableRenderTexture(4, 4, UDebug::enabled() ? 16 : 0, RenderTextureFormat::ARGB32);
        m_renderTexture.SetName("__WarmupRT");
        m_camera->SetTargetTexture(m_renderTexture.raw());
    }

    // Renderers that have since been destroyed would otherwise be dereferenced in `RunBatch`.
    std::erase_if(m_meshRenderers, [](const Ref<MeshRenderer>& renderer) { return !renderer; });
    for (const Ref<Transform>& child : transform()->children()) {
        if (!child->sceneObject()->activeSelf()) {
            continue;
        }
        if (const Ref<MeshRenderer> renderer = child->sceneObject()->GetComponent<MeshRenderer>()) {
            // Quads stay off between batches, and `RunBatch` turns on just those it fills. They
            // start without a lightmap, at scale 1 and offset 0.
            renderer->SetEnabled(false);
            renderer->lightmapIndex = -1;
            renderer->lightmapScaleOffset = {1, 1, 0, 0};
            m_meshRenderers.push_back(renderer);
        }
    }
}

void MaterialWarmupHelper::OnUninitialize()
{
    OrvenKit::Gfx::TraceableRenderTexture::Release(m_renderTexture);
}

// Draws at once, within the call, so `RunBatch` may change the quads as soon as it returns.
// Without a camera nothing is drawn or counted.
void MaterialWarmupHelper::Refresh()
{
    if (!m_camera) {
        return;
    }
    ++m_renderCount;
    Service<RenderLoop>().DrawCamera(m_camera, Service<Display>().device());
}

// True only the first time a path is seen. While the helper is inactive or has no quads the path
// is not recorded, so a later call can still warm it. Just the hash is kept, not the text.
bool MaterialWarmupHelper::TakeFirstTime(std::string_view path)
{
    if (!isActiveAndEnabled() || m_meshRenderers.empty()) {
        return false;
    }
    return m_records.insert(std::hash<std::string_view>{}(path)).second;
}

void MaterialWarmupHelper::CollectRendererInfo(const Ref<Renderer>& renderer, std::vector<Ref<Material>>& mats,
                                               std::vector<RendererInfo>& output)
{
    // A lightmapped renderer's settings come from its map, which a template does not carry.
    if (!renderer || renderer->lightmapIndex >= 0) {
        return;
    }
    // `mats` is scratch space that each call overwrites, so one vector serves many renderers;
    // `output` only grows. A renderer with three materials adds three records with the same
    // settings.
    mats.assign(renderer->sharedMaterials().begin(), renderer->sharedMaterials().end());
    for (const Ref<Material>& material : mats) {
        output.push_back({.material = material,
                          .receiveShadows = renderer->receiveShadows,
                          .reflectionProbeUsage = renderer->reflectionProbeUsage,
                          .shadowCastingMode = renderer->shadowCastingMode,
                          .lightProbeUsage = renderer->lightProbeUsage,
                          .lightmapIndex = 0});
    }
}

// A binding names a material slot and the two materials it switches between. Whichever of them the
// slot holds now, the other one is recorded: a slot with the source adds the destination, and the
// reverse. `ri` must not refer into `output`, since `push_back` may move the elements.
void MaterialWarmupHelper::CreateDynamicMaterialRendererInfo(
    std::span<const GOUtility::MaterialDynamicBinding> bindings, std::span<const Ref<Material>> mats,
    const RendererInfo& ri, std::vector<RendererInfo>& output)
{
    for (const GOUtility::MaterialDynamicBinding& binding : bindings) {
        // The bindings come from the whole scene and are tried on each renderer, so an index may
        // lie beyond this renderer's slots.
        if (binding.matIndex < 0 || binding.matIndex >= static_cast<int32_t>(mats.size())) {
            continue;
        }
        const Ref<Material>& held = mats[binding.matIndex];
        if (held == binding.srcMaterial || held == binding.dstMaterial) {
            RendererInfo other = ri;
            other.material = held == binding.srcMaterial ? binding.dstMaterial : binding.srcMaterial;
            output.push_back(other);
        }
    }
}

// Fills the quads in turn and draws whenever the last one is filled, then once more for the rest.
// With 4 quads and 10 distinct records it draws 4, 4 and 2. `remaining` counts the records placed
// but not yet drawn, `slot` all those placed.
void MaterialWarmupHelper::RunBatch(std::vector<RendererInfo>& records, bool forTemplate)
{
    const size_t n = m_meshRenderers.size();
    if (n == 0) {
        return;
    }
    std::unordered_set<int32_t> seen;
    size_t slot = 0;
    size_t remaining = 0;
    for (RendererInfo& record : records) {
        // Set before hashing, so that the hash and the quad both see a template as having no
        // lightmap.
        if (forTemplate) {
            record.lightmapIndex = -1;
        }
        // Materials shared by several renderers with equal settings are drawn once; a skipped
        // record takes up no quad.
        if (!seen.insert(record.GetHashCode()).second) {
            continue;
        }
        ++remaining;
        const size_t position = slot % n;
        MeshRenderer& renderer = *m_meshRenderers[position];
        // Quads stay enabled after a full batch, so this matters on the first round.
        if (!renderer.enabled()) {
            renderer.SetEnabled(true);
        }
        renderer.SetSharedMaterial(record.material);
        renderer.lightmapIndex = record.lightmapIndex;
        renderer.lightProbeUsage = record.lightProbeUsage;
        renderer.reflectionProbeUsage = record.reflectionProbeUsage;
        renderer.shadowCastingMode = record.shadowCastingMode;
        if (position == n - 1) {
            Refresh();
            remaining -= n;
        }
        ++slot;
    }
    // Zero here means that the last batch was full and has been drawn already.
    if (remaining >= 1) {
        // Quads past the rest may still hold materials of the previous batch and would be drawn
        // again. As `remaining` is at least 1, the unsigned counter stops before it could pass
        // below zero.
        for (size_t position = n - 1; position >= remaining; --position) {
            m_meshRenderers[position]->SetEnabled(false);
        }
        Refresh();
    }
    // Clears the quads that were used, so that they hold no reference to the materials afterwards.
    // With 2 records and 4 quads only the first two are touched.
    for (size_t position = 0; position < std::min(n, slot); ++position) {
        m_meshRenderers[position]->SetSharedMaterial(nullptr);
        m_meshRenderers[position]->SetEnabled(false);
    }
}

void MaterialWarmupHelper::WarmupPrefabPool(PrefabPool& prefabPool)
{
    AssetObject* asset = prefabPool.asset().get();
    const Ref<SceneObject> root = asset ? asset->obj().As<SceneObject>() : nullptr;
    if (!root || prefabPool.prefabName().empty() || asset->loadPath().empty()) {
        return;
    }
    const Ref<SpawnPool> spawnPool = prefabPool.spawnPool();
    // Tested before `TakeFirstTime`, so that a pool passed over here does not use up its path.
    if (s_uiPrefabABPreUnzipEnabled && spawnPool && spawnPool->poolType() == PoolName::UI) {
        return;
    }
    if (!TakeFirstTime(asset->loadPath())) {
        return;
    }
    const Sample sample("MaterialWarmupHelper.WarmupPrefabPool", "Prefab warmup: '{0}', elapsed: {1}/ms",
                        asset->loadPath());
    std::vector<Ref<Material>> mats;
    std::vector<RendererInfo> records;
    // The renderer lists held by a model or an effect are used where there are any; only other
    // prefabs are searched whole, inactive objects included.
    if (const Ref<ModelInfoCache> model = root->GetComponent<ModelInfoCache>()) {
        for (const auto* list : {&model->mainRenderers(), &model->otherRenderers()}) {
            for (const auto& info : *list) {
                CollectRendererInfo(info.renderer, mats, records);
            }
        }
    } else if (const Ref<VFXffect> effect = root->GetComponent<VFXffect>()) {
        for (const Ref<ParticleSystem>& system : effect->particleSystems()) {
            // A system is dereferenced to reach its renderer, so null entries are skipped here;
            // for trails `CollectRendererInfo` does that itself.
            if (system) {
                CollectRendererInfo(system->sceneObject()->GetComponent<Renderer>(), mats, records);
            }
        }
        for (const Ref<TrailRenderer>& trail : effect->trailRenderers()) {
            CollectRendererInfo(Ref<Renderer>(trail), mats, records);
        }
    } else {
        for (const Ref<Renderer>& renderer : root->GetComponentsInChildren<Renderer>(Inactive::Include)) {
            CollectRendererInfo(renderer, mats, records);
        }
    }
    RunBatch(records, true);
}

// Works once per scene path. The root is the object that carries the scene's cache, or else the
// first root object with "SceneRoot" in its name; if there is neither, nothing is drawn.
void MaterialWarmupHelper::WarmupCurrentScene()
{
    const Ref<Scene> scene = Scenes::active();
    if (!scene || scene->path().empty() || !TakeFirstTime(scene->path())) {
        return;
    }
    const Ref<GOUtility::SceneObjectCache> cache = GOUtility::SceneObjectCache::firstSharedInstance();
    Ref<SceneObject> root = cache ? cache->sceneObject() : nullptr;
    if (!root) {
        for (const Ref<SceneObject>& candidate : scene->roots()) {
            if (candidate->name().find("SceneRoot") != std::string::npos) {
                root = candidate;
                break;
            }
        }
    }
    if (!root) {
        return;
    }
    const Sample sample("MaterialWarmupHelper.WarmupCurrentScene", "Scene warmup: '{0}', elapsed: {1}/ms",
                        scene->path());
    std::vector<RendererInfo> records;
    for (const Ref<Renderer>& renderer : root->GetComponentsInChildren<Renderer>()) {
        const std::span<const Ref<Material>> mats = renderer->sharedMaterials();
        for (const Ref<Material>& material : mats) {
            // Unlike a prefab's, a scene renderer's lightmap index is kept: one material under
            // maps 0 and 1 makes two records and is drawn with both.
            const RendererInfo record{.material = material,
                                      .receiveShadows = renderer->receiveShadows,
                                      .reflectionProbeUsage = renderer->reflectionProbeUsage,
                                      .shadowCastingMode = renderer->shadowCastingMode,
                                      .lightProbeUsage = renderer->lightProbeUsage,
                                      .lightmapIndex = static_cast<int8_t>(renderer->lightmapIndex)};
            records.push_back(record);
        }
        // With at least one material, the last record is sure to belong to this renderer. It is
        // copied because the calls below add to the same vector, and its material is replaced
        // there, so only the shared settings count.
        if (cache && !mats.empty()) {
            // A switched slot draws its other material later: warm that one now with the same settings.
            const RendererInfo settings = records.back();
            const auto variants = cache->variantMaterials();
            const auto occluders = cache->graphicOccluders();
            CreateDynamicMaterialRendererInfo({variants.begin(), variants.end()}, mats, settings, records);
            CreateDynamicMaterialRendererInfo({occluders.begin(), occluders.end()}, mats, settings, records);
        }
    }
    // False leaves the lightmap indices as they were collected.
    RunBatch(records, false);
}

// Lists the canvases of a UI instance as doomed before it is destroyed. They stay listed until
// `OnSpawnPoolInstanceDestroyFinished`, so the two calls belong together; other pools are ignored
// by both.
SValue MaterialWarmupHelper::OnSpawnPoolInstanceDestroy(Ref<SpawnPool> spawnPool, PrefabPool&,
                                                        Ref<SceneObject> instance)
{
    if (!instance || !spawnPool || spawnPool->poolType() != PoolName::UI) {
        return SValue::nil;
    }
    std::vector<Ref<Canvas>>& doomed = Service<Canvases>().aboutToBeDestroyed();
    for (const Ref<Canvas>& canvas : instance->GetComponentsInChildren<Canvas>()) {
        doomed.push_back(canvas);
    }
    return SValue::nil;
}

void MaterialWarmupHelper::OnSpawnPoolInstanceDestroyFinished(Ref<SpawnPool> spawnPool, PrefabPool&, const SValue&)
{
    if (spawnPool && spawnPool->poolType() == PoolName::UI) {
        // Empties the whole list, not just the entries of one instance.
        Service<Canvases>().aboutToBeDestroyed().clear();
    }
}

} // namespace TansyGame
