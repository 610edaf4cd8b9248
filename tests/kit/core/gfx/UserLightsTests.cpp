/*
 * Tests how the lights of all groups compete for a few shader slots. The one manager behind the
 * groups ranks the candidates, gives slots to the strongest, fades lights in and out when they
 * change places, and packs the result into shader globals on each frame. The tests place lights at
 * distinct x positions, so the packed positions tell which lights were chosen and in what order.
 * Lights go under a root before its group is added, and frames have to run before the globals are
 * read. The slot limit is static and carries over between tests unless it is put back.
 */
#include "engine/render/cameras/Camera.h"
#include "engine/render/lights/Light.h"
#include "engine/render/materials/PropertyId.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/lights/UserLightGroup.h"
#include "support/kit/KitTest.h"

using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

using State = UserLightManager::ActiveLight::State;

Vector4 Global(std::string_view name)
{
    return ShaderGlobals::Get().GetVector(PropertyIdOf(name));
}

// The index is not checked; the tests stay within slots 0 to 7.
Vector4 SlotColor(int32_t slot)
{
    return ShaderGlobals::Get().GetVectorArray(PropertyIdOf("_User_LightColor"))[slot];
}

int32_t PackedCount()
{
    return ShaderGlobals::Get().GetInt(PropertyIdOf("_User_LightCount"));
}

/// The packed x of each filled slot, in slot order.
std::vector<float> PackedXs()
{
    // Each vector holds four slots, so slot 5 is the second component of the second vector.
    const Vector4 low = Global("_User_4LightPosX0");
    const Vector4 high = Global("_User_4LightPosX1");
    std::vector<float> xs;
    // Stops at the packed count, because the components behind it are zero and would look like
    // lights at x = 0.
    for (int32_t i = 0; i < PackedCount(); ++i) {
        xs.push_back(i < 4 ? low[i] : high[i - 4]);
    }
    return xs;
}

void ExpectVector(Vector4 actual, Vector4 expected)
{
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "component " << i;
    }
}

class UserLights : public Testing::KitTest {
protected:
    void TearDown() override
    {
        // The limit belongs to the manager and not to a group, so a test that lowers it would
        // otherwise change the next one.
        UserLightManager::SetMaxLightCount(MaxLightCount::Max8);
        KitTest::TearDown();
    }

    /// A point light at x under the group's object, which tests enable once its lights are in place.
    Ref<Light> AddLight(float x, float intensity = 1, float bounce = 1, Color color = Color::White())
    {
        const Ref<SceneObject> object = SceneObject::Create(fmt::format("light {}", x));
        object->transform()->SetParent(m_root->transform());
        // Set after the parent and in world space, so x is the value that the shaders receive.
        object->transform()->SetPosition({x, 0, 0});
        const Ref<Light> light = object->AddComponent<Light>();
        light->SetIntensity(intensity);
        light->SetBounceIntensity(bounce);
        light->SetColor(color);
        // With range 5 the packed attenuation 25 / range² is exactly 1.
        light->SetRange(5);
        return light;
    }

    // Call it after the lights are in place, as adding the component to the active root enables
    // the group at once.
    Ref<UserLightGroup> MakeGroup()
    {
        m_group = m_root->AddComponent<UserLightGroup>();
        return m_group;
    }

    // The fourth light to get a slot, at x = 4, and the dark one at x = 5 that a test brightens to
    // push it out.
    struct Crowded {
        Ref<Light> pushed, stronger;
    };

    /// Four lit lights fill the four slots, and a fifth, dark, waits to outshine the last of them.
    Crowded FillTheFourSlots()
    {
        UserLightManager::SetMaxLightCount(MaxLightCount::Max4);
        // A fresh root for each call, because a test that loops destroys the one before.
        m_root = SceneObject::Create("torches");
        Ref<Light> last;
        for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) {
            last = AddLight(x, 1);
        }
        return {last, AddLight(5, 0)};
    }

    State StateOf(Ref<Light> light) const
    {
        std::vector<Shared<UserLightManager::ActiveLight>> lights;
        for (const Shared<UserLightManager::ActiveLight>& entry : UserLightGroup::manager().GetCurrentLights(lights)) {
            if (entry->light == light) {
                return entry->state;
            }
        }
        // Asking for a light without a slot is an error of the test. It is reported as a failure,
        // and None lets the loops that wait for a state come to an end.
        ADD_FAILURE() << "the light holds no slot";
        return State::None;
    }

    Ref<SceneObject> m_root = SceneObject::Create("torches");
    Ref<UserLightGroup> m_group;
};

