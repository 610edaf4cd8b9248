/*
 * Draws the models that cast shadows into a shadow map, seen by an orthographic camera on the
 * renderer's own object, and publishes the map, its matrix and its intensity as shader globals.
 * Each late frame collects the models' renderers, fits the camera around those that cast,
 * publishes the globals, renders with a replacement shader and, in projector mode, may blur the
 * result. DoReset is the common path for changes of mode, resolution or enabled state: it rebuilds
 * the map, sets up the camera and then brings the receivers' keywords into line. Setup steps may
 * switch the renderer off when a shader or texture format is unsupported, so enabled() has to be
 * read again after each of them. The property ids, the white texture and the enabled event are
 * shared by all renderers through one service.
 */
#include "kit/core/gfx/shadows/ShadowRenderer.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/Drawing.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/lights/Light.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/scene/CameraTracker.h"
#include "kit/base/runtime/scene/Components.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/core/gfx/MaterialInfoCache.h"
#include "kit/core/presentation/LayerUtils.h"
#include "kit/core/presentation/ModelInfoCache.h"
#include "kit/core/services/GlobalStatus.h"
#include "kit/core/services/ShaderCache.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace OrvenKit::Gfx {
namespace {

// Turns the radians of std::acos into degrees: pi / 2 becomes 90.
constexpr float kRadiansToDegrees = 180 / std::numbers::pi_v<float>;
constexpr int32_t kSmallestResolution = 64;
constexpr std::string_view kVerticalBlur = "USE_VBLUR";
/// Tried in this order for the map.
constexpr RenderTextureFormat kMapFormats[] = {RenderTextureFormat::R8, RenderTextureFormat::RHalf,
                                               RenderTextureFormat::RGB565, RenderTextureFormat::ARGB4444};

/// What every renderer shares for the run.
struct ShadowStatics {
    PropertyId world2ShadowProj = PropertyIdOf("_MyWorld2ShadowProj");
    PropertyId shadowMap = PropertyIdOf("_MyShadowMap");
    PropertyId shadowIntensity = PropertyIdOf("_ShadowIntensity");
    PropertyId shadowDepthBufferParams = PropertyIdOf("_ShadowDepthBufferParams");
    PropertyId rendererEnabled = PropertyIdOf("_ShadowRendererEnabled");
    Ref<Texture> white;
    Event<bool> onEnabled;
    /// The two buffers of a blur.
    std::array<Ref<RenderTexture>, 2> pingpong;

    // Made on first use and then kept. White is also the colour the map is cleared to, so a
    // receiver that samples this texture finds the same as in a map without casters.
    Ref<Texture> White()
    {
        if (!white) {
            white = Texture::FromBitmap(Bitmap(1, 1, Color::White()));
        }
        return white;
    }
};

ShadowStatics& ShadowRendererStatics()
{
    return Service<ShadowStatics>();
}

// Binds the white texture only while it has not been made yet, so later calls do not replace a
// real map. Update calls this before it binds its own map, and that order must stay.
void CheckInitShaderPropId()
{
    ShadowStatics& statics = ShadowRendererStatics();
    if (!statics.white) {
        ShaderGlobals::Get().SetTexture(statics.shadowMap, statics.White());
    }
}

Vector3 ShadowRendererNormalizedOrZero(Vector3 v)
{
    // Very short vectors become zero instead of being divided by a length near 0.
    // UpdateProjectDirection relies on this to recognise a missing rotation axis.
    return Length(v) > 1e-5F ? Normalized(v) : Vector3::Zero();
}

/// A rotation whose forward is `forward`, upright where it can be.
Quaternion Facing(Vector3 forward)
{
    // A look rotation needs an up vector that is not parallel to the forward one. Above 0.9999,
    // within about 0.8 degrees of straight up or down, world forward takes the place of up.
    const bool isVertical = std::abs(Dot(forward, Vector3::Up())) > 0.9999F;
    return Quaternion::LookRotation(forward, isVertical ? Vector3::Forward() : Vector3::Up());
}

void LogDebug(const std::string& message)
{
    if (UDebug::enabled()) {
        ULogFile::sharedInstance().Log(message);
    }
}

} // namespace

