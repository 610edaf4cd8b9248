/*
 * Draws many simple quad shadows as a few combined meshes, one for each material, with static and
 * dynamic shadows kept in separate lists. The manager looks up or makes the mesh for a shadow's
 * key and hands the shadow over, and the mesh binds it to a place in its list. A dynamic mesh is
 * rebuilt every late frame and then forgets its shadows, so they have to register again for each
 * frame. A static mesh is built on its first frame, keeps its list and is rebuilt when a shadow is
 * taken out. Buffers and the two alternating meshes are reused between builds.
 */
#include "kit/core/gfx/shadows/Gloam_ShadowManager.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/materials/Material.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/scene/CameraTracker.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/gfx/shadows/Gloam_ShadowSimple.h"

#include <bit>

using namespace Engine;
using namespace OrvenKit;

namespace {

constexpr std::array<Vector2, 4> kUVTemplate = {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
/// Destroyed entries met in one build before the list is compacted.
constexpr int32_t kCompactAfter = 11;

// The cached manager and its transform; `Manager` searches again as soon as either is missing.
struct ManagerSlot {
    Ref<Gloam_ShadowManager> manager;
    Ref<Transform> root;
};

ManagerSlot& ShadowManagerSlot()
{
    return Service<ManagerSlot>();
}

// True also for a component that is still referenced but has lost its scene object.
bool IsGone(const Ref<Gloam_ShadowSimple>& shadow)
{
    return !shadow || !shadow->sceneObject();
}

} // namespace

ENGINE_REGISTER(Gloam_ShadowManagerMesh)
{
    type.Field("shadowMaterial", &Gloam_ShadowManagerMesh::shadowMaterial).Optional();
    type.Field("isStatic", &Gloam_ShadowManagerMesh::isStatic).Optional();
    type.Property("numShadows", &Gloam_ShadowManagerMesh::getNumShadows);
}

ENGINE_REGISTER(Gloam_ShadowManager) {}

// The manager.

Ref<Gloam_ShadowManager> Gloam_ShadowManager::Manager()
{
    ManagerSlot& slot = ShadowManagerSlot();
    if (!slot.root || !slot.manager) {
        // A manager already in the scene is adopted before a new one is made, so emptying the slot
        // does not by itself lead to a second manager.
        const std::vector<Ref<Gloam_ShadowManager>> found = Scenes::FindComponents<Gloam_ShadowManager>();
        slot.manager = found.empty() ? SceneObject::Create(std::string(ObjectName))->AddComponent<Gloam_ShadowManager>()
                                     : found.front();
        if (Application::profile().isPlaying) {
            slot.manager->transform()->SetParent(Root::root());
        }
        slot.root = slot.manager->transform();
        slot.manager->sceneObject()->SetTag(EngineUtils::kEditorOnlyTag);
    }
    return slot.manager;
}

// Asks without side effects, whereas `Manager` would create a manager that is missing.
bool Gloam_ShadowManager::valid()
{
    return ShadowManagerSlot().root && ShadowManagerSlot().manager;
}

void Gloam_ShadowManager::OnFirstFrame()
{
    const size_t count = Scenes::FindComponents<Gloam_ShadowManager>().size();
    if (count > 1) {
        ULogFile::sharedInstance().LogWarning("There should only be one Gloam_ShadowManger in the scene. Found {0}",
                                              static_cast<int32_t>(count));
    }
}

void Gloam_ShadowManager::OnAppQuit()
{
    transform()->SetParent(nullptr);
    shadowMeshes.clear();
    shadowMeshesStatic.clear();
}

// Entries whose mesh has gone are passed over. A null material is a valid key and matches a mesh
// that has none.
int32_t Gloam_ShadowManager::IndexOf(const std::vector<Ref<Gloam_ShadowManagerMesh>>& meshes,
                                     const Ref<Material>& material)
{
    for (size_t i = 0; i < meshes.size(); ++i) {
        if (meshes[i] && meshes[i]->shadowMaterial == material) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Lookup goes by the key's material, but a new mesh is given the shadow's own. The two must be the
// same, or the next lookup with this key will not find the mesh.
void Gloam_ShadowManager::registerGeometry(Ref<Gloam_ShadowSimple> shadow, const Gloam_MeshKey& key)
{
    Ref<Gloam_ShadowManagerMesh> mesh;
    const std::string materialName = key.mat ? key.mat->name() : std::string();
    if (key.isStatic) {
        const int32_t index = IndexOf(shadowMeshesStatic, key.mat);
        if (index >= 0) {
            mesh = shadowMeshesStatic[static_cast<size_t>(index)];
        } else {
            for (const Ref<Transform>& child : transform()->children()) {
                child->sceneObject()->SetActive(false);
                EngineUtils::DestroyObject(child->sceneObject());
            }
            const Ref<SceneObject> object = SceneObject::Create("ShadowMeshStatic_" + materialName);
            object->transform()->SetParent(transform(), KeepWorld::No);
            mesh = object->AddComponent<Gloam_ShadowManagerMesh>();
            mesh->shadowMaterial = shadow->shadowMaterial;
            mesh->isStatic = true;
            shadowMeshesStatic.push_back(mesh);
        }
    } else {
        const int32_t index = IndexOf(shadowMeshes, key.mat);
        if (index >= 0) {
            mesh = shadowMeshes[static_cast<size_t>(index)];
        } else {
            for (const Ref<Transform>& child : transform()->children()) {
                const Ref<Gloam_ShadowManagerMesh> candidate =
                    child->sceneObject()->GetComponent<Gloam_ShadowManagerMesh>();
                if (!mesh && candidate) {
                    mesh = candidate;
                    continue;
                }
                child->sceneObject()->SetActive(false);
                EngineUtils::DestroyObject(child->sceneObject());
            }
            if (mesh) {
                mesh->Reset();
            } else {
                const Ref<SceneObject> object = SceneObject::Create("ShadowMesh_" + materialName);
                object->transform()->SetParent(transform(), KeepWorld::No);
                mesh = object->AddComponent<Gloam_ShadowManagerMesh>();
            }
            mesh->shadowMaterial = shadow->shadowMaterial;
            mesh->isStatic = false;
            shadowMeshes.push_back(mesh);
        }
    }
    mesh->registerGeometry(shadow);
}

// Does nothing for a null key, a null shadow or a key that no mesh answers to.
void Gloam_ShadowManager::unregisterGeometry(Ref<Gloam_ShadowSimple> shadow, const Gloam_MeshKey* key)
{
    if (key == nullptr || !shadow) {
        return;
    }
    const std::vector<Ref<Gloam_ShadowManagerMesh>>& meshes = key->isStatic ? shadowMeshesStatic : shadowMeshes;
    const int32_t index = IndexOf(meshes, key->mat);
    if (index < 0) {
        return;
    }
    // Only this shadow leaves: the mesh stays listed for the others that share it, and a static one is rebuilt
    // without it.
    const Ref<Gloam_ShadowManagerMesh> mesh = meshes[static_cast<size_t>(index)];
    if (mesh && mesh->sceneObject()) {
        mesh->removeShadow(shadow);
        if (key->isStatic) {
            mesh->recreateStaticGeometry();
        }
    }
}

void Gloam_ShadowManager::RecalculateStaticGeometry(Ref<Gloam_ShadowSimple> removeShadow)
{
    RecalculateStaticGeometry(removeShadow, Gloam_MeshKey(removeShadow ? removeShadow->shadowMaterial : nullptr, true));
}

void Gloam_ShadowManager::RecalculateStaticGeometry(Ref<Gloam_ShadowSimple> removeShadow, const Gloam_MeshKey& key)
{
    const int32_t index = IndexOf(shadowMeshesStatic, key.mat);
    if (index < 0) {
        return;
    }
    const Ref<Gloam_ShadowManagerMesh> mesh = shadowMeshesStatic[static_cast<size_t>(index)];
    // Without a shadow to remove, the mesh is simply rebuilt from the list it has.
    if (removeShadow) {
        mesh->removeShadow(removeShadow);
    }
    mesh->recreateStaticGeometry();
}

// One combined mesh.

void Gloam_ShadowManagerMesh::registerGeometry(Ref<Gloam_ShadowSimple> shadow)
{
    if (shadow->shadowMaterial != shadowMaterial) {
        // Only a report: the shadow is still added, and is drawn with this mesh's material.
        ULogFile::sharedInstance().LogError("Shadow did not have the same material");
    }
    shadows.push_back(shadow);
    // The shadow remembers its place in the list, which lets `removeShadow` find it without a
    // search.
    shadow->Bind(this, static_cast<int32_t>(shadows.size()) - 1);
}

void Gloam_ShadowManagerMesh::removeShadow(Ref<Gloam_ShadowSimple> shadow)
{
    // Unbinds the shadow on every way out, the early return included. It also has to run after the
    // swap below: removing the last entry first tells that shadow its own index again, and the
    // unbinding then clears it.
    struct Unbind {
        ~Unbind()
        {
            if (shadow) {
                shadow->Unbind();
            }
        }
        Ref<Gloam_ShadowSimple> shadow;
    } unbind{shadow};
    int32_t index = -1;
    if (shadows.empty() || !shadow || !shadow->IsUsedBy(this, index)) {
        return;
    }
    // The remembered index is checked against the list because a dynamic mesh empties its list
    // after a build without telling the shadows. When it holds, the last entry fills the gap:
    // removing A from A, B, C leaves C, B, and C is told index 0. Order is not kept.
    if (index >= 0 && index < static_cast<int32_t>(shadows.size()) && shadows[static_cast<size_t>(index)] == shadow) {
        shadows[static_cast<size_t>(index)] = shadows.back();
        if (shadows[static_cast<size_t>(index)]) {
            shadows[static_cast<size_t>(index)]->SetOwnerListIndex(index);
        }
        shadows.pop_back();
    } else {
        std::erase(shadows, shadow);
    }
}

void Gloam_ShadowManagerMesh::OnFirstFrame()
{
    if (isStatic) {
        _CreateGeometry();
    }
}

void Gloam_ShadowManagerMesh::OnLateFrame()
{
    if (!isStatic) {
        _CreateGeometry();
    }
}

// `_mesh` is one of these two, so it needs no destruction of its own.
void Gloam_ShadowManagerMesh::OnTeardown()
{
    EngineUtils::DestroyObject(std::exchange(_mesh1, nullptr));
    EngineUtils::DestroyObject(std::exchange(_mesh2, nullptr));
}

// Alternates between two meshes, so the one shown since the last build is not the one being
// rewritten. The first call uses `_mesh1`, the second `_mesh2`, the third `_mesh1` again, cleared.
Ref<Mesh> Gloam_ShadowManagerMesh::_GetMesh()
{
    const bool wasSet = pingPong;
    pingPong = !pingPong;
    Ref<Mesh>& slot = wasSet ? _mesh2 : _mesh1;
    if (!slot) {
        slot = Create<Mesh>();
        slot->SetName("shadow mesh");
    } else {
        slot->Clear();
    }
    return slot;
}

void Gloam_ShadowManagerMesh::_CreateGeometry()
{
    const int32_t n = static_cast<int32_t>(shadows.size());
    numShadows = n;
    _mesh = _GetMesh();
    _filter = sceneObject()->GetOrAddComponent<MeshFilter>();
    if (!_ren) {
        _ren = sceneObject()->GetComponent<MeshRenderer>();
        if (!_ren) {
            _ren = sceneObject()->AddComponent<MeshRenderer>();
            _ren->SetSharedMaterial(shadowMaterial);
        }
    }
    if (n > kMostShadows) {
        // The filter still holds the mesh of an earlier build here; emptying it keeps old shadows
        // from staying on screen.
        if (_filter->mesh()) {
            _filter->mesh()->Clear();
        }
        ULogFile::sharedInstance().LogError("Too many shadows. limit is {0}", kMostShadows);
        return;
    }

    const auto indexCount = static_cast<size_t>(6 * n);
    // Index space is cut down only when it is over twice the need and also larger than
    // `blockIBGrowSize`, so small swings in the count do not reallocate. With 60 entries, the
    // first condition holds from 4 shadows downwards.
    if (_indices.empty() || _indices.size() < indexCount ||
        (_indices.size() > 2 * indexCount && _indices.size() > static_cast<size_t>(blockIBGrowSize))) {
        _indices.assign(indexCount, 0);
        // The new buffer holds only zeros, so no quad from an earlier build can be relied on.
        _lastIndexUsedCount = 0;
    }
    // Each shadow takes four vertices, after vertex 0, which is held back for filler triangles:
    // two shadows need 9 vertices and 12 indices.
    const auto need = static_cast<size_t>(4 * n + 1);
    if (_verts.empty() || _verts.size() < need ||
        (_verts.size() >= 129 && need < _verts.size() - static_cast<size_t>(blockGrowSize))) {
        // Goes to the next whole block above the need, even when the need is an exact multiple,
        // and then up to a power of two.
        const size_t blocks = need / blockGrowSize * blockGrowSize + blockGrowSize;
        const size_t size = std::bit_ceil(blocks + 1);
        _verts.assign(size, Vector3::Zero());
        _uvs.assign(size, Vector2::Zero());
        _lastUVUsedCount = 0;
    }

    // Without a main camera these keep their starting values, and the build yields filler only.
    int32_t v = 1;
    int32_t t = 0;
    int32_t removed = 0;
    bool dirty = false;
    if (const Ref<Camera> camera = EngineUtils::mainCamera()) {
        const uint32_t cullingMask = camera->cullingMask();
        for (Ref<Gloam_ShadowSimple>& shadow : shadows) {
            if (IsGone(shadow)) {
                ++removed;
                dirty = true;
                if (shadow) {
                    shadow->Unbind();
                }
                continue;
            }
            const Ref<SceneObject> object = shadow->sceneObject();
            // Tests the bit of the object's layer in the camera's mask: layer 8 is seen when bit 8
            // is set.
            const bool isSeen = object->activeInHierarchy() && (cullingMask >> (object->layer() & 31) & 1) != 0;
            if (shadow->transform()->parent() && !isSeen) {
                shadow->Unbind();
                continue;
            }
            const std::array<Vector3, 4>& corners = shadow->corners();
            std::ranges::copy(corners, _verts.begin() + v);
            // A quad's indices depend only on its position, so those left from the last build are
            // still right, whichever shadow now stands there. The third quad has v = 9 and t = 12
            // and always reads 9, 10, 11, 11, 12, 9. Only positions past the previous count need
            // writing; the same goes for the texture coordinates below.
            if (_lastIndexUsedCount <= t) {
                const auto a = static_cast<uint32_t>(v);
                const std::array<uint32_t, 6> triangles = {a, a + 1, a + 2, a + 2, a + 3, a};
                std::ranges::copy(triangles, _indices.begin() + t);
            }
            if (_lastUVUsedCount <= v) {
                std::ranges::copy(kUVTemplate, _uvs.begin() + v);
            }
            v += 4;
            t += 6;
        }
    }
    _lastUVUsedCount = v;
    // Zeroes what the last build used beyond this one. Going from 5 shadows to 3 clears the
    // indices 18 to 29; without that, two old quads would still be drawn.
    const auto clearEnd = _lastIndexUsedCount == 0 ? _indices.size() : static_cast<size_t>(_lastIndexUsedCount);
    for (size_t i = static_cast<size_t>(t); i < std::min(clearEnd, _indices.size()); ++i) {
        _indices[i] = 0;
    }
    _lastIndexUsedCount = t;

    // Fewer gone entries than this are skipped again at each build. Compacting shifts the
    // survivors, so each is told its new index.
    if (removed >= kCompactAfter && dirty) {
        std::vector<Ref<Gloam_ShadowSimple>> kept;
        for (const Ref<Gloam_ShadowSimple>& shadow : shadows) {
            if (!IsGone(shadow)) {
                shadow->SetOwnerListIndex(static_cast<int32_t>(kept.size()));
                kept.push_back(shadow);
            }
        }
        shadows = std::move(kept);
    }

    if (_verts.size() >= 2) {
        // Unused indices are all 0, so their triangles have three corners in one point and cover
        // nothing. The copy puts that point on the first quad.
        _verts[0] = _verts[1];
        _uvs[0] = _uvs[1];
    }
    // The whole buffer goes to the mesh, spare vertices included; no index refers to those.
    std::vector<Vertex> vertices(_verts.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = {_verts[i], Color32(255, 255, 255, 255), _uvs[i]};
    }
    _mesh->SetVertices(vertices);
    _mesh->SetIndices(_indices);
    _filter->SetMesh(_mesh);

    if (!isStatic) {
        // Whatever registers after this point waits for the next late frame.
        shadows.clear();
    }
}