TEST_F(UserLights, PackANewLightAtFullBrightnessAndLeaveTheOtherSlotsEmpty)
{
    const Ref<Light> light = AddLight(3, 2, 1, Color(1, 0.5f, 0, 1));
    MakeGroup();
    RunFrames(1);

    EXPECT_FALSE(light->enabled()) << "the engine never draws a light of a group";
    EXPECT_EQ(light->renderMode(), Engine::LightRenderMode::ForceVertex);
    EXPECT_EQ(PackedCount(), 1);
    // Intensity 2 scales alpha as well as the colours: (1, 0.5, 0, 1) becomes (2, 1, 0, 2).
    ExpectVector(SlotColor(0), {2, 1, 0, 2});
    // Empty slots hold 0 as position but 1 as attenuation.
    ExpectVector(Global("_User_4LightPosX0"), {3, 0, 0, 0});
    ExpectVector(Global("_User_4LightAtten0"), {1, 1, 1, 1});
    EXPECT_EQ(Global("_User_4LightAtten0")[0], 1.0f) << "25 / range² at range 5";
    ExpectVector(Global("_User_4LightAtten1"), {1, 1, 1, 1});
    for (int32_t slot = 1; slot < 8; ++slot) {
        ExpectVector(SlotColor(slot), {0, 0, 0, 0});
    }
}

TEST_F(UserLights, FillTheLimitWithTheStrongestAndRankByBounceFirst)
{
    UserLightManager::SetMaxLightCount(MaxLightCount::Max4);
    // Bounce 0 outranks any brightness: the dim light at 1 must take a slot before the four at 2.
    AddLight(1, 0.1f, 0);
    std::vector<Ref<Light>> others;
    for (float x : {2.0f, 3.0f, 4.0f, 5.0f, 6.0f}) {
        others.push_back(AddLight(x, x == 6 ? 0.5f : 1.0f));
    }
    MakeGroup();
    RunFrames(1);

    EXPECT_EQ(PackedCount(), 4);
    // The dim light takes one slot and three are left for four lights of equal strength. The
    // earlier ones win the tie, so the light at 5 waits as well.
    EXPECT_EQ(PackedXs(), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_FALSE(UserLightGroup::manager().IsActived(others.back())) << "the weakest waits";
    for (int32_t slot = 4; slot < 8; ++slot) {
        ExpectVector(SlotColor(slot), {0, 0, 0, 0});
    }
}

TEST_F(UserLights, PackPastTheFourthSlotIntoTheSecondSetWithEachColoursAlphaAndPassOverABlackLight)
{
    UserLightManager::SetMaxLightCount(MaxLightCount::Max8);
    EXPECT_EQ(UserLightManager::maxLightCount(), MaxLightCount::Max8);
    // Bounce 0 and intensity 5 would put this light first, so only its colour can keep it out.
    AddLight(0, 5, 0, Color::Black());
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}) {
        AddLight(x, 1, 1, Color(1, 1, 1, 0.5f));
    }
    MakeGroup();
    RunFrames(1);
    EXPECT_EQ(PackedXs(), (std::vector<float>{1, 2, 3, 4, 5, 6})) << "a black light lights nothing";
    ExpectVector(Global("_User_4LightPosX1"), {5, 6, 0, 0});
    ExpectVector(SlotColor(5), {1, 1, 1, 0.5f});

    // A lowered limit packs no more than it allows, at once.
    UserLightManager::SetMaxLightCount(MaxLightCount::Max4);
    RunFrames(1);
    EXPECT_EQ(PackedXs(), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(UserLights, RankByBrightnessAndByAShareOfTheBounceThatFallsAsTheBounceRises)
{
    // 1 + 100 / 2 for the dim light against 40 + 100 / 4 for the bright one that bounces more.
    UserLightManager::SetMaxLightCount(MaxLightCount::Max4);
    // Three lights without bounce are sure of their slots, which leaves a single one for the two
    // below to fight over.
    for (float x : {1.0f, 2.0f, 3.0f}) {
        AddLight(x, 1, 0);
    }
    AddLight(4, 1, 1);
    AddLight(5, 40, 3);
    MakeGroup();
    RunFrames(1);
    // The light at 5 wins by 65 to 51, although its share of the bounce, 25, is smaller than the
    // other's 50.
    EXPECT_EQ(PackedXs(), (std::vector<float>{1, 2, 3, 5}));
}

TEST_F(UserLights, LightAsLongAsAQuarterMoreThanTheirRangeReachesIntoView)
{
    // A square view ten units across, looking along z at the lights: its right edge is at x = 5, and each light's
    // range is 5.
    const Ref<SceneObject> eye = SceneObject::Create("Main Camera");
    // The manager needs a main camera to judge the view by, so the tag has to be set along with
    // the camera.
    eye->SetTag(Camera::kMainTag);
    eye->transform()->SetPosition({0, 0, -10});
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5);
    camera->SetAspect(1);
    // The reach is 1.25 * 5 = 6.25. This light, at 10.5, reaches back to 4.25 and into view; the
    // next, at 11.5, only to 5.25, just outside the edge at 5.
    const Ref<Light> within = AddLight(5 + 1.1f * 5);
    const Ref<Light> beyond = AddLight(5 + 1.3f * 5);
    MakeGroup();
    RunFrames(1);
    EXPECT_TRUE(UserLightGroup::manager().IsActived(within));
    EXPECT_FALSE(UserLightGroup::manager().IsActived(beyond));
}

