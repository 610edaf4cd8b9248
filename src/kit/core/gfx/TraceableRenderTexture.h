#pragma once

#include "engine/render/textures/RenderTexture.h"

#include <cstdint>
#include <source_location>
#include <string>
#include <unordered_map>

namespace OrvenKit::Gfx {

/// A handle of a render texture that the game makes or borrows itself: it records where the texture was made, keeps
/// the table of live ones, and enters each one's size into the asset memory records, so that the memory totals count
/// the game's render textures too. A borrowed texture stays traced while it waits in the engine's pool, until the pool
/// destroys it. A handle is a value: copies refer to the same texture, and the first to dispose of it releases it.
class TraceableRenderTexture {
public:
    struct Record {
        Engine::Ref<Engine::RenderTexture> texture;
        /// 0 for an untraced texture.
        uint64_t id = 0;
        int32_t frame = 0;
        std::string owner;
        std::string filePath;
        int32_t line = 0;
        /// A memory record is in for the texture.
        bool traced = false;
    };

    /// What an estimate of a texture's memory needs to know.
    struct Shape {
        int32_t width = 0;
        int32_t height = 0;
        /// The format's code (FormatCodeOf): 0 for 8-bit RGBA, 1 for depth; see the table in the source.
        int32_t formatCode = 0;
        int32_t antiAliasing = 1;
        int32_t depthBits = 0;
        bool useMipMap = false;
        bool autoGenerateMips = false;

        static Shape Of(const Engine::RenderTexture& texture);
    };

    /// The empty handle, as a released one is.
    TraceableRenderTexture() = default;
    /// Makes a texture of its own. The place of the call is recorded.
    TraceableRenderTexture(int32_t width, int32_t height, int32_t depth,
                           std::source_location caller = std::source_location::current());
    TraceableRenderTexture(int32_t width, int32_t height, int32_t depth, Engine::RenderTextureFormat format,
                           std::source_location caller = std::source_location::current());
    /// Refers to a texture owned elsewhere: disposing of the handle never releases it.
    TraceableRenderTexture(Engine::Ref<Engine::RenderTexture> texture);

    /// Borrows from the engine's pool. The first borrower of a texture stays recorded as its owner.
    static TraceableRenderTexture GetTemporary(int32_t width, int32_t height, int32_t depthBuffer,
                                               Engine::RenderTextureFormat format = Engine::RenderTextureFormat::ARGB32,
                                               std::source_location caller = std::source_location::current());
    static void ReleaseTemporary(TraceableRenderTexture& handle) { Release(handle); }
    /// Disposes of the texture and empties the handle.
    static void Release(TraceableRenderTexture& handle);
    /// Gives a borrowed texture back, once, or releases an own one; the handle is empty afterwards.
    void Dispose();

    explicit operator bool() const { return static_cast<bool>(m_raw); }
    operator Engine::Ref<Engine::RenderTexture>() const { return m_raw; }
    const Engine::Ref<Engine::RenderTexture>& raw() const { return m_raw; }
    const Record& record() const { return m_record; }
    bool temporary() const { return m_temporary; }
    bool weakref() const { return m_weakref; }
    /// The same texture; two empty handles are equal.
    bool operator==(const TraceableRenderTexture& other) const { return m_raw == other.m_raw; }
    /// The texture's hash; 0 for an empty handle.
    int32_t GetHashCode() const;

    /// Empty for an empty handle.
    std::string name() const;
    /// Nothing for an empty handle.
    void SetName(std::string_view name);
    Engine::TextureWrap wrapMode() const { return m_raw->wrap(); }
    void SetWrapMode(Engine::TextureWrap wrap) { m_raw->SetWrap(wrap); }
    Engine::TextureFilter filterMode() const { return m_raw->filter(); }
    void SetFilterMode(Engine::TextureFilter filter) { m_raw->SetFilter(filter); }
    int32_t width() const { return m_raw->width(); }
    int32_t height() const { return m_raw->height(); }
    int32_t depthBuffer() const { return m_raw->depthBits(); }
    Engine::RenderTextureFormat format() const { return m_raw->format(); }
    /// Enters the texture's memory record anew, with the new size, whether the format changes or not.
    void SetFormat(Engine::RenderTextureFormat format);
    /// Makes the device's copy; nothing for an empty handle.
    void Create();
    bool IsCreated() const { return m_raw && m_raw->hasPixels(); }

    /// Starts tracing on the first read.
    static bool enabled();
    static bool memoryTracingEnabled();
    /// Whether new textures enter memory records; a change is logged.
    static void SetMemoryTracingEnabled(bool enabled);
    /// The borrowed textures that wait in the engine's pool. Starts tracing on the first read.
    static const std::unordered_map<Engine::Ref<Engine::RenderTexture>, Record>& s_collectedTemporaryRTs();
    static const std::unordered_map<Engine::Ref<Engine::RenderTexture>, Record>& tracedTextures();

    /// The texture's hash in the high half and its instance id in the low one.
    static uint64_t TraceIdOf(const Engine::RenderTexture& texture);
    /// The code under which the size estimate knows a format.
    static int32_t FormatCodeOf(Engine::RenderTextureFormat format);
    /// In bytes, over every level that the texture keeps.
    static int64_t EstimateMemorySize(const Shape& shape);

private:
    static Record MakeRecord(Engine::Ref<Engine::RenderTexture> texture, const std::source_location& caller);

    Engine::Ref<Engine::RenderTexture> m_raw;
    Record m_record;
    bool m_temporary = false;
    bool m_weakref = false;
};

} // namespace OrvenKit::Gfx
