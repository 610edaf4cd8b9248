/*
 * Checks shakes from the impulse to the moved object. An ImpulseDefine becomes a SignalSource
 * inside a Task, the listener turns its running tasks into an offset for the frame, and a camera
 * listener applies that offset only around a rendering. Drift's ramp makes the outcome readable:
 * the offset along X equals the signal's time. Many tests therefore run one frame to start the
 * impulse, read the listener's clock, run a second frame and compare with the time between. After
 * StopAll a further frame is run before counts are read or new impulses are made.
 */
#include "engine/assets/TextAsset.h"
#include "engine/core/Random.h"
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/cameras/CameraRendering.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/CameraCallbackProxy.h"
#include "objects/utilities/GOU_CameraImpulseListener.h"
#include "objects/utilities/GOU_CustomTag.h"
#include "objects/utilities/GOU_MotionImpulseListener.h"
#include "objects/utilities/GOU_RenderHelpers.h"
#include "support/kit/KitTest.h"

#include <cmath>
#include <numbers>

using namespace Engine;
using namespace GOUtility;

namespace {

/// Moves along +X by as much as the time, and turns about Z by 600 degrees a second.
class Drift final : public OrvenKit::MotionImpulse::SignalSourceAsset {
    ENGINE_TYPE(Drift, OrvenKit::MotionImpulse::SignalSourceAsset);

public:
    float SignalDuration() const override { return length; }
    void GetSignal(float t, Vector3& position, Quaternion& rotation) const override
    {
        position = {t, 0, 0};
        rotation = Quaternion::Euler(0, 0, 600 * t);
    }

    // Zero makes the signal endless; the tests set 2 where they need a finite one.
    float length = 0;
};

ENGINE_REGISTER(Drift) {}

class ImpulseListening : public Testing::KitTest {
protected:
    ImpulseListening()
    {
        camera->transform()->SetPosition({0, 0, -10});
        define.rawSignal = Create<Drift>();
        // With no random offset and no travel time the signal starts at 0 wherever the source
        // stands, so the tests can predict it.
        define.randomize = false;
        define.propagationSpeed = 0;
        // Full strength for one second.
        define.timeEnvelope = {.m_SustainTime = 1};
    }