ENGINE_REGISTER(ShadowRenderer)
{
    type.Field("m_layerMask", &ShadowRenderer::m_layerMask).Optional();
    type.Field("m_intensity", &ShadowRenderer::m_intensity).Optional();
    type.Field("m_projectorMode", &ShadowRenderer::m_projectorMode).Optional();
    type.Field("m_blur", &ShadowRenderer::m_blur).Optional();
    type.Field("m_blurSize", &ShadowRenderer::m_blurSize).Optional();
    type.Field("m_blurRepeat", &ShadowRenderer::m_blurRepeat).Optional();
    type.Field("m_enableMaterialInstancing", &ShadowRenderer::m_enableMaterialInstancing).Optional();
    type.Field("m_globalReceiverEnabled", &ShadowRenderer::m_globalReceiverEnabled).Optional();
    type.Field("m_debug", &ShadowRenderer::m_debug).Optional();
    type.Property("isSupported", &ShadowRenderer::isSupported);
    type.Property("staticRendererCount", &ShadowRenderer::staticRendererCount);
    type.Property("targetDirty", &ShadowRenderer::targetDirty);
}

Event<bool>& ShadowRenderer::onEnabledCallback()
{
    return ShadowRendererStatics().onEnabled;
}

void ShadowRenderer::SetMaxShadowCasterDistanceSq(float value)
{
    // The limit is a squared distance, so 400 means 20 units, and 0 selects the default instead of
    // a range of nothing.
    m_maxShadowCasterDistanceSq = value == 0 ? Default_MaxShadowCasterDistanceSq : value;
}

void ShadowRenderer::SetMode(bool projectMode)
{
    // The mode decides the depth shader, the keyword and whether a blur runs, so a real change
    // rebuilds everything, while setting the same mode again costs nothing.
    if (projectMode != m_projectorMode) {
        m_projectorMode = projectMode;
        DoReset(false);
    }
}

int32_t ShadowRenderer::GetPlayModeLayerMask()
{
    return LayerUtils::LayerToMask(LayerUtils::Get().IgnoreRaycast) | LayerUtils::LayerToMask(LayerUtils::Get().Unit);
}

int32_t ShadowRenderer::GetCutsceneModeLayerMask()
{
    return LayerUtils::LayerToMask(LayerUtils::Get().CutsceneActor);
}

void ShadowRenderer::SetLayerMask(int32_t layerMask)
{
    m_layerMask = layerMask;
    if (m_shadowCamera) {
        m_shadowCamera->SetCullingMask(static_cast<uint32_t>(layerMask));
    }
}

// Life.

void ShadowRenderer::OnInitialize()
{
    ULogFile::sharedInstance().Log("ShadowRenderer.OnInitialize()");
    CheckInitShaderPropId();
    std::string report =
        fmt::format("Check supported render texture format on {0}\n", EnumName(Application::profile().platform));
    for (const EnumEntry& format : EnumEntries<RenderTextureFormat>()) {
        const bool supported = SupportsRenderTextureFormat(static_cast<RenderTextureFormat>(format.value));
        report += fmt::format("{0} = {1}\r\n", format.name, supported ? "True" : "False");
    }
    ULogFile::sharedInstance().Log(report);
    sceneObject()->SetName(fmt::format("[{0}]", "ShadowRenderer"));
    // A renderer placed in a scene is the instance from the start, and is never reset as one found later is.
    if (m_layerMask == 0) {
        // This has to come before SetupCamera, which copies the mask to the camera. With a mask of
        // 0 no renderer would pass the layer test in CheckRenderer.
        m_layerMask = LayerUtils::Get().UnitMask;
    }
    SetupCamera();
}

void ShadowRenderer::OnResetSingletonProperties()
{
    BehaviourSingleton::OnResetSingletonProperties();
    // Without a direction or a light, this looks for a directional light in the scenes. If there
    // is none, the fixed default angle replaces the fallback direction just set.
    if (!UpdateProjectDirection(std::nullopt, nullptr)) {
        ResetProjectDirection();
    }
    if (m_layerMask == 0) {
        m_layerMask = LayerUtils::Get().UnitMask;
    }
    RefreshShaderKeywords();
}

