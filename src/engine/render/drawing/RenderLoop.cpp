/*
 * Draws each frame's picture: every active camera in turn, then the overlay. While pictures stay
 * alike, passes for the screen are held instead of drawn, and their digest decides what follows:
 * an unchanged picture is dropped, a changed one is drawn over the kept picture only where it
 * changed, or whole if that cannot be trusted to match. A pass into a texture ends the holding,
 * since later passes may sample it. All passes go through Put, which digests, holds or draws them,
 * and m_scratch serves every list built here, one at a time.
 */
#include "engine/render/drawing/RenderLoop.h"

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/device/GlDevice.h"
#include "engine/render/drawing/DrawQueue.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/render/textures/RenderTexture.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace Engine {
namespace {

RectInt WholeOf(Ref<RenderTexture> target)
{
    return target ? RectInt{0, 0, target->width(), target->height()} : RectInt{0, 0, Screen::width(), Screen::height()};
}

} // namespace

// While on, every picture drawn in places is also drawn whole and compared, which costs a full
// picture and two readbacks.
bool RenderLoop::s_checksKeptPictures = false;

RenderLoop::RenderLoop() : m_drawing(Frame::On(Phase::Draw).Subscribe([this] { DrawFrame(); })) {}

GlDevice* RenderLoop::device() const
{
    // During a picture its own device counts, even when that is null: an optional that holds null
    // does not fall back to the display.
    return m_pictureDevice.value_or(Service<Display>().device());
}

void RenderLoop::DrawFrame()
{
    Display& display = Service<Display>();
    if (!display.wantsFrame()) {
        // Without a device the cameras' callbacks still run, but nothing is drawn.
        DrawPicture(nullptr);
        return;
    }
    const bool isDamaged = display.TakeDamage();
    // Skips pictures while somebody asks for sparse ones. Damage overrides this, and it has been
    // taken by now, so it must be acted on in this frame.
    if (m_sparseAsks > 0 && !isDamaged && Time::frameCount() - m_lastPictureFrame < kSparseInterval) {
        DrawPicture(nullptr);
        return;
    }
    m_lastPictureFrame = Time::frameCount();
    GlDevice& device = display.BeginPicture(true);
    // Holding pays only if the picture may be dropped or drawn in places. After damage the
    // screen's contents are not relied on, so everything is drawn.
    m_holds = (m_isSteady || m_hasJustChanged || m_wasInPlaces) && !isDamaged;
    m_digest.Begin();
    m_digests = true;
    try {
        DrawPicture(&device);
    } catch (...) {
        // What was held is dropped, and the next picture is drawn whole.
        m_digests = m_holds = m_isSteady = m_hasJustChanged = m_wasInPlaces = false;
        // The entries stay allocated; a count of zero is what drops them.
        m_heldCount = 0;
        m_keptGeneration = 0;
        throw;
    }
    m_digests = false;
    m_digest.AddGlobals(ShaderGlobals::Get());

    const std::optional<uint64_t> digest = m_digest.value();
    // An unknown digest never equals anything, not even another unknown one.
    const bool isSame = digest && digest == m_lastDigest;
    m_lastDigest = digest;
    // A change after a still stretch is often a single step, such as a clock's: the picture after it is held back too.
    m_hasJustChanged = !isSame && m_isSteady;
    m_isSteady = isSame;
    // Nothing was drawn or presented, so the screen goes on showing the last picture.
    if (m_holds && isSame) {
        m_heldCount = 0;
        m_holds = false;
        return;
    }
    // Every pass for the screen is held unless something drew into a texture, which let them go on their way.
    if (m_holds) {
        DrawKept(device, digest.has_value());
    } else {
        DrawHeld(device);
        // This picture did not go through the kept one, so the next held picture must be drawn
        // whole.
        m_keptGeneration = 0;
        m_wasInPlaces = false;
    }
    display.Present();
    ++m_shownPictures;
}

