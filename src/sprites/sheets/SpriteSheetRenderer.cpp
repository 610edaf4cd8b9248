#include "sprites/sheets/SpriteSheetRenderer.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/entities/EntityWorld.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/drawing/Drawing.h"
#include "engine/scene/Scenes.h"
#include "kit/base/logging/ProfilerAPI.h"
#include "kit/base/runtime/scene/CameraTracker.h"
#include "sprites/quads/GOU_BatchQuadRenderer.h"
#include "sprites/quads/Quads.h"
#include "sprites/sheets/SpriteSheetCache.h"
#include "sprites/sheets/SpriteSheetManager.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace SSR {

using namespace GOUtility;

namespace {

struct RenderPath {
    static bool CanInstance(const DeviceProfile& device)
    {
        const bool isTrusted = !device.isMobile || device.graphicsApi == GraphicsApi::Vulkan;
        return isTrusted && device.supportsInstancing && device.supportsComputeShaders;
    }

    bool useGPUInstance = CanInstance(Application::profile());
    bool isDrawDisabled = false;
};

/// A column two units tall, in four rows. The shader folds its lower rows into the shadow and the others into the
/// sprite.
Ref<Mesh> MakeStrip()
{
    constexpr uint32_t kRows = 4;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    for (uint32_t row = 0; row <= kRows; ++row) {
        const float v = static_cast<float>(row) / kRows;
        vertices.push_back({.position = {-0.5F, 2 * v - 1}, .uv = {0, v}});
        vertices.push_back({.position = {0.5F, 2 * v - 1}, .uv = {1, v}});
    }
    for (uint32_t first = 0; first < 2 * kRows; first += 2) {
        indices.insert(indices.end(), {first, first + 2, first + 1, first + 2, first + 3, first + 1});
    }
    const Ref<Mesh> mesh = Create<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetIndices(indices);
    return mesh;
}

/// An area given in sprite sizes from the centre, in the world.
Rect Placed(Rect area, Vector4 matrix, Vector4 scale)
{
    return {area.x * scale.x + matrix.x, area.y * scale.y + matrix.y, area.width * scale.x, area.height * scale.y};
}

Vector2 ShadowOffset(float code)
{
    const float sign = static_cast<float>((code > 0) - (code < 0));
    return {(std::floor(std::abs(code)) - 100) * 0.01F * sign, code - std::floor(code)};
}

/// A quad's area with its width and height made positive, as a mirrored quad has a negative width.
Rect Upright(Rect area)
{
    return Rect::MinMax(std::min(area.xMin(), area.xMax()), std::min(area.yMin(), area.yMax()),
                        std::max(area.xMin(), area.xMax()), std::max(area.yMin(), area.yMax()));
}

/// The part of the ground that the main camera may show: the box of the corners of all that it sees, near and far,
/// and a tenth of its size more on each side, since the view is taken before the cameras' own callbacks, which may
/// still move them a little. Without a main camera, everywhere.
Rect SeenArea()
{
    // Far enough for any world, and finite, so that the area's width is a number.
    constexpr float kFar = 1e30F;
    const Ref<Camera> camera = EngineUtils::mainCamera();
    if (!camera) {
        return Rect::MinMax(-kFar, -kFar, kFar, kFar);
    }
    Vector2 low(kFar, kFar);
    Vector2 high(-kFar, -kFar);
    for (const float depth : {camera->nearClip(), camera->farClip()}) {
        for (const Vector2 corner : {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)}) {
            const Vector2 point = camera->ViewportToWorldPoint({corner, depth}).xy();
            low = Min(low, point);
            high = Max(high, point);
        }
    }
    const Vector2 margin = (high - low) * 0.1F;
    return Rect::MinMax(low - margin, high + margin);
}

/// The vertex holds a quarter of the tint.
Color32 VertexTint(Vector4 tint)
{
    return {ToColorByte(tint.x / 4), ToColorByte(tint.y / 4), ToColorByte(tint.z / 4), ToColorByte(tint.w / 4)};
}

bool SameBits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

