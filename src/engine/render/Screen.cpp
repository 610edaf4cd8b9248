/*
 * Keeps the screen's size, safe insets and vSync count in one shared record, from which the other
 * measures are worked out on each call. Display writes the size whenever it follows a visible
 * window, so a size set by hand then lasts only until the next frame.
 */
#include "engine/render/Screen.h"

#include "engine/core/Service.h"
#include "engine/render/Display.h"
#include "engine/render/image/Bitmap.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine::Screen {
namespace {

constexpr float kPhoneHeightInInches = 5.85f;
constexpr int32_t kUsualRefreshRate = 60;

struct ScreenState {
    PixelSize size = kPhoneScreen;
    Vector4 safeInsets;
    int32_t vSyncCount = 0;
};

} // namespace

int32_t width()
{
    return Service<ScreenState>().size.width;
}

int32_t height()
{
    return Service<ScreenState>().size.height;
}

Vector2 size()
{
    return Vector2(Vector2Int(width(), height()));
}

void SetSize(int32_t width, int32_t height)
{
    if (std::min(width, height) < 1 || std::max(width, height) > Bitmap::kMaxSide) {
        throw std::invalid_argument(fmt::format("The screen cannot be {}x{} pixels.", width, height));
    }
    Service<ScreenState>().size = {width, height};
}

Rect safeArea()
{
    const Vector4 insets = Service<ScreenState>().safeInsets;
    // On 1080 x 2340, insets of (0, 100, 0, 80) leave the area from (0, 100) to (1080, 2260).
    return Rect::MinMax(insets.xy(), size() - Vector2(insets.z, insets.w));
}

void SetSafeInsets(Vector4 insets)
{
    Service<ScreenState>().safeInsets = insets;
}

float dpi()
{
    // Only the height counts: 2340 pixels give 400 dots an inch, and 1170 give 200.
    return size().y / kPhoneHeightInInches;
}

int32_t refreshRate()
{
    const NativeWindow* window = Service<Display>().window();
    const int32_t rate = window != nullptr ? window->refreshRate() : 0;
    // A rate of 0 or less counts as unknown, just like having no window.
    return rate > 0 ? rate : kUsualRefreshRate;
}

int32_t vSyncCount()
{
    return Service<ScreenState>().vSyncCount;
}

void SetVSyncCount(int32_t count)
{
    Service<ScreenState>().vSyncCount = count;
}

} // namespace Engine::Screen