void RenderLoop::DrawKept(GlDevice& device, bool isKnown)
{
    m_screenPasses.clear();
    for (size_t i = 0; i < m_heldCount; ++i) {
        m_screenPasses.push_back({&m_held[i].list, m_held[i].clear});
    }
    const RectInt screen = WholeOf(nullptr);
    // Asked for even if the areas turn out unusable, so that the next picture is compared with
    // this one.
    const std::optional<std::vector<RectInt>> areas = m_changes.Take(m_screenPasses, m_digest.callStates(), screen);
    // The areas hold only while the kept picture is the last one drawn, at the screen's size, and nothing that they
    // cannot see has changed: a texture drawn into, or a global value that a shader reads.
    const bool isInPlaces = areas && isKnown && m_keptGeneration != 0 && device.keptGeneration() == m_keptGeneration &&
                            m_digest.globals() == m_keptGlobals;
    // Zero means that no kept picture can be built on; it is set again only once the drawing has
    // succeeded.
    m_keptGeneration = 0;
    device.KeepScreen(true);
    try {
        if (isInPlaces) {
            // Each picture begins by clearing the whole screen, so that an area drawn again comes out as it would
            // in the whole picture.
            for (const RectInt area : *areas) {
                // All passes are repeated within each area, in order, so that overlapping ones
                // blend as in the whole picture.
                for (size_t i = 0; i < m_heldCount; ++i) {
                    device.Draw(m_held[i].list, nullptr, m_held[i].clear, area);
                }
            }
            if (s_checksKeptPictures) {
                CheckKeptPicture(device);
            }
        } else {
            for (size_t i = 0; i < m_heldCount; ++i) {
                device.Draw(m_held[i].list, nullptr, m_held[i].clear);
            }
        }
    } catch (...) {
        device.KeepScreen(false);
        // The passes were already taken as the last picture, yet they were not fully drawn.
        m_changes.Forget();
        m_heldCount = 0;
        m_holds = m_wasInPlaces = false;
        throw;
    }
    device.KeepScreen(false);
    device.ShowKept();
    // An unknown picture may have changed through a texture, which the passes do not tell, so the
    // next one must not be compared with it.
    if (!isKnown) {
        m_changes.Forget();
    }
    m_keptGeneration = device.keptGeneration();
    m_keptGlobals = m_digest.globals();
    // Lets DrawFrame go on holding while changes keep coming, as with an animation in a small part
    // of the screen.
    m_wasInPlaces = isInPlaces;
    m_picturesInPlaces += isInPlaces ? 1 : 0;
    m_heldCount = 0;
    m_holds = false;
}

void RenderLoop::CheckKeptPicture(GlDevice& device)
{
    // Must be read first, because the whole picture is drawn over it. That whole picture is also
    // the one left to be shown.
    const Bitmap inPlaces = device.ReadPixels(nullptr);
    for (size_t i = 0; i < m_heldCount; ++i) {
        device.Draw(m_held[i].list, nullptr, m_held[i].clear);
    }
    const Bitmap whole = device.ReadPixels(nullptr);
    int64_t differing = 0;
    for (size_t i = 0; i < whole.pixels().size(); ++i) {
        differing += whole.pixels()[i] != inPlaces.pixels()[i] ? 1 : 0;
    }
    if (differing != 0) {
        Log::Error(
            fmt::format("A picture drawn where it changed differs from the whole picture in {} pixels", differing));
    }
}

void RenderLoop::DrawPicture(GlDevice* device)
{
    // The optional is set for as long as cameras are drawn, even without a device, so a nested
    // picture is caught in both cases.
    if (m_pictureDevice) {
        throw std::logic_error("The screen cannot be drawn from a camera's callback.");
    }
    m_pictureDevice = device;
    if (device != nullptr || m_buildsListsWithoutDevice) {
        onBeforePicture.Raise();
    }
    if (device != nullptr) {
        static const PropertyId elapsedTime = PropertyIdOf("elapsedTime");
        ShaderGlobals::Get().SetFloat(elapsedTime, Time::now());
        m_stats = {};
        // Clears the whole screen, including parts that no camera covers. It goes through Put
        // rather than Submit, so it is not counted in the statistics.
        m_scratch.Begin({}, WholeOf(nullptr));
        Put(*device, m_scratch, nullptr, Color::Black());
    }
    Camera::CollectAll(m_cameras);
    for (const Ref<Camera> camera : m_cameras) {
        // A callback of an earlier camera may have destroyed or disabled this one since the list
        // was collected.
        if (camera && camera->isActiveAndEnabled()) {
            Guard([&] { DrawCamera(camera, device); });
        }
    }
    m_pictureDevice.reset();
    // Lines added after the last scene pass, as from onRenderImage, would otherwise appear in the
    // next picture.
    m_lines.clear();
    if (device != nullptr) {
        Submit(*device, Service<DrawQueue>().Build(DrawView::Overlay()), nullptr);
    } else if (m_buildsListsWithoutDevice) {
        Service<DrawQueue>().Build(DrawView::Overlay());
    }
}