/// The last value that `make` gave and what it was given: a crowd's slots mostly share their tint and their shadow,
/// and the rounding and flooring that make a quad's colour and its shadow's place are calls of their own.
template <class In, class Out, Out (*make)(In)>
class LastOf {
public:
    Out operator()(In in)
    {
        if (!m_out || !Same(in, m_in)) {
            m_in = in;
            m_out = make(in);
        }
        return *m_out;
    }

private:
    static bool Same(float a, float b) { return SameBits(a, b); }
    static bool Same(Vector4 a, Vector4 b)
    {
        return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
    }

    In m_in{};
    std::optional<Out> m_out;
};

/// Each sprite's quad goes to its sheet's group and its shadow's to the group of shadows, so that each draw call
/// samples one texture: a software driver samples every texture that a shader names at every pixel. A quad that lies
/// wholly outside `seen` is left out: a crowd spreads far beyond the view, and every quad built is copied into a mesh
/// and drawn.
void BuildVertices(const SheetSlots& slots, Rect seen, DrawingMeshRendererGroup& sprites,
                   DrawingMeshRendererGroup& shadows)
{
    constexpr Rect kShadowUv(0, 0, 1, 1);
    constexpr Color32 kShadowColor(0, 0, 0, 80);

    // Room for a quad for each slot that the sheet has room for, so that its meshes grow only with the sheet's lists
    // and not as the crowd passes a power of two. Only the quads in view are written.
    sprites.ReserveQuadsInMeshes(slots.room);
    LastOf<float, Vector2, ShadowOffset> shadowOffset;
    LastOf<Vector4, Color32, VertexTint> tint;
    for (size_t slot = 0; slot < slots.frames.size(); ++slot) {
        const auto frame = static_cast<size_t>(slots.frames[slot]);
        if (frame >= slots.uvs.size()) {
            continue;
        }
        const Vector4 matrix = slots.matrices[slot];
        const Vector4 scale = slots.scales[slot];
        const Vector4 uv = slots.uvs[frame];
        const bool hasShadow = scale.w >= 0;
        if (hasShadow) {
            const Vector2 offset = shadowOffset(scale.z);
            const Rect shadow = Placed({offset.x - matrix.w / 2, offset.y - 1, matrix.w, 0.5F}, matrix, scale);
            if (seen.Overlaps(Upright(shadow))) {
                WriteQuad(shadows.RequireMeshToAppendQuads(4), shadow, kShadowUv, kShadowColor);
            }
        }
        // Only the part of the frame that shows anything: a software driver pays for every pixel that a quad covers.
        const Vector4 part = slots.visibleParts.empty() ? Vector4(0, 0, 1, 1) : slots.visibleParts[frame];
        const Rect body =
            Placed({part.x - 0.5F, part.y - 0.5F + (hasShadow ? scale.w : 0), part.z, part.w}, matrix, scale);
        if (!seen.Overlaps(Upright(body))) {
            continue;
        }
        const Rect frameUv(uv.z + part.x * uv.x, uv.w + part.y * uv.y, part.z * uv.x, part.w * uv.y);
        WriteQuad(sprites.RequireMeshToAppendQuads(4), body, frameUv, tint(slots.colors[slot]));
    }
}

} // namespace

bool SpriteSheetRenderer::useGPUInstancing()
{
    return Service<RenderPath>().useGPUInstance;
}

void SpriteSheetRenderer::SetUseGPUInstancing(bool instancing)
{
    Service<RenderPath>().useGPUInstance = instancing;
}

void SpriteSheetRenderer::SetDisableDrawMeshInstancedIndirect(bool disabled)
{
    Service<RenderPath>().isDrawDisabled = disabled;
}

void SpriteSheetRenderer::OnUpdate()
{
    if (!SpriteSheetManager::renderInformation().empty()) {
        useGPUInstancing() ? DrawWithGPUInstances() : UpdateCPUMeshRenderers();
    }
}

void SpriteSheetRenderer::OnDestroy()
{
    DestroyNow(m_gpuSpriteMesh);
    if (m_cpuRenderer) {
        DestroyNow(m_cpuRenderer->sceneObject());
    }
    SpriteSheetManager::CleanBuffers();
}

