/*
 * Tests how sources temporarily take over a target light, either its settings or its placement,
 * and how the light's default returns when they go. Enabling a source looks for a matching target
 * and pushes an entry with a priority, disabling it pops the entry, and the entry with the
 * smallest priority is the current one. The view light is a placement source that follows a camera
 * with a choice of smoothing. Most checks therefore depend on the order in which targets and
 * sources are enabled, and those that follow an object or a camera also need frames to run.
 */
#include "engine/render/cameras/Camera.h"
#include "engine/render/lights/Light.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "objects/lighting/GOU_LightSettingsOverwrite.h"
#include "objects/lighting/GOU_LightXFormOverwrite.h"
#include "objects/lighting/GOU_LightXFormOverwriteSource_LocalView.h"
#include "objects/utilities/GOU_CustomTag.h"
#include "support/kit/KitTest.h"

#include <cstdint>

using namespace Engine;
using namespace GOUtility;
using LocalView = GOU_LightXFormOverwriteSource_LocalView;

namespace {

class LightOverwrites : public Testing::KitTest {
protected:
    static Ref<Light> MakeLight(std::string_view name, Color color = Color::White())
    {
        const Ref<Light> light = SceneObject::Create(name)->AddComponent<Light>();
        // Directional like the other lights made here, because a source only takes a target whose
        // light is of its own type.
        light->SetType(LightType::Directional);
        light->SetColor(color);
        return light;
    }

    /// Added disabled, to be enabled when the test says.
    template <class T>
    static Ref<T> Added(const Ref<SceneObject>& object, int32_t priority)
    {
        // The order matters: the object is off while the component is added, given its priority
        // and disabled. Activating the object then lets it wake without taking a target. Enabled
        // any sooner, it could be pushed with a priority the test did not choose.
        object->SetActive(false);
        const Ref<T> component = object->AddComponent<T>();
        component->m_priority = priority;
        component->SetEnabled(false);
        object->SetActive(true);
        return component;
    }