void RenderLoop::DrawCamera(Ref<Camera> camera, GlDevice* device)
{
    // Any callback may destroy the camera, whose memory lasts to the end of the frame.
    Camera& eye = *camera;
    eye.onPreCull.Raise();
    Camera::onAnyPreCull().Raise(eye);
    // The reference turns null once the camera is destroyed, while eye remains readable for this
    // frame.
    if (!camera) {
        return;
    }
    if (!eye.onRenderImage) {
        DrawScene(camera, device, nullptr);
        return;
    }
    const RectInt area = eye.pixelRect();
    constexpr int32_t kDepthBits = 24;
    // An empty area still gets a texture: 0 by 300 pixels borrows 1 by 300. Drawing into it also
    // ends the holding of this picture's passes.
    const auto stage = RenderTexture::Borrow(std::max(area.width, 1), std::max(area.height, 1), kDepthBits);
    DrawScene(camera, device, stage);
    // The callback has to bring the stage to the camera's target itself; nothing else copies it
    // there.
    eye.onRenderImage.Raise(stage, eye.targetTexture());
    RenderTexture::GiveBack(stage);
}

void RenderLoop::DrawScene(Ref<Camera> camera, GlDevice* device, Ref<RenderTexture> stage)
{
    Camera& eye = *camera;
    // Taken before the pre-render callbacks, so a camera moved in them is still drawn from where
    // it stood. The clear mode and colour are read after them.
    DrawView view = DrawView::Of(eye);
    view.viewport = stage ? WholeOf(stage) : view.viewport;
    const Ref<RenderTexture> target = stage ? stage : eye.targetTexture();

    eye.onPreRender.Raise();
    Camera::onAnyPreRender().Raise(eye);
    if (device != nullptr && camera) {
        // A borrowed texture still holds somebody's old picture.
        const std::optional<Color> fallback = stage ? std::optional(Color::Clear()) : std::nullopt;
        const bool clears = eye.clearMode() != ClearMode::Nothing;
        // With ClearMode::Nothing a stage is cleared to Color::Clear, while any other target keeps
        // what it holds.
        Submit(*device, Service<DrawQueue>().Build(view), target, clears ? eye.backgroundColor() : fallback);
    } else if (m_buildsListsWithoutDevice && camera) {
        Service<DrawQueue>().Build(view);
    }
    eye.onPostRender.Raise();
    Camera::onAnyPostRender().Raise(eye);

    if (device != nullptr && !m_lines.empty()) {
        // Uses the same view as the scene, so lines match the picture even if a callback moved the
        // camera. Nothing is cleared, as they go on top.
        m_scratch.Begin(view.worldToClip, view.viewport);
        m_scratch.AddLines({}, m_lines);
        Submit(*device, m_scratch, target);
    }
    // Cleared without a device too, or the lines would pile up.
    m_lines.clear();
}

void RenderLoop::Render(Camera& camera, Ref<Shader> replacement, std::string_view replacementTag)
{
    GlDevice* const target = device();
    if (target == nullptr) {
        return;
    }
    m_scratch = Service<DrawQueue>().Build(DrawView::Of(camera));
    if (replacement) {
        // Copies belong to this loop, so one whose material or shader is gone is destroyed here
        // along with its entry.
        std::erase_if(m_replacements, [](const Replacement& entry) {
            if (!entry.source || !entry.shader) {
                Destroy(entry.copy);
                return true;
            }
            return false;
        });
        m_scratch.ReplaceMaterials(
            [&](const Ref<Material>& material) { return ReplacementOf(material, replacement, replacementTag); });
    }
    // Here only ClearMode::Color clears, whereas DrawScene clears in every mode but Nothing.
    const bool clears = camera.clearMode() == ClearMode::Color;
    Submit(*target, m_scratch, camera.targetTexture(), clears ? std::optional(camera.backgroundColor()) : std::nullopt);
}