void ShadowRenderer::OnUninitialize()
{
    DestroyBuffers();
    DestroyBounders();
    ULogFile::sharedInstance().Log("ShadowRenderer.OnUninitialize");
}

void ShadowRenderer::OnEnabled()
{
    if (Application::profile().isEditor) {
        ShaderGlobals::Get().SetFloat(ShadowRendererStatics().rendererEnabled, 1);
    }
    // The reset comes before the event because it can switch the renderer off again when a format
    // or shader is unsupported. Listeners therefore receive isActiveAndEnabled() and not a plain
    // true.
    DoReset(false);
    if (onEnabledCallback()) {
        try {
            onEnabledCallback().Raise(isActiveAndEnabled());
        } catch (const std::exception& error) {
            ULogFile::sharedInstance().LogException(error);
        }
    }
}

void ShadowRenderer::OnDisabled()
{
    if (Application::profile().isEditor) {
        ShaderGlobals::Get().SetFloat(ShadowRendererStatics().rendererEnabled, 0);
    } else {
        // The reset below destroys the map, so receivers are given the white texture first instead
        // of being left with the old one.
        ShaderGlobals::Get().SetTexture(ShadowRendererStatics().shadowMap, ShadowRendererStatics().White());
    }
    // Once the application has quit, neither the listeners nor the reset run, so nothing is
    // rebuilt or searched for during shutdown.
    if (GlobalStatus::appQuited()) {
        return;
    }
    if (onEnabledCallback()) {
        try {
            onEnabledCallback().Raise(false);
        } catch (const std::exception& error) {
            // A listener's exception is logged and goes no further, so the reset that follows
            // still happens.
            ULogFile::sharedInstance().LogException(error);
        }
    }
    DoReset(false);
}

void ShadowRenderer::OnAppQuit()
{
    // From here on DoReset neither destroys nor creates buffers and treats the renderer as off.
    m_hasQuit = true;
    onEnabledCallback().Reset();
}

// The map and its camera.

void ShadowRenderer::SetupCamera()
{
    if (!enabled()) {
        // Dropping the target keeps the camera from holding on to a map that DoReset has
        // destroyed.
        if (m_shadowCamera) {
            m_shadowCamera->SetEnabled(false);
            m_shadowCamera->SetTargetTexture(nullptr);
        }
        return;
    }
    LogDebug("ShadowRenderer._SetupCamera");
    if (!m_shadowCamera) {
        // The camera belongs to the renderer's own object. Turning this transform in
        // UpdateProjectDirection therefore aims the camera, and fitting the camera to the casters
        // moves this object.
        m_shadowCamera = EngineUtils::RequireComponent<Camera>(sceneObject());
        m_shadowCameraTransform = m_shadowCamera->transform();
    }
    m_shadowCamera->SetCullingMask(static_cast<uint32_t>(m_layerMask));
    // White means no caster: pixels that no caster covers keep this colour, and ClearShadowMap
    // uses it too.
    m_shadowCamera->SetBackgroundColor(Color::White());
    m_shadowCamera->SetClearMode(ClearMode::Color);
    m_shadowCamera->SetDepth(-1);
    m_shadowCamera->SetOrthographic(true);
    // It draws only when asked.
    m_shadowCamera->SetEnabled(false);

    // Each mode has its own replacement shader, so a change of mode has to pass through here
    // again.
    const std::string_view name = m_projectorMode ? Shader_Projector : Shader_WriteDepth;
    const Ref<Shader> shader = ShaderCache::Find(name);
    if (shader && shader->IsSupported()) {
        m_renderDepthShader = shader;
        m_isSupported = true;
        return;
    }
    ULogFile::sharedInstance().Log("Shader: {0} not found or not support", name);
    m_shadowCamera->SetEnabled(false);
    m_shadowCamera->SetTargetTexture(nullptr);
    if (enabled()) {
        // Without a usable shader the renderer switches itself off. Callers notice this only by
        // reading enabled() again.
        SetEnabled(false);
    }
}

