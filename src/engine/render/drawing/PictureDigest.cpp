/*
 * Folds all that a picture is drawn with into one 64-bit value, so that equal pictures can be told
 * without drawing them. Begin starts a picture, Add takes in each pass, and AddGlobals must come
 * last, because it asks the shaders that the passes gathered. Parts that are needed on their own
 * (geometry, call states, globals) are digested from zero by setting m_value aside and putting it
 * back afterwards. Each step depends on the value before it, so the order of passes and calls
 * counts too.
 */
#include "engine/render/drawing/PictureDigest.h"

#include "engine/render/drawing/DrawList.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/meshes/GpuBuffer.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/textures/RenderTexture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

namespace Engine {
namespace {

constexpr size_t kLanes = 4;

uint64_t WordAt(std::span<const std::byte> bytes, size_t at)
{
    // Copying the bytes allows any alignment.
    uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof(word));
    return word;
}
bool PictureDigestNames(const Shader& shader, std::string_view name)
{
    // This is a plain text search, so a name inside a longer word or a comment counts as well.
    // That can only take in a value too many, never leave out one that the source names.
    const ShaderSource& source = shader.source();
    return source.vertex.find(name) != std::string::npos || source.fragment.find(name) != std::string::npos;
}

} // namespace

void PictureDigest::Begin()
{
    m_value = 0;
    m_isKnown = true;
    m_shaders.clear();
    m_callStates.clear();
    m_globals = 0;
    // The last picture's geometry moves over, and the one before it is dropped. A list that one
    // picture leaves out is therefore digested anew when it returns.
    std::swap(m_geometry, m_lastGeometry);
    m_geometry.clear();
}

uint64_t PictureDigest::GeometryOf(const DrawList& list)
{
    const uint64_t serial = list.contentSerial();
    const auto isOfList = [serial](const Geometry& geometry) { return geometry.serial == serial; };
    // A list drawn more than once in this picture is noted only once.
    if (const auto known = std::ranges::find_if(m_geometry, isOfList); known != m_geometry.end()) {
        return known->digest;
    }
    uint64_t digest = 0;
    if (const auto kept = std::ranges::find_if(m_lastGeometry, isOfList); kept != m_lastGeometry.end()) {
        digest = kept->digest;
    } else {
        // Started from zero, the result depends on the list alone and can be reused wherever the
        // list comes in a picture.
        const uint64_t picture = std::exchange(m_value, 0);
        AddValue(list.worldToClip());
        AddValue(list.viewport());
        AddBytes(std::as_bytes(list.vertices()));
        AddBytes(std::as_bytes(list.indices()));
        digest = std::exchange(m_value, picture);
    }
    // Noted even when it was found in the last picture, or the next one would not find it.
    m_geometry.push_back({serial, digest});
    return digest;
}

void PictureDigest::AddWord(uint64_t word)
{
    m_value = Mixed(m_value, word);
}

void PictureDigest::AddBytes(std::span<const std::byte> bytes)
{
    // The size goes in first, since the zeros that pad the rest would otherwise make spans of
    // different lengths look alike. With 45 bytes, the lanes take 32, the loop after them takes
    // one word of 8, and the last 5 are padded to a word.
    AddWord(bytes.size());
    size_t at = 0;
    // A picture's vertices are most of what is taken in, so the words go to lanes whose steps do not wait on each
    // other, and the lanes then in order.
    constexpr size_t kStride = kLanes * sizeof(uint64_t);
    if (bytes.size() >= kStride) {
        std::array<uint64_t, kLanes> lanes{};
        for (size_t lane = 0; lane < kLanes; ++lane) {
            // Each lane starts from its own number, so that the same words in another lane give
            // another result.
            lanes[lane] = Mixed(m_value, lane);
        }
        for (; at + kStride <= bytes.size(); at += kStride) {
            for (size_t lane = 0; lane < kLanes; ++lane) {
                lanes[lane] = Mixed(lanes[lane], WordAt(bytes, at + lane * sizeof(uint64_t)));
            }
        }
        for (const uint64_t lane : lanes) {
            AddWord(lane);
        }
    }
    for (; at + sizeof(uint64_t) <= bytes.size(); at += sizeof(uint64_t)) {
        AddWord(WordAt(bytes, at));
    }
    // An empty span may have no storage at all, which memcpy must not be given even for nothing.
    uint64_t rest = 0;
    if (at < bytes.size()) {
        std::memcpy(&rest, bytes.data() + at, bytes.size() - at);
    }
    AddWord(rest);
}

template <class T>
void PictureDigest::AddValue(const T& value)
{
    // The raw bytes are taken in, so a type with padding would bring in bytes that are not part of
    // its value.
    static_assert(std::is_trivially_copyable_v<T>);
    AddBytes(std::as_bytes(std::span(&value, 1)));
}

