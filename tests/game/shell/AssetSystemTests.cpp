// The asset system with what only the whole game brings: the classes of every layer that the packed content names, and
// the hooks that the shell fills.
#include "game/assets/AssetSystemSetup.h"
#include "game/shell/BaseMain.h"
#include "game/tools/warmup/MaterialWarmupHelper.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "support/game/AssetTest.h"

using namespace OrvenKit;
using namespace OrvenKit::AssetLoader;

namespace {

using AssetSystem = Testing::AssetTest;

TEST_F(AssetSystem, EveryPackedAssetLoads)
{
    ASSERT_TRUE(AssetSystemSetup::isReady());
    const Shared<AssetBundleManifest> manifest = ABMApi::GetAssetBundleManifest();
    // With an empty manifest the loop below would check nothing and still pass.
    ASSERT_FALSE(manifest->allAssets().empty());
    for (const std::string& path : manifest->allAssets()) {
        const HandleRef<AssetObject> record = Load(path, &TypeOf<Object>());
        // A level passes without a loaded object, while any other asset needs both a record and an
        // object in it.
        EXPECT_TRUE(ClassifyAsset(path) == AssetType::Level || (record && record->obj())) << path;
    }
    EXPECT_TRUE(LoadPrefab("Default/UI/EventSystem")->instance());
}

TEST_F(AssetSystem, TheGameWarmsATemplatePoolThroughTheHookThatItFills)
{
    // A template with one mesh and its own material, so that warming it has something to render.
    RestartWithContent({{"templates/test_plank.lua", R"(use "objects"
        asset("Prefab/test/Plank.mat", data "Material" {shaderName = "Builtin/Plain"})
        template("Prefab/test/plank", node "plank" {component "MeshRenderer" {material = "Prefab/test/Plank.mat"}}))"}});
    TansyGame::BaseMain::InstallPoolHooks();
    const Ref<TansyGame::MaterialWarmupHelper> helper = TansyGame::MaterialWarmupHelper::sharedInstance();
    const Ref<SpawnPool> pool = SceneObjectPool::sharedInstance()->GetPool(PoolName::Default);
    // Taking the template out once and giving it back creates its prefab pool, which is
    // dereferenced below.
    pool->Despawn(LoadPrefabFromPool("Prefab/test/plank", pool).second);
    // Counted after the spawn, so whatever was rendered up to here does not matter and only the
    // differences are checked.
    const int32_t rendered = helper->renderCount();

    PrefabPool& planks = *pool->GetPrefabPool("Prefab/test/plank");
    // The hook is called directly. The first call adds exactly one render, so the spawn above had
    // not warmed this template yet; the second call adds none.
    PrefabPool::hooks().onWarmup(planks);
    EXPECT_EQ(helper->renderCount(), rendered + 1);
    PrefabPool::hooks().onWarmup(planks);
    EXPECT_EQ(helper->renderCount(), rendered + 1) << "a template is warmed once";
}

} // namespace
