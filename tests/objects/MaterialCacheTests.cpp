/*
 * Checks how a cache swaps a renderer's authored materials for instances of its own, marks the
 * bindings it touched, and puts sources or authored materials back, and how a switcher applies
 * named groups through it. The fixture builds the cache on an inactive object. A test calls Bind
 * for its renderers first and Wake after that, so that the bindings are in place when the cache
 * wakes. From Wake on, material changes reach the changes list through the cache's event.
 */
#include "engine/core/math/Color.h"
#include "engine/render/materials/Material.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "objects/materials/GOU_MaterialCache.h"
#include "support/kit/KitTest.h"

#include <vector>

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
        // The first pair lives in its own field and the rest in extras, so pair i above zero is
        // extras[i - 1]. For {red, red}, first names slot 0 and extras[0] names slot 1. The
        // conditional evaluates one branch, so emplace_back does not run for i = 0.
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
    // The second forced request finds the live instance and returns it, so no second event is
    // raised and changes keeps its one entry for slot 0.
    EXPECT_EQ(cache->GetMaterialInstance(renderer, true, 0), instance);
    EXPECT_EQ(changes, (std::vector{0})) << "one event";
    // This overload takes a binding's index instead of a renderer. One binding exists, so index 1
    // is just past the end and must yield nothing even when forced.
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

    // The first pair is blue already, so slot 1 is named to give the other pair the new source
    // before its instance is made and reverted.
    EXPECT_TRUE(cache->AssignNewSourceMaterialAsset(blue, renderer, 1, -1));
    cache->GetMaterialInstance(renderer, true, 1);
    cache->RevertAllMaterialInstanceForRenderer(renderer, 1, true);
    EXPECT_EQ(cache->bindings()[0].materials.extras[0].source, red) << "restored with the extras";
    EXPECT_EQ(cache->bindings()[0].materials.first.source, blue) << "the first slot is not slot 1";
}

