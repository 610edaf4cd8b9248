/*
 * Checks how a cache on a scene's root switches materials and visibility for the renderers below
 * it. Material bindings either replace a renderer's shared slot or change the renderer's own copy
 * of the material, and the shadow and reflection lists are built from such bindings. Hiding works
 * on two lists, static and dynamic, which are split by where a light map holder sits in the
 * hierarchy. Live caches are also kept in a static list, so destroying a root changes what the
 * static lookups return. The fixture supplies one root with its cache, and the tests hang
 * renderers below it.
 */
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/lighting/LightmapSavedData.h"
#include "objects/materials/SceneObjectCache.h"
#include "support/kit/KitTest.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;
using namespace GOUtility;

namespace {

// Declaring _ShadowType is what makes a material eligible for SetShadowType; the fixture's
// `plain`, made without this shader, is refused.
const std::string kScenery = R"(@name Test/Scenery
@property float _ShadowType 0
@fragment
void main()
{
    outColor = vec4(1.0);
}
)";

// Holds the three properties the planar reflector test follows. The numeric ones default to 0, so
// any other value found on a renderer's copy must have been carried over.
const std::string kMirror = R"(@name Test/Mirror
@property float _PlaneReflection 0
@property float _RefIntensity 0
@property sampler2D _BumpMap
@fragment
void main()
{
    outColor = vec4(1.0);
}
)";

// Members are built in the order they are declared, so `root` has to stand before `cache`, which
// is added to it.
class SceneObjectCaches : public Testing::KitTest {
protected:
    // The number of materials passed is the number of slots the renderer gets. The renderer sits
    // on a new child, so it is found by a cache on the parent or higher up.
    Ref<SpriteRenderer> RendererUnder(Ref<SceneObject> parent, std::vector<Ref<Material>> materials)
    {
        const Ref<SpriteRenderer> renderer =
            SceneObject::Create("piece", parent->transform())->AddComponent<SpriteRenderer>();
        renderer->SetSharedMaterials(std::move(materials));
        return renderer;
    }

    Ref<Material> scenery = Create<Material>(Shader::FromText(kScenery));
    Ref<Material> plain = Create<Material>();
    Ref<Material> other = Create<Material>();
    Ref<SceneObject> root = SceneObject::Create("SceneRoot");
    Ref<SceneObjectCache> cache = root->AddComponent<SceneObjectCache>();
};

TEST_F(SceneObjectCaches, ABindingSwitchesOnlyAnExistingSlotToAPresentMaterial)
{
    const Ref<SpriteRenderer> single = RendererUnder(root, {plain});
    const Ref<SpriteRenderer> pair = RendererUnder(root, {plain, plain});
    struct Case {
        const char* what;
        MaterialDynamicBinding binding;
        bool enable;
        bool switched;
        std::vector<Ref<Material>> after;
    };
    // A binding reads as renderer, slot, material when off, material when on, and whether it is
    // laid over the slot instead of replacing it. Slots count from 0, so for two slots the index 2
    // is already out of range. Refused bindings must leave the slots as they were, which `after`
    // spells out.
    const std::vector<Case> cases = {
        {"one slot, on", {single, 0, plain, other, false}, true, true, {other}},
        {"one slot, off", {single, 0, other, plain, false}, false, true, {other}},
        {"second of two", {pair, 1, plain, other, false}, true, true, {plain, other}},
        {"slot at the count", {pair, 2, plain, other, false}, true, false, {plain, plain}},
        {"negative slot", {pair, -1, plain, other, false}, true, false, {plain, plain}},
        {"no target", {single, 0, plain, nullptr, false}, true, false, {plain}},
        {"no renderer", {nullptr, 0, plain, other, false}, true, false, {}},
    };
    for (const Case& c : cases) {
        // Earlier cases leave switched slots behind, so both renderers start afresh for each case.
        single->SetSharedMaterials({plain});
        pair->SetSharedMaterials({plain, plain});
        EXPECT_EQ(SceneObjectCache::ActiveMaterialDynamicBinding(c.binding, c.enable, nullptr), c.switched) << c.what;
        // The case without a renderer has no slots to read back; its false result is the whole
        // check.
        if (c.binding.renderer) {
            const auto now = c.binding.renderer->sharedMaterials();
            EXPECT_EQ(std::vector<Ref<Material>>(now.begin(), now.end()), c.after) << c.what;
        }
    }
}

