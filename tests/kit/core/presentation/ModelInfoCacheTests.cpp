/*
 * Checks the per-model record of particle systems, slots, colliders and render passes, and the
 * layer masks that go with it. Effect level, particle density, active count and pass sums are
 * shared by all models, so showing or hiding one model changes the totals, and a global setting
 * reaches the systems of the models that show. Models are filled while inactive and then switched
 * on, because that is when they join the totals.
 */
#include "engine/entities/Authoring2D.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/presentation/LayerUtils.h"
#include "kit/core/presentation/ModelInfoCache.h"
#include "support/kit/KitTest.h"

#include <string_view>
#include <utility>
#include <vector>

using namespace OrvenKit;

namespace {

// Builds models the way the tests need them: inactive first, then filled, then activated.
class ModelInfo : public Testing::KitTest {
protected:
    /// A model with a system shown from level 1 and one from level 3, capped at 50 and 1, and two slots.
    Ref<ModelInfoCache> MakeModel(std::string_view name)
    {
        const Ref<SceneObject> root = SceneObject::Create(name);
        // Keeps the component from waking on an empty record; it is switched on below once its
        // lists are complete.
        root->SetActive(false);
        const Ref<ModelInfoCache> model = root->AddComponent<ModelInfoCache>();
        for (const auto& [child, cap, lod] : {std::tuple{"low", 50, 1}, std::tuple{"high", 1, 3}}) {
            const Ref<ParticleSystem> system =
                SceneObject::Create(child, root->transform())->AddComponent<ParticleSystem>();
            system->main.maxParticles = cap;
            Gfx::VFXInfo_PS& info = model->m_particleSystemsInfo.emplace_back();
            // The index is the place the system is about to take in the list, so it must be read
            // before the push: 0 for "low", 1 for "high".
            info.index = static_cast<int16_t>(model->m_particleSystems.size());
            info.lod = static_cast<int16_t>(lod);
            info.maxParticle = cap;
            model->m_particleSystems.push_back(system);
        }
        for (const char* slot : {"slot_head", "slot_r"}) {
            model->m_subSlots.push_back(SceneObject::Create(slot, root->transform())->transform());
        }
        std::ranges::sort(model->m_subSlots, {}, [](const Ref<Transform>& t) { return t->sceneObject()->name(); });
        root->SetActive(true);
        return model;
    }
};

TEST_F(ModelInfo, ShowsItsSystemsByTheLevelAndCapsThemByTheDensity)
{
    const Ref<ModelInfoCache> model = MakeModel("bat");
    const Ref<SceneObject> high = model->m_particleSystems[1]->sceneObject();
    EXPECT_EQ(ModelInfoCache::activeCount(), 1);
    EXPECT_TRUE(high->activeSelf()) << "at level 3 every system shows";

    // The global level is held to 1..3: 0 becomes 1, which hides the system that needs level 3,
    // and 7 becomes 3, which shows it again.
    ModelInfoCache::SetGlobalVFXLOD(0);
    EXPECT_EQ(ModelInfoCache::globalVFXLOD(), 1);
    EXPECT_FALSE(high->activeSelf());
    ModelInfoCache::SetGlobalVFXLOD(7);
    EXPECT_EQ(ModelInfoCache::globalVFXLOD(), 3);
    EXPECT_TRUE(high->activeSelf());

    ModelInfoCache::SetParticleDensity(-0.5F);
    EXPECT_EQ(ModelInfoCache::particleDensity(), 0);
    // A density of 0 would scale 50 down to nothing, but the cap never goes below 1.
    EXPECT_EQ(model->m_particleSystems[0]->main.maxParticles, 1);
    EXPECT_EQ(model->m_particleSystems[1]->main.maxParticles, 1) << "a cap of 1 stays";

    // A model's own level wins over the global one, so 2 hides the level 3 system although the
    // global level is 3.
    model->SetSelfVFXLOD(2);
    EXPECT_FALSE(high->activeSelf());
    // The global level is 3 already, so it goes by way of 1 to make the return to 3 a real change
    // that could reach the model.
    ModelInfoCache::SetGlobalVFXLOD(1);
    ModelInfoCache::SetGlobalVFXLOD(3);
    EXPECT_FALSE(high->activeSelf()) << "its own level holds";
    // Zero is no level of its own: it hands the model back to the global setting.
    model->SetSelfVFXLOD(0);
    ModelInfoCache::SetGlobalVFXLOD(2);
    ModelInfoCache::SetGlobalVFXLOD(3);
    EXPECT_TRUE(high->activeSelf()) << "and then it follows the global one again";

    model->sceneObject()->SetActive(false);
    EXPECT_EQ(ModelInfoCache::activeCount(), 0);
    model->OnDespawned();
    // The density is still 0 here, so the 50 can only come from the despawn itself.
    EXPECT_EQ(model->m_particleSystems[0]->main.maxParticles, 50) << "a despawn restores the authored caps";
}

// The passes of the models that show are summed for the picture, and a model that stops showing takes its own back.
TEST_F(ModelInfo, TheRenderPassesOfTheShownModelsAreSummed)
{
    std::vector<Ref<ModelInfoCache>> models;
    for (const auto& [complex, outline] : {std::pair{2, 1}, std::pair{3, 4}}) {
        const Ref<SceneObject> root = SceneObject::Create("model");
        // The counts must be in place before the model is shown, since showing it is what adds
        // them to the sums: 2 + 3 = 5 complex and 1 + 4 = 5 outline passes.
        root->SetActive(false);
        const Ref<ModelInfoCache> model = root->AddComponent<ModelInfoCache>();
        model->m_complexRenderPassCount = complex;
        model->m_outlineRenderPassCount = outline;
        root->SetActive(true);
        models.push_back(model);
    }
    EXPECT_EQ(ModelInfoCache::complexRenderPassCount(), 5);
    EXPECT_EQ(ModelInfoCache::outlineRenderPassCount(), 5);
    // Takes away exactly this model's 3 and 4, which leaves the first model's 2 and 1.
    models[1]->sceneObject()->SetActive(false);
    EXPECT_EQ(ModelInfoCache::complexRenderPassCount(), 2);
    EXPECT_EQ(ModelInfoCache::outlineRenderPassCount(), 1);
    models[0]->sceneObject()->SetActive(false);
    EXPECT_EQ(ModelInfoCache::complexRenderPassCount(), 0);
    EXPECT_EQ(ModelInfoCache::outlineRenderPassCount(), 0);
}

TEST_F(ModelInfo, FindsSlotsByValueOrNameAndWalksAttachedModels)
{
    const Ref<ModelInfoCache> model = MakeModel("hero");
    EXPECT_EQ(model->GetSlot(SlotTool::Head)->sceneObject()->name(), "slot_head");
    EXPECT_EQ(model->GetSlot("slot_r"), model->GetSlot(SlotTool::RightWeapon));
    EXPECT_FALSE(model->GetSlot(SlotTool::Back));
    // Slot names are matched by exact case; an unknown name gives the undefined value.
    EXPECT_EQ(SlotTool::GetSlot("SLOT_HEAD"), SlotTool::UnDefined);
    // Layer numbers wrap at 32, so 33 is treated as layer 1, whose mask is 2.
    EXPECT_EQ(LayerUtils::LayerToMask(33), 2);

    const Ref<ModelInfoCache> sword = MakeModel("sword");
    sword->transform()->SetParent(model->GetSlot("slot_r"));
    std::vector<Ref<ModelInfoCache>> models;
    // The count includes the model itself, which comes first in the list, followed by what hangs
    // from its slots.
    EXPECT_EQ(model->FillSubsTo(models), 2);
    EXPECT_EQ(models, (std::vector<Ref<ModelInfoCache>>{model, sword}));
    models.clear();
    EXPECT_EQ(sword->FillSubsTo(models), 1);

    Gfx::ColliderInfo& body = sword->m_allColliders.emplace_back();
    // The record takes its layer from the collider's object, which is still on layer 0.
    body.Init(SceneObject::Create("blade", sword->transform())->AddComponent<BoxShape2D>());
    EXPECT_EQ(body.layer, 0);
    EXPECT_EQ(model->SetPhysicsLayerRecursively(4), 1) << "the attached sword's collider";
    EXPECT_EQ(body.collider->sceneObject()->layer(), 4);
    // The hero has no colliders of its own, so the call that does not go down to attached models
    // changes none.
    EXPECT_EQ(model->SetPhysicsLayer(4), 0);

    // Destroys the object behind the slot while the model still lists its transform; the lookup
    // must then give null and not a dead reference.
    DestroyNow(model->GetSlot("slot_head")->sceneObject());
    EXPECT_FALSE(model->GetSlot(SlotTool::Head)) << "a slot that is gone is dropped";
}

using Layering = Testing::KitTest;

TEST_F(Layering, EachMaskTakesInOrLeavesOutItsOwnLayers)
{
    // The game's layers, named before the masks are first worked out.
    const std::vector<std::pair<int32_t, std::string_view>> names{
        {2, "Ignore Raycast"}, {9, "Unit"},           {11, "Distortion"}, {13, "UITop"},
        {14, "Invisible"},     {15, "CutsceneActor"}, {16, "Trigger"},    {17, "UIJoystick"}};
    for (const auto& [layer, name] : names) {
        Engine::Layers::SetName(layer, name);
    }
    const int32_t ui = Engine::Layers::IndexOf("UI");
    // The masks are read only after the names are set, because they are worked out from the layer
    // names.
    const LayerUtils& layers = LayerUtils::Get();
    // Layers in "in" must have their bit set in the mask and those in "out" must not; a layer in
    // neither list is left open.
    struct Case {
        const char* what;
        int32_t mask;
        std::vector<int32_t> in, out;
    };
    // The main and cutscene cameras mirror each other: units (9) show only in the first, cutscene
    // actors (15) only in the second. The scene mask also leaves out layers 2 and 16.
    for (const Case& c : {
             Case{"main camera", layers.MainCameraCullingMask, {0, 9}, {15, 11, ui, 13, 14}},
             Case{"cutscene camera", layers.CutsceneCameraCullingMask, {0, 15}, {9, 11, ui, 13, 14}},
             Case{"scene", layers.SceneMask, {0, 9}, {2, 11, ui, 13, 14, 16}},
             Case{"joystick", layers.UIJoystickMask, {17, ui, 13}, {0, 9}},
         }) {
        SCOPED_TRACE(c.what);
        for (const int32_t layer : c.in) {
            EXPECT_NE(c.mask & LayerUtils::LayerToMask(layer), 0) << layer;
        }
        for (const int32_t layer : c.out) {
            EXPECT_EQ(c.mask & LayerUtils::LayerToMask(layer), 0) << layer;
        }
    }
    for (const auto& [slot, name] : {std::pair{SlotTool::FirePoint3, "slot_f_3"},
                                     {SlotTool::FirePoint4, "slot_f_4"},
                                     {SlotTool::RightBulletPoint, "slot_r_bp"}}) {
        EXPECT_EQ(SlotTool::GetSlot(name), slot) << name;
    }
}

} // namespace
