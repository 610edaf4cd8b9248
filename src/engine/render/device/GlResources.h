#pragma once

#include "engine/render/device/GlHandle.h"
#include "engine/render/device/NativeWindow.h"
#include "engine/render/meshes/Vertex.h"

#include <cstdint>
#include <span>

// The driver's copies of the engine's objects. Each catches up with its object when it is bound.

namespace Engine {
class GpuBuffer;
class Bitmap;
class Mesh;
class RenderTexture;
class Texture;
} // namespace Engine

namespace Engine::Gl {

class TextureCopy {
public:
    /// Binds it to the active texture unit.
    void Bind(Texture& texture);
    void BindAsTarget(RenderTexture& texture);

private:
    void Allocate(Texture& texture);
    void Upload(Texture& texture);
    void ApplySampling(const Texture& texture);

    TextureHandle m_texture;
    FramebufferHandle m_framebuffer;
    RenderbufferHandle m_depth;
    uint64_t m_storageRevision = 0;
    int32_t m_levels = 0;
    bool m_attached = false;
};

/// A framebuffer of our own that keeps the window's last picture, with a depth buffer, for a picture that differs from
/// the last only in places to be drawn there alone.
class ScreenCopy {
public:
    /// Makes it of the size, if it is not; what it held is then lost, and its generation is new.
    void BindAsTarget(PixelSize size);
    /// Copies all of it to the window.
    void CopyToWindow();
    PixelSize size() const { return m_size; }
    /// Unique to each storage of each copy, so that a picture kept in one is not taken for another's.
    uint64_t generation() const { return m_generation; }

private:
    FramebufferHandle m_framebuffer;
    RenderbufferHandle m_color;
    RenderbufferHandle m_depth;
    PixelSize m_size;
    uint64_t m_generation = 0;
};

class Geometry {
public:
    void Bind(const Mesh& mesh);
    /// For geometry that changes with every pass.
    void Stream(std::span<const Vertex> vertices, std::span<const uint32_t> indices);
    void Bind();

private:
    VertexArrayHandle m_layout;
    BufferHandle m_vertices;
    BufferHandle m_indices;
    bool m_described = false;
    uint64_t m_vertexRevision = 0;
    uint64_t m_indexRevision = 0;
};

class BufferCopy {
public:
    /// Binds it to `target`, and gives its name.
    GLuint Bind(GLenum target, const GpuBuffer& buffer);

private:
    BufferHandle m_buffer;
    uint64_t m_revision = 0;
};

} // namespace Engine::Gl
