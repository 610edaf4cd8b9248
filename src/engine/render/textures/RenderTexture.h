#pragma once

#include "engine/render/textures/Texture.h"

namespace Engine {

/// A texture that cameras and copies draw into: 8-bit RGBA, clear at first. Its pixels exist only on the device.
class RenderTexture final : public Texture {
    ENGINE_TYPE(RenderTexture, Texture);

public:
    RenderTexture() = default;
    /// Throws unless both sides are from 1 to Bitmap::kMaxSide.
    RenderTexture(int32_t width, int32_t height, int32_t depthBits = 0);

    /// Lends a texture from a pool, with whatever was last drawn into it. The pool destroys those that lie unused for
    /// a few frames.
    static Ref<RenderTexture> Borrow(int32_t width, int32_t height, int32_t depthBits = 0);
    static void GiveBack(Ref<RenderTexture> texture);

    int32_t width() const override { return m_width; }
    int32_t height() const override { return m_height; }
    int32_t depthBits() const { return m_depthBits; }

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
    bool m_allocated = false;
};

} // namespace Engine
