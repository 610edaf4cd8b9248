#pragma once

#include "engine/core/math/Color.h"
#include "engine/render/materials/PropertyId.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

class DrawList;
class PropertyBlock;
class Shader;
class Texture;

/// A digest of what a picture puts on the screen, to tell one that would come out the same as the last. It takes in
/// the geometry, the states, the property values, and the revisions of the textures, meshes and buffers drawn with,
/// and of the global values those that the shaders drawn with name.
///
/// A picture that samples a render texture changes without any of that changing: its digest is unknown.
///
/// The geometry of a list that the last picture drew too, by its content serial, is not taken in again: its part of
/// the digest is kept from that picture.
class PictureDigest {
public:
    /// Forgets what was added, keeping the memory.
    void Begin();
    void Add(const DrawList& list, std::optional<Color> clear);
    /// After the passes: the values that no renderer or material overrides.
    void AddGlobals(const PropertyBlock& globals);

    /// None while unknown.
    std::optional<uint64_t> value() const { return m_isKnown ? std::optional(m_value) : std::nullopt; }
    /// Of each call added since Begin, in order: all that it is drawn with but its range of indices.
    std::span<const uint64_t> callStates() const { return m_callStates; }
    /// What AddGlobals took in.
    uint64_t globals() const { return m_globals; }

    /// One step of a digest: `value` with `word` taken in. The changed areas key what they compare with it too.
    static constexpr uint64_t Mixed(uint64_t value, uint64_t word)
    {
        value = (value ^ word) * 0x9E3779B97F4A7C15;
        return value ^ (value >> 29);
    }

private:
    /// What a list's transform, viewport, vertices and indices add.
    uint64_t GeometryOf(const DrawList& list);
    void AddBytes(std::span<const std::byte> bytes);
    void AddWord(uint64_t word);
    template <class T>
    void AddValue(const T& value);
    void AddBlock(const PropertyBlock& block, bool (*counts)(const PictureDigest&, PropertyId));
    void AddTexture(const Texture* texture);
    void AddShader(const Shader* shader);

    uint64_t m_value = 0;
    bool m_isKnown = true;
    std::vector<uint64_t> m_callStates;
    uint64_t m_globals = 0;
    /// Those drawn with, each once.
    std::vector<const Shader*> m_shaders;

    struct Geometry {
        uint64_t serial;
        uint64_t digest;
    };
    /// Of the lists of this picture, and of the last.
    std::vector<Geometry> m_geometry;
    std::vector<Geometry> m_lastGeometry;
};

} // namespace Engine