Ref<Material> RenderLoop::ReplacementOf(const Ref<Material>& material, const Ref<Shader>& replacement,
                                        std::string_view replacementTag)
{
    if (!material) {
        return nullptr;
    }
    // A tag limits the replacement to materials with the same value as the new shader. If the
    // shader says Opaque, a Transparent material gets null, and so does every material if the
    // shader lacks the tag.
    if (!replacementTag.empty()) {
        const auto& tags = replacement->source().tags;
        const auto wanted = tags.find(replacementTag);
        if (wanted == tags.end() || material->GetTag(replacementTag) != wanted->second) {
            return nullptr;
        }
    }
    const auto kept = std::ranges::find_if(m_replacements, [&](const Replacement& entry) {
        return entry.source == material && entry.shader == replacement;
    });
    if (kept != m_replacements.end() && kept->copy) {
        // Copied again on each use, so that changes to the source's properties since the last time
        // show.
        kept->copy->CopyPropertiesFrom(*material);
        return kept->copy;
    }
    const Ref<Material> copy = Create<Material>(replacement);
    copy->CopyPropertiesFrom(*material);
    m_replacements.push_back({material, replacement, copy});
    return copy;
}

void RenderLoop::Clear(Ref<RenderTexture> target, Color color)
{
    if (GlDevice* const destination = device()) {
        m_scratch.Begin({}, WholeOf(target));
        Submit(*destination, m_scratch, target, color);
    }
}

void RenderLoop::Copy(Ref<Texture> source, Ref<RenderTexture> target, Ref<Material> material)
{
    if (GlDevice* const destination = device()) {
        m_scratch.Begin({}, WholeOf(target));
        // The quad starts at (-1, -1) and is 2 by 2, which spans clip space from edge to edge.
        m_scratch.AddQuads({material ? material : BuiltinMaterial(BuiltinShader::Copy), source},
                           MakeQuad({-1, -1, 2, 2}, {0, 0, 1, 1}, Color::White()));
        Submit(*destination, m_scratch, target);
    }
}

void RenderLoop::AddLine(Vector3 from, Vector3 to, Color32 color)
{
    // Every two entries make one line, so both ends must be added together.
    m_lines.push_back({from, color});
    m_lines.push_back({to, color});
}

void RenderLoop::Submit(GlDevice& device, const DrawList& list, Ref<RenderTexture> target, std::optional<Color> clear)
{
    Put(device, list, target, clear);
    // Held passes count as well, even if the picture is dropped afterwards.
    ++m_stats.passes;
    m_stats.drawCalls += static_cast<int32_t>(list.commands().size());
}

void RenderLoop::Put(GlDevice& device, const DrawList& list, Ref<RenderTexture> target, std::optional<Color> clear)
{
    // What is drawn into a texture shows only through the passes that sample it, whose digest is unknown.
    if (m_digests && !target) {
        m_digest.Add(list, clear);
    }
    if (m_holds && !target) {
        // Slots are reused and never freed between pictures; m_heldCount tells how many are in
        // use. With 3 slots and a count of 2, the third is filled again without allocating.
        if (m_heldCount == m_held.size()) {
            m_held.emplace_back();
        }
        HeldPass& held = m_held[m_heldCount++];
        // A list kept by the queue comes back as it was, and so does the copy of it held for the last picture.
        if (held.list.contentSerial() != list.contentSerial()) {
            held.list = list;
        }
        held.clear = clear;
        return;
    }
    // Passes held so far come first, to keep the order of drawing.
    DrawHeld(device);
    device.Draw(list, target, clear);
}

void RenderLoop::DrawHeld(GlDevice& device)
{
    for (size_t i = 0; i < m_heldCount; ++i) {
        device.Draw(m_held[i].list, nullptr, m_held[i].clear);
    }
    m_heldCount = 0;
    // The rest of this picture is then drawn as it comes.
    m_holds = false;
}

void SparsePictures::Ask(bool asks)
{
    // Each asker counts once at most: asking twice adds 1, and one withdrawal takes it back.
    if (std::exchange(m_asks, asks) != asks) {
        Service<RenderLoop>().m_sparseAsks += asks ? 1 : -1;
    }
}

} // namespace Engine