TEST_F(SceneObjectCaches, ABindingLaidOverASlotHandsItsOwnMaterialToTheTransferAndSwitchesNoSlot)
{
    const Ref<SpriteRenderer> single = RendererUnder(root, {plain});
    const Ref<SpriteRenderer> pair = RendererUnder(root, {plain, plain});
    // Slot 1 of a pair is tried beside slot 0, so that a transfer that ignored the index and took
    // the first slot would show.
    for (const auto& [renderer, slot] : {std::pair{single, 0}, {pair, 1}}) {
        SCOPED_TRACE(slot);
        std::vector<std::vector<Ref<Material>>> heard;
        // The transfer receives the enable flag unchanged, then the renderer's own copy, then the
        // binding's off and on materials in that order, whichever way the switch goes.
        const auto transfer = [&](bool enable, Ref<Material> own, Ref<Material> from, Ref<Material> to) {
            EXPECT_FALSE(enable);
            heard.push_back({own, from, to});
        };
        // The result is true although no shared slot changes: for a laid-over binding it says that
        // the binding was applied.
        EXPECT_TRUE(
            SceneObjectCache::ActiveMaterialDynamicBinding({renderer, slot, plain, other, true}, false, transfer));
        ASSERT_EQ(heard.size(), 1U);
        const Ref<Material> own = renderer->materials()[static_cast<size_t>(slot)];
        EXPECT_EQ(heard[0], (std::vector{own, plain, other})) << "the renderer's own copy of the slot";
        EXPECT_NE(own, plain);
        EXPECT_NE(renderer->sharedMaterials()[static_cast<size_t>(slot)], other) << "no slot switched";
    }
}

TEST_F(SceneObjectCaches, ShadowReceiversSwapTheirSlotsOrSetTheShadowTypeOfSharedOnes)
{
    const Ref<SpriteRenderer> swapped = RendererUnder(root, {plain});
    const Ref<SpriteRenderer> shared = RendererUnder(root, {scenery});
    const Ref<SpriteRenderer> sharedPlain = RendererUnder(root, {plain});
    // Four bindings give a count of 3: one swap, two laid over, and one refused because slot 3
    // does not exist on a renderer with a single slot.
    cache->m_shadowReceivers = {{swapped, 0, plain, other, false},
                                {shared, 0, scenery, scenery, true},
                                {sharedPlain, 0, plain, plain, true},
                                {swapped, 3, plain, other, false}};

    EXPECT_EQ(cache->ActiveShadowReceivers(true), 3) << "a shared slot without a shadow type still counts";
    EXPECT_EQ(swapped->sharedMaterial(), other);
    const Ref<Material> own = shared->material();
    EXPECT_NE(own, scenery) << "the renderer's own copy is changed, not the shared material";
    // The value 2 selects the projector shadow, and its keyword has to follow the number on the
    // same copy.
    EXPECT_EQ(own->GetFloat(PropertyIdOf("_ShadowType")), 2);
    EXPECT_TRUE(own->IsKeywordEnabled("USE_PROJECTOR_SHADOW"));
    EXPECT_EQ(scenery->GetFloat(PropertyIdOf("_ShadowType")), 0);

    // Deactivating runs the same list the other way: the swapped slot gets its off material back
    // and the laid-over copy returns to type 0. The refused binding is again left out of the
    // count.
    EXPECT_EQ(cache->DeactiveShadowReceivers(), 3);
    EXPECT_EQ(swapped->sharedMaterial(), plain);
    EXPECT_EQ(own->GetFloat(PropertyIdOf("_ShadowType")), 0);
    EXPECT_EQ(cache->ActiveGraphicOccluders(true), 0) << "an empty list switches nothing";
    EXPECT_EQ(log.Count("ActiveGraphicOccluders"), 0) << "and tells nothing";
    EXPECT_EQ(log.Count("DeactiveShadowReceivers() -> 3"), 1);
}

TEST_F(SceneObjectCaches, TheShadowTypeSetsItsKeywordsAndSaysWhetherAnythingChanged)
{
    const Ref<Material> material = Create<Material>(scenery->shader());
    // The flag is an optional output; later calls leave it out and still get the true or false
    // that says whether the shader has a shadow type.
    bool dirty = false;
    EXPECT_TRUE(SceneObjectCache::SetShadowType(material, 2, dirty));
    EXPECT_TRUE(dirty);
    EXPECT_TRUE(material->IsKeywordEnabled("_SHADOWTYPE_PROJECTOR"));
    EXPECT_TRUE(material->IsKeywordEnabled("USE_PROJECTOR_SHADOW"));
    EXPECT_FALSE(material->IsKeywordEnabled("_ENABLE_BUILTIN_SHADOW"));
    EXPECT_FALSE(material->IsKeywordEnabled("_SHADOWTYPE_OFF"));

    // Cleared by hand, so that the value read after the repeated call cannot be left over from the
    // first.
    dirty = false;
    EXPECT_TRUE(SceneObjectCache::SetShadowType(material, 2, dirty));
    EXPECT_FALSE(dirty) << "nothing to change the second time";
    // Moving from 2 to 1 must also take away the projector's keywords, or both shadow kinds would
    // be on together.
    EXPECT_TRUE(SceneObjectCache::SetShadowType(material, 1));
    EXPECT_TRUE(material->IsKeywordEnabled("_SHADOWTYPE_BUILTIN"));
    EXPECT_TRUE(material->IsKeywordEnabled("_ENABLE_BUILTIN_SHADOW"));
    EXPECT_FALSE(material->IsKeywordEnabled("USE_PROJECTOR_SHADOW"));
    EXPECT_TRUE(SceneObjectCache::SetShadowType(material, 0));
    EXPECT_TRUE(material->IsKeywordEnabled("_SHADOWTYPE_OFF"));
    EXPECT_TRUE(material->IsKeywordEnabled("_ENABLE_BUILTIN_SHADOW")) << "no projector: the built-in shadow's switch";

    EXPECT_FALSE(SceneObjectCache::SetShadowType(plain, 2)) << "its shader has no shadow type";
    // A refused material keeps an empty keyword set, so the refusal comes before any keyword is
    // written.
    EXPECT_TRUE(plain->keywords().empty());
}