void PictureDigest::AddTexture(const Texture* texture)
{
    if (texture == nullptr) {
        AddWord(0);
        return;
    }
    // The rest is still taken in, as the call states are used even where the whole digest is
    // unknown. The flag stays down until Begin.
    if (dynamic_cast<const RenderTexture*>(texture) != nullptr) {
        m_isKnown = false;
    }
    AddWord(static_cast<uint64_t>(texture->instanceId()));
    AddWord(texture->contentRevision());
    // One byte for each setting, so that they do not overlap while each stays below 256.
    AddWord(static_cast<uint64_t>(texture->filter()) | static_cast<uint64_t>(texture->wrap()) << 8 |
            static_cast<uint64_t>(texture->mipmaps()) << 16);
}

void PictureDigest::AddShader(const Shader* shader)
{
    AddWord(shader != nullptr ? static_cast<uint64_t>(shader->instanceId()) : 0);
    // Gathered for AddGlobals, which runs after all calls are known.
    if (shader != nullptr && std::ranges::find(m_shaders, shader) == m_shaders.end()) {
        m_shaders.push_back(shader);
    }
}

void PictureDigest::AddBlock(const PropertyBlock& block, bool (*counts)(const PictureDigest&, PropertyId))
{
    uint64_t count = 0;
    for (const auto& [id, value] : block.entries()) {
        // Without a filter every entry counts.
        if (counts != nullptr && !counts(*this, id)) {
            continue;
        }
        ++count;
        AddValue(id);
        // The index of the held type keeps equal bytes of different types apart.
        AddWord(value.index());
        std::visit(
            [this]<class T>(const T& held) {
                if constexpr (std::is_same_v<T, Ref<Texture>>) {
                    AddTexture(held.get());
                } else if constexpr (std::is_same_v<T, Ref<GpuBuffer>>) {
                    // For a buffer the revision stands in for the contents, which are not read
                    // here.
                    AddWord(held ? static_cast<uint64_t>(held->instanceId()) : 0);
                    AddWord(held ? held->revision() : 0);
                } else if constexpr (std::is_same_v<T, std::vector<Vector4>>) {
                    AddBytes(std::as_bytes(std::span(held)));
                } else {
                    AddValue(held);
                }
            },
            value);
    }
    // The count follows the entries because the filter decides it only along the way.
    AddWord(count);
}

void PictureDigest::Add(const DrawList& list, std::optional<Color> clear)
{
    AddWord(clear.has_value());
    if (clear) {
        AddValue(*clear);
    }
    AddWord(GeometryOf(list));
    for (const DrawCommand& command : list.commands()) {
        // The call's state is digested on its own, for what compares calls between pictures.
        const uint64_t picture = std::exchange(m_value, 0);
        if (const Material* material = command.material.get()) {
            AddWord(static_cast<uint64_t>(material->instanceId()));
            AddShader(material->shader().get());
            AddWord(material->keywordBits());
            const RenderState state = material->renderState();
            // The fields are packed at steps of 8 bits, which puts cull at bit 32; each is widened
            // first so that the shift does not lose it.
            AddWord(static_cast<uint64_t>(state.source) | static_cast<uint64_t>(state.destination) << 8 |
                    static_cast<uint64_t>(state.depthTest) << 16 | static_cast<uint64_t>(state.depthWrite) << 24 |
                    static_cast<uint64_t>(state.cull) << 32);
            AddWord(static_cast<uint64_t>(material->renderQueue()));
            AddBlock(*material, nullptr);
        } else {
            AddWord(0);
        }
        AddTexture(command.texture.get());
        // Whether there is a block is taken in by itself, so an empty block differs from none.
        AddWord(command.properties != nullptr);
        if (command.properties != nullptr) {
            AddBlock(*command.properties, nullptr);
        }
        AddWord(command.scissor.has_value());
        if (command.scissor) {
            AddValue(*command.scissor);
        }
        AddWord(static_cast<uint64_t>(command.topology));
        if (const Mesh* mesh = command.mesh.get()) {
            AddWord(static_cast<uint64_t>(mesh->instanceId()));
            AddWord(mesh->vertexRevision());
            AddWord(mesh->indexRevision());
        } else {
            AddWord(0);
        }
        AddValue(command.objectToWorld);
        if (const GpuBuffer* arguments = command.arguments.get()) {
            AddWord(static_cast<uint64_t>(arguments->instanceId()));
            AddWord(arguments->revision());
        } else {
            AddWord(0);
        }
        const uint64_t state = std::exchange(m_value, picture);
        m_callStates.push_back(state);
        AddWord(state);
        // The range stays out of the call state but goes into the picture: a call whose indices
        // only moved within the list keeps its state. A first index of 6 and a count of 3 make 6 |
        // 3 << 32.
        AddWord(command.firstIndex | static_cast<uint64_t>(command.indexCount) << 32);
    }
}

void PictureDigest::AddGlobals(const PropertyBlock& globals)
{
    // The engine moves the time on in every frame, which shows only where a shader reads it.
    const uint64_t picture = std::exchange(m_value, 0);
    AddBlock(globals, [](const PictureDigest& digest, PropertyId id) {
        const std::string& name = PropertyName(id);
        return std::ranges::any_of(digest.m_shaders,
                                   [&name](const Shader* shader) { return PictureDigestNames(*shader, name); });
    });
    // Kept apart as well, so that a change of globals can be told from a change in the calls.
    m_globals = std::exchange(m_value, picture);
    AddWord(m_globals);
}

} // namespace Engine
