/*
 * Drives ShadowCaster through its static technique and quality and through each caster's own
 * quality, then reads back which kind of shadow resulted. The outcome shows in three places that
 * must agree: the caster's type, the model's castShadows flag that marks it for the real-time map,
 * and the blob component behind simple(). The global setters also reach the shared ShadowRenderer,
 * whose mode, resolution, blur and enabled state are checked here too. Tests that take a shader
 * away do so before they first ask for the renderer, because support is settled as it is set up.
 * The last test covers Landmark in a world without terrain.
 */
#include "ShadowFixture.h"

#include "engine/core/types/Member.h"
#include "kit/core/gfx/shadows/Gloam_ShadowSimple.h"
#include "kit/core/gfx/shadows/ShadowCaster.h"
#include "kit/core/gfx/shadows/ShadowRenderer.h"

using namespace Engine;
using namespace OrvenKit;
using namespace OrvenKit::Gfx;
using namespace Testing;

namespace {

using ShadowCasterTest = ShadowTest;
using Quality = ShadowCaster::ShadowQuality;
using Technique = ShadowCaster::ShadowTechnique;
using Type = ShadowCaster::ShadowType;

// Adds the caster to the model's own scene object, beside the ModelInfoCache whose castShadows
// flag the tests read. The quality is set after the component exists, so the type has to follow a
// change and not just the state at creation.
Ref<ShadowCaster> CasterOn(const Ref<ModelInfoCache>& model, Quality quality)
{
    const Ref<ShadowCaster> caster = model->sceneObject()->AddComponent<ShadowCaster>();
    caster->SetQuality(quality);
    return caster;
}

TEST_F(ShadowCasterTest, TheQualityWithTheGlobalSettingsPicksTheShadow)
{
    struct Case {
        Technique technique;
        Quality global, own;
        Type type;
    };
    // The rows read as the lower of the two qualities winning, within what the technique allows.
    // Under Projector and a global Middle, own Low gives the blob and own High gives the real-time
    // shadow. Auto under a global Low ends as the blob, own None as no shadow. Technique Simple
    // holds even High down to the blob, and technique None leaves nothing at any quality listed.
    for (const Case& c : {Case{Technique::Projector, Quality::Middle, Quality::Low, Type::Simple},
                          Case{Technique::Projector, Quality::Middle, Quality::High, Type::RealTime},
                          Case{Technique::Projector, Quality::Middle, Quality::Better, Type::RealTime},
                          Case{Technique::Projector, Quality::High, Quality::Better, Type::RealTime},
                          Case{Technique::Projector, Quality::Low, Quality::Auto, Type::Simple},
                          Case{Technique::Projector, Quality::Middle, Quality::None, Type::None},
                          Case{Technique::Simple, Quality::Middle, Quality::High, Type::Simple},
                          Case{Technique::None, Quality::Middle, Quality::Low, Type::None},
                          Case{Technique::None, Quality::Middle, Quality::High, Type::None}}) {
        // All rows share the same expectations, so the trace is what names the failing one.
        SCOPED_TRACE(fmt::format("{} {} {}", EnumName(c.technique), EnumName(c.global), EnumName(c.own)));
        ShadowCaster::SetGlobalTechnique(c.technique);
        ShadowCaster::SetGlobalQuality(c.global);
        const Ref<ModelInfoCache> model = Figure({0, 0, 5});
        const Ref<ShadowCaster> caster = CasterOn(model, c.own);
        EXPECT_EQ(caster->type(), c.type);
        EXPECT_EQ(model->castShadows(), c.type == Type::RealTime);
        // A caster may have no blob at all, so null and disabled both count as no blob. Calling
        // enabled() without the first check would dereference null in such rows.
        const bool blob = caster->simple() && caster->simple()->enabled();
        EXPECT_EQ(blob, c.type == Type::Simple);
        // The figure goes before the next row changes the globals, so those setters do not act on
        // a caster left from this row.
        DestroyNow(model->sceneObject());
    }
}

TEST_F(ShadowCasterTest, WithoutTheCasterShaderTheRendererSwitchesOffAndHighQualityFallsBackToTheBlob)
{
    // The fixture's constructor has already loaded this shader. It must go before sharedInstance()
    // is first called here, or the renderer would be set up with it and count as supported.
    DestroyNow(Shader::FindLoaded(ShadowRenderer::Shader_Projector));
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    EXPECT_FALSE(renderer->enabled());
    EXPECT_FALSE(renderer->isSupported());
    EXPECT_NE(LogFileText().find("Shader: Hollows/Tansy/Internal-ShadowCaster-Projector not found or not support"),
              std::string::npos);

    // With the renderer unsupported, High has no real-time shadow to give. The caster takes the
    // blob, and the model must not be flagged for a map that is not drawn.
    const Ref<ModelInfoCache> model = Figure({0, 0, 5});
    EXPECT_EQ(CasterOn(model, Quality::High)->type(), Type::Simple);
    EXPECT_FALSE(model->castShadows());
}

TEST_F(ShadowCasterTest, ForcedSimpleMarksNoModelAsARealTimeCaster)
{
    const Ref<ModelInfoCache> model = Figure({0, 0, 5});
    const Ref<ShadowCaster> caster = CasterOn(model, Quality::High);
    // Asserted first, so that the false expected below is a real change from true and not the
    // state the model began in.
    ASSERT_TRUE(model->castShadows());
    caster->SetForceUseSimple(true);
    EXPECT_EQ(caster->type(), Type::Simple);
    EXPECT_FALSE(model->castShadows());
    EXPECT_TRUE(caster->simple()->enabled());
}

TEST_F(ShadowCasterTest, ABlobFallsOnlyWhereShadowsAreOnAndOnTheCastersLayers)
{
    ShadowCaster::SetGlobalTechnique(Technique::None);
    const Ref<ShadowCaster> forced = CasterOn(Figure({0, 0, 5}), Quality::High);
    forced->SetForceUseSimple(true);
    EXPECT_EQ(forced->type(), Type::None) << "forcing the blob does not turn shadows on";
    EXPECT_FALSE(forced->simple() && forced->simple()->enabled());

    // The caster itself is not touched here. It must work out its type again when the global
    // technique changes, and the force flag set earlier now takes effect.
    ShadowCaster::SetGlobalTechnique(Technique::Projector);
    EXPECT_EQ(forced->type(), Type::Simple);
    ASSERT_TRUE(forced->simple());
    EXPECT_EQ(forced->simple()->layerMask, LayerUtils::Get().TerrainMask) << "the terrain unless authored";

    const Ref<ModelInfoCache> model = Figure({0, 0, 5});
    // The object is inactive while the component is added, so the mask is already in
    // m_gloamLayerMask when the object is activated. The blob must then carry 1 << 9, which is
    // 512, instead of the terrain default.
    model->sceneObject()->SetActive(false);
    const Ref<ShadowCaster> authored = model->sceneObject()->AddComponent<ShadowCaster>();
    Engine::WriteFields(Engine::Instance(*authored), Value::Map{{"m_gloamLayerMask", 1 << kUnit}});
    model->sceneObject()->SetActive(true);
    authored->SetQuality(Quality::Low);
    ASSERT_TRUE(authored->simple());
    EXPECT_EQ(authored->simple()->layerMask, 1 << kUnit);
}

TEST_F(ShadowCasterTest, TheTechniqueSetsTheRenderersModeAndSubModelsCastDownEveryLevel)
{
    ShadowCaster::SetGlobalQuality(Quality::High);
    ShadowCaster::SetGlobalTechnique(Technique::ShadowMap);
    // Builds owner, slot_r, weapon, slot_m, gem as one chain. Neither weapon nor gem gets a
    // ShadowCaster, so a flag on them can come from the owner's caster alone, by way of
    // m_subSlots.
    const Ref<ModelInfoCache> owner = Figure({0, 0, 5});
    const Ref<ModelInfoCache> weapon = Figure({0, 0, 5});
    const Ref<ModelInfoCache> gem = Figure({0, 0, 5});
    const Ref<SceneObject> hand = SceneObject::Create("slot_r", owner->transform());
    owner->m_subSlots = {hand->transform()};
    weapon->transform()->SetParent(hand->transform());
    const Ref<SceneObject> socket = SceneObject::Create("slot_m", weapon->transform());
    weapon->m_subSlots = {socket->transform()};
    gem->transform()->SetParent(socket->transform());
    const Ref<ShadowCaster> caster = CasterOn(owner, Quality::High);
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    EXPECT_FALSE(renderer->projectorMode());
    EXPECT_TRUE(weapon->castShadows());
    EXPECT_TRUE(gem->castShadows());

    ShadowCaster::SetGlobalTechnique(Technique::Projector);
    EXPECT_TRUE(renderer->projectorMode());
    // Lowering the owner's quality must also take the flag back from the gem, two models down.
    // Otherwise it would go on casting into the map while its owner has a blob.
    caster->SetQuality(Quality::Low);
    EXPECT_FALSE(gem->castShadows());
}

TEST_F(ShadowCasterTest, TheGlobalQualitySetsTheRenderer)
{
    const Ref<ShadowRenderer> renderer = ShadowRenderer::sharedInstance();
    ShadowCaster::SetGlobalQuality(Quality::High);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_EQ(renderer->GetShadowResolution(), 512);
    EXPECT_TRUE(renderer->blur());
    // Better is accepted as a global value but stored as High, so the getter does not return what
    // was set.
    ShadowCaster::SetGlobalQuality(Quality::Better);
    EXPECT_EQ(ShadowCaster::globalQuality(), Quality::High);
    ShadowCaster::SetGlobalQuality(Quality::Middle);
    EXPECT_EQ(renderer->GetShadowResolution(), 256);
    EXPECT_FALSE(renderer->blur());
    ShadowCaster::SetGlobalQuality(Quality::Low);
    EXPECT_FALSE(renderer->enabled());
}

TEST_F(ShadowCasterTest, ALandmarkLiesOnAFlatWorld)
{
    EXPECT_EQ(Landmark::GetLandmarkPosition(3, 4), Vector3(3, 0, 4));
    EXPECT_EQ(Landmark::GetLandmarkPosition(Vector3(3, 7, 4)), Vector3(3, 0, 4));
    // Starts at 5 so that the 0 below proves the call writes its outputs even when it returns
    // false.
    float height = 5;
    Vector3 normal;
    EXPECT_FALSE(Landmark::GetHeightOnTerrain(1, 2, height, normal));
    EXPECT_EQ(height, 0);
    EXPECT_EQ(normal, Vector3::Up());

    const Ref<Landmark> landmark = Landmark::sharedInstance();
    // The same point is added singly and then in a list, and is kept once. The second coordinate
    // of the Vector2 becomes z, so (1, 2) is stored as (1, 0, 2).
    landmark->AddPoint(Vector2(1, 2));
    landmark->AddPoints(std::vector<Vector2>{{1, 2}});
    EXPECT_EQ(landmark->points(), std::vector<Vector3>{Vector3(1, 0, 2)});
}

} // namespace