TEST_F(MaterialCaching, TheMaskCountsBindingThirtyOne)
{
    std::vector<Ref<MeshRenderer>> renderers;
    // Thirty-two bindings have indices 0 to 31, so the last one needs the top bit of a 32-bit
    // mask. The check below compares with zero by inequality, because a signed reading of that bit
    // would be negative.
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
    // The switcher gets no cache assigned here, so it has to work with the one on its own object.
    const Ref<GOU_MaterialSwitcher> switcher = object->AddComponent<GOU_MaterialSwitcher>();
    switcher->m_switchGroups = {{"Blue", {{renderer, blue, 0}}},
                                {"Green", {{renderer, green, 1}, {renderer, nullptr, 0}}}};
    Wake();
    // The name matches whatever its case, and curGroup then gives the authored spelling rather
    // than the one asked for. The result counts the values applied: one for Blue, two for Green,
    // none for Purple, which no group bears.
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

TEST_F(MaterialCaching, AnInstanceLetGoShowsItsSourceAndARestoreTheAuthoredMaterialEvenWithoutOne)
{
    const Ref<MeshRenderer> renderer = Bind({red});
    Wake();
    ASSERT_TRUE(cache->AssignNewSourceMaterialAsset(blue, renderer, 0, -1));
    ASSERT_TRUE(cache->GetMaterialInstance(renderer, true, 0));
    // Without a restore the source stays blue, so the slot falls back to blue although red was
    // authored. With a restore, further down, both the slot and the source return to red.
    cache->RevertAllMaterialInstanceForRenderer(renderer, 0, false);
    EXPECT_EQ(renderer->sharedMaterial(), blue) << "let go, the slot shows the source";

    cache->GetMaterialInstance(renderer, true, 0);
    cache->RevertAllMaterialInstanceForRenderer(renderer, 0, true);
    EXPECT_EQ(renderer->sharedMaterial(), red);
    EXPECT_EQ(cache->bindings()[0].materials.first.source, red) << "a restore takes the source back too";

    // Placed by hand, without an instance: nothing is dirty, and a restore still puts the authored one back.
    cache->RawSetSharedMaterialToRenderer(renderer, green, 0);
    ASSERT_EQ(cache->dirtyMask(), 0);
    cache->UnloadAll(true);
    EXPECT_EQ(renderer->sharedMaterial(), red);
}

TEST_F(MaterialCaching, CloningAllMakesFreshCopiesOfTheSourcesAndPassesOverAnEmptyBinding)
{
    const Ref<MeshRenderer> renderer = Bind({red});
    const Ref<MeshRenderer> bare = Bind({blue});
    // The first pair still holds blue. The count alone makes the binding empty, so cloning must go
    // by the count and not by whether a pair is filled.
    cache->m_materialBindings.back().materials.count = 0;
    Wake();
    red->SetColor(PropertyIdOf("_Color"), Color(1, 0, 0, 1));
    const Ref<Material> faded = cache->GetMaterialInstance(renderer, true, 0);
    // Halving the alpha of the copy tells the two possible origins apart: a clone of the old copy
    // would show 0.5, a clone of the source shows 1.
    faded->SetColor(PropertyIdOf("_Color"), Color(1, 0, 0, 0.5f));
    cache->CloneAllSourceMaterials();
    EXPECT_FALSE(faded) << "the earlier copy is let go";
    ASSERT_NE(renderer->sharedMaterial(), red);
    EXPECT_EQ(renderer->sharedMaterial()->GetColor(PropertyIdOf("_Color")), Color(1, 0, 0, 1));
    EXPECT_EQ(bare->sharedMaterial(), blue) << "a binding of no materials";
}

TEST_F(MaterialCaching, TheMaskKeepsABitForEachBindingDirtyAndASlotPastTheRenderersIsNoInstance)
{
    const Ref<MeshRenderer> first = Bind({red});
    const Ref<MeshRenderer> second = Bind({red});
    // The pair now points at slot 1 of a renderer whose list has one entry, so the cache can find
    // the pair but has no slot to place an instance in.
    cache->m_materialBindings.back().materials.first.index = 1;
    Wake();
    EXPECT_FALSE(cache->GetMaterialInstance(second, true, 1)) << "the renderer has one slot";
    cache->RawSetSharedMaterialToRenderer(second, blue, 1);
    EXPECT_EQ(second->sharedMaterials().size(), 1u);
    EXPECT_EQ(second->sharedMaterial(), red);
    EXPECT_EQ(cache->dirtyMask(), 2) << "a first slot that was tried counts";

    // Bit i stands for binding i. The failed try on the second binding left bit 1, which is 2; an
    // instance for the first adds 1 and makes 3; reverting the first clears bit 0 and leaves 2.
    cache->GetMaterialInstance(first, true, 0);
    EXPECT_EQ(cache->dirtyMask(), 3);
    cache->m_materialBindings.back().materials.first.index = 0;
    cache->GetMaterialInstance(second, true, 0);
    cache->RevertAllMaterialInstanceForRenderer(first, 0, false);
    EXPECT_EQ(cache->dirtyMask(), 2) << "the other binding's bit stays";
}

TEST_F(MaterialCaching, ASwitcherNamesOnlyAGroupItAppliedAndSwitchesOnWakingOnlyWhenAsked)
{
    const Ref<MeshRenderer> renderer = Bind({red, red});
    const Ref<MeshRenderer> unbound = SceneObject::Create("loose")->AddComponent<MeshRenderer>();
    unbound->SetSharedMaterials({red});
    // Builds a switcher on a holder that stays inactive until the fields are set, since the
    // default group is applied during activation if m_switchOnAwake asks for it.
    const auto switcher = [&](bool onAwake) {
        const Ref<SceneObject> holder = SceneObject::Create("switcher");
        holder->SetActive(false);
        const Ref<GOU_MaterialSwitcher> made = holder->AddComponent<GOU_MaterialSwitcher>();
        made->m_materialCache = cache;
        // Neither value of Stray can be applied: one renderer has no binding in the cache, and the
        // other value names slot -1.
        made->m_switchGroups = {{"Blue", {{renderer, blue, 0}}},
                                {"Stray", {{unbound, blue, 0}, {renderer, green, -1}}}};
        made->m_defaultGroup = "Blue";
        made->m_switchOnAwake = onAwake;
        holder->SetActive(true);
        return made;
    };
    Wake();
    const Ref<GOU_MaterialSwitcher> idle = switcher(false);
    EXPECT_EQ(renderer->sharedMaterials()[0], red) << "not asked to switch on waking";
    EXPECT_EQ(idle->DoMaterialSwitch("Stray"), 0);
    EXPECT_EQ(idle->curGroup(), "") << "nothing applied: no group is current";
    EXPECT_EQ(renderer->sharedMaterials()[0], red) << "a value without a slot is passed over";
    EXPECT_EQ(renderer->sharedMaterials()[1], red);

    const Ref<GOU_MaterialSwitcher> eager = switcher(true);
    EXPECT_EQ(renderer->sharedMaterials()[0], blue);
    EXPECT_EQ(eager->curGroup(), "Blue");
}

TEST_F(MaterialCaching, AnAuthoredSourceStaysASlotIsFoundByItsIndexAndASwitchedOffPairIsLeftAlone)
{
    const Ref<MeshRenderer> renderer = Bind({red, green});
    // A reference into the vector of bindings. It stays valid as long as no further Bind grows
    // that vector.
    MaterialGroup& pairs = cache->m_materialBindings.back().materials;
    // The pairs name their slots the other way round, and the second is authored from another source.
    pairs.first.index = 1;
    pairs.first.original = green;
    pairs.first.source = green;
    pairs.extras[0].index = 0;
    pairs.extras[0].original = red;
    pairs.extras[0].source = blue;
    Wake();
    EXPECT_EQ(pairs.extras[0].source, blue) << "an authored source is kept";
    // The request is by slot number. Slot 0 belongs to extras[0] here, so taking pairs by position
    // would have replaced green in slot 1.
    ASSERT_TRUE(cache->GetMaterialInstance(renderer, true, 0));
    EXPECT_EQ(renderer->sharedMaterials()[1], green) << "slot 0's pair, not the first";
    EXPECT_NE(renderer->sharedMaterials()[0], red);

    cache->UnloadAll(true);
    pairs.first.enabled = false;
    cache->GetAllMaterialInstanceForRenderer(renderer, true);
    EXPECT_EQ(renderer->sharedMaterials()[1], green) << "a switched-off pair gets no instance";
    changes.clear();
    cache->RawSetSharedMaterialToRenderer(renderer, green, 1);
    EXPECT_TRUE(changes.empty()) << "placing what is there already tells nothing";
}

} // namespace
