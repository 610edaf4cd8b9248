#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Rect.h"
#include "engine/platform/RoomAllocator.h"
#include "engine/render/meshes/Vertex.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Engine {

class GpuBuffer;
class Material;
class Mesh;
class PropertyBlock;
class Texture;

/// What triangles are drawn with.
struct DrawState {
    /// Null: the texture times the vertex colour, blended.
    Ref<Material> material;
    /// Replaces the material's main texture. With neither, the texture is white.
    Ref<Texture> texture;
    /// Must last until the pass is drawn.
    const PropertyBlock* properties = nullptr;
    /// In the space of the vertices. What is kept is the upright box around it on the target.
    std::optional<Rect> clip;
};

enum class Topology { Triangles, Lines };

/// One draw call.
struct DrawCommand {
    Ref<Material> material;
    Ref<Texture> texture;
    const PropertyBlock* properties = nullptr;
    /// In pixels of the target.
    std::optional<RectInt> scissor;
    Topology topology = Topology::Triangles;
    /// Null: the list's own vertices and indices, which are in world space.
    Ref<Mesh> mesh;
    Matrix4x4 objectToWorld;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    /// Set for an instanced draw, whose counts it holds.
    Ref<GpuBuffer> arguments;

    bool operator==(const DrawCommand&) const = default;
};

/// The draw calls of one pass, in order. Neighbours of equal state merge into one. It makes no call to the driver, and
/// keeps its memory from pass to pass.
class DrawList {
public:
    /// Tells a list from any other content: a copy keeps it, and any change makes a new one. Lists of equal serials
    /// hold the same calls, vertices and indices, so that what was worked out from one holds for the other.
    uint64_t contentSerial() const;

    void Begin(const Matrix4x4& worldToClip, RectInt viewport);

    /// Copies the geometry. Throws when an index is not below the vertex count.
    void AddTriangles(const DrawState& state, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                      const Matrix4x4& toWorld = {});
    /// Four vertices to a quad, in order around its edge.
    void AddQuads(const DrawState& state, std::span<const Vertex> vertices, const Matrix4x4& toWorld = {});
    /// Room for that many more calls and vertices of quads than the list holds, each list taking it to a power of two
    /// at once: a source that knows the most that it may add makes the list grow only as that does.
    void MakeRoomForQuads(size_t commands, size_t vertices);
    /// Two vertices to a line.
    void AddLines(const DrawState& state, std::span<const Vertex> vertices);
    /// A small mesh is merged like any triangles. A sub-mesh that is missing or out of its mesh's range is skipped.
    void AddMesh(const DrawState& state, Mesh& mesh, int32_t subMesh, const Matrix4x4& toWorld);
    void AddInstances(const DrawState& state, Mesh& mesh, GpuBuffer& arguments);

    /// Gives each call the material that `replace` answers for its own, and drops the calls for which it answers null.
    void ReplaceMaterials(const std::function<Ref<Material>(const Ref<Material>&)>& replace);

    const Matrix4x4& worldToClip() const { return m_worldToClip; }
    RectInt viewport() const { return m_viewport; }
    std::span<const DrawCommand> commands() const { return m_commands; }
    std::span<const Vertex> vertices() const { return m_vertices; }
    std::span<Vertex> vertices()
    {
        m_serial = {};
        return m_vertices;
    }
    std::span<const uint32_t> indices() const { return m_indices; }

    /// The same calls, vertices and indices, whatever the serials.
    bool operator==(const DrawList& other) const;

private:
    /// Moves with the content, and leaves none behind.
    struct Serial {
        uint64_t value = 0; ///< None given yet.

        Serial() = default;
        Serial(const Serial&) = default;
        Serial& operator=(const Serial&) = default;
        Serial(Serial&& other) noexcept : value(std::exchange(other.value, 0)) {}
        Serial& operator=(Serial&& other) noexcept
        {
            value = std::exchange(other.value, 0);
            return *this;
        }
    };

    DrawCommand MakeCommand(const DrawState& state, const Matrix4x4& toWorld) const;
    std::optional<RectInt> ScissorOf(const DrawState& state, const Matrix4x4& toWorld) const;
    /// Gives the index of the first of the vertices, and the room for their indices.
    std::pair<uint32_t, std::span<uint32_t>> Append(const DrawState& state, Topology topology,
                                                    std::span<const Vertex> vertices, size_t indexCount,
                                                    const Matrix4x4& toWorld);

    Matrix4x4 m_worldToClip;
    RectInt m_viewport;
    // In room that a pass may take ahead as address space, whose pages take memory only as they are written.
    std::vector<DrawCommand, RoomAllocator<DrawCommand>> m_commands;
    std::vector<Vertex, RoomAllocator<Vertex>> m_vertices;
    std::vector<uint32_t, RoomAllocator<uint32_t>> m_indices;
    mutable Serial m_serial;
};

} // namespace Engine
