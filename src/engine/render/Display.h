#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Vector.h"
#include "engine/render/device/NativeWindow.h"
#include "engine/render/image/Bitmap.h"

#include <memory>
#include <optional>

namespace Engine {

class GlDevice;
class RenderTexture;

/// The service that owns the window and the device. A run that never opens it draws nothing and needs no OpenGL, and
/// behaves the same in every other way.
class Display {
public:
    Display();
    ~Display();

    /// From now on, every frame is drawn unless Frame::SetDrawn says otherwise. Throws DisplayError, whose message is
    /// meant for the player.
    void Open(const WindowOptions& options = {});

    /// Each of the window's events, at the start of a frame. Closing the window quits; minimising it pauses.
    Event<const SDL_Event&> onEvent;

    /// From a place in a mouse event to pixels of the screen.
    Vector2 ToScreen(int32_t x, int32_t y) const;

    /// The window that the player sees, or null.
    NativeWindow* window() const;
    GlDevice* device() const { return m_device.get(); }
    /// Starts an offscreen device if there is none, without making frames drawn. Throws DisplayError.
    GlDevice& RequireDevice();

    /// Whether this frame's picture is wanted.
    bool wantsFrame() const;
    /// Points the device's screen at the window, or at a texture of the screen's size.
    GlDevice& BeginPicture(bool inWindow);
    void Present();
    /// Whether the window may have lost its picture, or has none, since the last call: it was opened, shown, uncovered
    /// or resized. Always true without a window.
    bool TakeDamage();

private:
    void Start(const WindowOptions& options);
    void Pump();
    void Handle(const SDL_Event& event);
    void FollowWindowSize();

    std::unique_ptr<NativeWindow> m_window;
    std::unique_ptr<GlDevice> m_device;
    Ref<RenderTexture> m_hiddenScreen;
    bool m_drawsFrames = false;
    bool m_isDamaged = true;
    /// As the last of the window's events that minimise, restore or maximise it says.
    bool m_isMinimised = false;
    std::optional<int32_t> m_vSyncCount;
    Subscription m_pumping;
};

/// Draws everything as it stands now and gives the picture, whether or not there is a window. The cameras' callbacks
/// run once more for it. Throws DisplayError without OpenGL.
Bitmap CaptureScreen();

} // namespace Engine
