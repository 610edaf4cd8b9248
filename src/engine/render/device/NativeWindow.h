#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace Engine {

/// There is no display, or no OpenGL. The message tells the player what to do about it.
class DisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PixelSize {
    int32_t width = 0;
    int32_t height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelSize&) const = default;
};

constexpr PixelSize kPhoneScreen{1080, 2340};

struct WindowOptions {
    std::string title = "Brightmoor";
    /// Empty: a phone's shape, as tall as the desktop allows.
    PixelSize size;
    /// Shows nothing, and needs no display.
    bool offscreen = false;
};

/// The largest portrait window that leaves a margin on a desktop of this size.
PixelSize FitToDesktop(PixelSize desktop);

/// A resizable window with a current OpenGL ES 3.1 context. Display owns the only one.
class NativeWindow {
public:
    /// Throws DisplayError.
    explicit NativeWindow(const WindowOptions& options);
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    ~NativeWindow();

    bool offscreen() const { return m_offscreen; }
    /// Larger than `pointSize` on a desktop that scales its windows.
    PixelSize pixelSize() const;
    /// In the units of mouse events.
    PixelSize pointSize() const;
    /// 0 when the desktop does not say.
    int32_t refreshRate() const;

    void SetVSyncCount(int32_t count);
    bool PollEvent(SDL_Event& event);
    void Present();

private:
    /// On X11 the native one is GLX, through which a software driver shows a frame several times faster than through
    /// EGL.
    enum class Binding { Native, Egl };

    void StartVideo();
    bool TryOpen(const WindowOptions& options, Binding binding);
    void Close();

    bool m_offscreen;
    bool m_videoStarted = false;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
};

} // namespace Engine
