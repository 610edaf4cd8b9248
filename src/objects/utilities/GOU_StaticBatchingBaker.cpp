/*
 * Sorts the mesh renderers under a root into groups by a text key made from their render settings,
 * and hands the members of groups of two or more to the engine's static batching in one call.
 * KeyOf both describes a renderer and filters it: an empty key keeps it out. Simple mode skips the
 * keys and combines the component's whole object. Baking runs on the first frame when m_auto is
 * set, or whenever Bake is called.
 */
#include "objects/utilities/GOU_StaticBatchingBaker.h"

#include "engine/core/types/Register.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/PropertyId.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/render/renderers/StaticBatches.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <map>

namespace GOUtility {

using namespace Engine;

namespace {

constexpr size_t kVerticesPerK = 1000;
constexpr int32_t kCharacterBase = 48;
constexpr int32_t kLastCodePoint = 0x10FFFF;

/// The character of code 48 + value, in UTF-8, so that every value stays a character of its own.
void AppendCharacter(std::string& key, int32_t value)
{
    // Widened to 64 bits because adding 48 to a value near the int32_t maximum would overflow.
    const int64_t code = static_cast<int64_t>(kCharacterBase) + value;
    // Negative codes, codes past the last Unicode point and surrogates have no UTF-8 form, so the
    // number is spelled out: -49 gives code -1 and is written as "#-49#". A value of -1 still
    // gives code 47, a plain "/".
    if (code < 0 || code > kLastCodePoint || (code >= 0xD800 && code <= 0xDFFF)) {
        key += fmt::format("#{}#", value);
        return;
    }
    const auto point = static_cast<uint32_t>(code);
    // One to four bytes, depending on the size of the code. A value of 80 gives code 128, written
    // as the bytes C2 80.
    if (point < 0x80) {
        key += static_cast<char>(point);
    } else if (point < 0x800) {
        key += static_cast<char>(0xC0 | (point >> 6));
        key += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        key += static_cast<char>(0xE0 | (point >> 12));
        key += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        key += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        key += static_cast<char>(0xF0 | (point >> 18));
        key += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        key += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        key += static_cast<char>(0x80 | (point & 0x3F));
    }
}

} // namespace

ENGINE_REGISTER(GOU_StaticBatchingBaker)
{
    type.Field("m_auto", &GOU_StaticBatchingBaker::m_auto);
    type.Field("m_simple", &GOU_StaticBatchingBaker::m_simple);
    type.Field("m_targetRoot", &GOU_StaticBatchingBaker::m_targetRoot).Optional();
    type.Field("m_ignoreLightProbes", &GOU_StaticBatchingBaker::m_ignoreLightProbes);
    type.Field("m_ignoreReflectionProbe", &GOU_StaticBatchingBaker::m_ignoreReflectionProbe);
    type.Field("m_maxKVertexPerMesh", &GOU_StaticBatchingBaker::m_maxKVertexPerMesh);
    type.Method("Bake", &GOU_StaticBatchingBaker::Bake);
}

int32_t GOU_StaticBatchingBaker::ShaderPropId_GlossyReflections()
{
    // The id is looked up on the first call and reused afterwards.
    static const PropertyId id = PropertyIdOf("_GlossyReflections");
    return id;
}

// The checks run before any text is built. With the default limit of 4, a mesh of 3999 vertices
// passes and one of 4000 does not; a limit of zero or less leaves out every mesh.
std::string GOU_StaticBatchingBaker::KeyOf(const MeshRenderer& renderer) const
{
    const Ref<MeshFilter> filter = renderer.GetComponent<MeshFilter>();
    const Ref<Mesh> mesh = filter ? filter->mesh() : nullptr;
    // Meshes here keep their data, so every one can be read.
    if (!mesh || mesh->vertices().size() >= static_cast<size_t>(std::max(m_maxKVertexPerMesh, 0)) * kVerticesPerK) {
        return {};
    }
    if (!m_ignoreLightProbes && renderer.lightProbeUsage != LightProbeUsage::Off) {
        return {};
    }
    std::vector<Ref<Material>> materials;
    std::ranges::copy_if(renderer.sharedMaterials(), std::back_inserter(materials),
                         [](const Ref<Material>& material) { return material.isSet(); });
    // Empty material slots are not counted, but exactly one filled slot must remain. Two slots
    // with the same material also rule the renderer out.
    if (materials.size() != 1) {
        return {};
    }
    std::string key = std::to_string(materials.front()->instanceId());
    AppendCharacter(key, renderer.lightmapIndex);
    AppendCharacter(key, static_cast<int32_t>(renderer.shadowCastingMode));
    key += renderer.receiveShadows ? '1' : '0';
    AppendCharacter(key, static_cast<int32_t>(renderer.lightProbeUsage));
    AppendCharacter(key, static_cast<int32_t>(renderer.reflectionProbeUsage));
    key += std::to_string(renderer.renderingLayerMask);
    key += std::to_string(renderer.sortingLayerId());
    key += renderer.sortingLayerName();
    key += std::to_string(renderer.sceneObject()->layer());
    // There are no reflection probes in this engine, so a glossy material adds no probes to its key.
    return key;
}

void GOU_StaticBatchingBaker::Bake()
{
    // Works on this component's own object; m_targetRoot is not consulted in this mode.
    if (m_simple) {
        StaticBatches::Combine(sceneObject());
        return;
    }
    const Ref<SceneObject> root = m_targetRoot ? m_targetRoot->sceneObject() : sceneObject();
    // The map sorts by key text, so this list remembers the order in which keys were first met.
    // Renderers with keys b, a, b give the order b, a, and only the two under b are passed on.
    std::vector<std::string> order;
    std::map<std::string, std::vector<Ref<SceneObject>>> groups;
    for (const Ref<MeshRenderer>& renderer : root->GetComponentsInChildren<MeshRenderer>()) {
        const std::string key = KeyOf(*renderer);
        if (key.empty()) {
            continue;
        }
        auto& group = groups[key];
        // Looking up a new key creates an empty group, so an empty one means that the key has not
        // been seen before.
        if (group.empty()) {
            order.push_back(key);
        }
        group.push_back(renderer->sceneObject());
    }
    std::vector<Ref<SceneObject>> batched;
    for (const std::string& key : order) {
        if (groups[key].size() >= 2) {
            std::ranges::copy(groups[key], std::back_inserter(batched));
        }
    }
    // Each group copied has at least two members, so this only fails when no group qualified.
    if (batched.size() > 1) {
        StaticBatches::Combine(batched, sceneObject());
    }
}

void GOU_StaticBatchingBaker::OnFirstFrame()
{
    if (m_auto) {
        Bake();
    }
}

} // namespace GOUtility