void ShadowRenderer::DoReset(bool /*active*/)
{
    if (!m_hasQuit) {
        // The old map goes first, because CreateRenderBuffers makes a new one only when there is
        // none. Without this a new resolution would have no effect.
        DestroyBuffers();
        if (enabled()) {
            CreateRenderBuffers();
        }
        // CreateRenderBuffers may have switched the renderer off for want of a format, so the
        // state is read again here, and once more after SetupCamera.
        if (enabled()) {
            SetupCamera();
            if (m_shadowCamera) {
                m_shadowCamera->SetTargetTexture(m_depthMap);
            }
        }
    }
    if (!enabled() || m_hasQuit) {
        DisableGlobalShaders();
        RefreshInstancedShadowReceivers(false);
    } else {
        RefreshInstancedShadowReceivers(true);
    }
    // Refreshing the receivers with true leaves the global keywords off, so they are set again
    // last, according to the mode and the global receiver switch.
    RefreshShaderKeywords();
}

void ShadowRenderer::CreateRenderBuffers()
{
    if (!m_depthMap && enabled()) {
        // The first supported format in the list wins: with R8 missing and RHalf present, the map
        // is RHalf. If none is supported, the renderer switches itself off and no map is made.
        const auto format = std::ranges::find_if(kMapFormats, SupportsRenderTextureFormat);
        if (format == std::end(kMapFormats)) {
            SetEnabled(false);
            return;
        }
        LogDebug(fmt::format("SupportsRenderTextureFormat: {0}", EnumName(*format)));
        m_depthMap = Create<RenderTexture>(m_resolution, m_resolution, 0, *format);
        m_depthMap->SetWrap(TextureWrap::Clamp);
        m_depthMap->SetFilter(TextureFilter::Bilinear);
    }
    CheckShader();
    if (enabled()) {
        SetGlobalKeywords();
        if (m_shadowCamera) {
            m_shadowCamera->SetEnabled(false);
            m_shadowCamera->SetTargetTexture(m_depthMap);
        }
        m_targetDirty = 0;
        LogDebug("ShadowRenderer : enabled");
        // Forced so that the new map is bound to the shader globals at once, not just at the next
        // late frame that has casters. The clear that follows gives the receivers a blank map
        // until something is drawn.
        Update(true);
        ClearShadowMap();
    } else {
        DisableGlobalShaders();
        if (m_shadowCamera) {
            m_shadowCamera->SetTargetTexture(nullptr);
            m_shadowCamera->SetEnabled(false);
        }
        LogDebug("ShadowRenderer : disabled");
    }
}

void ShadowRenderer::DestroyBuffers()
{
    // The field is emptied before its object is destroyed, so nothing reached through this
    // renderer meanwhile finds the dying map. CreateRenderBuffers also needs the empty field to
    // make a new one.
    EngineUtils::DestroyObject(std::exchange(m_depthMap, nullptr));
    EngineUtils::DestroyObject(std::exchange(m_blurMat, nullptr));
}

// Keeps the blur material in step with the settings: it exists only while the renderer is on, in
// projector mode and blurring, and is destroyed otherwise.
void ShadowRenderer::CheckShader()
{
    if (enabled() && m_projectorMode && m_blur) {
        if (!m_blurMat) {
            const Ref<Shader> shader = ShaderCache::Find(Shader_Blur);
            if (!shader || !shader->IsSupported()) {
                // Clearing the flag stops the shader from being searched for again each frame.
                // Shadows go on without a blur.
                m_blur = false;
                ULogFile::sharedInstance().Log("Shader: {0} not found.", Shader_Blur);
            } else {
                m_blurMat = Create<Material>(shader);
            }
        }
        return;
    }
    EngineUtils::DestroyObject(std::exchange(m_blurMat, nullptr));
}