    Ref<SceneObject> camera = SceneObject::Create("camera");
    Ref<GOU_MotionImpulseListener> listener = camera->AddComponent<GOU_MotionImpulseListener>();
    ImpulseDefine define;
};

TEST_F(ImpulseListening, MovesItsObjectForOneFrameAtATimeAndTakesTheOffsetBack)
{
    const int32_t id = listener->Impulse(define, {500, 0, 0}, 2, Vector3(1, 0, 0));
    ASSERT_NE(id, 0);
    RunFrames(1);
    // The impulse begins in the frame just run, so the signal's time is counted from here and not
    // from the call to Impulse.
    const float start = listener->time();
    RunFrames(1);
    // Along +X is the ramp turned by a quarter about Z, from down: t on +X becomes t on +Y, twice as strong. The
    // applied turn is the signal's, twice as strong, taken back.
    const float t = listener->time() - start;
    ASSERT_GT(t, 0);
    EXPECT_NEAR(listener->curPositionResult().y, 2 * t, 1e-4F);
    EXPECT_NEAR(camera->transform()->position().y, 2 * t, 1e-4F);
    EXPECT_NEAR(camera->transform()->position().x, 0, 1e-4F);
    EXPECT_NEAR(camera->transform()->position().z, -10, 1e-4F);
    // The signal turns by 600 degrees a second, strength 2 makes it 1200, and the sign is
    // reversed. Euler angles read from 0 to 360, so a t of 0.01 seconds gives 348 and not -12.
    EXPECT_NEAR(listener->curRotationResult().z, 360 - 1200 * t, 1e-2F);

    EXPECT_TRUE(listener->Finish(id));
    EXPECT_FALSE(listener->Finish(id + 1000));
    RunFrames(2);
    EXPECT_FALSE(listener->isPlaying());
    EXPECT_NEAR(camera->transform()->position().y, 0, 1e-5F) << "the last offset is taken back";
    EXPECT_NEAR(camera->transform()->eulerAngles().z, 0, 1e-3F);
}

TEST_F(ImpulseListening, WeakensWithDistanceArrivesLateAndEndsOnTime)
{
    define.propagationSpeed = 343;
    define.dissipationMode = ImpulseDefine::DissipationMode::LinearDecay;
    define.impactRadius = 100;
    define.dissipationDistance = 50;
    // The task is built by hand instead of through Impulse, so its remaining time and its distance
    // functions can be asked directly. Init and the start time have to be supplied here too.
    auto task = std::make_unique<Task>();
    task->m_signalSource = SignalSource(define, {0, -1, 0});
    task->m_owner = listener.get();
    task->Init();
    task->m_startTime = listener->time();
    // The task has to outlive its envelope by the time the wave needs to its outer edge: 100 + 50
    // units at 343 a second take about 0.44 seconds, so about 1.44 remain.
    EXPECT_NEAR(task->remainTime(), 1 + 150.0F / 343, 1e-4F);
    struct Case {
        float distance;
        float factor;
    };
    // Full strength holds up to the radius of 100, then falls linearly over the next 50: at 125
    // half is left, at 150 nothing, and further out it stays at zero rather than going negative.
    for (const Case& c : {Case{50, 1}, Case{100, 1}, Case{125, 0.5F}, Case{150, 0}, Case{200, 0}}) {
        EXPECT_NEAR(task->DistanceDecay(c.distance), c.factor, 1e-5F) << c.distance;
    }
    // A linear fall-off over zero units would divide by zero, so the radius has to become a hard
    // edge: 100 still counts as inside and 100.5 does not.
    define.dissipationDistance = 0;
    task->m_signalSource = SignalSource(define, {0, -1, 0});
    EXPECT_EQ(task->DistanceDecay(100), 1) << "on the radius, with nothing beyond it";
    EXPECT_EQ(task->DistanceDecay(100.5F), 0);
    define.dissipationDistance = 50;
    task->m_signalSource = SignalSource(define, {0, -1, 0});
    Vector3 pos;
    Quaternion rot;
    EXPECT_FALSE(task->GetDecayedSignal({}, {0, 686, 0}, false, pos, rot)) << "two seconds away";

    // The listener now takes part in a channel the definition does not use. The impulse is still
    // accepted and keeps its place until its time is over, but it moves nothing.
    listener->m_channelMask = 2;
    define.propagationSpeed = 0;
    ASSERT_NE(listener->Impulse(define, {0, 5000, 0}), 0);
    RunFrames(2);
    EXPECT_EQ(camera->transform()->position(), Vector3(0, 0, -10)) << "on another channel";
    EXPECT_TRUE(listener->isPlaying());
    RunSeconds(1.2);
    EXPECT_FALSE(listener->isPlaying()) << "its time ran all the same";
}

TEST_F(ImpulseListening, TurnsTowardTheListenerAndFadesTheTurnNearTheOrigin)
{
    constexpr float kQuarter = std::numbers::pi_v<float> / 2;
    // Long enough for the latest sample, 0.5 seconds after a travel of 30 units at 10 a second, or
    // 3.5 seconds, to lie at full strength.
    define.timeEnvelope = {.m_SustainTime = 10};
    define.impactRadius = 20;
    define.dissipationMode = ImpulseDefine::DissipationMode::LinearDecay;
    define.dissipationDistance = 100;
    // Halfway to the radius the turn keeps 1 - cos(45 degrees) of its quarter turn.
    const float faded = -kQuarter * (1 - std::cos(kQuarter / 2));
    struct Case {
        const char* name;
        ImpulseDefine::DirectionMode mode;
        bool decay;
        float speed;
        Vector3 source, expected;
    };
    using enum ImpulseDefine::DirectionMode;
    // The ramp goes along +X from a source below; the listener is at the origin and feels the shake half a second in.
    for (const Case& c : {
             Case{"fixed", Fixed, true, 10, {-10, 0, 0}, {0.5F, 0, 0}},
             // Up turned onto +X is a quarter turn clockwise about Z, which takes +X to -Y.
             Case{"turned", RotateTowardSource, false, 10, {-10, 0, 0}, {0, -0.5F, 0}},
             Case{"turned the other way", RotateTowardSource, false, 10, {10, 0, 0}, {0, 0.5F, 0}},
             Case{"faded",
                  RotateTowardSource,
                  true,
                  10,
                  {-10, 0, 0},
                  {0.5F * std::cos(faded), 0.5F * std::sin(faded), 0}},
             // Ten beyond the radius: whole, and 0.9 strong.
             Case{"beyond the radius", RotateTowardSource, true, 10, {-30, 0, 0}, {0, -0.45F, 0}},
             Case{"at the origin", RotateTowardSource, true, 10, {0, 0, 0}, {0.5F, 0, 0}},
             Case{"without distance", RotateTowardSource, false, 0, {-10, 0, 0}, {0.5F, 0, 0}},
         }) {
        SCOPED_TRACE(c.name);
        define.directionMode = c.mode;
        define.directionDecay = c.decay;
        define.propagationSpeed = c.speed;
        Task task;
        task.m_signalSource = SignalSource(define, {0, -1, 0});
        task.Init(0, true);
        const float distance = c.speed > 0 ? Length(c.source) : 0;
        // Adds the travel time to the half second, so that the signal itself is read at 0.5: from
        // 10 away at speed 10 the local time is 1.5. Without a speed there is no delay to add.
        task.m_localTime = 0.5F + (c.speed > 0 ? distance / c.speed : 0);
        Vector3 pos;
        Quaternion rot;
        // A source at the listener's own place gives no direction to turn toward, yet the call
        // must still deliver the unturned ramp.
        ASSERT_TRUE(task.GetDecayedSignal({}, c.source, false, pos, rot));
        EXPECT_NEAR(pos.x, c.expected.x, 1e-4F);
        EXPECT_NEAR(pos.y, c.expected.y, 1e-4F);
        EXPECT_NEAR(pos.z, c.expected.z, 1e-4F);
    }
}

TEST_F(ImpulseListening, FitsAFiniteSignalToTheEnvelopeOrLoopsIt)
{
    using enum ImpulseDefine::RepeatMode;
    // The looped cases scale the time by the frequency, add the offset and wrap by the signal's
    // length of 2: 1.5 * 2 = 3 leaves 1, and 4 leaves 0. A time before the start keeps its sign,
    // so -3 + 2.5 stays -0.5. A held envelope has no end to fit a signal to, so the held case
    // passes its time through unchanged.
    struct Case {
        const char* name;
        float length;
        ImpulseDefine::RepeatMode mode;
        OrvenKit::MotionImpulse::EnvelopeDefinition envelope;
        float frequency, offset, t, expected;
    };
    // The ramp reads its own time back as x.
    for (const Case& c : {
             Case{"endless", 0, Loop, {.m_SustainTime = 1}, 1, 0, 2.5F, 2.5F},
             Case{"looped", 2, Loop, {.m_SustainTime = 1}, 1, 0, 2.5F, 0.5F},
             Case{"looped at its end", 2, Loop, {.m_SustainTime = 1}, 1, 0, 4, 0},
             Case{"looped before its start", 2, Loop, {.m_SustainTime = 1}, 1, -3, 2.5F, -0.5F},
             Case{"looped twice as fast", 2, Loop, {.m_SustainTime = 1}, 2, 0, 1.5F, 1},
             // Stretched, the signal's two seconds cover the envelope's length.
             Case{"squeezed", 2, Stretch, {.m_SustainTime = 1}, 1, 0, 0.8F, 0.4F},
             Case{"stretched", 2, Stretch, {.m_AttackTime = 1, .m_SustainTime = 1, .m_DecayTime = 2}, 1, 0, 1, 2},
             Case{"stretched from its offset", 2, Stretch, {.m_SustainTime = 1}, 2, 1, 0.5F, 1},
             Case{"held", 2, Stretch, {.m_SustainTime = 1, .m_HoldForever = true}, 1, 0, 0.8F, 0.8F},
         }) {
        SCOPED_TRACE(c.name);
        define.rawSignal.As<Drift>()->length = c.length;
        define.repeatMode = c.mode;
        define.timeEnvelope = c.envelope;
        define.frequencyGain = c.frequency;
        SignalSource source(define, {0, -1, 0});
        source.m_startTimeOffset = c.offset;
        Vector3 pos;
        Quaternion rot;
        source.GetSignalUnscaled(c.t, pos, rot);
        EXPECT_NEAR(pos.x, c.expected, 1e-5F);
    }
}

TEST_F(ImpulseListening, AnEndlessSignalStartsAtARandomTime)
{
    define.randomize = true;
    constexpr uint64_t kSeed = 7;
    struct Case {
        const char* name;
        float length;
        bool randomize;
    };
    for (const Case& c : {Case{"endless", 0, true}, Case{"finite", 2, true}, Case{"not randomized", 0, false}}) {
        SCOPED_TRACE(c.name);
        define.rawSignal.As<Drift>()->length = c.length;
        define.randomize = c.randomize;
        // Looped, a finite signal shows its time unchanged within its first two seconds.
        define.repeatMode = ImpulseDefine::RepeatMode::Loop;
        // The cosmetic generator is seeded just before the impulse, so the offset is its first
        // draw, and a second generator with the same seed repeats that draw. Any other draw made
        // in between would break the prediction.
        Random::Cosmetic().Seed(kSeed);
        ASSERT_NE(listener->Impulse(define, {}), 0);
        // An offset is expected in one case of the three: a finite signal and a definition without
        // randomize both start at 0.
        const float offset = c.length <= 0 && c.randomize ? Random(kSeed).Range(-1000.0F, 1000.0F) : 0;
        RunFrames(1);
        const float start = listener->time();
        RunFrames(1);
        EXPECT_NEAR(listener->curPositionResult().x, offset + listener->time() - start, 1e-2F);
        listener->StopAll();
        RunFrames(1);
    }
}

TEST_F(ImpulseListening, ADirectionalSourceShakesAgainstItsForwardAxis)
{
    const Ref<GOU_MotionImpulseSource> source = SceneObject::Create("blast")->AddComponent<GOU_MotionImpulseSource>();
    // Its forward axis becomes +X, so a directional shake goes along -X; the other case ignores
    // the axis and uses the default downward direction.
    source->sceneObject()->transform()->SetRotation(Quaternion::LookRotation({1, 0, 0}));
    source->m_signalSourceAsset = define.rawSignal;
    source->m_randomize = false;
    source->m_propagationSpeed = 0;
    source->m_timeEnvelope = {.m_SustainTime = 1};
    struct Case {
        bool directional;
        Vector3 along;
    };
    // Twice as strong; against +X is -X, and down turned onto -X takes the ramp's +X to -Y.
    for (const Case& c : {Case{false, {2, 0, 0}}, Case{true, {0, -2, 0}}}) {
        SCOPED_TRACE(c.directional);
        ASSERT_NE(listener->Impulse(source, c.directional, 2), 0);
        RunFrames(1);
        const float start = listener->time();
        RunFrames(1);
        const float t = listener->time() - start;
        ASSERT_GT(t, 0);
        EXPECT_NEAR(listener->curPositionResult().x, c.along.x * t, 1e-4F);
        EXPECT_NEAR(listener->curPositionResult().y, c.along.y * t, 1e-4F);
        listener->StopAll();
        RunFrames(1);
    }
}

TEST_F(ImpulseListening, RefusesOverItsLimitsAndReplacesWithinAGroup)
{
    EXPECT_EQ(listener->Impulse(ImpulseDefine{}, {}), 0) << "no signal";
    ImpulseDefine silent = define;
    silent.amplitudeGain = 0;
    EXPECT_EQ(listener->Impulse(silent, {}), 0);

    // Two impulses may carry 5 at once, and the third is refused. No limit is set here for 40,
    // which passes.
    listener->m_maxTagCount[5] = 2;
    EXPECT_NE(listener->Impulse(define, {}, 1, {}, 0, false, false, 5), 0);
    EXPECT_NE(listener->Impulse(define, {}, 1, {}, 0, false, false, 5), 0);
    EXPECT_EQ(listener->Impulse(define, {}, 1, {}, 0, false, false, 5), 0);
    EXPECT_NE(listener->Impulse(define, {}, 1, {}, 0, false, false, 40), 0);
    // Three impulses are in by now, so the loop adds seventeen and the next one is refused for the
    // total, not for a tag.
    for (int i = listener->count(); i < GOU_MotionImpulseListener::MaxImpulseCount; ++i) {
        EXPECT_NE(listener->Impulse(define, {}), 0);
    }
    EXPECT_EQ(listener->Impulse(define, {}), 0) << "twenty at once";
    EXPECT_EQ(listener->StopAll(), GOU_MotionImpulseListener::MaxImpulseCount);
    RunFrames(1);
    EXPECT_EQ(listener->count(), 0);
    EXPECT_NE(listener->Impulse(define, {}, 1, {}, 0, false, false, 5), 0) << "the tag count was released";
    listener->StopAll();
    RunFrames(1);

    define.tag = 3;
    define.timeEnvelope = {.m_HoldForever = true};
    // Copied after the tag is set, so both belong to group 3. The newer one has half the strength
    // and cannot push the older out; both stay.
    ImpulseDefine strong = define;
    strong.amplitudeGain = 2;
    const int32_t older = listener->Impulse(strong, {});
    RunFrames(1);
    listener->Impulse(define, {1, 1, 1});
    RunFrames(1);
    EXPECT_EQ(listener->count(), 2) << "a stronger older one stays";
    listener->StopAll();
    RunFrames(1);
    // This one runs on a clock of its own. It is of the same strength as the next, and the frame
    // between them lets it begin to play, so the next replaces it.
    const int32_t local = listener->Impulse(define, {}, 1, {}, 0, true);
    RunFrames(1);
    const int32_t newer = listener->Impulse(define, {2, 0, 0});
    RunFrames(1);
    EXPECT_EQ(listener->count(), 1) << "the equal older one had played past its cut-out";
    EXPECT_FALSE(listener->SeekToTime(local, 0.5F)) << "it has gone";
    EXPECT_FALSE(listener->SeekToTime(newer, 0.5F)) << "it runs on the listener's clock";
    EXPECT_NE(older, newer);
}

TEST_F(ImpulseListening, ASourceFiresAtTheFirstListenerWithItsTag)
{
    camera->AddComponent<GOU_CustomTag>()->SetCustomTag("shaken");
    const Ref<GOU_MotionImpulseSource> source = SceneObject::Create("blast")->AddComponent<GOU_MotionImpulseSource>();
    source->sceneObject()->transform()->SetPosition({40, 0, 0});
    source->m_signalSourceAsset = define.rawSignal;
    source->m_randomize = false;
    source->m_propagationSpeed = 0;
    source->m_timeEnvelope = {.m_SustainTime = 1};
    source->m_amplitudeGain = 3;
    source->Impulse();
    EXPECT_EQ(listener->count(), 0) << "no target tag";

    source->m_targetTag = "shaken";
    source->Impulse();
    ASSERT_EQ(listener->count(), 1);
    RunFrames(1);
    const float start = listener->time();
    RunFrames(1);
    // Downwards leaves the ramp as it is, three times as strong.
    const float t = listener->time() - start;
    EXPECT_NEAR(camera->transform()->position().x, 3 * t, 1e-4F);

    listener->StopAll();
    RunFrames(1);
    // Unload drops the signal held so far, so the source falls back on the path set next, which
    // names nothing that can be loaded. Unlike a definition without a signal, the source still
    // gets an id, and its task is removed in the next frame.
    source->Unload();
    source->m_rawSignalAsset = OrvenKit::AssetReferencePath::CreateFromFullPath("Assets/Resources/none.asset");
    EXPECT_NE(listener->Impulse(source), 0) << "a signal that cannot be loaded still makes a task";
    RunFrames(1);
    EXPECT_EQ(listener->count(), 0) << "which goes at its first tick";
}

TEST_F(ImpulseListening, ASourcesModesAreAuthoredWithItsOtherFields)
{
    const Ref<GOU_MotionImpulseSource> source = SceneObject::Create("blast")->AddComponent<GOU_MotionImpulseSource>();
    // The modes are written as plain integers under their field names and have to arrive in the
    // definition as enum values. For each of the three, 1 selects the value checked below.
    WriteFields(*source, Value::Map{{"m_repeatMode", 1}, {"m_directionMode", 1}, {"m_dissipationMode", 1}});
    const ImpulseDefine def = source->ToDefine();
    EXPECT_EQ(def.repeatMode, ImpulseDefine::RepeatMode::Loop);
    EXPECT_EQ(def.directionMode, ImpulseDefine::DirectionMode::RotateTowardSource);
    EXPECT_EQ(def.dissipationMode, ImpulseDefine::DissipationMode::SoftDecay);
}

TEST_F(ImpulseListening, APresetThatCannotBeLoadedRefusesItsShakes)
{
    const ImpulseDefine preset = ImpulseDefine::Default(ImpulseDefine::SignalPreset::_X);
    EXPECT_FALSE(preset.rawSignal);
    EXPECT_EQ(preset.tag, -1);
    EXPECT_EQ(preset.propagationSpeed, 343);
    ImpulseDefine::Default(ImpulseDefine::SignalPreset::_Custom, "Thump");
    // With no definition given, ImpulseAt takes a preset as well, the one whose asset is Y Shake;
    // its load fails and 0 comes back.
    EXPECT_EQ(listener->ImpulseAt(camera->transform()), 0);
    for (const char* name : {"X Shake", "Thump", "Y Shake"}) {
        EXPECT_EQ(log.Take(std::string("Load signal source asset failed: "
                                       "Assets/Resources/ScriptableObjects/MotionImpulse/Presets/Noise/") +
                           name + ".asset"),
                  1)
            << name;
    }
}

TEST_F(ImpulseListening, ShakesTheTargetCameraOnlyWhileItRenders)
{
    const Ref<SceneObject> view = SceneObject::Create("view");
    view->SetTag("MainCamera");
    view->transform()->SetPosition({3, 4, -10});
    const Ref<Camera> main = view->AddComponent<Camera>();
    main->SetDepth(1);
    const Ref<SceneObject> shaker = SceneObject::Create("shaker");
    // The tag is set before the component is added, because the listener wakes inside AddComponent
    // and looks for its cameras then. The view carries the same tag, and the proxy lands on it and
    // not on the shaker.
    shaker->SetTag("MainCamera");
    const Ref<GOU_CameraImpulseListener> cameraListener = shaker->AddComponent<GOU_CameraImpulseListener>();
    ASSERT_TRUE(cameraListener->awaked());
    const Ref<GOU_MotionImpulseListener> shake = cameraListener->listener();
    ASSERT_TRUE(shake);
    const Ref<OrvenKit::Gfx::CameraCallbackProxy> proxy = cameraListener->proxy();
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->sceneObject(), view);

