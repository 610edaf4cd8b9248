/*
 * Keeps OpenGL objects in step with the engine's textures, meshes and buffers, and keeps a picture
 * of the window's size. Each copy remembers the revision it last took over, and binding compares
 * that with the object's present one and uploads only on a difference. A texture has two such
 * steps: a new storage revision makes a new OpenGL texture and marks all rows changed, and the
 * upload that follows sends whichever rows are marked. Everything here works through OpenGL's
 * current bindings, so the order of the bind calls matters.
 */
#include "engine/render/device/GlResources.h"

#include "engine/render/image/Filters.h"
#include "engine/render/meshes/GpuBuffer.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/textures/RenderTexture.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <vector>

namespace Engine::Gl {
namespace {

/// Smaller copies would mix the neighbours in an atlas.
constexpr int32_t kMaxLevels = 3;

// Replaces the whole store of the buffer bound to the target, so the data may have grown or shrunk
// since the last time.
template <class T>
void Fill(GLenum target, std::span<const T> data)
{
    glBufferData(target, static_cast<GLsizeiptr>(data.size_bytes()), data.data(), GL_DYNAMIC_DRAW);
}

/// An image's rows run downwards and a texture's upwards.
void UploadRows(const Bitmap& image, int32_t level, RowRange rows)
{
    // The rows run from first up to, but not including, end. With a height of 10 and rows 2 to 5,
    // image row 4 becomes row 0 of the flipped piece, which is placed at 10 - 5 = 5; image row 2
    // ends up at texture row 7.
    Bitmap flipped(image.width(), rows.end - rows.first);
    for (int32_t y = rows.first; y < rows.end; ++y) {
        std::ranges::copy(image.Row(y), flipped.Row(rows.end - 1 - y).begin());
    }
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, image.height() - rows.end, flipped.width(), flipped.height(), GL_RGBA,
                    GL_UNSIGNED_BYTE, flipped.pixels().data());
}

/// The same of a texture of coverage, a byte a pixel.
void UploadCoverageRows(const Texture& texture, RowRange rows)
{
    const auto width = static_cast<size_t>(texture.width());
    std::vector<uint8_t> flipped(width * static_cast<size_t>(rows.end - rows.first));
    for (int32_t y = rows.first; y < rows.end; ++y) {
        std::ranges::copy(texture.coverage().subspan(static_cast<size_t>(y) * width, width),
                          flipped.begin() + static_cast<ptrdiff_t>((rows.end - 1 - y) * texture.width()));
    }
    // Rows of single bytes are packed without gaps, while OpenGL expects each row to start at a
    // multiple of 4 by default: a width of 5 would be read as 8 bytes a row. The default is put
    // back below for the other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.height() - rows.end, texture.width(), rows.end - rows.first, GL_RED,
                    GL_UNSIGNED_BYTE, flipped.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

GLint WrapOf(TextureWrap wrap)
{
    if (wrap == TextureWrap::Clamp) {
        return GL_CLAMP_TO_EDGE;
    }
    return wrap == TextureWrap::Mirror ? GL_MIRRORED_REPEAT : GL_REPEAT;
}

GLenum StorageOf(const Texture& texture)
{
    if (texture.isCoverage()) {
        return GL_R8;
    }
    // Only a render texture chooses its format; for any other the cast gives null and the storage
    // is RGBA8.
    const auto* target = dynamic_cast<const RenderTexture*>(&texture);
    switch (target ? target->format() : RenderTextureFormat::ARGB32) {
    case RenderTextureFormat::R8:
        return GL_R8;
    case RenderTextureFormat::RHalf:
        return GL_R16F;
    case RenderTextureFormat::RGB565:
        return GL_RGB565;
    case RenderTextureFormat::ARGB4444:
        return GL_RGBA4;
    case RenderTextureFormat::ARGB32:
        break;
    }
    return GL_RGBA8;
}

} // namespace

void TextureCopy::Bind(Texture& texture)
{
    // Allocation comes first, because it replaces the texture name that is bound next and marks
    // the rows that Upload then sends.
    if (m_storageRevision != texture.storageRevision()) {
        Allocate(texture);
    }
    glBindTexture(GL_TEXTURE_2D, m_texture.name());
    ApplySampling(texture);
    Upload(texture);
}

void TextureCopy::Allocate(Texture& texture)
{
    const int32_t width = std::max(texture.width(), 1);
    const int32_t height = std::max(texture.height(), 1);
    // The number of halvings down to one pixel, counting the full size: 256 gives 9, which is cut
    // to 3, while 2 gives 2. Textures without mipmaps or pixels of their own get one level.
    const int32_t levelsToOnePixel = std::bit_width(static_cast<uint32_t>(std::max(width, height)));
    m_levels = texture.mipmaps() && texture.hasPixels() ? std::min(levelsToOnePixel, kMaxLevels) : 1;
    m_storageRevision = texture.storageRevision();
    // The framebuffer still refers to the old texture, so BindAsTarget has to attach the new one.
    m_attached = false;
    // Storage from glTexStorage2D cannot be resized or change its format, so a fresh name is
    // needed.
    m_texture = {};
    glBindTexture(GL_TEXTURE_2D, m_texture.name());
    glTexStorage2D(GL_TEXTURE_2D, m_levels, StorageOf(texture), width, height);
    if (texture.isCoverage()) {
        // White, with the one channel as its opacity.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    // The new storage holds nothing yet, so every row is sent again, or none where the texture has
    // no pixels to send.
    texture.MarkRowsChanged({0, texture.pixelBytes() > 0 ? texture.height() : 0});
}

void TextureCopy::Upload(Texture& texture)
{
    const RowRange rows = texture.TakeChangedRows();
    if (rows.empty() || texture.pixelBytes() == 0) {
        return;
    }
    if (texture.isCoverage()) {
        UploadCoverageRows(texture, rows);
        // The texture is told only when all its rows went up in one go, not after a partial
        // upload.
        if (rows.first <= 0 && rows.end >= texture.height()) {
            texture.OnUploaded();
        }
        return;
    }
    UploadRows(texture.bitmap(), 0, rows);
    Bitmap smaller;
    for (int32_t level = 1; level < m_levels; ++level) {
        // Each level is halved from the one before and sent whole, even when only a few rows of
        // the image changed.
        smaller = Halved(level == 1 ? texture.bitmap() : smaller);
        BleedEdges(smaller);
        UploadRows(smaller, level, {0, smaller.height()});
    }
    if (rows.first <= 0 && rows.end >= texture.bitmap().height()) {
        texture.OnUploaded();
    }
}

void TextureCopy::ApplySampling(const Texture& texture)
{
    const bool smooth = texture.filter() != TextureFilter::Point;
    const GLint enlarging = smooth ? GL_LINEAR : GL_NEAREST;
    // One level at a time: blending two would double the cost on a software driver.
    const GLint byLevel = smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, enlarging);
    // A texture with one level must not use a mipmap filter, hence the plain one for shrinking
    // too.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_levels > 1 ? byLevel : enlarging);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(texture.wrap()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(texture.wrap()));
}

void TextureCopy::BindAsTarget(RenderTexture& texture)
{
    Bind(texture);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.name());
    // Attaching and clearing happen once for each storage; later calls only bind, and so keep what
    // was drawn.
    if (std::exchange(m_attached, true)) {
        return;
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture.name(), 0);
    if (texture.depthBits() > 0) {
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth.name());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture.width(), texture.height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth.name());
    }
    // New storage has undefined contents, and a scissor left on would limit the clear to its
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

