/*
 * Checks how the warm-up helper packs renderer records into camera renders, which records count as
 * one combination, and how records are gathered from a scene. The helper is a shared instance, so
 * the tests watch it from outside: a callback on its camera's onPreCull event samples the
 * renderers at each render, since they are off again once the batch returns. Records are built by
 * hand for RunBatch, or come from scene objects through CollectRendererInfo and
 * WarmupCurrentScene.
 */
#include "engine/render/cameras/Camera.h"
#include "engine/render/materials/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "game/tools/warmup/MaterialWarmupHelper.h"
#include "objects/materials/SceneObjectCache.h"
#include "support/kit/KitTest.h"

namespace TansyGame {
namespace {

using Record = MaterialWarmupHelper::RendererInfo;

class MaterialWarmup : public Testing::KitTest {
protected:
    // The render counts asserted below are absolute, such as 2 after the first batch, so the tests
    // that check them need a helper that has not rendered yet.
    MaterialWarmup() { RestartWithPackage({{"Global.cfg", "{}"}}); }

    // Each record gets a material of its own, so no two fold into one combination and count is
    // also the number of renderers needed.
    static std::vector<Record> Distinct(int32_t count)
    {
        std::vector<Record> records;
        for (int32_t i = 0; i < count; ++i) {
            records.push_back({.material = Engine::Create<Material>()});
        }
        return records;
    }

    /// Which warm-up renderers are on at each render.
    std::vector<std::vector<bool>> RendersOf(std::vector<Record> records, bool forTemplate = true)
    {
        const Ref<MaterialWarmupHelper> helper = MaterialWarmupHelper::sharedInstance();
        std::vector<std::vector<bool>> renders;
        // The callback refers to locals of this function, so the subscription must not outlast the
        // call.
        const Engine::Subscription watch = helper->camera()->onPreCull.Subscribe([&] {
            std::vector<bool>& on = renders.emplace_back();
            for (const Ref<MeshRenderer>& renderer : helper->renderers()) {
                on.push_back(renderer->enabled());
            }
        });
        helper->RunBatch(records, forTemplate);
        // A batch must leave each renderer off and without a material, or the leftovers would
        // carry over into the next batch.
        for (const Ref<MeshRenderer>& renderer : helper->renderers()) {
            EXPECT_FALSE(renderer->enabled() || renderer->sharedMaterial());
        }
        return renders;
    }
};

TEST_F(MaterialWarmup, SixtyFourCombinationsShareOneRender)
{
    const Ref<MaterialWarmupHelper> helper = MaterialWarmupHelper::sharedInstance();
    ASSERT_EQ(helper->renderers().size(), 64U);
    EXPECT_FALSE(helper->camera()->enabled());

    const std::vector<std::vector<bool>> renders = RendersOf(Distinct(65));
    ASSERT_EQ(renders.size(), 2U);
    EXPECT_EQ(std::ranges::count(renders[0], true), 64);
    // The 65th takes the first renderer, and the rest stand down for the second render.
    EXPECT_TRUE(renders[1][0]);
    EXPECT_EQ(std::ranges::count(renders[1], true), 1);
    EXPECT_EQ(helper->renderCount(), 2);

    // Exactly 64 records fill one render and must not start an empty second one.
    EXPECT_EQ(RendersOf(Distinct(64)).size(), 1U);
    // Three records take renderers 0 to 2; 3 to 63 must be off even though the previous batch used
    // them.
    std::vector<bool> firstThree(64, false);
    std::fill_n(firstThree.begin(), 3, true);
    EXPECT_EQ(RendersOf(Distinct(3)).back(), firstThree);
}

TEST_F(MaterialWarmup, ACombinationIsItsMaterialAndItsLightingSettings)
{
    const Ref<Material> shared = Engine::Create<Material>();
    std::vector<Record> same = {{.material = shared}, {.material = shared}};
    // Folding works within one batch only: shared is drawn here and again in the batches below.
    EXPECT_EQ(std::ranges::count(RendersOf(same).front(), true), 1);
    std::vector<Record> shadows = {{.material = shared},
                                   {.material = shared, .shadowCastingMode = ShadowCastingMode::On}};
    EXPECT_EQ(std::ranges::count(RendersOf(shadows).front(), true), 2);

    // A template is drawn without its lightmaps, so two maps of one material are one combination there.
    std::vector<Record> lightmaps = {{.material = shared, .lightmapIndex = 0},
                                     {.material = shared, .lightmapIndex = 3}};
    EXPECT_EQ(std::ranges::count(RendersOf(lightmaps, true).front(), true), 1);
    EXPECT_EQ(std::ranges::count(RendersOf(lightmaps, false).front(), true), 2);

    // A lightmapped renderer gives nothing; another gives a record for each material slot, empty ones included.
    const auto renderer = SceneObject::Create("Rock")->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({shared, nullptr});
    std::vector<Ref<Material>> mats;
    std::vector<Record> records;
    MaterialWarmupHelper::CollectRendererInfo(renderer, mats, records);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].material, shared);
    EXPECT_EQ(records[0].lightmapIndex, 0);
    renderer->lightmapIndex = 2;
    // Records are appended, not replaced: the lightmapped renderer adds nothing and the two from
    // the first call stay, so the size is 2 and not 0.
    MaterialWarmupHelper::CollectRendererInfo(renderer, mats, records);
    EXPECT_EQ(records.size(), 2U);
}