void ShadowRenderer::SetShadowResolution(int32_t size)
{
    // A size below 1 is raised to 1 before the cast, since a negative number would turn into a
    // huge unsigned one. A size of 0 thus becomes 1 and is then lifted to the smallest resolution,
    // 64.
    const int32_t rounded = static_cast<int32_t>(MathLib::Right_PowerOf2(static_cast<uint32_t>(std::max(size, 1))));
    const int32_t result = std::clamp(rounded, kSmallestResolution, Bitmap::kMaxSide);
    m_resolution = result;
    // The width of one texel in texture coordinates, about 0.00098 for a side of 1024. Blur scales
    // its sample distance by it, so it must change together with the resolution.
    m_texelSize = 1.0F / static_cast<float>(result);
    DoReset(false);
}

// Each frame.

void ShadowRenderer::OnLateFrame()
{
    if (m_shadowCamera && m_shadowCamera->cullingMask() != static_cast<uint32_t>(m_layerMask)) {
        m_shadowCamera->SetCullingMask(static_cast<uint32_t>(m_layerMask));
    }
    // Fits the camera and counts the casters. It has to run before Update, which publishes the
    // camera's matrix, and before the drawing, so that receivers sample the map with the same view
    // it was drawn from.
    UpdateProjection();
    if (m_staticRendererCount > 0) {
        Update(false);
        if (m_shadowCamera && m_renderDepthShader) {
            // Remembers that the map holds shadows, so the first frame without casters knows it
            // has something to wipe.
            m_targetDirty = 1;
            RenderCasters();
        }
        if (m_targetDirty == 1 && m_projectorMode && m_blur) {
            CheckShader();
            if (m_blurMat) {
                Blur(m_depthMap);
            }
        }
    } else if (m_targetDirty == 1) {
        // The map is wiped once when the last caster goes. With casters in frames 1 and 2 and none
        // after, frame 3 clears it and frame 4 does no work.
        m_targetDirty = 0;
        ClearShadowMap();
    }
}

void ShadowRenderer::RenderCasters()
{
    // Renderers of models that cast no shadow this frame hide on the default layer, which the camera does not see.
    struct Restore {
        // Runs when RenderCasters is left, also by an exception, so the hidden renderers get back
        // the layers noted in CollectRenderers.
        ~Restore()
        {
            for (const RendererInfo& info : renderers) {
                if (!info.castShadows && info.renderer) {
                    info.renderer->sceneObject()->SetLayer(info.layer);
                }
            }
        }
        const std::vector<RendererInfo>& renderers;
    } restore{m_renderers};
    for (const RendererInfo& info : m_renderers) {
        if (!info.castShadows && info.renderer) {
            info.renderer->sceneObject()->SetLayer(0);
        }
    }
    // The replacement shader is matched by the same tag that CheckRenderer looks for, so the
    // renderers that are counted and fitted are those meant to be drawn.
    m_shadowCamera->RenderWithShader(m_renderDepthShader, Shader_ReplacementTag);
}

void ShadowRenderer::UpdateProjection()
{
    if (!m_shadowCamera) {
        return;
    }
    CheckBounders();
    CollectRenderers();
    if (!m_renderers.empty()) {
        UpdateProjectionFromRenderers(static_cast<int32_t>(m_shadowCamera->cullingMask()));
    }
}

void ShadowRenderer::CollectRenderers()
{
    m_renderers.clear();
    // Starts at zero each frame; CheckRenderer counts up from here, and OnLateFrame draws only
    // when the result is above zero.
    m_staticRendererCount = 0;
    const Ref<Camera> camera = EngineUtils::mainCamera();
    if (!camera || !camera->isActiveAndEnabled() || ModelInfoCache::activeCount() <= 0) {
        // With no active main camera or no active model the list stays empty, the count stays 0,
        // and OnLateFrame clears the map if it still holds shadows.
        m_planesOk = false;
        return;
    }
    m_cameraPos = camera->transform()->position();
    m_frustumPlanes = MathLib::GetCameraFrustumPlanes(m_planesOk, camera);
    ModelInfoCache::ForEach([this](ModelInfoCache& model) { CollectRenderers(model); });
}