    ASSERT_NE(shake->Impulse(define, {}, 2, Vector3(1, 0, 0)), 0);
    RunFrames(1);
    const float start = shake->time();
    RunFrames(1);
    const float t = shake->time() - start;
    ASSERT_GT(t, 0);
    EXPECT_NEAR(shake->curPositionResult().y, 2 * t, 1e-4F);
    EXPECT_EQ(view->transform()->position(), Vector3(3, 4, -10)) << "outside its rendering the camera keeps its pose";

    // The notification is raised by hand, as the camera would do before it culls. The offset is
    // added to the pose the camera already has, so the height goes from 4 to 4 + 2 * t until the
    // post-render notification takes it back.
    proxy->onPreCull.Raise(*proxy);
    EXPECT_NEAR(view->transform()->position().y, 4 + 2 * t, 1e-4F);
    EXPECT_NEAR(view->transform()->eulerAngles().z, 360 - 1200 * t, 1e-2F);
    proxy->onPostRender.Raise(*proxy);
    EXPECT_EQ(view->transform()->position(), Vector3(3, 4, -10));
    EXPECT_NEAR(view->transform()->eulerAngles().z, 0, 1e-3F);

    DestroyNow(cameraListener);
    RunFrames(1);
    EXPECT_FALSE(view->GetComponent<OrvenKit::Gfx::CameraCallbackProxy>()) << "its proxy is released";
}

