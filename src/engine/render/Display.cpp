/*
 * Owns the window and its device, carries window events to the application at the start of each
 * frame, and chooses where a picture is drawn. Open and RequireDevice both go through Start, which
 * replaces window and device together; only Open turns on the drawing of frames. A picture begins
 * with BeginPicture, which aims the device at the window or at a hidden texture, and Present ends
 * it. A visible window dictates the size kept by Screen, while an offscreen one leaves that size
 * alone.
 */
#include "engine/render/Display.h"

#include "engine/core/Application.h"
#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/render/Screen.h"
#include "engine/render/device/GlDevice.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/textures/RenderTexture.h"

#include <SDL_events.h>

#include <algorithm>

namespace Engine {
namespace {

/// The offscreen window is there for its context alone.
constexpr PixelSize kTokenSize{16, 16};
constexpr int32_t kScreenDepthBits = 24;

} // namespace

Display::Display() : m_pumping(Frame::On(Phase::Begin).Subscribe([this] { Pump(); })) {}

Display::~Display() = default;

void Display::Open(const WindowOptions& options)
{
    // An offscreen request of 800 x 600 makes a window of 16 x 16 and sets Screen to 800 x 600;
    // the picture goes to the hidden texture, so the window's own size does not matter.
    Start(options.offscreen ? WindowOptions{.size = kTokenSize, .offscreen = true} : options);
    if (options.offscreen && !options.size.empty()) {
        Screen::SetSize(options.size.width, options.size.height);
    }
    FollowWindowSize();
    // Set after Start, which clears it; if Start throws, frames stay undrawn.
    m_drawsFrames = true;
    Service<RenderLoop>();
}

GlDevice& Display::RequireDevice()
{
    if (!m_device) {
        Start({.size = kTokenSize, .offscreen = true});
    }
    return *m_device;
}

void Display::Start(const WindowOptions& options)
{
    m_drawsFrames = false;
    m_isDamaged = true;
    m_isMinimised = false;
    m_vSyncCount.reset();
    // The device goes before the window whose context it uses, and the new pair is made in the
    // opposite order. The forgotten vSync count makes Present apply the setting to the new window.
    m_device.reset();
    m_window.reset();
    m_window = std::make_unique<NativeWindow>(options);
    m_device = std::make_unique<GlDevice>();
}

NativeWindow* Display::window() const
{
    return m_window && !m_window->offscreen() ? m_window.get() : nullptr;
}

void Display::Pump()
{
    FollowWindowSize();
    SDL_Event event;
    // The window is looked up again for each event, since a listener may have replaced it by
    // calling Open.
    while (window() != nullptr && window()->PollEvent(event)) {
        // Comes before the listeners, so that they find the screen's size, focus and pause already
        // up to date.
        Handle(event);
        onEvent.Raise(event);
    }
    if (m_device) {
        m_device->DropUnusedCopies();
    }
}

void Display::Handle(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        Application::Quit();
    }
    if (event.type != SDL_WINDOWEVENT) {
        return;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        FollowWindowSize();
        m_isDamaged = true;
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        m_isDamaged = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Application::SetFocused(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        m_isMinimised = event.window.event == SDL_WINDOWEVENT_MINIMIZED;
        Application::SetPaused(m_isMinimised);
        m_isDamaged = true;
        break;
    default:
        break;
    }
}

void Display::FollowWindowSize()
{
    if (window() != nullptr) {
        const PixelSize size = window()->pixelSize();
        // Keeps within the range that Screen::SetSize accepts, so a window squeezed to a height of
        // 0 counts as 1 instead of throwing.
        Screen::SetSize(std::clamp(size.width, 1, Bitmap::kMaxSide), std::clamp(size.height, 1, Bitmap::kMaxSide));
    }
}

Vector2 Display::ToScreen(int32_t x, int32_t y) const
{
    const PixelSize points = window() != nullptr ? window()->pointSize() : PixelSize{Screen::width(), Screen::height()};
    // Aims at the middle of the point and then flips y, as mouse events count from the top. With
    // 100 x 100 points over 200 x 200 pixels, the event (0, 0) becomes (1, 199).
    const Vector2 centre = Vector2(Vector2Int(x, y)) + Vector2(0.5f, 0.5f);
    const Vector2 fraction(centre.x / static_cast<float>(points.width),
                           1 - centre.y / static_cast<float>(points.height));
    return Scale(fraction, Screen::size());
}

bool Display::wantsFrame() const
{
    return m_drawsFrames && Frame::isDrawn() && !m_isMinimised;
}

GlDevice& Display::BeginPicture(bool inWindow)
{
    GlDevice& device = RequireDevice();
    if (inWindow && window() != nullptr) {
        device.RedirectScreen(nullptr);
        return device;
    }
    // The texture is kept from picture to picture and made anew only when the screen's size has
    // changed.
    if (!m_hiddenScreen || m_hiddenScreen->width() != Screen::width() || m_hiddenScreen->height() != Screen::height()) {
        Destroy(m_hiddenScreen);
        m_hiddenScreen = Create<RenderTexture>(Screen::width(), Screen::height(), kScreenDepthBits);
    }
    device.RedirectScreen(m_hiddenScreen);
    return device;
}

bool Display::TakeDamage()
{
    // The exchange has to stand first: after the window test, it would be skipped without a window
    // and leave the flag set.
    return std::exchange(m_isDamaged, false) || window() == nullptr;
}

void Display::Present()
{
    if (window() == nullptr) {
        m_device->Finish();
        return;
    }
    // An empty count differs from any number, so the first Present after Start passes the setting
    // on even when it is 0; later ones do so only after a change.
    if (std::exchange(m_vSyncCount, Screen::vSyncCount()) != Screen::vSyncCount()) {
        window()->SetVSyncCount(Screen::vSyncCount());
    }
    window()->Present();
}

Bitmap CaptureScreen()
{
    // Draws into the hidden texture even when a window is open, so the window's picture is left
    // alone. The device stays aimed there until the next BeginPicture.
    GlDevice& device = Service<Display>().BeginPicture(false);
    Service<RenderLoop>().DrawPicture(&device);
    Bitmap picture = device.ReadPixels(nullptr);
    for (Color32& pixel : picture.pixels()) {
        // Drawing can leave any alpha behind, and the picture is meant to be opaque.
        pixel.a = 255;
    }
    return picture;
}

} // namespace Engine