// Renderers that do not cast are listed too, marked as such, because RenderCasters has to move
// them off the layers the shadow camera sees.
void ShadowRenderer::CollectRenderers(ModelInfoCache& model)
{
    if (!model.sceneObject() || !model.sceneObject()->activeInHierarchy() || model.mainRenderers().empty()) {
        return;
    }
    for (const Gfx::RendererInfo& recorded : model.mainRenderers()) {
        const Ref<Renderer> renderer = recorded.renderer;
        if (!renderer || !renderer->enabled()) {
            continue;
        }
        bool visible = true;
        if (model.castShadows()) {
            const Bounds bounds = renderer->bounds();
            // Compares squared lengths and so needs no square root. A caster exactly at the limit
            // still counts.
            visible = LengthSquared(bounds.center - m_cameraPos) <= m_maxShadowCasterDistanceSq;
            if (visible && m_planesOk) {
                // The sphere takes the largest half-size of the box: extents of (1, 2, 0.5) give a
                // radius of 2. The frustum is the main camera's, not the shadow camera's.
                const float radius = std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z});
                visible = MathLib::TestSphereWithPlanes(m_frustumPlanes, bounds.center, radius);
            }
        }
        const bool casts = model.castShadows() && renderer->shadowCastingMode != ShadowCastingMode::Off && visible;
        m_renderers.push_back({renderer, renderer->sceneObject()->layer(), casts});
    }
}

// Besides answering, this counts each renderer that passes, so it must be called once per renderer
// and frame, after CollectRenderers has reset the count.
bool ShadowRenderer::CheckRenderer(Renderer& renderer, int32_t layerMask)
{
    if (renderer.shadowCastingMode == ShadowCastingMode::Off ||
        !LayerUtils::ContainLayer(renderer.sceneObject()->layer(), layerMask)) {
        return false;
    }
    const Ref<Material> material = renderer.sharedMaterial();
    if (!material || !material->shader() ||
        MaterialInfoCache::sharedInstance()->GetTag(material, Shader_ReplacementTag) != Shader_ReplacementTag_Value) {
        return false;
    }
    ++m_staticRendererCount;
    return true;
}

void ShadowRenderer::UpdateProjectionFromRenderers(int32_t layerMask)
{
    // Both matrices are taken before the camera moves. The box is measured in this old space and
    // must be turned back to world space with the matching inverse.
    const Matrix4x4 worldToCamera = m_shadowCamera->worldToCamera();
    const Matrix4x4 cameraToWorld = m_shadowCamera->cameraToWorld();
    constexpr float kLargest = std::numeric_limits<float>::max();
    // The limits start inverted, so the first corner replaces both of them. They mean nothing
    // until a caster has been found, hence the return when the count is 0.
    Vector3 low(kLargest, kLargest, kLargest);
    Vector3 high(-kLargest, -kLargest, -kLargest);
    int32_t count = 0;
    for (const RendererInfo& info : m_renderers) {
        if (!info.castShadows || !info.renderer || !CheckRenderer(*info.renderer, layerMask)) {
            continue;
        }
        ++count;
        Bounds bounds = info.renderer->bounds();
        // Leaves a margin that grows with the model: extents of (1, 2, 0.5) give 0.25 * 2 = 0.5.
        const float grow = 0.25F * std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z});
        bounds.Expand(grow);
        for (int32_t corner = 0; corner < 8; ++corner) {
            // Each bit of the index picks one axis: 5 is binary 101 and gives the largest x, the
            // smallest y and the largest z. All eight corners are needed because the box is turned
            // relative to the camera.
            const Vector3 point((corner & 1) != 0 ? bounds.max().x : bounds.min().x,
                                (corner & 2) != 0 ? bounds.max().y : bounds.min().y,
                                (corner & 4) != 0 ? bounds.max().z : bounds.min().z);
            const Vector3 local = worldToCamera.MultiplyPoint(point);
            low = Min(low, local);
            high = Max(high, local);
        }
    }
    if (count == 0) {
        // Nothing to fit, so the camera keeps its last place and size.
        return;
    }
    const Bounds box = Bounds::MinMax(low, high);
    Bounds enlarged = box;
    enlarged.Expand(1);
    const float height = enlarged.size().y;
    // The floor makes the size move in whole steps, so the map's scale does not change with each
    // small movement: heights of 10.5 and 11 give 8.4 and 8.8, and both end up as 9.
    m_shadowCamera->SetOrthographicSize(std::floor(0.8F * height) + 1);
    // The width follows from the box's proportions: 6 wide and 12 high gives 0.5. The enlargement
    // above also keeps the divisor away from 0 for a flat box.
    m_shadowCamera->SetAspect(enlarged.size().x / height);

    // The camera's own space looks down -z, so the box's largest z is its side nearest to the camera.
    const Vector3 position = cameraToWorld.MultiplyPoint({box.center.x, box.center.y, box.max().z});
    // Enlarging leaves the centre where it was, so the target lies straight ahead of the position
    // along the old view direction. With the old up vector as well, the camera moves without
    // turning, and the aim set by UpdateProjectDirection survives.
    const Vector3 target = cameraToWorld.MultiplyPoint(enlarged.center);
    const Vector3 up = cameraToWorld.MultiplyVector(Vector3::Up());
    m_shadowCameraTransform->SetPosition(position);
    m_shadowCameraTransform->SetRotation(Quaternion::LookRotation(target - position, up));
    // The corner markers are children of the camera's transform, so they are placed after it has
    // moved; set earlier, they would be carried along. The old matrix is still the right one, as
    // the box was measured in that space.
    for (int32_t corner = 0; corner < 8 && corner < static_cast<int32_t>(m_bounders.size()); ++corner) {
        const Vector3 point((corner & 1) != 0 ? box.max().x : box.min().x,
                            (corner & 2) != 0 ? box.max().y : box.min().y,
                            (corner & 4) != 0 ? box.max().z : box.min().z);
        if (m_bounders[corner]) {
            m_bounders[corner]->SetPosition(cameraToWorld.MultiplyPoint(point));
        }
    }
}