TEST_F(ImpulseListening, ACameraMovedForARenderingGoesBackThoughTheListenerWasSwitchedOffMeanwhile)
{
    const Ref<SceneObject> view = SceneObject::Create("view");
    view->SetTag("MainCamera");
    view->transform()->SetPosition({3, 4, -10});
    view->AddComponent<Camera>();
    const Ref<SceneObject> shaker = SceneObject::Create("shaker");
    shaker->SetTag("MainCamera");
    const Ref<GOU_CameraImpulseListener> cameraListener = shaker->AddComponent<GOU_CameraImpulseListener>();
    const Ref<OrvenKit::Gfx::CameraCallbackProxy> proxy = cameraListener->proxy();
    ASSERT_TRUE(proxy);
    ASSERT_NE(cameraListener->listener()->Impulse(define, {}, 2, Vector3(1, 0, 0)), 0);
    RunFrames(2);

    proxy->onPreCull.Raise(*proxy);
    ASSERT_NE(view->transform()->position(), Vector3(3, 4, -10));
    // Switching off falls between the two notifications. The post-render one still has to undo the
    // move, or the camera would keep the shaken pose.
    cameraListener->SetEnabled(false);
    proxy->onPostRender.Raise(*proxy);
    EXPECT_EQ(view->transform()->position(), Vector3(3, 4, -10));
    EXPECT_NEAR(view->transform()->eulerAngles().z, 0, 1e-3F);

    proxy->onPreCull.Raise(*proxy);
    EXPECT_EQ(view->transform()->position(), Vector3(3, 4, -10)) << "switched off, it moves no camera";
    proxy->onPostRender.Raise(*proxy);
}

