#include "engine/render/materials/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "objects/materials/GOU_MaterialCache.h"
#include "support/kit/KitTest.h"

using namespace Engine;
using namespace GOUtility;

namespace {

class MaterialCaching : public Testing::KitTest {
protected:
    MaterialCaching()
    {
        object->SetActive(false);
        cache = object->AddComponent<GOU_MaterialCache>();
    }

    /// A renderer with these authored materials, bound to the cache with one pair per slot.
    Ref<MeshRenderer> Bind(std::vector<Ref<Material>> materials)
    {
        const Ref<MeshRenderer> renderer =
            SceneObject::Create("renderer", object->transform())->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials(materials);
        MaterialBinding binding;
        binding.renderer = renderer;
        binding.materials.count = static_cast<int32_t>(materials.size());
        for (size_t i = 0; i < materials.size(); ++i) {
            (i == 0 ? binding.materials.first : binding.materials.extras.emplace_back()) =
                MaterialPair(static_cast<int32_t>(i), true, materials[i]);
        }
        cache->m_materialBindings.push_back(binding);
        return renderer;
    }

    void Wake()
    {
        object->SetActive(true);
        cache->m_onRendererMaterialChanged.listeners.Add(
            [this](Ref<Renderer>, Ref<Material>, Ref<Material>, int32_t slot) { changes.push_back(slot); });
    }

    Ref<Material> red = Create<Material>();
    Ref<Material> blue = Create<Material>();
    Ref<Material> green = Create<Material>();
    Ref<SceneObject> object = SceneObject::Create("door");
    Ref<GOU_MaterialCache> cache;
    std::vector<int32_t> changes;
};

TEST_F(MaterialCaching, MakesAnInstanceOnlyWhenForcedAndOnce)
{
    const Ref<MeshRenderer> renderer = Bind({red});
    Wake();
    EXPECT_FALSE(cache->GetMaterialInstance(renderer, false, 0));
    EXPECT_TRUE(changes.empty());

    const Ref<Material> instance = cache->GetMaterialInstance(renderer, true, 0);
    ASSERT_TRUE(instance);
    EXPECT_NE(instance, red);
    EXPECT_EQ(renderer->sharedMaterial(), instance);
    EXPECT_EQ(cache->GetMaterialInstance(renderer, true, 0), instance);
    EXPECT_EQ(changes, (std::vector{0})) << "one event";
    EXPECT_FALSE(cache->GetMaterialInstance(1, true, 0)) << "no binding at the list's end";

    DestroyNow(cache);
    EXPECT_EQ(renderer->sharedMaterial(), red) << "teardown puts the authored material back";
    EXPECT_FALSE(instance);
}

TEST_F(MaterialCaching, SourcesChangeOnlyWithoutInstancesAndOnePairAtATime)
{
    const Ref<MeshRenderer> renderer = Bind({red, red});
    Wake();
    cache->GetMaterialInstance(renderer, true, 1);
    EXPECT_FALSE(cache->AssignNewSourceMaterialAsset(blue, renderer, -1, -1)) << "an instance is live";
    cache->UnloadAll(false);

    EXPECT_TRUE(cache->AssignNewSourceMaterialAsset(blue, renderer, -1, -1));
    EXPECT_EQ(cache->bindings()[0].materials.first.source, blue);
    EXPECT_EQ(cache->bindings()[0].materials.extras[0].source, red) << "only the first pair that differs";

    EXPECT_TRUE(cache->AssignNewSourceMaterialAsset(blue, renderer, 1, -1));
    cache->GetMaterialInstance(renderer, true, 1);
    cache->RevertAllMaterialInstanceForRenderer(renderer, 1, true);
    EXPECT_EQ(cache->bindings()[0].materials.extras[0].source, red) << "restored with the extras";
    EXPECT_EQ(cache->bindings()[0].materials.first.source, blue) << "the first slot is not slot 1";
}

TEST_F(MaterialCaching, TheMaskCountsBindingThirtyOne)
{
    std::vector<Ref<MeshRenderer>> renderers;
    for (int32_t i = 0; i < 32; ++i) {
        renderers.push_back(Bind({red}));
    }
    Wake();
    const Ref<Material> instance = cache->GetMaterialInstance(31, true, 0);
    EXPECT_NE(cache->dirtyMask(), 0);
    cache->ClearAllClonedMaterials(false);
    EXPECT_FALSE(instance);
    EXPECT_EQ(renderers[31]->sharedMaterial(), red);
}

TEST_F(MaterialCaching, ASwitcherAppliesGroupsByNameAndReverts)
{
    const Ref<MeshRenderer> renderer = Bind({red, red});
    const Ref<GOU_MaterialSwitcher> switcher = object->AddComponent<GOU_MaterialSwitcher>();
    switcher->m_switchGroups = {{"Blue", {{renderer, blue, 0}}},
                                {"Green", {{renderer, green, 1}, {renderer, nullptr, 0}}}};
    Wake();
    EXPECT_EQ(switcher->DoMaterialSwitch("bLUE"), 1);
    EXPECT_EQ(renderer->sharedMaterials()[0], blue);
    EXPECT_EQ(switcher->curGroup(), "Blue");

    EXPECT_EQ(switcher->Revert(), 1);
    EXPECT_EQ(renderer->sharedMaterials()[0], red);
    EXPECT_EQ(switcher->curGroup(), "");

    EXPECT_EQ(switcher->DoMaterialSwitch(""), 1) << "the first group";
    EXPECT_EQ(switcher->DoMaterialSwitch("Green"), 2);
    EXPECT_EQ(renderer->sharedMaterials()[1], green);
    EXPECT_EQ(renderer->sharedMaterials()[0], blue) << "no material: the source goes back, the picture stays";
    EXPECT_EQ(cache->bindings()[0].materials.first.source, red);
    EXPECT_EQ(switcher->DoMaterialSwitch("Purple"), 0);
}

} // namespace