void SpriteSheetRenderer::DrawWithGPUInstances()
{
    const ProfilerAPI::Sample sample("SpriteSheetRenderer..DrawWithGPUInstances");
    if (!m_gpuSpriteMesh) {
        m_gpuSpriteMesh = MakeStrip();
    }
    if (const Ref<Camera> camera = EngineUtils::mainCamera()) {
        m_cameraPos = camera->transform()->position().xy();
    }
    // Bounds that follow the camera are never culled.
    const Bounds bounds(m_cameraPos, {1, 1, 0});
    for (RenderInformation& record : SpriteSheetManager::renderInformation()) {
        if (const std::optional<SheetSlots> slots = record.LiveSlots(world())) {
            const Ref<GpuBuffer> arguments = record.UpdateBuffers(*slots);
            if (!Service<RenderPath>().isDrawDisabled) {
                Drawing::DrawInstances(m_gpuSpriteMesh, record.materialRef(), bounds, arguments);
            }
        }
    }
}

void SpriteSheetRenderer::UpdateCPUMeshRenderers()
{
    const ProfilerAPI::Sample sample("SpriteSheetRenderer..UpdateCPUMeshRenderers");
    // The batch renderer comes with the first sprite to draw. Without any, it only hides what it drew last.
    const auto& records = SpriteSheetManager::renderInformation();
    if (std::ranges::none_of(
            records, [this](const RenderInformation& record) { return record.LiveSlots(world()).has_value(); })) {
        if (m_cpuRenderer) {
            m_cpuRenderer->Prepare();
        }
        return;
    }
    GOU_BatchQuadRenderer& renderer = PrepareCPURenderer();
    DrawingMeshRendererGroup& shadows = *renderer.GetGroup(SpriteSheetCache::ShadowMaterial());
    // The sheets share the shadows' group: room for a shadow for each slot of all of them.
    int32_t shadowRoom = 0;
    for (const RenderInformation& record : records) {
        if (const std::optional<SheetSlots> slots = record.LiveSlots(world())) {
            shadowRoom += slots->room;
        }
    }
    shadows.ReserveQuadsInMeshes(shadowRoom);
    const Rect seen = SeenArea();
    for (const RenderInformation& record : records) {
        // Every sheet takes its group, drawn or not, so that each keeps its group and its place from frame to frame:
        // a sheet that came into view between others took the group of the one after it, and each after it the next.
        DrawingMeshRendererGroup* group = renderer.GetGroup(record.materialRef());
        if (const std::optional<SheetSlots> slots = record.LiveSlots(world()); slots && group) {
            BuildVertices(*slots, seen, *group, shadows);
        }
    }
    renderer.Upload();
}

void SpriteSheetRenderer::PrepareSheets()
{
    const auto& records = SpriteSheetManager::renderInformation();
    if (useGPUInstancing() || records.empty()) {
        return;
    }
    // Each group takes the room that a frame's drawing gives it (`BuildVertices`), a quad for each slot that its sheet
    // has room for, and the shadows' one for those of all the sheets: a sheet given a crowd's room as the battle
    // begins has its meshes made with it, not in its first frames. The room is address space, written only as far as
    // the quads in view reach, so that a sheet given the room of a pile that may come holds nothing for it until it
    // does. A quad's room at least, for the mesh and its renderer to be made.
    GOU_BatchQuadRenderer& renderer = PrepareCPURenderer();
    DrawingMeshRendererGroup& shadows = *renderer.GetGroup(SpriteSheetCache::ShadowMaterial());
    int32_t shadowRoom = 0;
    for (const RenderInformation& record : records) {
        const int32_t room = record.SlotRoom(world());
        shadowRoom += room;
        if (DrawingMeshRendererGroup* group = renderer.GetGroup(record.materialRef())) {
            group->ReserveQuadsInMeshes(std::max(room, 1));
        }
    }
    shadows.ReserveQuadsInMeshes(std::max(shadowRoom, 1));
    renderer.Upload();
    renderer.Prepare();
}

GOU_BatchQuadRenderer& SpriteSheetRenderer::PrepareCPURenderer()
{
    if (!m_cpuRenderer) {
        m_cpuRenderer = SceneObject::Create("[BatchQuadRenderer]")->AddComponent<GOU_BatchQuadRenderer>();
        Scenes::KeepAcrossLoads(m_cpuRenderer->sceneObject());
    }
    m_cpuRenderer->Prepare();
    return *m_cpuRenderer;
}

} // namespace SSR
