#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Color.h"
#include "engine/render/drawing/ChangedAreas.h"
#include "engine/render/drawing/DrawList.h"
#include "engine/render/drawing/PictureDigest.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

class Camera;
class GlDevice;
class RenderTexture;
class Shader;

/// What the last picture took.
struct DrawStats {
    int32_t passes = 0;
    int32_t drawCalls = 0;
};

/// The service that runs the cameras in the frame's Draw phase, lowest depth first, and then the overlay.
/// With a null device, everything but the drawing happens.
///
/// A picture for the window that would come out the same as the one it shows is not drawn again: the window keeps
/// its picture, and a still screen costs the driver nothing. Once a picture has come out the same as the one before,
/// or has changed after a still stretch, the next one's passes wait until all of them are known, and are drawn only
/// if they differ.
///
/// Such a held picture that differs is drawn into a picture that the device keeps of the window, and only where it
/// differs from the last one drawn there (ChangedAreas), and the kept picture is then shown whole. So a clock that
/// ticks costs the driver its own few pixels rather than the window's. The pictures that follow one drawn in places
/// are held too, while they keep changing in places; a picture that changes over most of the screen, like a battle's
/// at each frame, goes straight to the window.
///
/// While a screen that asks for sparse pictures is up (see SparsePictures), the window is given one picture in
/// kSparseInterval frames, or at once when it has lost its picture; the frames themselves keep their pace.
class RenderLoop {
public:
    /// Four, so that an ending that cycles through three steps once a frame still moves on at each picture.
    static constexpr int32_t kSparseInterval = 4;

    RenderLoop();

    /// Before each picture that is really drawn, for what prepares geometry only when it will be seen.
    Event<> onBeforePicture;

    void DrawPicture(GlDevice* device);
    void DrawCamera(Ref<Camera> camera, GlDevice* device);
    /// Draws what the camera sees into its target now, outside the frame's picture, and without its callbacks; only
    /// while there is a device. With a replacement shader, a renderer is drawn only when its material has the same
    /// value for `replacementTag` as that shader, and then with that shader in place of its own, keeping the
    /// material's values; with an empty tag, every renderer is.
    void Render(Camera& camera, Ref<Shader> replacement = nullptr, std::string_view replacementTag = {});
    /// Fills the texture with the colour now, while there is a device.
    void Clear(Ref<RenderTexture> target, Color color);
    /// Draws the texture over all of a null target's screen, or of the target.
    void Copy(Ref<Texture> source, Ref<RenderTexture> target, Ref<Material> material);
    void AddLine(Vector3 from, Vector3 to, Color32 color);

    /// Without a device, whether the picture's geometry is still prepared and every pass's draw list built, with
    /// nothing drawn: for a benchmark that measures the whole of a frame but the driver's part.
    void SetBuildsListsWithoutDevice(bool builds) { m_buildsListsWithoutDevice = builds; }

    /// The device that the picture under way goes to; between pictures, the display's.
    GlDevice* device() const;
    const DrawStats& stats() const { return m_stats; }
    /// How many pictures the window has been given.
    int64_t shownPictures() const { return m_shownPictures; }
    /// How many of them were drawn only where they changed.
    int64_t picturesInPlaces() const { return m_picturesInPlaces; }

    /// A check for the tests and for debugging: after each picture drawn in places, the kept picture is drawn whole
    /// as well, and one that differs is logged as an error. For every picture that follows.
    static void SetChecksKeptPictures(bool checks) { s_checksKeptPictures = checks; }

private:
    friend class SparsePictures;

    void DrawFrame();
    void DrawScene(Ref<Camera> camera, GlDevice* device, Ref<RenderTexture> stage);
    void Submit(GlDevice& device, const DrawList& list, Ref<RenderTexture> target, std::optional<Color> clear = {});
    /// Draws the pass, or holds it back, after what is held.
    void Put(GlDevice& device, const DrawList& list, Ref<RenderTexture> target, std::optional<Color> clear);
    void DrawHeld(GlDevice& device);
    /// Draws what is held into the kept picture, where it changed or whole, and shows that.
    void DrawKept(GlDevice& device, bool isKnown);
    void CheckKeptPicture(GlDevice& device);
    Ref<Material> ReplacementOf(const Ref<Material>& material, const Ref<Shader>& replacement,
                                std::string_view replacementTag);

    /// A copy of a material on a replacement shader, kept while the material lives.
    struct Replacement {
        Ref<Material> source;
        Ref<Shader> shader;
        Ref<Material> copy;
    };

    struct HeldPass {
        DrawList list;
        std::optional<Color> clear;
    };

    /// Set while a picture is under way.
    std::optional<GlDevice*> m_pictureDevice;
    std::vector<Ref<Camera>> m_cameras;
    std::vector<Vertex> m_lines;
    DrawList m_scratch;
    std::vector<Replacement> m_replacements;
    DrawStats m_stats;

    /// Set while the window's picture is under way.
    bool m_digests = false;
    PictureDigest m_digest;
    std::optional<uint64_t> m_lastDigest;
    /// The last picture came out the same as the one before it.
    bool m_isSteady = false;
    /// The last picture came out different from a steady one before it.
    bool m_hasJustChanged = false;
    /// Passes for the screen wait in m_held.
    bool m_holds = false;
    std::vector<HeldPass> m_held;
    size_t m_heldCount = 0;
    int64_t m_shownPictures = 0;

    ChangedAreas m_changes;
    std::vector<ScreenPass> m_screenPasses;
    /// Of the device's kept picture when it was last drawn; 0 when the window was drawn directly since.
    uint64_t m_keptGeneration = 0;
    uint64_t m_keptGlobals = 0;
    /// The last picture shown was drawn in places.
    bool m_wasInPlaces = false;
    int64_t m_picturesInPlaces = 0;
    static bool s_checksKeptPictures;

    bool m_buildsListsWithoutDevice = false;
    int32_t m_sparseAsks = 0;
    /// Of the last picture for the window, given or kept.
    int32_t m_lastPictureFrame = 0;

    Subscription m_drawing;
};

/// One screen's ask for sparse pictures, such as a loading screen's, which shows little that moves and whose every
/// picture would cost a software driver as much as a busy one. Asking twice counts once.
class SparsePictures {
public:
    void Ask(bool asks);

private:
    bool m_asks = false;
};

} // namespace Engine
