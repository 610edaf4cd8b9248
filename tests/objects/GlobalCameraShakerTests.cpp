/*
 * Sends camera shakes through the global manager to its impulse listener and measures the offset
 * that the listener works out. The two signal assets are simple enough for that offset to reveal
 * how far a shake has run and which way it was turned, and the fixture's load hook hands one of
 * them out whatever preset is asked for. A shake starts with the manager's Shake or a sender's
 * Post, and simulated time has to pass before there is an offset to read.
 */
#include "engine/core/types/Register.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/presentation/impulse/MotionImpulseSignals.h"
#include "objects/utilities/GOU_CameraImpulseListener.h"
#include "objects/utilities/GOU_MotionImpulseListener.h"
#include "objects/utilities/GlobalCameraShakerManager.h"
#include "support/kit/KitTest.h"

#include <cmath>
#include <string_view>
#include <vector>

using namespace Engine;
using namespace GOUtility;

namespace {

/// Moves along +X by as much as the time, for a second.
class ShakeRamp final : public OrvenKit::MotionImpulse::SignalSourceAsset {
    ENGINE_TYPE(ShakeRamp, OrvenKit::MotionImpulse::SignalSourceAsset);

public:
    float SignalDuration() const override { return 1; }
    // Position equals time, so the length of a reading grows as the shake runs and its axis tells
    // how the signal was turned.
    void GetSignal(float t, Vector3& position, Quaternion& rotation) const override
    {
        position = {t, 0, 0};
        rotation = Quaternion::Identity();
    }
};

/// Stands at +1 along X for the first half of each second and at -1 for the second.
class ShakeSquare final : public OrvenKit::MotionImpulse::SignalSourceAsset {
    ENGINE_TYPE(ShakeSquare, OrvenKit::MotionImpulse::SignalSourceAsset);

public:
    float SignalDuration() const override { return 1; }
    void GetSignal(float t, Vector3& position, Quaternion& rotation) const override
    {
        // fmod wraps the time into one second: 0.1 gives +1, 0.6 gives -1 and 1.2 is back at +1.
        position = {std::fmod(t, 1.0F) < 0.5F ? 1.0F : -1.0F, 0, 0};
        rotation = Quaternion::Identity();
    }
};

} // namespace

ENGINE_REGISTER(ShakeRamp) {}
ENGINE_REGISTER(ShakeSquare) {}

namespace {

class GlobalCameraShakes : public Testing::KitTest {
protected:
    // Member initialisers run before this body, so the manager and its listener exist before there
    // is a main camera. They have to pick the camera up afterwards.
    GlobalCameraShakes()
    {
        const Ref<SceneObject> camera = SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        // Every preset is the ramp.
        preset.assetRef = OrvenKit::AssetReference::New(OrvenKit::AssetReferenceType::Generic);
        // The hook returns preset as it stands at the moment of the load, so a test can swap this
        // asset before it posts.
        preset.asset = Create<ShakeRamp>();
        OrvenKit::AssetLoader::hooks().LoadGlobalAssetHookFunc = [this](std::string_view, const Type*, std::string_view,
                                                                        std::string_view) { return preset; };
    }

    ~GlobalCameraShakes() override
    {
        // The hook is shared state that captures this fixture. Left in place, it would be called
        // on a dead object by the next load.
        OrvenKit::AssetLoader::hooks().LoadGlobalAssetHookFunc = nullptr;
        OrvenKit::AssetLoader::ReleaseAssetHandle(preset.assetRef);
    }

    /// A sender of that kind, turned to face +X, that posts nothing by itself.
    static Ref<GlobalCameraImpulseEventSender> Sender(GlobalCameraImpulseEventSender::Type type)
    {
        const Ref<SceneObject> prop = SceneObject::Create("prop");
        prop->transform()->SetEulerAngles({0, 90, 0});
        const Ref<GlobalCameraImpulseEventSender> sender = prop->AddComponent<GlobalCameraImpulseEventSender>();
        sender->m_type = type;
        // Random variation would blur the directions and signs that the tests compare.
        sender->m_randomize = false;
        return sender;
    }

