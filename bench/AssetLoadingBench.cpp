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
    pool->Despawn(pool->Spawn(*AssetObject::New(prefab, {kTemplate})));
    Measure(state, [&] { pool->Despawn(AssetLoader::LoadPrefabFromPool(kTemplate, pool).second); });
}
BENCHMARK(AssetPooledSpawnAndDespawn);

} // namespace