TEST_F(ImpulseListening, ACameraThatStaysATargetKeepsItsProxyWhenTheTargetsChange)
{
    const Ref<SceneObject> view = SceneObject::Create("view");
    view->SetTag("MainCamera");
    view->AddComponent<Camera>()->SetDepth(1);
    const Ref<SceneObject> shaker = SceneObject::Create("shaker");
    shaker->SetTag("MainCamera");
    const Ref<GOU_CameraImpulseListener> cameraListener = shaker->AddComponent<GOU_CameraImpulseListener>();
    const Ref<OrvenKit::Gfx::CameraCallbackProxy> proxy = cameraListener->proxy();
    ASSERT_TRUE(proxy);
    // Kept to compare identity: holders of this list see cameras come and go in it, since it is
    // refilled and not replaced.
    const auto outputs = cameraListener->outputs();

    const Ref<SceneObject> second = SceneObject::Create("second");
    second->SetTag("MainCamera");
    second->AddComponent<Camera>();
    ASSERT_EQ(cameraListener->cameraTargets().size(), 2U);
    RunFrames(1);
    EXPECT_EQ(cameraListener->outputs(), outputs) << "the same list, with new entries";
    ASSERT_EQ(outputs->size(), 2U);
    EXPECT_EQ(cameraListener->proxy(), proxy) << "the deeper camera first, with the proxy it had";
    // Had the proxy been added again for a camera that stayed, the view would carry two.
    EXPECT_EQ(view->GetComponents<OrvenKit::Gfx::CameraCallbackProxy>().size(), 1U);

    DestroyNow(second);
    ASSERT_EQ(cameraListener->cameraTargets().size(), 1U);
    RunFrames(1);
    EXPECT_EQ(cameraListener->proxy(), proxy);
    EXPECT_EQ(outputs->size(), 1U);
}