void ShadowRenderer::CheckBounders()
{
    if (!m_bounders.empty()) {
        return;
    }
    m_bounders.resize(8);
    for (int32_t i = 0; i < 8; ++i) {
        const std::string name = fmt::format("__bound{0}", i);
        // A child left from earlier is taken up again by its name, so setting up a second time
        // does not add another eight.
        Ref<Transform> bounder = EngineUtils::FindChildWithName(m_shadowCameraTransform, name);
        if (!bounder) {
            bounder = SceneObject::Create(name)->transform();
        }
        bounder->SetParent(m_shadowCameraTransform, KeepWorld::No);
        EngineUtils::ResetTransform(bounder->sceneObject());
        m_bounders[i] = bounder;
    }
}

void ShadowRenderer::DestroyBounders()
{
    for (const Ref<Transform>& bounder : m_bounders) {
        if (bounder) {
            EngineUtils::DestroyObject(bounder->sceneObject());
        }
    }
    // An empty list is what makes CheckBounders set the markers up again.
    m_bounders.clear();
}

void ShadowRenderer::Update(bool force)
{
    if (!enabled() && !force) {
        return;
    }
    CheckInitShaderPropId();
    ShadowStatics& statics = ShadowRendererStatics();
    ShaderGlobals& globals = ShaderGlobals::Get();
    if (m_shadowCamera) {
        // The product takes a world position first into the shadow camera's space and then through
        // its projection, which is how a receiver finds its place in the map.
        globals.SetMatrix(statics.world2ShadowProj, m_shadowCamera->projection() * m_shadowCamera->worldToCamera());
    }
    globals.SetTexture(statics.shadowMap, m_depthMap);
    // Published inverted, as what remains of the light: an intensity of 0.7 gives 0.3, and
    // anything from 1 upwards gives 0.
    globals.SetFloat(statics.shadowIntensity, std::clamp(1 - m_intensity, 0.0F, 1.0F));
    const float farClip = m_shadowCamera ? m_shadowCamera->farClip() : 1000;
    const float nearClip = m_shadowCamera ? m_shadowCamera->nearClip() : 0.3F;
    const float ratio = farClip / nearClip;
    // With these, 1 / (x * d + y) turns a depth d of 0 into near / far and a depth of 1 into 1.
    // Clip distances of 0.3 and 1000, used while there is no camera, make the ratio about 3333.
    globals.SetVector(statics.shadowDepthBufferParams, {1 - ratio, ratio, (1 - ratio) / farClip, ratio / farClip});
}