void ScreenCopy::BindAsTarget(PixelSize size)
{
    // Shared by all copies, so no two storages get the same number; the first is 1, which leaves 0
    // for a copy without storage.
    static std::atomic<uint64_t> lastGeneration = 0;
    if (size == m_size) {
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.name());
        return;
    }
    // The same channels as the window's, so that a blend that reads what is there reads the same.
    GLint windowAlpha = 0;
    // GL_BACK can only be asked of the window's own framebuffer, which therefore has to be bound
    // for the question.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &windowAlpha);
    m_size = size;
    m_generation = ++lastGeneration;
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.name());
    glBindRenderbuffer(GL_RENDERBUFFER, m_color.name());
    glRenderbufferStorage(GL_RENDERBUFFER, windowAlpha > 0 ? GL_RGBA8 : GL_RGB8, size.width, size.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color.name());
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth.name());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.width, size.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth.name());
}

void ScreenCopy::CopyToWindow()
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer.name());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor would cut the copy too.
    glDisable(GL_SCISSOR_TEST);
    // Source and destination are the same size, so nothing is scaled. Only colour is copied.
    glBlitFramebuffer(0, 0, m_size.width, m_size.height, 0, 0, m_size.width, m_size.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Geometry::Bind()
{
    glBindVertexArray(m_layout.name());
    // The vertex array does not remember this binding, so it is made each time: the attribute
    // pointers below and a later Fill both act on the buffer bound here.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices.name());
    if (std::exchange(m_described, true)) {
        return;
    }
    const auto describe = [](GLuint location, GLint count, GLenum type, size_t offset) {
        glEnableVertexAttribArray(location);
        // Types other than float are normalised, so a colour byte of 255 reaches the shader as
        // 1.0.
        glVertexAttribPointer(location, count, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    describe(0, 3, GL_FLOAT, offsetof(Vertex, position));
    describe(1, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    describe(2, 2, GL_FLOAT, offsetof(Vertex, uv));
    // This binding is remembered by the vertex array, so once is enough.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices.name());
}

void Geometry::Bind(const Mesh& mesh)
{
    Bind();
    // The exchange stores the new revision and gives back the old one for the comparison. Only
    // numbers are compared, so one Geometry has to stay with one mesh.
    if (std::exchange(m_vertexRevision, mesh.vertexRevision()) != mesh.vertexRevision()) {
        Fill(GL_ARRAY_BUFFER, mesh.vertices());
    }
    if (std::exchange(m_indexRevision, mesh.indexRevision()) != mesh.indexRevision()) {
        Fill(GL_ELEMENT_ARRAY_BUFFER, mesh.indices());
    }
}

void Geometry::Stream(std::span<const Vertex> vertices, std::span<const uint32_t> indices)
{
    // The stored revisions are left alone, so a Geometry that streams should not also serve a
    // mesh: Bind could take the streamed data for the mesh's.
    Bind();
    Fill(GL_ARRAY_BUFFER, vertices);
    Fill(GL_ELEMENT_ARRAY_BUFFER, indices);
}

GLuint BufferCopy::Bind(GLenum target, const GpuBuffer& buffer)
{
    glBindBuffer(target, m_buffer.name());
    // The buffer stays bound to the target whether or not its bytes had to be sent.
    if (std::exchange(m_revision, buffer.revision()) != buffer.revision()) {
        Fill(target, buffer.bytes());
    }
    return m_buffer.name();
}

} // namespace Engine::Gl