    Ref<Light> sun = MakeLight("sun");
};

TEST_F(LightOverwrites, TheSmallestPriorityLightsTheTargetAndItsDefaultComesBackLast)
{
    // Set before the target is added, because the target records the light's values as its default
    // when it wakes.
    sun->SetIntensity(1.5f);
    const Ref<GOU_LightSettingsOverwriteTarget> target =
        sun->sceneObject()->AddComponent<GOU_LightSettingsOverwriteTarget>();
    const auto source = [&](Color color, int32_t priority) {
        const Ref<Light> light = MakeLight("source", color);
        light->SetIntensity(0.5f);
        return Added<GOU_LightSettingsOverwriteSource>(light->sceneObject(), priority);
    };
    const Ref<GOU_LightSettingsOverwriteSource> red = source(Color(1, 0, 0, 1), 5);
    const Ref<GOU_LightSettingsOverwriteSource> green = source(Color(0, 1, 0, 1), 7);
    const Ref<GOU_LightSettingsOverwriteSource> blue = source(Color(0, 0, 1, 1), 3);
    // The source has not been enabled yet and its light is already off, so the light is switched
    // off on waking and not on enabling.
    EXPECT_FALSE(red->Light()->enabled()) << "a source's own light never shines";

    red->SetEnabled(true);
    EXPECT_EQ(sun->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(sun->intensity(), 0.5f);
    // Red is current with 5, so green with 7 is turned away and gets no target. Blue with 3 is
    // smaller than 5 and takes over. Green being refused is also why red's removal below leaves
    // only blue in place.
    green->SetEnabled(true);
    EXPECT_FALSE(green->target()) << "a larger priority is refused";
    EXPECT_EQ(sun->color(), Color(1, 0, 0, 1));
    blue->SetEnabled(true);
    EXPECT_EQ(sun->color(), Color(0, 0, 1, 1));

    red->SetEnabled(false);
    EXPECT_EQ(sun->color(), Color(0, 0, 1, 1)) << "popping one below the current changes nothing";
    green->SetEnabled(false);
    blue->SetEnabled(false);
    EXPECT_EQ(sun->color(), Color::White());
    EXPECT_EQ(sun->intensity(), 1.5f) << "the default as the target woke";

    target->SetEnabled(false);
    // A source looks for its target when it is enabled. With none available it stays unbound, and
    // enabling the target afterwards does not bring it in.
    red->SetEnabled(true);
    EXPECT_FALSE(red->target()) << "no enabled target";
    target->SetEnabled(true);
    EXPECT_EQ(sun->color(), Color::White()) << "and the source stays without effect";
}

TEST_F(LightOverwrites, TheLastEnabledMatchingTargetIsChosenAndDisablingItRestoresNothing)
{
    const Ref<Light> point = MakeLight("lamp");
    point->SetType(LightType::Point);
    const Ref<Light> moon = MakeLight("moon");
    sun->sceneObject()->AddComponent<GOU_LightSettingsOverwriteTarget>();
    const Ref<GOU_LightSettingsOverwriteTarget> last =
        moon->sceneObject()->AddComponent<GOU_LightSettingsOverwriteTarget>();
    // Added last of the three, so it would be chosen if the type of light did not count. Among the
    // directional ones the moon's is the latest.
    point->sceneObject()->AddComponent<GOU_LightSettingsOverwriteTarget>();

    const Ref<GOU_LightSettingsOverwriteSource> red =
        Added<GOU_LightSettingsOverwriteSource>(MakeLight("source", Color(1, 0, 0, 1))->sceneObject(), 0);
    red->SetEnabled(true);
    EXPECT_EQ(red->target(), last) << "the point light's target is of another type";
    EXPECT_EQ(moon->color(), Color(1, 0, 0, 1));
    // Only the sources' removal brings a default back. Disabling the target leaves the light with
    // the colour it was given.
    last->SetEnabled(false);
    EXPECT_EQ(moon->color(), Color(1, 0, 0, 1));
}

TEST_F(LightOverwrites, PlacementsAreOrderedByPriorityThenByOwner)
{
    sun->transform()->SetPosition({0, 10, 0});
    const Ref<GOU_LightXFormOverwriteTarget> target = sun->sceneObject()->AddComponent<GOU_LightXFormOverwriteTarget>();
    const auto source = [&](int32_t priority, float x) {
        const Ref<SceneObject> object = SceneObject::Create("placement");
        object->transform()->SetPosition({x, 0, 0});
        const Ref<GOU_LightXFormOverwriteSource> made = Added<GOU_LightXFormOverwriteSource>(object, priority);
        // With syncing off an entry keeps the position it was pushed with, so the light's place
        // tells which source is current.
        made->m_autoSync = false;
        return made;
    };
    const Ref<GOU_LightXFormOverwriteSource> three = source(3, 3);
    const Ref<GOU_LightXFormOverwriteSource> one = source(1, 1);
    const Ref<GOU_LightXFormOverwriteSource> two = source(2, 2);
    // The entries go from the largest priority to the smallest and the last one is current.
    // Enabling 3, then 1, then 2 gives [3], [3, 1] and [3, 2, 1], so the third source is put in
    // below the current one. Unlike a settings source, a placement of larger priority is not
    // refused.
    three->SetEnabled(true);
    one->SetEnabled(true);
    two->SetEnabled(true);
    std::vector<int32_t> order;
    for (const auto& entry : target->settings()) {
        order.push_back(entry.priority);
    }
    EXPECT_EQ(order, (std::vector{3, 2, 1}));
    EXPECT_TRUE(one->IsCurrent());
    EXPECT_EQ(sun->transform()->position(), Vector3(1, 0, 0)) << "the later, larger one went in below";

    one->SetEnabled(false);
    EXPECT_EQ(sun->transform()->position(), Vector3(2, 0, 0));
    two->SetEnabled(false);
    three->SetEnabled(false);
    // Once all three entries are popped, the light is back where it stood when its target was
    // added.
    EXPECT_EQ(sun->transform()->position(), Vector3(0, 10, 0));

    // Between equal priorities the smaller owner id, read as unsigned, is current, whatever the order of enabling.
    const Ref<GOU_LightXFormOverwriteSource> a = source(4, 4);
    const Ref<GOU_LightXFormOverwriteSource> b = source(4, 5);
    // The ids are handed out by the engine, so the expected winner is worked out here. Reading
    // them as unsigned matters for negative ids: -2 becomes 4294967294 and so loses to 5.
    const bool aFirst = static_cast<uint32_t>(a->instanceId()) < static_cast<uint32_t>(b->instanceId());
    // Both orders of enabling are tried, so that a rule by which the later one wins would fail in
    // one of them.
    for (const bool bEnabledFirst : {false, true}) {
        (bEnabledFirst ? b : a)->SetEnabled(true);
        (bEnabledFirst ? a : b)->SetEnabled(true);
        EXPECT_TRUE((aFirst ? a : b)->IsCurrent());
        a->SetEnabled(false);
        b->SetEnabled(false);
    }

    const Ref<GOU_LightXFormOverwriteSource> unseen = source(0, 9);
    sun->SetCullingMask(1 << 3);
    // The masks are 8 and 16 and share no bit. The mask has to be set before enabling, since the
    // target is chosen at that moment.
    unseen->m_cullingMask = 1 << 4;
    unseen->SetEnabled(true);
    EXPECT_FALSE(unseen->target()) << "the light lights none of its layers";
}

TEST_F(LightOverwrites, AViewLightJumpsWithTheCameraAndTurnsAfterIt)
{
    const Ref<SceneObject> eye = SceneObject::Create("camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    sun->sceneObject()->AddComponent<GOU_LightXFormOverwriteTarget>();
    const Ref<SceneObject> object = SceneObject::Create("view light");
    // The local position is read as a place in the camera's space, here 2 up and 1 behind. With
    // the camera still at the origin it is also the world position.
    object->transform()->SetLocalPosition({0, 2, -1});
    const Ref<LocalView> view = Added<LocalView>(object, 0);
    view->SetEnabled(true);
    RunFrames();
    EXPECT_EQ(sun->transform()->position(), Vector3(0, 2, -1)) << "the first placement is taken as it is";

    // The first placement has no earlier pose to smooth from. Only this second move shows the
    // difference between the position, which snaps, and the rotation, which follows.
    eye->transform()->SetPosition({5, 0, 0});
    eye->transform()->SetEulerAngles({0, 90, 0});
    RunFrames();
    const Vector3 expected = eye->transform()->TransformPoint({0, 2, -1});
    EXPECT_LT(Length(sun->transform()->position() - expected), 1e-4F) << "a position rate of 0 snaps";
    // The angle still to go out of the 90 degrees after a single frame. It must be below 90 by a
    // little, or the spring has not moved, and above 80, or it has as good as snapped.
    const float left = Angle(sun->transform()->rotation(), eye->transform()->rotation());
    EXPECT_GT(left, 80.0F) << "the rotation follows on a spring";
    EXPECT_LT(left, 89.99F) << "but it has started";
    RunSeconds(5);
    EXPECT_LT(Angle(sun->transform()->rotation(), eye->transform()->rotation()), 0.5F);
}

TEST_F(LightOverwrites, AViewLightSearchesForACameraOfItsLayersButLayer31AloneIsNoMatch)
{
    const Ref<Camera> main = SceneObject::Create("main")->AddComponent<Camera>();
    main->sceneObject()->SetTag("MainCamera");
    // Layers 31 and 0. The view light asks for layer 31 alone, so the main camera matches it
    // through that shared bit until the mask is reduced below.
    main->SetCullingMask(1U << 31 | 1U);
    const Ref<Camera> other = SceneObject::Create("other")->AddComponent<Camera>();
    other->transform()->SetPosition({7, 0, 0});
    other->SetCullingMask(1U << 31);
    sun->sceneObject()->AddComponent<GOU_LightXFormOverwriteTarget>();
    const Ref<LocalView> view = Added<LocalView>(SceneObject::Create("view light"), 0);
    // As a signed number this mask is negative, and so is any mask combined with it that keeps bit
    // 31.
    view->m_cameraCullingMask = static_cast<int32_t>(1U << 31);
    view->SetEnabled(true);
    RunFrames();
    EXPECT_EQ(sun->transform()->position(), Vector3(0, 0, 0)) << "the main camera shares layer 31: kept";

    main->SetCullingMask(1U);
    // Moved so that a light still following this camera would end up at 3, and one that had gone
    // over to the other camera at 7. Staying at 0 means that it follows neither.
    main->transform()->SetPosition({3, 0, 0});
    RunFrames();
    EXPECT_EQ(sun->transform()->position(), Vector3(0, 0, 0)) << "the other one's masked layers read as negative";

    // Layer 1 alone gives a positive result when combined with the other camera's mask, so the
    // search accepts that camera now. The main camera, with mask 1, shares nothing with it.
    view->m_cameraCullingMask = 2;
    other->SetCullingMask(2U);
    RunFrames();
    EXPECT_EQ(sun->transform()->position(), Vector3(7, 0, 0)) << "an untagged camera of its layers";
}

TEST_F(LightOverwrites, TheSmoothingStepsEdgeCases)
{
    // A length of 0.000001 is too small to divide by, so the result is all zero and not a
    // rotation. A length of 0.5 is scaled up to 1 and gives the identity.
    const Quaternion zero = LocalView::ToNormalizedQuaternion({0, 0, 0, 0.000001F});
    EXPECT_EQ(LocalView::ToVector4(zero), Vector4(0, 0, 0, 0)) << "too short to normalise: all zero";
    const Quaternion half = LocalView::ToNormalizedQuaternion({0, 0, 0, 0.5F});
    EXPECT_EQ(half, Quaternion::Identity());

    // Step() is handed no duration, so a frame is run first to give the clock one.
    RunFrames();
    const Quaternion target = Quaternion::Euler(0, 0.01F, 0);
    // The two are only 0.01 degrees apart, and the exact comparison shows that the target itself
    // is returned and not something blended towards it.
    EXPECT_EQ(LocalView::ETween::Step(Quaternion::Identity(), target, 2), target) << "close enough: the target";

    const Quaternion current = Quaternion::Euler(0, 30, 0);
    Vector4 velocity;
    // All four signs are flipped, which is the same rotation written differently. Smoothing the
    // parts one by one without matching the signs first would swing through zero, and the velocity
    // would not stay at 0.
    const Quaternion negated(-current.x, -current.y, -current.z, -current.w);
    const Quaternion stepped = LocalView::DTween::Step(current, velocity, negated, 2);
    EXPECT_EQ(velocity, Vector4(0, 0, 0, 0)) << "the negated target is the same turn";
    EXPECT_LT(Angle(stepped, current), 1e-3F);

    // The spring starts at 0 and is drawn to 1. One step goes with each frame, since stepping
    // without a frame between would use the same frame's time again.
    LocalView::DTween spring(0, 4);
    for (int i = 0; i < 600; ++i) {
        spring.Step(1);
        RunFrames();
    }
    EXPECT_NEAR(static_cast<float>(spring), 1, 1e-3);
}

TEST_F(LightOverwrites, ASourceOfEqualPriorityTakesOverWithEveryValueOfItsLightAndAWokenTargetShowsIt)
{
    const Ref<GOU_LightSettingsOverwriteTarget> target =
        sun->sceneObject()->AddComponent<GOU_LightSettingsOverwriteTarget>();
    const Ref<Light> lamp = MakeLight("lamp", Color(1, 0, 0, 1));
    // Each value is different from the others, so two of them swapped in the copying would be
    // noticed.
    lamp->SetRange(7);
    lamp->SetIntensity(0.5f);
    lamp->SetShadowBias(0.1f);
    lamp->SetShadowNormalBias(0.2f);
    lamp->SetShadowStrength(0.3f);
    const Ref<GOU_LightSettingsOverwriteSource> first = Added<GOU_LightSettingsOverwriteSource>(lamp->sceneObject(), 5);
    first->SetEnabled(true);
    EXPECT_EQ(sun->range(), 7);
    EXPECT_EQ(sun->intensity(), 0.5f);
    EXPECT_EQ(sun->shadowBias(), 0.1f);
    EXPECT_EQ(sun->shadowNormalBias(), 0.2f);
    EXPECT_EQ(sun->shadowStrength(), 0.3f);

    const Ref<GOU_LightSettingsOverwriteSource> second =
        Added<GOU_LightSettingsOverwriteSource>(MakeLight("second", Color(0, 1, 0, 1))->sceneObject(), 5);
    // Equal priorities are settled by order here: the later source is current. For placements it
    // is the owner's id that decides, whatever the order.
    second->SetEnabled(true);
    EXPECT_EQ(second->target(), target);
    EXPECT_EQ(sun->color(), Color(0, 1, 0, 1)) << "the later of equal priorities is current";

    target->SetEnabled(false);
    // Changed while the target is disabled, so that the green below has to be written again on
    // enabling. The target keeps its sources while it is off.
    sun->SetColor(Color::White());
    target->SetEnabled(true);
    EXPECT_EQ(sun->color(), Color(0, 1, 0, 1)) << "woken again, the target shows its current source";
}

TEST_F(LightOverwrites, OnlyTheCurrentPlacementFollowsItsObjectAndASavedDefaultKeepsItsTurn)
{
    const Ref<GOU_LightXFormOverwriteTarget> target = sun->sceneObject()->AddComponent<GOU_LightXFormOverwriteTarget>();
    const auto source = [&](int32_t priority, float x) {
        const Ref<SceneObject> object = SceneObject::Create("placement");
        object->transform()->SetPosition({x, 0, 0});
        // Syncing is left on here, so the current source carries its object's movement to the
        // light.
        return Added<GOU_LightXFormOverwriteSource>(object, priority);
    };
    const Ref<GOU_LightXFormOverwriteSource> current = source(1, 1);
    const Ref<GOU_LightXFormOverwriteSource> below = source(2, 2);
    current->SetEnabled(true);
    below->SetEnabled(true);
    // Both objects are moved. If the lower source wrote as well, the light could end up at 9
    // instead of 3.
    below->transform()->SetPosition({9, 0, 0});
    current->transform()->SetPosition({3, 0, 0});
    RunFrames();
    EXPECT_EQ(sun->transform()->position(), Vector3(3, 0, 0)) << "the one below does not move the light";
    // The entry passed in is the source's own, taken from the end of the list where the current
    // one stands. An owner that is already listed is refused, so one pop is enough to remove it.
    EXPECT_FALSE(target->Push(current, target->settings().back())) << "a placement is pushed once";
    // Both are taken off first, so that the light stands at its default and the pose set next
    // belongs to no source.
    current->SetEnabled(false);
    below->SetEnabled(false);

    const Quaternion turned = Quaternion::Euler(0, 45, 0);
    sun->transform()->SetPosition({0, 4, 0});
    sun->transform()->SetRotation(turned);
    target->SaveAsDefault();
    // Pushing and popping a source once makes the target put back its default, which must now be
    // the saved pose with its rotation, and not the one from when it woke.
    current->SetEnabled(true);
    current->SetEnabled(false);
    EXPECT_EQ(sun->transform()->position(), Vector3(0, 4, 0));
    EXPECT_LT(Angle(sun->transform()->rotation(), turned), 1e-3F);
}

TEST_F(LightOverwrites, AViewLightTurnsWithTheCameraTheWayItIsTurnedInItAndStaysPutWithoutOne)
{
    const Ref<SceneObject> eye = SceneObject::Create("camera");
    eye->SetTag("MainCamera");
    eye->AddComponent<Camera>();
    // The camera is turned before the view light is enabled, so the first placement, which is not
    // smoothed, already has to include that turn.
    eye->transform()->SetEulerAngles({0, 90, 0});
    sun->sceneObject()->AddComponent<GOU_LightXFormOverwriteTarget>();
    const Ref<SceneObject> object = SceneObject::Create("view light");
    object->transform()->SetLocalPosition({0, 2, -1});
    object->transform()->SetLocalRotation(Quaternion::Euler({30, 0, 0}));
    const Ref<LocalView> view = Added<LocalView>(object, 0);
    view->SetEnabled(true);
    RunFrames();
    // The camera's rotation comes first and the object's own is applied within it. The other order
    // would tilt about the world's axis and not the camera's.
    const Quaternion expected = eye->transform()->rotation() * Quaternion::Euler({30, 0, 0});
    EXPECT_LT(Angle(sun->transform()->rotation(), expected), 1e-3F) << "first turned in the camera's space";

    const Vector3 placed = sun->transform()->position();
    // With its camera gone the view light finds no other one. Its source stays enabled, so the
    // light must neither jump to the origin nor return to its default.
    Destroy(eye);
    RunFrames(2);
    EXPECT_EQ(sun->transform()->position(), placed) << "without a camera the light stays where it was";
}

TEST_F(LightOverwrites, EachSmoothingReachesTheCameraAndARateOfNothingSnaps)
{
    using Interpolator = LocalView::Interpolator;
    struct Case {
        Interpolator interpolator;
        float positionSpeed, rotationSpeed;
    };
    // The first two cases give only one of the rates as 0, so snapping is checked for position and
    // rotation separately. With both rates at 2, the two springs must snap neither.
    for (const Case& c : {Case{Interpolator::Exponential, 0, 2}, Case{Interpolator::Exponential, 2, 0},
                          Case{Interpolator::Spring, 2, 2}, Case{Interpolator::DampedSpring, 2, 2}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.interpolator));
        // Each case starts a run of its own, so no camera or target is left over from the case
        // before. The fixture's sun belongs to the earlier run, which is why another light is made
        // here.
        Restart();
        const Ref<Light> light = MakeLight("light");
        light->sceneObject()->AddComponent<GOU_LightXFormOverwriteTarget>();
        const Ref<SceneObject> eye = SceneObject::Create("camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>();
        const Ref<LocalView> view = Added<LocalView>(SceneObject::Create("view light"), 0);
        view->_interpolator = c.interpolator;
        view->m_positionSpeed = c.positionSpeed;
        view->m_rotationSpeed = c.rotationSpeed;
        view->SetEnabled(true);
        // Uses up the first placement, which is taken unsmoothed whatever the rates are.
        RunFrames();

        eye->transform()->SetPosition({4, 0, 0});
        eye->transform()->SetEulerAngles({0, 90, 0});
        RunFrames();
        const Transform& placed = *light->transform();
        // Compares two truths: the light is at the camera after one frame exactly when the rate is
        // 0. A smoothed value that arrives at once fails as much as a snapping one that lags.
        EXPECT_EQ(Length(placed.position() - Vector3(4, 0, 0)) < 1e-4F, c.positionSpeed == 0);
        EXPECT_EQ(Angle(placed.rotation(), eye->transform()->rotation()) < 1e-2F, c.rotationSpeed == 0);
        // Ten seconds are enough for each kind of smoothing to arrive. The limits are loose
        // because smoothing comes close to the camera without having to meet it exactly.
        RunSeconds(10);
        EXPECT_LT(Length(placed.position() - Vector3(4, 0, 0)), 0.05F);
        EXPECT_LT(Angle(placed.rotation(), eye->transform()->rotation()), 1.0F);
    }
}

TEST_F(LightOverwrites, AViewLightTakesACameraOfItsCustomTagThatSeesItsLayersElseAnUntaggedOne)
{
    const Ref<Camera> main = SceneObject::Create("main")->AddComponent<Camera>();
    main->sceneObject()->SetTag("MainCamera");
    main->SetCullingMask(1U);
    const auto camera = [](Vector3 at, uint32_t mask) {
        const Ref<Camera> made = SceneObject::Create("camera")->AddComponent<Camera>();
        made->transform()->SetPosition(at);
        made->SetCullingMask(mask);
        return made;
    };
    const Ref<Camera> tagged = camera({3, 0, 0}, 1U);
    // This is the custom tag component and not the engine's own tag, which stays unset on this
    // camera. It is searched for separately from the engine tag of the main camera.
    tagged->sceneObject()->AddComponent<GOU_CustomTag>()->SetCustomTag("MainCamera");
    // It sees the wanted layer but carries an engine tag, so the search for an untagged camera
    // passes it by. The camera at 7 has the same mask and no tag.
    camera({5, 0, 0}, 2U)->sceneObject()->SetTag("Player");
    camera({7, 0, 0}, 2U);
    sun->sceneObject()->AddComponent<GOU_LightXFormOverwriteTarget>();
    const Ref<LocalView> view = Added<LocalView>(SceneObject::Create("view light"), 0);
    // Mask 2 shares nothing with the mask 1 of the main and the custom-tagged camera, which leaves
    // the two cameras at 5 and 7.
    view->m_cameraCullingMask = 2;
    view->SetEnabled(true);
    RunFrames();
    EXPECT_EQ(sun->transform()->position(), Vector3(7, 0, 0))
        << "the custom-tagged camera sees other layers and the other has an engine tag";

    // The camera at 7 still matches, yet the light leaves it. A custom-tagged camera that comes to
    // see the layers is preferred even over the one being followed.
    tagged->SetCullingMask(2U);
    RunFrames();
    EXPECT_EQ(sun->transform()->position(), Vector3(3, 0, 0)) << "the custom tag comes first";
}

} // namespace