TEST_F(SceneObjectCaches, HidingIsCountedAndShowingKeepsWhatTheSceneHadOff)
{
    const Ref<SpriteRenderer> lit = RendererUnder(root, {plain});
    const Ref<SpriteRenderer> off = RendererUnder(root, {plain});
    // Switched off before the first hide, so the cache can note it as off and leave it so when
    // showing again.
    off->SetEnabled(false);

    // Two hides need two shows. The second hide must not record `lit` as a renderer that was off
    // already, or it would never come back.
    cache->EnableAllRenderers(false);
    cache->EnableAllRenderers(false);
    EXPECT_TRUE(cache->IsHidden());
    EXPECT_FALSE(lit->enabled());
    cache->EnableAllRenderers(true);
    EXPECT_TRUE(cache->IsHidden()) << "one request is still out";
    EXPECT_FALSE(lit->enabled());
    cache->EnableAllRenderers(true);
    EXPECT_FALSE(cache->IsHidden());
    EXPECT_TRUE(lit->enabled());
    EXPECT_FALSE(off->enabled()) << "a renderer found off stays off";

    // The count is back at zero here, so this show has no record of earlier states to respect and
    // turns on a renderer the scene itself switched off.
    lit->SetEnabled(false);
    cache->EnableAllRenderers(true);
    EXPECT_TRUE(lit->enabled()) << "a show without a request shows all";
}

TEST_F(SceneObjectCaches, TheLightMapHolderSplitsStaticScenery)
{
    const Ref<SceneObject> props = SceneObject::Create("props", root->transform());
    const Ref<SpriteRenderer> prop = RendererUnder(props, {plain});
    // The holder's subtree is kept apart from the dynamic list. With a "[static]" child present,
    // that child stands for the static part and is switched as an object, not renderer by
    // renderer.
    const Ref<SceneObject> holder = SceneObject::Create("lighting", root->transform());
    holder->AddComponent<LightmapSavedData>();
    const Ref<SpriteRenderer> rock = RendererUnder(holder, {plain});
    const Ref<SceneObject> statics = SceneObject::Create("[static]", holder->transform());
    const Ref<SpriteRenderer> wall = RendererUnder(statics, {plain});

    cache->EnableAllRenderers(false);
    EXPECT_FALSE(prop->enabled());
    EXPECT_FALSE(statics->activeSelf()) << "the static object goes off as a whole";
    // The wall disappears through its inactive parent, while its own enabled flag is never
    // touched.
    EXPECT_TRUE(wall->enabled());
    EXPECT_TRUE(rock->enabled()) << "beside the static object, below the holder: in neither list";
    cache->EnableAllRenderers(true);
    EXPECT_TRUE(statics->activeSelf());
    EXPECT_TRUE(prop->enabled());
}

TEST_F(SceneObjectCaches, WithoutAStaticObjectTheHoldersRenderersAreStatic)
{
    const Ref<SceneObject> holder = SceneObject::Create("baked", root->transform());
    holder->AddComponent<LightmapSavedData>();
    const Ref<SpriteRenderer> rock = RendererUnder(holder, {plain});
    const Ref<SpriteRenderer> prop = RendererUnder(root, {plain});

    // The holder has no "[static]" child this time, so its renderers are listed one by one as
    // static, and what lies outside the holder is dynamic.
    cache->CollectAllRenderers();
    ASSERT_EQ(cache->allStaticRendererInfos().size(), 1u);
    EXPECT_EQ(cache->allStaticRendererInfos()[0].renderer, rock);
    ASSERT_EQ(cache->allDynamicRendererInfos().size(), 1u);
    EXPECT_EQ(cache->allDynamicRendererInfos()[0].renderer, prop);
}

