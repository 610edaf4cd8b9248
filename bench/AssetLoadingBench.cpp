/*
 * Times three things: loading a texture that is already cached, spawning and despawning a pooled
 * object by path, and the activation and messages of such an object alone. Each benchmark sets up
 * its assets under its own `TestRun`, then hands one step to `Measure`, which warms it up and
 * times it. A step has to undo what it did, by freeing, despawning or deactivating, so that the
 * iterations start alike.
 */
#include "Allocations.h"
#include "engine/render/textures/Texture.h"
#include "kit/core/assets/caches/AssetManager.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "support/game/AssetTest.h"

using namespace OrvenKit;

namespace {

constexpr std::string_view kTexture = "Assets/Resources/UI/Atlas/Item.png";
constexpr std::string_view kTemplate = "Prefab/role/monster/bench";

template <class Step>
void Measure(benchmark::State& state, Step step)
{
    // Two untimed runs bear the costs of first use; the counter is made after them, so neither its
    // count nor the time includes them.
    step();
    step();
    const AllocationCounter allocations(state);
    for (auto _ : state) {
        step();
    }
}

void AssetCachedLoad(benchmark::State& state)
{
    Testing::TestRun run;
    Testing::RestartWithAssets(run);
    Measure(state, [&] {
        // A failure in an untimed run skips the benchmark before its loop starts.
        HandleRef<IAssetHandle> handle = AssetManager::sharedInstance().Load(kTexture, &TypeOf<Texture>());
        if (!handle->asset()) {
            state.SkipWithError("The texture did not load.");
        }
        AssetHandleHelper::Free(handle);
    });
}
BENCHMARK(AssetCachedLoad);

/// By path, as the game spawns; the template is a node with one child.
void AssetPooledSpawnAndDespawn(benchmark::State& state)
{
    Testing::TestRun run;
    Testing::RestartWithAssets(run);
    const Ref<SpawnPool> pool = SceneObjectPool::sharedInstance()->GetPool(PoolName::Default);
    const Ref<SceneObject> prefab = SceneObject::CreateTemplate("monster");
    SceneObject::Create("body", prefab->transform());
    // Shows the pool the template under the very path that the timed step asks for.
    pool->Despawn(pool->Spawn(*AssetObject::New(prefab, {kTemplate})));
    Measure(state, [&] { pool->Despawn(AssetLoader::LoadPrefabFromPool(kTemplate, pool).second); });
}
BENCHMARK(AssetPooledSpawnAndDespawn);

/// What the template's own activation and messages cost in the spawn and despawn above, for comparison.
void AssetPooledInstanceCallbacks(benchmark::State& state)
{
    Testing::TestRun run;
    Testing::RestartWithAssets(run);
    const Ref<SpawnPool> pool = SceneObjectPool::sharedInstance()->GetPool(PoolName::Default);
    const Ref<SceneObject> prefab = SceneObject::CreateTemplate("monster");
    SceneObject::Create("body", prefab->transform());
    const Ref<Transform> instance = pool->Spawn(*AssetObject::New(prefab, {kTemplate}));
    pool->Despawn(instance);
    const Ref<SceneObject> object = instance->sceneObject();
    Measure(state, [&] {
        // The step ends with the object inactive, so the next run's `SetActive(true)` is a real
        // change again.
        object->SetActive(true);
        object->BroadcastMessage("OnSpawned");
        object->BroadcastMessage("OnDespawned");
        object->SetActive(false);
    });
}
BENCHMARK(AssetPooledInstanceCallbacks);

} // namespace