TEST_F(MaterialWarmup, ASceneIsWarmedOnce)
{
    const Ref<Material> material = Engine::Create<Material>();
    const Ref<Scene> scene = Engine::Scenes::Load("Level1", "Scenes/Level1", Engine::SceneLoadMode::Additive);
    Engine::Scenes::SetActive(scene);
    // This root has no cache component, so it is found by the "SceneRoot" in its name.
    const Ref<SceneObject> root = SceneObject::Create("Level1_SceneRoot");
    root->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    scene->Adopt(root);
    const Ref<MaterialWarmupHelper> helper = MaterialWarmupHelper::sharedInstance();
    helper->WarmupCurrentScene();
    EXPECT_EQ(helper->renderCount(), 1);
    // The same scene is still active, so the second call must find it already done and add no
    // render.
    helper->WarmupCurrentScene();
    EXPECT_EQ(helper->renderCount(), 1);
}

TEST_F(MaterialWarmup, ASceneCachesRootComesFirstAndItsSwitchedSlotsWarmTheirOtherMaterial)
{
    const Ref<Material> day = Engine::Create<Material>();
    const Ref<Material> night = Engine::Create<Material>();
    const Ref<Material> faded = Engine::Create<Material>();
    const Ref<Material> solid = Engine::Create<Material>();
    const Ref<Scene> scene = Engine::Scenes::Load("Level2", "Scenes/Level2", Engine::SceneLoadMode::Additive);
    Engine::Scenes::SetActive(scene);
    const Ref<SceneObject> root = SceneObject::Create("level");
    const Ref<MeshRenderer> ground = root->AddComponent<MeshRenderer>();
    ground->SetSharedMaterials({day, solid});
    const Ref<GOUtility::SceneObjectCache> cache = root->AddComponent<GOUtility::SceneObjectCache>();
    // The ground has two slots. Slot 0 holds day, so its entry adds night; slot 5 does not exist
    // and adds no draw.
    cache->m_variantMaterials = {{ground, 0, day, night, false}, {ground, 5, day, night, false}};
    // Slot 1 holds solid, so the first entry adds faded. The second brings no further draw: both
    // its materials are already among the four expected.
    cache->m_graphicOccluders = {{ground, 1, faded, solid, true}, {ground, 0, faded, solid, false}};
    scene->Adopt(root);

    const Ref<MaterialWarmupHelper> helper = MaterialWarmupHelper::sharedInstance();
    std::vector<Ref<Material>> drawn;
    const Engine::Subscription watch = helper->camera()->onPreCull.Subscribe([&] {
        for (const Ref<MeshRenderer>& renderer : helper->renderers()) {
            if (renderer->enabled()) {
                drawn.push_back(renderer->sharedMaterial());
            }
        }
    });
    helper->WarmupCurrentScene();
    EXPECT_EQ(drawn, (std::vector<Ref<Material>>{day, solid, night, faded}))
        << "a root without \"SceneRoot\" in its name is found through its cache";
}

} // namespace
} // namespace TansyGame