TEST_F(SceneObjectCaches, TheListHoldsLiveCachesAndTheBakedRootIsFoundBelowTheFirst)
{
    EXPECT_EQ(SceneObjectCache::firstSharedInstance(), cache);
    const Ref<SceneObject> baked = SceneObject::Create("[baked]", root->transform());
    EXPECT_EQ(SceneObjectCache::GetBakedDataRoot(), baked);

    int32_t woken = 0;
    // The event is static and the handler refers to a local variable, so it has to be removed
    // before the test ends. The cache serves as the key for that removal.
    SceneObjectCache::onAwake().Add(cache, [&](SceneObjectCache&) { ++woken; });
    const Ref<SceneObjectCache> second = SceneObject::Create("second")->AddComponent<SceneObjectCache>();
    // Adding the component to an active object wakes it at once, without a frame.
    EXPECT_EQ(woken, 1);
    SceneObjectCache::onAwake().RemoveAll(cache);
    EXPECT_EQ(SceneObjectCache::sharedInstances().size(), 2u);

    // Destroying the root takes its cache out of the list, and the next live one becomes the
    // first. With the last gone, the lookup gives null.
    DestroyNow(root);
    EXPECT_EQ(SceneObjectCache::firstSharedInstance(), second);
    DestroyNow(second->sceneObject());
    EXPECT_FALSE(SceneObjectCache::firstSharedInstance());
}

TEST_F(SceneObjectCaches, PlanarReflectorsGoOffToTheirReflectionAndTheBumpyKindLendsItsBumpMap)
{
    const Ref<Material> mirror = Create<Material>(Shader::FromText(kMirror));
    mirror->SetFloat(PropertyIdOf("_PlaneReflection"), 2);
    mirror->SetFloat(PropertyIdOf("_RefIntensity"), 0.75F);
    const Ref<Texture> bumps = Create<Texture>();
    mirror->SetTexture(PropertyIdOf("_BumpMap"), bumps);
    const Ref<Material> still = Create<Material>(Shader::FromText(kMirror));
    const Ref<SpriteRenderer> swapped = RendererUnder(root, {plain});
    const Ref<SpriteRenderer> shared = RendererUnder(root, {Create<Material>(Shader::FromText(kMirror))});
    // The laid-over binding goes from `mirror` to `still`, while the renderer holds a third
    // material of the same shader. Values seen on its copy therefore come from the binding, not
    // from its own start.
    cache->m_planarReflectionRenderers = {{swapped, 0, plain, other, false}, {shared, 0, mirror, still, true}};

    // The flag runs opposite to the bindings here: false applies the last material of each, true
    // goes back to the first.
    EXPECT_EQ(cache->ActivePlanarReflectors(false), 2);
    EXPECT_EQ(swapped->sharedMaterial(), other);
    const Ref<Material> own = shared->material();
    // A _PlaneReflection of 2 is the bumpy kind. It and the intensity of 0.75 are copied from
    // `mirror`, since `still` has 0 for both.
    EXPECT_EQ(own->GetFloat(PropertyIdOf("_PlaneReflection")), 2);
    EXPECT_EQ(own->GetFloat(PropertyIdOf("_RefIntensity")), 0.75F);
    EXPECT_TRUE(own->IsKeywordEnabled("_PLANEREFLECTION_BUMPY"));
    // `still` was made without a bump map; the switch itself gave it the one from `mirror`.
    EXPECT_EQ(still->GetTexture(PropertyIdOf("_BumpMap")), bumps);

    EXPECT_EQ(cache->ActivePlanarReflectors(true), 2);
    EXPECT_EQ(swapped->sharedMaterial(), plain);
    EXPECT_EQ(own->GetFloat(PropertyIdOf("_PlaneReflection")), 0);
    EXPECT_TRUE(own->IsKeywordEnabled("_PLANEREFLECTION_OFF"));
}

TEST_F(SceneObjectCaches, ALightMapHolderIsLookedForNoDeeperThanTheGrandchildren)
{
    // Depth 2 puts the holder on a grandchild, where it is found and its renderer is static. Depth
    // 3 is one level too far, so the static list stays empty.
    for (const int depth : {2, 3}) {
        SCOPED_TRACE(depth);
        const Ref<SceneObject> level = SceneObject::Create("level");
        const Ref<SceneObjectCache> own = level->AddComponent<SceneObjectCache>();
        Ref<SceneObject> node = level;
        for (int i = 0; i < depth; ++i) {
            node = SceneObject::Create("node", node->transform());
        }
        node->AddComponent<LightmapSavedData>();
        RendererUnder(node, {plain});
        own->CollectAllRenderers();
        EXPECT_EQ(own->allStaticRendererInfos().size(), depth == 2 ? 1u : 0u);
    }
}

} // namespace
