#pragma once

#include "engine/core/types/Enum.h"
#include "engine/render/textures/Texture.h"

namespace Engine {

/// How a render texture keeps its pixels. `ARGB32` is 8-bit RGBA; the others keep less, and read back as RGBA with
/// what they lack at 0 (alpha at 1).
enum class RenderTextureFormat : int32_t { ARGB32, R8, RHalf, RGB565, ARGB4444 };
ENGINE_ENUM(RenderTextureFormat, ARGB32, R8, RHalf, RGB565, ARGB4444);

/// Whether the device can draw into that format. OpenGL ES 3.1 draws into every fixed-point one, and into no
/// floating-point one.
bool SupportsRenderTextureFormat(RenderTextureFormat format);

/// A texture that cameras and copies draw into: 8-bit RGBA unless told otherwise, clear at first. Its pixels exist
/// only on the device.
class RenderTexture final : public Texture {
    ENGINE_TYPE(RenderTexture, Texture);

public:
    RenderTexture() = default;
    /// Throws unless both sides are from 1 to Bitmap::kMaxSide, or for a format that the device cannot draw into.
    RenderTexture(int32_t width, int32_t height, int32_t depthBits = 0,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);

    /// Lends a texture from a pool, with whatever was last drawn into it. The pool destroys those that lie unused for
    /// a few frames.
    static Ref<RenderTexture> Borrow(int32_t width, int32_t height, int32_t depthBits = 0,
                                     RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void GiveBack(Ref<RenderTexture> texture);

    int32_t width() const override { return m_width; }
    int32_t height() const override { return m_height; }
    int32_t depthBits() const { return m_depthBits; }
    RenderTextureFormat format() const { return m_format; }
    /// The device makes its copy anew, without the old pixels. Throws for a format that it cannot draw into.
    void SetFormat(RenderTextureFormat format);

    /// From Allocate, or the first drawing into it, until Release.
    bool hasPixels() const override { return m_allocated; }
    void Allocate() { m_allocated = true; }
    void Release();

    /// Starts an offscreen device if there is none; throws DisplayError when that fails.
    Bitmap ReadPixels();

    void OnFieldsLoaded() override { CheckSize(); }

private:
    void CheckSize() const;

    int32_t m_width = 1;
    int32_t m_height = 1;
    int32_t m_depthBits = 0;
    RenderTextureFormat m_format = RenderTextureFormat::ARGB32;
    bool m_allocated = false;
};

} // namespace Engine
