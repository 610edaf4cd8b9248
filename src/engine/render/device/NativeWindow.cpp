/*
 * Opens the game's window through SDL with an OpenGL ES 3.1 context, and answers for its size,
 * refresh rate, events and presenting. The constructor tries the native binding first and EGL
 * second; each attempt closes what the last one left, starts SDL's video anew, then makes the
 * window and its context. Trouble with the display throws at once, while a window or context that
 * cannot be made only ends that attempt. Close undoes any stage that was reached, so failed
 * attempts and the destructor share it.
 */
#include "engine/render/device/NativeWindow.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <utility>

namespace Engine {
namespace {

constexpr PixelSize kSmallestWindow{216, 384};
// Stands in when SDL cannot tell the size of the desktop.
constexpr PixelSize kAssumedDesktop{1920, 1080};
/// The rest is left to the title bar.
constexpr int32_t kDesktopPercent = 92;
// SDL takes this as the least to ask for; the driver may give more.
constexpr int32_t kDepthBits = 16;

[[noreturn]] void FailWithoutDisplay(std::string_view reason)
{
    throw DisplayError(
        fmt::format("Cannot open a window: {}.\nStart the game from a desktop session, so that DISPLAY or "
                    "WAYLAND_DISPLAY is set. Over SSH, connect with -X.",
                    reason));
}

[[noreturn]] void FailWithoutOpenGl()
{
    // SDL's message is from the EGL attempt, the last one made.
    throw DisplayError(fmt::format("Cannot start OpenGL ES 3.1: {}.\nInstall the packages libegl-mesa0, libgles2 and "
                                   "libgl1-mesa-dri. If the graphics card is too old, start the game with "
                                   "LIBGL_ALWAYS_SOFTWARE=1.",
                                   SDL_GetError()));
}

PixelSize DesktopSize()
{
    SDL_Rect usable{};
    return SDL_GetDisplayUsableBounds(0, &usable) == 0 ? PixelSize{usable.w, usable.h} : kAssumedDesktop;
}

} // namespace

PixelSize FitToDesktop(PixelSize desktop)
{
    // The height is the least of three limits, and the width follows from it. A desktop of 1920 by
    // 1080 allows 1080 * 92 / 100 = 993 by height and 4160 by width, so the window is 458 by 993.
    // Multiplying before dividing keeps the whole-number ratio from being lost.
    const int32_t tallestByWidth = desktop.width * kPhoneScreen.height / kPhoneScreen.width;
    const int32_t height = std::min({desktop.height * kDesktopPercent / 100, tallestByWidth, kPhoneScreen.height});
    return {height * kPhoneScreen.width / kPhoneScreen.height, height};
}

NativeWindow::NativeWindow(const WindowOptions& options) : m_offscreen(options.offscreen)
{
    try {
        if (!TryOpen(options, Binding::Native) && !TryOpen(options, Binding::Egl)) {
            FailWithoutOpenGl();
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so whatever was opened is closed
        // here.
        Close();
        throw;
    }
}

NativeWindow::~NativeWindow()
{
    Close();
}

void NativeWindow::StartVideo()
{
    // An offscreen window polls no events, so a signal turned into one would be lost.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, m_offscreen ? "1" : "0");
    // By default SDL asks an X11 window manager to stop compositing for the window, which can
    // affect the rest of the desktop.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (m_offscreen) {
        // The override priority wins over a driver named in the environment; the reset below gives
        // the environment its say again.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        FailWithoutDisplay(SDL_GetError());
    }
    // Set before the check below, so that Close also ends the video when that check throws.
    m_videoStarted = true;

    // Without a desktop SDL falls back on a driver that shows nothing, and the game would seem to hang.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    const bool showsNothing = driver == "offscreen" || driver == "dummy";
    // A driver that was asked for, by the hint above or by the environment, is accepted even if it
    // shows nothing.
    if (showsNothing && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        FailWithoutDisplay("no desktop was found");
    }
}

bool NativeWindow::TryOpen(const WindowOptions& options, Binding binding)
{
    // The binding is fixed when the video starts.
    Close();
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, binding == Binding::Egl ? "1" : "0");
    StartVideo();

    // SDL reads these attributes when it creates the window, so they have to come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);

    const PixelSize size = options.size.empty() ? FitToDesktop(DesktopSize()) : options.size;
    const Uint32 look = m_offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                size.height, SDL_WINDOW_OPENGL | look);
    if (m_window == nullptr) {
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, kSmallestWindow.width, kSmallestWindow.height);
    m_context = SDL_GL_CreateContext(m_window);
    // The new context is also made current. After a failure the window is left for the next
    // attempt, or the constructor, to close.
    return m_context != nullptr;
}

void NativeWindow::Close()
{
    // The context goes before its window, and the window before the video. Each is forgotten as it
    // is released, so a second call does nothing.
    if (m_context != nullptr) {
        SDL_GL_DeleteContext(std::exchange(m_context, nullptr));
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(std::exchange(m_window, nullptr));
    }
    if (std::exchange(m_videoStarted, false)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

PixelSize NativeWindow::pixelSize() const
{
    PixelSize size;
    SDL_GL_GetDrawableSize(m_window, &size.width, &size.height);
    return size;
}

PixelSize NativeWindow::pointSize() const
{
    PixelSize size;
    SDL_GetWindowSize(m_window, &size.width, &size.height);
    return size;
}

int32_t NativeWindow::refreshRate() const
{
    SDL_DisplayMode mode{};
    // Asks for the display that the window is on now, so the answer may change when the window is
    // moved.
    return SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(m_window), &mode) == 0 ? mode.refresh_rate : 0;
}

void NativeWindow::SetVSyncCount(int32_t count)
{
    // With 0 a present does not wait for the display; with 1 it waits for each refresh.
    SDL_GL_SetSwapInterval(count);
}

bool NativeWindow::PollEvent(SDL_Event& event)
{
    return SDL_PollEvent(&event) != 0;
}

void NativeWindow::Present()
{
    SDL_GL_SwapWindow(m_window);
}

} // namespace Engine
