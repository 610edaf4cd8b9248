/*
 * Gathers the geometry of one pass into draw calls. Begin empties the list and must come before
 * anything is added, since clips are turned into pixels with its matrix and viewport as each call
 * is made. Triangles, quads, lines and small meshes go through Append, which copies their vertices
 * in world space and lengthens the last call where the state agrees; other meshes and instanced
 * draws get a call of their own that refers to the mesh. A change to the content resets the
 * serial, and contentSerial gives a new one only when asked.
 */
#include "engine/render/drawing/DrawList.h"

#include "engine/core/Arithmetic.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/meshes/GpuBuffer.h"
#include "engine/render/meshes/Mesh.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <numeric>
#include <stdexcept>

namespace Engine {
namespace {

/// Above this, moving the vertices on the CPU costs more than a draw call.
constexpr size_t kMaxMergedVertices = 256;
// Corners 0 to 3 run around the edge, so the two triangles share the diagonal from 0 to 2.
constexpr std::array<uint32_t, 6> kQuadIndices{0, 1, 2, 0, 2, 3};

// An empty block is stored as null, so that it compares equal to having no block and the calls can
// merge.
const PropertyBlock* UnlessEmpty(const PropertyBlock* block)
{
    return block != nullptr && !block->empty() ? block : nullptr;
}

// Compares by content when the pointers differ, so two blocks of equal values merge; the merged
// call keeps the pointer of the first.
bool AreEqual(const PropertyBlock* a, const PropertyBlock* b)
{
    return a == b || (a != nullptr && b != nullptr && *a == *b);
}

/// Such a shader may depend on the mesh's own space.
bool MovesVertices(Ref<Material> material)
{
    return material && material->shader() && !material->shader()->source().vertex.empty();
}

// Shared by all lists, so no two draw the same number. It is raised before use, which leaves 0 to
// mean that no serial was given.
std::atomic<uint64_t> g_lastSerial = 0;

} // namespace

uint64_t DrawList::contentSerial() const
{
    // A copy made before the first request holds 0 too and later gets a number of its own, so
    // lists of different serials may still be equal.
    if (m_serial.value == 0) {
        m_serial.value = ++g_lastSerial;
    }
    return m_serial.value;
}

bool DrawList::operator==(const DrawList& other) const
{
    // Vertices are compared bit for bit, which is what is drawn.
    return m_worldToClip == other.m_worldToClip && m_viewport == other.m_viewport && m_commands == other.m_commands &&
           m_indices == other.m_indices && m_vertices.size() == other.m_vertices.size() &&
           (m_vertices.empty() ||
            std::memcmp(m_vertices.data(), other.m_vertices.data(), m_vertices.size() * sizeof(Vertex)) == 0);
}

void DrawList::Begin(const Matrix4x4& worldToClip, RectInt viewport)
{
    m_serial = {};
    m_worldToClip = worldToClip;
    m_viewport = viewport;
    m_commands.clear();
    m_vertices.clear();
    m_indices.clear();
}

void DrawList::ReplaceMaterials(const std::function<Ref<Material>(const Ref<Material>&)>& replace)
{
    m_serial = {};
    for (DrawCommand& command : m_commands) {
        command.material = replace(command.material);
    }
    // The dropped calls' indices and vertices stay in their arrays, so the ranges of the remaining
    // calls need no adjusting.
    std::erase_if(m_commands, [](const DrawCommand& command) { return !command.material; });
}

void DrawList::AddTriangles(const DrawState& state, std::span<const Vertex> vertices, std::span<const uint32_t> indices,
                            const Matrix4x4& toWorld)
{
    // Leaves out an unfinished last triangle: of 8 indices, 6 are kept.
    indices = indices.first(indices.size() / 3 * 3);
    if (indices.empty()) {
        return;
    }
    // Checked before Append, so that a throw leaves the list as it was. The maximum needs at least
    // one index, hence the return above.
    if (std::ranges::max(indices) >= vertices.size()) {
        throw std::out_of_range("A triangle refers to a vertex that is not there.");
    }
    const auto [first, room] = Append(state, Topology::Triangles, vertices, indices.size(), toWorld);
    // The given indices count from the caller's first vertex. With 100 vertices already in the
    // list, index 2 becomes 102.
    std::ranges::transform(indices, room.begin(), [first](uint32_t index) { return first + index; });
}

void DrawList::AddQuads(const DrawState& state, std::span<const Vertex> vertices, const Matrix4x4& toWorld)
{
    const size_t count = vertices.size() / 4;
    if (count == 0) {
        return;
    }
    const auto [first, room] = Append(state, Topology::Triangles, vertices, count * kQuadIndices.size(), toWorld);
    auto index = room.begin();
    // With `first` at 8, the second quad gets the indices 12, 13, 14, 12, 14, 15.
    for (uint32_t quad = 0; quad < count; ++quad) {
        for (const uint32_t corner : kQuadIndices) {
            *index++ = first + 4 * quad + corner;
        }
    }
}

void DrawList::MakeRoomForQuads(size_t commands, size_t vertices)
{
    // Does nothing while the room suffices. A list of 100 with 30 more to come and room for 128
    // goes to 256, the next power of two from 130.
    const auto makeRoom = [](auto& list, size_t more) {
        if (list.size() + more > list.capacity()) {
            list.reserve(std::bit_ceil(list.size() + more));
        }
    };
    makeRoom(m_commands, commands);
    makeRoom(m_vertices, vertices);
    makeRoom(m_indices, vertices / 4 * kQuadIndices.size());
}

void DrawList::AddLines(const DrawState& state, std::span<const Vertex> vertices)
{
    if (vertices.size() >= 2) {
        // An odd last vertex gets no index: 5 vertices make 2 lines. The indices simply count up
        // from the first vertex.
        const auto [first, room] = Append(state, Topology::Lines, vertices, vertices.size() / 2 * 2, {});
        std::iota(room.begin(), room.end(), first);
    }
}

void DrawList::AddMesh(const DrawState& state, Mesh& mesh, int32_t subMesh, const Matrix4x4& toWorld)
{
    const std::span<const uint32_t> indices = mesh.DrawableIndices(subMesh);
    if (indices.empty()) {
        return;
    }
    // A mesh of exactly 256 vertices is still merged. One whose shader has vertex code keeps its
    // own space and matrix, since merging would hand that code world positions.
    if (mesh.vertices().size() <= kMaxMergedVertices && !MovesVertices(state.material)) {
        AddTriangles(state, mesh.vertices(), indices, toWorld);
        return;
    }
    m_serial = {};
    DrawCommand& command = m_commands.emplace_back(MakeCommand(state, toWorld));
    command.mesh = &mesh;
    command.objectToWorld = toWorld;
    // The sub-mesh's indices are a view into the mesh's own index array, so the distance between
    // the two pointers is the offset in indices.
    command.firstIndex = static_cast<uint32_t>(indices.data() - mesh.indices().data());
    command.indexCount = static_cast<uint32_t>(indices.size());
}

void DrawList::AddInstances(const DrawState& state, Mesh& mesh, GpuBuffer& arguments)
{
    const std::optional<IndirectArguments> counts = arguments.AsArguments();
    if (!counts || counts->instanceCount == 0 || counts->baseVertex != 0 ||
        !mesh.CanDraw(counts->firstIndex, counts->indexCount)) {
        return;
    }
    m_serial = {};
    // The call's own index range stays zero, because the buffer holds the counts.
    DrawCommand& command = m_commands.emplace_back(MakeCommand(state, {}));
    command.mesh = &mesh;
    command.arguments = &arguments;
}

DrawCommand DrawList::MakeCommand(const DrawState& state, const Matrix4x4& toWorld) const
{
    // Fills the first members of DrawCommand by position, so their order there must match this
    // one.
    return {state.material, state.texture, UnlessEmpty(state.properties), ScissorOf(state, toWorld)};
}

std::optional<RectInt> DrawList::ScissorOf(const DrawState& state, const Matrix4x4& toWorld) const
{
    if (!state.clip) {
        return std::nullopt;
    }
    const Matrix4x4 toClip = m_worldToClip * toWorld;
    // Starting from the infinities, the first corner sets both bounds. All four corners are
    // needed, as a rotation can make any of them the outermost.
    Vector2 low(Math::kInfinity, Math::kInfinity);
    Vector2 high = -low;
    for (const Vertex& corner : MakeQuad(*state.clip, {}, {})) {
        const Vector2 point = toClip.MultiplyPoint(corner.position).xy();
        low = Min(low, point);
        high = Max(high, point);
    }
    // Maps -1..1 to 0..size and clamps to the viewport: -0.5 across 800 pixels gives 200, and 0.5
    // gives 600.
    const auto toPixels = [](float clip, int32_t size) {
        return RoundToInt(Math::Clamp01(clip * 0.5f + 0.5f) * static_cast<float>(size));
    };
    const int32_t left = toPixels(low.x, m_viewport.width);
    const int32_t bottom = toPixels(low.y, m_viewport.height);
    // The width is the difference of the rounded edges, 600 - 200 = 400 in that example. A clip
    // wholly outside the viewport gives an empty box, not nullopt, which would mean no clipping at
    // all.
    return RectInt{m_viewport.x + left, m_viewport.y + bottom, std::max(toPixels(high.x, m_viewport.width) - left, 0),
                   std::max(toPixels(high.y, m_viewport.height) - bottom, 0)};
}

std::pair<uint32_t, std::span<uint32_t>> DrawList::Append(const DrawState& state, Topology topology,
                                                          std::span<const Vertex> vertices, size_t indexCount,
                                                          const Matrix4x4& toWorld)
{
    // Only the last call is looked at, so merging never changes the order of drawing. A mesh's
    // call cannot be continued, because its range refers to the mesh's indices. Scissors are
    // compared in pixels, so different clips that land on the same box still merge.
    const auto continues = [&](const DrawCommand& last) {
        return last.texture == state.texture && last.material == state.material && last.topology == topology &&
               !last.mesh && AreEqual(last.properties, UnlessEmpty(state.properties)) &&
               last.scissor == ScissorOf(state, toWorld);
    };
    m_serial = {};
    const size_t firstIndex = m_indices.size();
    if (m_commands.empty() || !continues(m_commands.back())) {
        DrawCommand& command = m_commands.emplace_back(MakeCommand(state, toWorld));
        command.topology = topology;
        command.firstIndex = static_cast<uint32_t>(firstIndex);
    }
    // The last call's range ends where the new indices begin, because mesh calls add none to this
    // array; adding to the count is therefore enough.
    m_commands.back().indexCount += static_cast<uint32_t>(indexCount);
    m_indices.resize(firstIndex + indexCount);

    const size_t firstVertex = m_vertices.size();
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    // The w of 1 lets the matrix's translation apply. With positions in world space, pieces with
    // different matrices can share a call.
    for (Vertex& vertex : std::span(m_vertices).subspan(firstVertex)) {
        vertex.position = (toWorld * Vector4(vertex.position, 1)).xyz();
    }
    // The span points into m_indices, so it holds only until the next append, which may move the
    // array.
    return {static_cast<uint32_t>(firstVertex), std::span(m_indices).subspan(firstIndex)};
}

} // namespace Engine