TEST_F(UserLights, KeepEachSlotInPlaceAndGiveTheLastFreedOneToTheNextLight)
{
    const Ref<Light> a = AddLight(1);
    const Ref<Light> b = AddLight(2);
    const Ref<Light> c = AddLight(3);
    const Ref<Light> d = AddLight(4, 0);
    MakeGroup();
    RunFrames(1);
    EXPECT_EQ(PackedXs(), (std::vector<float>{1, 2, 3}));

    // A light that stops qualifying leaves at once, without fading.
    b->SetIntensity(0);
    RunFrames(1);
    // Packing closes the gap, but the other lights keep their slots inside the manager, as the
    // next step shows.
    EXPECT_EQ(PackedXs(), (std::vector<float>{1, 3}));

    d->SetIntensity(1);
    RunFrames(1);
    // The light at 4 lands between the two others, in the slot that the light at 2 gave up.
    EXPECT_EQ(PackedXs(), (std::vector<float>{1, 4, 3}));

    a->SetEnabled(true); // switched on for the engine: no longer ours to draw
    RunFrames(1);
    EXPECT_EQ(PackedXs(), (std::vector<float>{4, 3}));

    DestroyNow(c->sceneObject());
    RunFrames(1);
    EXPECT_EQ(PackedXs(), (std::vector<float>{4}));
}