    OrvenKit::GlobalAssetHandle preset;
    Ref<GlobalCameraShakerManager> manager = GlobalCameraShakerManager::Create();
    // Reads manager, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    Ref<GOU_MotionImpulseListener> listener = manager->Get()->listener();
};

TEST_F(GlobalCameraShakes, TheListenerFollowsTheMainCameraUnderTheManager)
{
    // Hides the fixture's member of the same name. This is the camera's listener, and the member
    // is the motion listener that it holds.
    const Ref<GOU_CameraImpulseListener> listener = manager->Get();
    ASSERT_TRUE(listener);
    EXPECT_EQ(listener->transform()->parent(), manager->transform());
    EXPECT_EQ(listener->cameraTarget()->sceneObject()->name(), "Main Camera");
    // _Count is the bound of the enum and no camera type, so the manager answers with an empty
    // reference.
    EXPECT_FALSE(manager->Get(GlobalCameraTypeId::_Count));
}

TEST_F(GlobalCameraShakes, ASenderWithoutGainPostsNothing)
{
    const Ref<SceneObject> prop = SceneObject::Create("prop");
    const Ref<GlobalCameraImpulseEventSender> sender = prop->AddComponent<GlobalCameraImpulseEventSender>();
    sender->m_amplitudeGain = 0;
    // Post answers 0 when nothing was posted. The listener is asked as well, since a shake of no
    // strength would otherwise go unnoticed.
    EXPECT_EQ(sender->Post(), 0);
    EXPECT_FALSE(manager->Get()->listener()->isPlaying());
}

TEST_F(GlobalCameraShakes, AShakeLastsItsLengthAndGrowsWithItsPower)
{
    std::vector<float> strengths;
    for (const float power : {1.0F, 2.0F}) {
        SCOPED_TRACE(power);
        ASSERT_NE(manager->Shake(GlobalCameraShakerManager::SignalPreset::_Y, 2, power), 0);
        RunSeconds(0.2);
        // Both powers are read 0.2 seconds in, at the same point of the signal, so the readings
        // differ by the power alone and the second must be twice the first.
        strengths.push_back(Length(listener->curPositionResult()));
        // Brings the time to 1.8 seconds, just inside the length of 2. One more second makes 2.8,
        // well past the end.
        RunSeconds(1.6);
        EXPECT_TRUE(listener->isPlaying()) << "a shake of two seconds";
        RunSeconds(1);
        EXPECT_FALSE(listener->isPlaying());
    }
    EXPECT_GT(strengths[0], 0);
    EXPECT_NEAR(strengths[1], 2 * strengths[0], 1e-4F);
}

TEST_F(GlobalCameraShakes, EachKindOfSenderShakesTheCameraItsOwnWay)
{
    using Kind = GlobalCameraImpulseEventSender::Type;
    struct Case {
        Kind kind;
        Vector3 along;
    };
    // The ramp runs along X from a shake that goes down: sideways it runs down, and along the sender's forward, +X, up.
    for (const Case& c :
         {Case{Kind::Vertical, {1, 0, 0}}, Case{Kind::Horizontal, {0, -1, 0}}, Case{Kind::Directional, {0, 1, 0}}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.kind));
        const Ref<GlobalCameraImpulseEventSender> sender = Sender(c.kind);
        ASSERT_NE(sender->Post(), 0);
        RunSeconds(0.1);
        // Normalising takes the strength out, and a dot product above 0.99 allows about 8 degrees
        // of error.
        EXPECT_GT(Dot(Normalized(listener->curPositionResult()), c.along), 0.99F);
        // Leaves the listener quiet, so that the next kind's offset is not mixed with this one's.
        listener->StopAll();
        RunFrames(2);
    }
}

TEST_F(GlobalCameraShakes, ASendersFrequencyGainRunsItsSignalFasterRatherThanStronger)
{
    // The ramp could not tell faster from stronger, since doubling either one doubles its offset
    // early on. The square wave keeps its size and changes its sign with time.
    preset.asset = Create<ShakeSquare>();
    struct Case {
        float frequency;
        float side;
    };
    // A tenth of a second in, the wave is still in its first half at a frequency of 1 and past it at 2.
    for (const Case& c : {Case{1, 1}, Case{2, -1}}) {
        SCOPED_TRACE(c.frequency);
        const Ref<GlobalCameraImpulseEventSender> sender = Sender(GlobalCameraImpulseEventSender::Type::Vertical);
        sender->m_frequencyGain = c.frequency;
        ASSERT_NE(sender->Post(), 0);
        RunSeconds(0.1);
        // Multiplying by side folds both cases into one check: +1 asks for a positive x and -1 for
        // a negative one.
        EXPECT_GT(c.side * listener->curPositionResult().x, 0);
        listener->StopAll();
        RunFrames(2);
    }
}

TEST_F(GlobalCameraShakes, ASendersDelayHoldsItsShakeAndItsShakeEndsWithItOnlyWhenAsked)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        const Ref<GlobalCameraImpulseEventSender> sender = Sender(GlobalCameraImpulseEventSender::Type::Vertical);
        sender->m_delay = 0.3F;
        sender->m_stopWhenDisabled = stop;
        sender->m_playAutomatically = true;
        // The component was enabled when it was added, before m_playAutomatically was set. Turning
        // it off and on again is what starts the shake.
        sender->SetEnabled(false);
        sender->SetEnabled(true);
        // Stays inside the delay of 0.3 seconds. The next 0.2 bring the time to 0.4, a tenth of a
        // second into the shake.
        RunSeconds(0.2);
        EXPECT_EQ(listener->curPositionResult(), Vector3()) << "held for its delay";
        RunSeconds(0.2);
        EXPECT_GT(Length(listener->curPositionResult()), 0);
        sender->SetEnabled(false);
        RunFrames(2);
        // Without the flag the shake outlives its sender; with it, two frames are enough for it to
        // end.
        EXPECT_EQ(listener->isPlaying(), !stop);
        listener->StopAll();
        RunFrames(2);
    }
}

TEST_F(GlobalCameraShakes, AVerticalShakeTurnsWithTheCameraAndAWorldVerticalOneDoesNot)
{
    using Kind = GlobalCameraImpulseEventSender::Type;
    // A roll of 90 degrees about Z carries the X axis onto Y. The ramp therefore shows along +Y
    // when it turns with the camera and along +X when it keeps to the world.
    Camera::main()->transform()->SetEulerAngles({0, 0, 90});
    // Comes after the turn, so that the targets are refreshed with the camera as it now stands.
    manager->RefreshAllCameraTargets(true);
    struct Case {
        Kind kind;
        Vector3 along;
    };
    for (const Case& c : {Case{Kind::Vertical, {0, 1, 0}}, Case{Kind::WorldVertical, {1, 0, 0}}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.kind));
        ASSERT_NE(Sender(c.kind)->Post(), 0);
        RunSeconds(0.1);
        EXPECT_GT(Dot(Normalized(listener->curPositionResult()), c.along), 0.99F);
        listener->StopAll();
        RunFrames(2);
    }
}

} // namespace
