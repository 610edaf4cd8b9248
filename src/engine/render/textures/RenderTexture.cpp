/*
 * Describes textures that the device draws into, and pools them for short-lived use. Borrow takes
 * a matching idle texture or creates one, GiveBack puts it in the idle list with the current frame
 * number, and a sweep at the end of the frame destroys those that lie there too long. Size and
 * format are checked both on construction and after fields are loaded.
 */
#include "engine/render/textures/RenderTexture.h"

#include "engine/core/Frame.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/render/Display.h"
#include "engine/render/device/GlDevice.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {
namespace {

// A texture given back in frame 100 survives a sweep in frame 107 and is destroyed by one in frame
// 108.
constexpr int32_t kIdleFramesKept = 8;

struct TexturePool {
    struct Idle {
        Ref<RenderTexture> texture;
        int32_t since;
    };

    void Sweep()
    {
        // Both steps must use the same test. Otherwise a destroyed texture could stay on the list,
        // or a live one could drop off it without being destroyed.
        for (const Idle& entry : idle) {
            if (Time::frameCount() - entry.since >= kIdleFramesKept) {
                Destroy(entry.texture);
            }
        }
        std::erase_if(idle, [](const Idle& entry) { return Time::frameCount() - entry.since >= kIdleFramesKept; });
    }

    std::vector<Idle> idle;
    // Declared after the list, so that it is constructed after it and destructed before it.
    Subscription sweeping = Frame::On(Phase::End).Subscribe([this] { Sweep(); });
};

} // namespace

ENGINE_REGISTER(RenderTexture)
{
    type.Field("width", &RenderTexture::m_width);
    type.Field("height", &RenderTexture::m_height);
    type.Field("depthBits", &RenderTexture::m_depthBits);
    type.Field("format", &RenderTexture::m_format).Optional();
}

bool SupportsRenderTextureFormat(RenderTextureFormat format)
{
    return format != RenderTextureFormat::RHalf;
}

RenderTexture::RenderTexture(int32_t width, int32_t height, int32_t depthBits, RenderTextureFormat format)
    : m_width(width), m_height(height), m_depthBits(depthBits), m_format(format)
{
    CheckSize();
}

void RenderTexture::CheckSize() const
{
    // The smaller side is held to the lower limit and the larger to the upper, which covers both:
    // 0x64 fails the first test.
    if (std::min(m_width, m_height) < 1 || std::max(m_width, m_height) > Bitmap::kMaxSide) {
        throw std::invalid_argument(fmt::format("A render texture cannot be {}x{} pixels.", m_width, m_height));
    }
    if (!SupportsRenderTextureFormat(m_format)) {
        throw std::invalid_argument(fmt::format("The device cannot draw into {}.", EnumName(m_format)));
    }
}

Ref<RenderTexture> RenderTexture::Borrow(int32_t width, int32_t height, int32_t depthBits, RenderTextureFormat format)
{
    auto& idle = Service<TexturePool>().idle;
    const auto found = std::ranges::find_if(idle, [&](const TexturePool::Idle& entry) {
        const RenderTexture* texture = entry.texture.get();
        // Entries whose texture is null are passed over. The match is exact, so a larger idle
        // texture is not lent for a smaller request.
        return texture && texture->m_width == width && texture->m_height == height &&
               texture->m_depthBits == depthBits && texture->m_format == format;
    });
    if (found == idle.end()) {
        return Create<RenderTexture>(width, height, depthBits, format);
    }
    const Ref<RenderTexture> texture = found->texture;
    // Off the list while it is lent, so that nobody else can borrow it and the sweep cannot
    // destroy it. The reference is copied first because erasing invalidates the iterator.
    idle.erase(found);
    return texture;
}

void RenderTexture::GiveBack(Ref<RenderTexture> texture)
{
    auto& idle = Service<TexturePool>().idle;
    // Giving back a texture that is already idle does nothing; a second entry would let two
    // borrowers hold it at once.
    if (texture && std::ranges::count(idle, texture, &TexturePool::Idle::texture) == 0) {
        idle.push_back({texture, Time::frameCount()});
    }
}

void RenderTexture::SetFormat(RenderTextureFormat format)
{
    // Checked before anything changes, so a throw leaves the old format and storage.
    if (!SupportsRenderTextureFormat(format)) {
        throw std::invalid_argument(fmt::format("The device cannot draw into {}.", EnumName(format)));
    }
    m_format = format;
    InvalidateStorage();
}

void RenderTexture::Release()
{
    // Size and format remain, so the texture can be allocated again as it was.
    m_allocated = false;
    InvalidateStorage();
}

Bitmap RenderTexture::ReadPixels()
{
    return Service<Display>().RequireDevice().ReadPixels(this);
}

} // namespace Engine
