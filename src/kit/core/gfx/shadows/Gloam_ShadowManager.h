#pragma once

#include "engine/core/math/Vector.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace Engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
} // namespace Engine

class Gloam_ShadowSimple;
struct Gloam_MeshKey;

/// One combined mesh of blob shadows of one material. Moving shadows register every frame and the mesh is built from
/// them late in the frame, then forgotten; static ones stay registered, and their mesh is built on demand.
class Gloam_ShadowManagerMesh final : public Engine::Behaviour {
    ENGINE_TYPE(Gloam_ShadowManagerMesh, Engine::Behaviour);

public:
    static constexpr int32_t blockGrowSize = 64;
    static constexpr int32_t blockIBGrowSize = 96;
    /// 65000 vertices, four a shadow.
    static constexpr int32_t kMostShadows = 16250;

    int32_t getNumShadows() const { return numShadows; }
    void Reset() { shadows.clear(); }
    void registerGeometry(Engine::Ref<Gloam_ShadowSimple> shadow);
    void removeShadow(Engine::Ref<Gloam_ShadowSimple> shadow);
    void recreateStaticGeometry() { _CreateGeometry(); }
    const std::vector<Engine::Ref<Gloam_ShadowSimple>>& registered() const { return shadows; }
    Engine::Ref<Engine::Mesh> builtMesh() const { return _mesh; }

    Engine::Ref<Engine::Material> shadowMaterial;
    bool isStatic = false;

protected:
    void OnFirstFrame() override;
    void OnLateFrame() override;
    void OnTeardown() override;

private:
    Engine::Ref<Engine::Mesh> _GetMesh();
    void _CreateGeometry();

    int32_t numShadows = 0;
    std::vector<Engine::Ref<Gloam_ShadowSimple>> shadows;
    Engine::Ref<Engine::Mesh> _mesh;
    Engine::Ref<Engine::Mesh> _mesh1;
    Engine::Ref<Engine::Mesh> _mesh2;
    bool pingPong = false;
    Engine::Ref<Engine::MeshFilter> _filter;
    Engine::Ref<Engine::MeshRenderer> _ren;
    std::vector<Engine::Vector3> _verts;
    std::vector<Engine::Vector2> _uvs;
    int32_t _lastUVUsedCount = 0;
    std::vector<uint32_t> _indices;
    int32_t _lastIndexUsedCount = 0;
};

/// The one owner of the combined blob-shadow meshes, found by material: one list for moving shadows and one for
/// static ones. Made on first need under the program root.
class Gloam_ShadowManager final : public Engine::Behaviour {
    ENGINE_TYPE(Gloam_ShadowManager, Engine::Behaviour);

public:
    static constexpr std::string_view ObjectName = "[Gloam_ShadowManager]";

    static Engine::Ref<Gloam_ShadowManager> Manager();
    static bool valid();

    void registerGeometry(Engine::Ref<Gloam_ShadowSimple> shadow, const Gloam_MeshKey& key);
    void unregisterGeometry(Engine::Ref<Gloam_ShadowSimple> shadow, const Gloam_MeshKey* key);
    void RecalculateStaticGeometry(Engine::Ref<Gloam_ShadowSimple> removeShadow);
    void RecalculateStaticGeometry(Engine::Ref<Gloam_ShadowSimple> removeShadow, const Gloam_MeshKey& key);

    const std::vector<Engine::Ref<Gloam_ShadowManagerMesh>>& movingMeshes() const { return shadowMeshes; }
    const std::vector<Engine::Ref<Gloam_ShadowManagerMesh>>& staticMeshes() const { return shadowMeshesStatic; }

protected:
    void OnFirstFrame() override;
    void OnAppQuit() override;

private:
    static int32_t IndexOf(const std::vector<Engine::Ref<Gloam_ShadowManagerMesh>>& meshes,
                           const Engine::Ref<Engine::Material>& material);

    std::vector<Engine::Ref<Gloam_ShadowManagerMesh>> shadowMeshes;
    std::vector<Engine::Ref<Gloam_ShadowManagerMesh>> shadowMeshesStatic;
};