void ShadowRenderer::ClearShadowMap()
{
    if (m_shadowCamera && m_depthMap) {
        Service<RenderLoop>().Clear(m_depthMap, m_shadowCamera->backgroundColor());
    }
}

void ShadowRenderer::Blur(Ref<RenderTexture> source)
{
    if (!m_blur || !source) {
        return;
    }
    CheckShader();
    if (!m_blurMat) {
        return;
    }
    // The distance between samples in texture coordinates: a blur size of 2 on a map 1024 wide
    // gives 2 / 1024, about 0.002.
    m_blurMat->SetFloat(ShaderCache::PropId_TexelSize, m_texelSize * m_blurSize);
    const Ref<RenderTexture> temporary = RenderTexture::Borrow(source->width(), source->height(), 0, source->format());
    if (!temporary) {
        return;
    }
    // Returns the borrowed texture on leaving the function, whichever way that happens.
    struct GiveBack {
        ~GiveBack() { RenderTexture::GiveBack(texture); }
        Ref<RenderTexture> texture;
    } giveBack{temporary};
    ShadowRendererStatics().pingpong = {source, temporary};
    // Each round goes into the temporary texture and back, since a texture cannot be read and
    // written in one pass. The result therefore always ends up in the source, and a repeat count
    // of 0 leaves the map as drawn.
    for (int32_t i = 0; i < m_blurRepeat; ++i) {
        m_blurMat->DisableKeyword(kVerticalBlur);
        Drawing::Copy(source, temporary, m_blurMat);
        m_blurMat->EnableKeyword(kVerticalBlur);
        Drawing::Copy(temporary, source, m_blurMat);
    }
}

// Aim.

void ShadowRenderer::ResetProjectDirection()
{
    transform()->SetRotation(Quaternion::AngleAxis(DefaultProjAngleDeg, Vector3::Right()));
}

// A given light decides the direction; without one, the first directional light found does, even
// over a given direction. The direction, or (1, -1, 0) by default, holds only if no such light
// exists, and the result is then false.
bool ShadowRenderer::UpdateProjectDirection(std::optional<Vector3> direction, Ref<Transform> light)
{
    Vector3 d = ShadowRendererNormalizedOrZero(direction.value_or(Vector3(1, -1, 0)));
    bool found = false;
    if (!light) {
        for (const Ref<Light>& candidate : Scenes::FindComponents<Light>()) {
            if (candidate->type() == LightType::Directional) {
                d = candidate->transform()->forward();
                ULogFile::sharedInstance().Log("Light for ShadowRenderer: direction = {0}", d);
                found = true;
                break;
            }
        }
    } else {
        d = light->forward();
        found = true;
    }
    const Vector3 down(0, -1, 0);
    // Rounding can push the product of two unit vectors slightly past 1, where std::acos would
    // return NaN.
    const float cosine = std::clamp(Dot(d, down), -1.0F, 1.0F);
    // The angle is measured from straight down and capped, so a light close to the horizon does
    // not stretch shadows without limit. The default (1, -1, 0) has a cosine of about 0.707 and
    // gives 45 degrees before the cap.
    const float angle = std::clamp(std::acos(cosine) * kRadiansToDegrees, 0.0F, MaxProjAngleDeg);
    const Vector3 axis = ShadowRendererNormalizedOrZero(Cross(down, d));
    // A direction straight down or straight up has no axis to turn about, since its cross product
    // with down is zero. Both cases end up pointing straight down.
    const Vector3 forward = LengthSquared(axis) > 0 ? Quaternion::AngleAxis(angle, axis) * down : down;
    transform()->SetRotation(Facing(forward));
    ULogFile::sharedInstance().Log("ShadowRenderer: direction = {0}", transform()->forward());
    return found;
}

} // namespace OrvenKit::Gfx