TEST_F(UserLights, FadeALightPushedPastTheLimitAndLetItReturnAfterItsCoolDown)
{
    struct Case {
        float cd;
        bool returns;
    };
    for (const Case& c : {Case{-1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.cd);
        // Builds a new root with five lights for each case, and the group is added only
        // afterwards.
        const auto [pushed, stronger] = FillTheFourSlots();
        MakeGroup()->SetCd(c.cd);
        RunFrames(1);
        ASSERT_TRUE(UserLightGroup::manager().IsActived(pushed));

        stronger->SetIntensity(2);
        RunFrames(1);
        EXPECT_EQ(StateOf(pushed), State::FadeOut);
        EXPECT_EQ(PackedCount(), 4) << "the stronger light waits for the slot";
        // The fade is over after 0.2 s and the slot is held until 0.45 s, so at 0.3 s the light is
        // dark but still there.
        RunSeconds(0.3);
        EXPECT_TRUE(UserLightGroup::manager().IsActived(pushed)) << "it holds its slot, dark, for a moment";
        // Slot 3 is the fourth, which the pushed light took as the last of the four.
        EXPECT_EQ(SlotColor(3)[3], 0.0f);
        // Now 0.6 s have passed, beyond the 0.45 s, and the waiting light has the slot.
        RunSeconds(0.3);
        EXPECT_FALSE(UserLightGroup::manager().IsActived(pushed));
        EXPECT_TRUE(UserLightGroup::manager().IsActived(stronger));

        // Make room, and see whether the pushed light comes back.
        stronger->SetIntensity(0);
        RunSeconds(1);
        EXPECT_FALSE(UserLightGroup::manager().IsActived(pushed)) << "still cooling down";
        RunSeconds(1.2);
        EXPECT_EQ(UserLightGroup::manager().IsActived(pushed), c.returns);
        if (c.returns) {
            EXPECT_EQ(StateOf(pushed), State::FadeIn) << "a waiting candidate fades in";
        }
        // Both the lights and their group must be gone, and a frame run, before the next case
        // fills the slots again.
        DestroyNow(m_root);
        RunFrames(1);
    }
}

// Both fades run at five a second and hold a quarter of a second past their end: 0.45 s, 27 frames at 60 a second.
TEST_F(UserLights, FadeOutAndInAtFiveASecondAndHoldAQuarterOfASecondPastTheEnd)
{
    const auto [pushed, stronger] = FillTheFourSlots();
    MakeGroup();
    RunFrames(1);
    stronger->SetIntensity(2);
    RunFrames(1);
    ASSERT_EQ(StateOf(pushed), State::FadeOut);

    // Starts at 1, since the frame just run already belongs to the fade.
    int32_t fadingOut = 1;
    while (UserLightGroup::manager().IsActived(pushed) && fadingOut < 100) {
        RunFrames(1);
        ++fadingOut;
    }
    EXPECT_NEAR(fadingOut, 27, 1);
    // The slot is freed in one frame and given away in the next, so StateOf would find no entry
    // for the waiting light before this one.
    RunFrames(1);
    ASSERT_EQ(StateOf(stronger), State::FadeIn) << "the light that waited takes the slot the next frame and fades in";
    int32_t fadingIn = 0;
    while (StateOf(stronger) == State::FadeIn && fadingIn < 100) {
        RunFrames(1);
        ++fadingIn;
    }
    EXPECT_NEAR(fadingIn, 27, 1);
}

TEST_F(UserLights, AgeARankOverTheGroupsPeriod)
{
    // After 10 s of candidacy, the brightness 52 of a group with period 10 and strength 25 counts as 52 / 26 = 2: still
    // above a steady 1.9, which it falls below only at 10.55 s. A light that stops qualifying and comes back starts
    // its age again.
    for (const bool relit : {false, true}) {
        SCOPED_TRACE(relit ? "relit at 10.3 s" : "left alone");
        UserLightManager::SetMaxLightCount(MaxLightCount::Max4);
        m_root = SceneObject::Create("torches");
        const Ref<Light> ageing = AddLight(1, 52);
        for (float x : {10.0f, 11.0f, 12.0f}) {
            // These age with the same group, but at 10.7 s they still count 60 / 27.75 = 2.16,
            // above the steady 1.9, so the first light is the one to fall out.
            AddLight(x, 60);
        }
        const Ref<UserLightGroup> group = MakeGroup();
        group->SetPeriod(10);
        group->SetLifeAtten(25);
        const Ref<SceneObject> steadyRoot = SceneObject::Create("steady");
        // The steady light sits on the group's own object, and its separate group has no ageing
        // set, yet it competes for the same four slots.
        const Ref<Light> steady = steadyRoot->AddComponent<Light>();
        steady->SetIntensity(1.9f);
        steadyRoot->AddComponent<UserLightGroup>()->SetCd(0);
        RunFrames(1);
        EXPECT_TRUE(UserLightGroup::manager().IsActived(ageing));
        EXPECT_FALSE(UserLightGroup::manager().IsActived(steady));

        RunSeconds(10.3);
        // At 10.3 s the light counts 52 / 26.75 = 1.94 and still holds against 1.9.
        EXPECT_NE(StateOf(ageing), State::FadeOut);
        if (relit) {
            ageing->SetIntensity(0);
            // One dark frame is enough to end the candidacy and with it the age.
            RunFrames(1);
            ageing->SetIntensity(52);
            // At an age of two seconds the light counts 52 / 6, about 8.7. The time also covers a
            // fade of 0.45 s in case the steady light has to give the slot back.
            RunSeconds(2);
            EXPECT_TRUE(UserLightGroup::manager().IsActived(ageing));
            EXPECT_NE(StateOf(ageing), State::FadeOut) << "two seconds old, far above the steady light";
        } else {
            RunSeconds(0.4);
            // After 10.7 s the count is 52 / 27.75 = 1.87, now below 1.9.
            EXPECT_EQ(StateOf(ageing), State::FadeOut) << "aged below the steady light";
        }
        DestroyNow(m_root);
        DestroyNow(steadyRoot);
        RunFrames(1);
    }
}

TEST_F(UserLights, ResetTheGlobalsWhenTheLastGroupGoesAndPackNothingWithoutSlots)
{
    AddLight(1);
    AddLight(2);
    const Ref<UserLightGroup> group = MakeGroup();
    RunFrames(1);
    ASSERT_EQ(PackedCount(), 2);

    group->SetEnabled(false);
    EXPECT_EQ(UserLightGroup::manager().count(), 0);
    EXPECT_EQ(PackedCount(), 2) << "the packed count stays until a tick";
    // Colours, positions and attenuations are reset as the group is disabled, without a frame
    // between.
    ExpectVector(SlotColor(0), {0, 0, 0, 0});
    ExpectVector(Global("_User_4LightPosX0"), {0, 0, 0, 0});
    ExpectVector(Global("_User_4LightAtten0"), {1, 1, 1, 1});

    UserLightManager::SetMaxLightCount(MaxLightCount::None);
    group->SetEnabled(true);
    // The group is enabled again, and still the count falls to 0 because the limit allows no slot.
    RunFrames(2);
    EXPECT_EQ(PackedCount(), 0);
    EXPECT_EQ(UserLightManager::maxLightCount(), MaxLightCount::None);
}

TEST(UserLightManagerMath, SphereCountsAsVisibleUntilItLiesWhollyBehindAPlane)
{
    MathLib::FrustumPlanes planes{};
    for (MathLib::GPlane& plane : planes) {
        // A plane is a normal and a distance, and a point is inside where the sum is positive. The
        // spheres at z = 0 score 100 here, so only the planes replaced afterwards decide.
        plane = {0, 0, 1, 100}; // z above -100 is inside
    }
    planes[0] = {1, 0, 0, 0}; // x above 0 is inside
    struct Case {
        float x;
        float radius;
        bool visible;
    };
    // A sphere is out once its centre's distance plus its radius falls below zero: -1 + 1.25 =
    // 0.25 is visible, -1.3 + 1.25 = -0.05 is not.
    for (const Case& c : {Case{1, 0, true}, Case{-1, 1.25f, true}, Case{-1.3f, 1.25f, false}, Case{-1, 0.5f, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(UserLightManager::TestSphereWithPlanes(planes, {c.x, 0, 0}, c.radius), c.visible);
    }
    planes[4] = {0, 0, 1, -50}; // the near plane counts too
    // The sphere is inside the first plane, but against this one it scores -50 + 1 = -49, and
    // failing one plane is enough.
    EXPECT_FALSE(UserLightManager::TestSphereWithPlanes(planes, {1, 0, 0}, 1));
}

} // namespace