TEST_F(ImpulseListening, UnderARenderPipelineItsNotificationsBracketTheShake)
{
    // Set before the listener is created, because the kind of proxy is chosen as it wakes. An
    // empty text asset is enough to count as a pipeline here.
    CameraRendering::SetPipeline(Create<TextAsset>(ByteView()));
    const Ref<SceneObject> view = SceneObject::Create("view");
    view->SetTag("MainCamera");
    const Ref<Camera> main = view->AddComponent<Camera>();
    const Ref<Camera> other = SceneObject::Create("other")->AddComponent<Camera>();
    const Ref<SceneObject> shaker = SceneObject::Create("shaker");
    shaker->SetTag("MainCamera");
    const Ref<GOU_CameraImpulseListener> cameraListener = shaker->AddComponent<GOU_CameraImpulseListener>();
    const Ref<GOU_SRPCameraCallbackProxy> proxy = cameraListener->proxySRP();
    ASSERT_TRUE(proxy);
    EXPECT_FALSE(cameraListener->proxy());
    EXPECT_FALSE(view->GetComponent<OrvenKit::Gfx::CameraCallbackProxy>());

    ASSERT_NE(cameraListener->listener()->Impulse(define, {}, 2, Vector3(1, 0, 0)), 0);
    RunFrames(2);
    const float lift = cameraListener->listener()->curPositionResult().y;
    ASSERT_GT(lift, 0);
    // The notification names its camera, so one that names another must not move the view.
    proxy->onBeginCameraRendering.Raise(*proxy, RenderContext{}, *other);
    EXPECT_EQ(view->transform()->position(), Vector3()) << "another camera's rendering leaves this one";
    proxy->onBeginCameraRendering.Raise(*proxy, RenderContext{}, *main);
    EXPECT_NEAR(view->transform()->position().y, lift, 1e-4F);
    proxy->onEndCameraRendering.Raise(*proxy, RenderContext{}, *main);
    EXPECT_EQ(view->transform()->position(), Vector3());

    DestroyNow(cameraListener);
    RunFrames(1);
    EXPECT_FALSE(view->GetComponent<GOU_SRPCameraCallbackProxy>()) << "its proxy is released";
}

TEST_F(ImpulseListening, AProxyMadeBeforeARenderPipelineCameIsLeftToItsOwnKindAsTheListenerGoes)
{
    const Ref<SceneObject> view = SceneObject::Create("view");
    view->SetTag("MainCamera");
    view->AddComponent<Camera>();
    const Ref<SceneObject> shaker = SceneObject::Create("shaker");
    shaker->SetTag("MainCamera");
    const Ref<GOU_CameraImpulseListener> cameraListener = shaker->AddComponent<GOU_CameraImpulseListener>();
    ASSERT_TRUE(cameraListener->proxy());
    // The proxy was made without a pipeline. With one set, the listener gives back proxies of the
    // pipeline's kind as it goes, so the earlier one stays on the view.
    CameraRendering::SetPipeline(Create<TextAsset>(ByteView()));
    DestroyNow(cameraListener);
    RunFrames(1);
    EXPECT_TRUE(view->GetComponent<OrvenKit::Gfx::CameraCallbackProxy>()) << "not the pipeline's to give back";
    CameraRendering::SetPipeline(nullptr);
}

} // namespace
