/*
 * Runs a shaker frame by frame and reads the offsets it gives two target transforms. Tasks,
 * configured curves, custom shakes and impulses all end up as waves that are added, held at a
 * limit and written to the targets, which are put back when the last wave ends. The fixture builds
 * the shaker and its outputs, so a test starts a wave, runs frames or seconds, and compares local
 * positions. Many tests clear the limit to see the raw sum.
 */
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/lua/UConfig.h"
#include "objects/motion/GOU_Shaker.h"
#include "support/kit/KitTest.h"

#include <cmath>
#include <cstdint>
#include <utility>

using namespace Engine;
using namespace GOUtility;

namespace {

/// A steady push along the signal's own down.
class Push final : public OrvenKit::MotionImpulse::SignalSourceAsset {
    ENGINE_TYPE(Push, OrvenKit::MotionImpulse::SignalSourceAsset);

public:
    // A duration of 0 gives the signal no end of its own; in the impulse tests the source's time
    // envelope ends the wave.
    float SignalDuration() const override { return 0; }
    void GetSignal(float /*t*/, Vector3& position, Quaternion& rotation) const override
    {
        position = {0, -1, 0};
        rotation = Quaternion::Identity();
    }
};

ENGINE_REGISTER(Push) {}

class Shaking : public Testing::KitTest {
protected:
    // The shaker and both transforms, though declared further down, are already built when this
    // body runs. Both outputs carry a transform alone and start with empty values.
    Shaking()
    {
        shaker->m_targets = std::make_shared<std::vector<GOU_Shaker::Output>>();
        for (const Ref<Transform>& target : {first, second}) {
            shaker->m_targets->push_back({nullptr, target, nullptr, {}, {}});
        }
    }

    /// A wave of a constant value along the world's up axis.
    static std::unique_ptr<GOU_Shaker::Task> Flat(float totalTime, float power, int32_t loop = 0)
    {
        // The caller hands the task over when adding it, so one task cannot be added twice.
        auto task = std::make_unique<GOU_Shaker::Task>();
        task->type = GOU_Shaker::Type::WorldVertical;
        task->totalTime = totalTime;
        task->power = power;
        task->loop = loop;
        return task;
    }

    /// Frames until the shaker stops, at most `limit`.
    int32_t FramesToEnd(int32_t limit = 600)
    {
        // The limit guards against a wave that never ends; a result equal to it means the shaker
        // may still be playing.
        int32_t frames = 0;
        while (shaker->isPlaying() && frames < limit) {
            RunFrames();
            ++frames;
        }
        return frames;
    }

    Ref<GOU_Shaker> shaker = SceneObject::Create("shaker")->AddComponent<GOU_Shaker>();
    Ref<Transform> first = SceneObject::Create("first")->transform();
    Ref<Transform> second = SceneObject::Create("second")->transform();
};

TEST_F(Shaking, ASimpleWaveRunsItsTimeAndPutsTheTargetsBack)
{
    // The number at the end of the key is the curve id chosen on the next line. The curve rises
    // from 0 to 1 at half time and falls back.
    OrvenKit::UConfig::sharedInstance()->SetValue("Camera_Shake_Curve1", Curve({{0, 0}, {0.5F, 1}, {1, 0}}));
    shaker->m_shakeCurveId = 1;
    shaker->AddSimple(GOU_Shaker::Type::WorldVertical);
    RunFrames(4);
    EXPECT_NE(first->localPosition().y, 0) << "the configured curve moves it";
    EXPECT_EQ(first->localPosition(), second->localPosition());
    const int32_t frames = FramesToEnd();
    // 0.2 s at 60 frames a second is 12 frames; the four already run are part of them.
    EXPECT_NEAR(frames + 4, 0.2 * 60, 2);
    EXPECT_EQ(first->localPosition(), Vector3());
}

TEST_F(Shaking, ANegativePowerOrTimeStandsForTheDefault)
{
    shaker->m_powerScale = -1;
    shaker->m_shakeTime = -1;
    EXPECT_EQ(shaker->defaultShakePower(), GOU_Shaker::DefaultShakePower);
    EXPECT_EQ(shaker->defaultShakeTime(), GOU_Shaker::DefaultShakeTime);
    shaker->m_powerScale = 2;
    shaker->m_shakeTime = 0.5F;
    EXPECT_EQ(shaker->defaultShakePower(), 2);
    EXPECT_EQ(shaker->defaultShakeTime(), 0.5F);
}

TEST_F(Shaking, WavesAddUpWithinTheLimit)
{
    shaker->AddTask(Flat(1, 0.75F));
    shaker->AddTask(Flat(1, 0.5F));
    RunFrames();
    EXPECT_FLOAT_EQ(shaker->curResult().y, 1) << "1.25 held at the configured limit";
    // A limit of 0 means none, so the full sum of 0.75 and 0.5 comes through.
    shaker->m_maximumShake = 0;
    RunFrames();
    EXPECT_FLOAT_EQ(shaker->curResult().y, 1.25F);
}

TEST_F(Shaking, FinishEndsACycleAndStopAllTheWave)
{
    const int32_t looping = shaker->AddTask(Flat(0.1F, 1, 3));
    RunFrames();
    // Finishing ends the current cycle and goes on to the next. Two cycles of 0.1 s, about 12
    // frames, remain, so three frames later the wave still runs.
    EXPECT_TRUE(shaker->Finish(looping));
    RunFrames(3);
    EXPECT_TRUE(shaker->isPlaying()) << "only one cycle of three ended";
    EXPECT_EQ(shaker->StopAll(), 1);
    RunFrames(2);
    EXPECT_FALSE(shaker->isPlaying());
    // The id of a wave that has ended is no longer found, and the call says so with false.
    EXPECT_FALSE(shaker->Finish(looping));
}

TEST_F(Shaking, AWaveWithoutLengthGivesOneOffsetAndSeeksSafely)
{
    const int32_t id = shaker->AddTask(Flat(0, 0.5F));
    // A seek into a wave of no length used to leave its time unknown, so that it never ended.
    EXPECT_TRUE(shaker->SeekToTime(id, 0.5F));
    RunFrames();
    // The offset is read from the output's stored value, because the transform itself is put back
    // within the same frame.
    EXPECT_FLOAT_EQ(shaker->m_targets->front().value.Get<Vector3>().y, 0.5F);
    EXPECT_FALSE(shaker->isPlaying()) << "it ends at the step that made its offset";
    EXPECT_EQ(first->localPosition(), Vector3()) << "and the targets are put back";
}

TEST_F(Shaking, ACustomWaveEasesInAndOutOverItsQuarters)
{
    shaker->m_maximumShake = 0;
    GOU_Shaker::CustomShake custom;
    // With frequency 0 the wave stays at its peak, so the height read each frame is the easing
    // alone, times a power of 1.
    custom.frequency = 0;
    custom.power = 1;
    shaker->Shake_Custom(custom);
    // Cleared again after the start, so that no limit set while starting can hold the heights
    // down.
    shaker->m_maximumShake = 0;
    std::vector<float> heights;
    while (shaker->isPlaying()) {
        RunFrames();
        heights.push_back(first->localPosition().y);
    }
    ASSERT_GE(heights.size(), 60U);
    // Over 60 frames a quarter is 15: index 5 lies in the first quarter, 30 in the middle half,
    // and the fifth from the end in the last.
    EXPECT_LT(heights[5], 0.5F) << "still easing in";
    EXPECT_FLOAT_EQ(heights[30], 1) << "held in the middle";
    EXPECT_LT(heights[heights.size() - 5], 0.5F) << "easing out";
}

TEST_F(Shaking, ARandomWaveTurnsOnlyWhereItsValueTurns)
{
    auto task = std::make_unique<GOU_Shaker::Task>();
    task->type = GOU_Shaker::Type::Random;
    task->totalTime = 1;
    task->frequency = 2;
    shaker->m_maximumShake = 0;
    shaker->AddTask(std::move(task));
    shaker->m_maximumShake = 0;
    std::vector<Vector3> directions;
    // 55 frames are about 0.9 s, short of the wave's 1 s, so the targets are not yet put back.
    for (int32_t i = 0; i < 55; ++i) {
        RunFrames();
        const Vector3 offset = first->localPosition();
        const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        // Near a zero of the wave the offset is too short to give a reliable direction, so it is
        // left out.
        if (length > 0.01F) {
            directions.push_back(offset / length);
        }
    }
    int32_t changes = 0;
    for (size_t i = 1; i < directions.size(); ++i) {
        // A negative wave value turns the offset round on the same axis. A change of direction
        // counts when the new one is neither equal nor opposite to the last, which is why both the
        // difference and the sum must be clear of zero.
        const Vector3 d = directions[i] - directions[i - 1];
        const Vector3 flipped = directions[i] + directions[i - 1];
        changes += (d.x * d.x + d.y * d.y + d.z * d.z > 1e-6F &&
                    flipped.x * flipped.x + flipped.y * flipped.y + flipped.z * flipped.z > 1e-6F)
                       ? 1
                       : 0;
    }
    // cos(4 pi t) over 0.9 s turns near 0.25, 0.5 and 0.75 s.
    EXPECT_EQ(changes, 3);
}

TEST_F(Shaking, AnImpulseWeakensWithDistanceFromItsSource)
{
    const Ref<GOU_ShakeImpulseSource> source = SceneObject::Create("blast")->AddComponent<GOU_ShakeImpulseSource>();
    source->m_signalSourceAsset = Create<Push>();
    source->m_randomize = false;
    // Full strength reaches to 10 and fades over the next 20, so nothing is left beyond 30; the
    // far target is at 100.
    source->m_impactRadius = 10;
    source->m_dissipationDistance = 20;
    source->m_dissipationMode = ImpulseDefine::DissipationMode::LinearDecay;
    // Outputs are moved in their parents' space, so the far one hangs under a far parent.
    const Ref<SceneObject> far = SceneObject::Create("far");
    far->transform()->SetPosition({0, 100, 0});
    // Without keeping its world place, the target retains a local offset of zero and lands on the
    // parent, which also makes zero the position to compare with.
    second->SetParent(far->transform(), KeepWorld::No);
    shaker->m_maximumShake = 0;
    // An id of 0 means that no wave was started.
    EXPECT_EQ(shaker->Impulse(nullptr), 0);
    EXPECT_NE(shaker->Impulse(source, false, 2), 0);
    shaker->m_maximumShake = 0;
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(first->localPosition().y, -2) << "inside the radius, the whole push of magnitude 2, downwards";
    EXPECT_EQ(second->localPosition(), Vector3()) << "beyond the dissipation";
    RunSeconds(1);
    EXPECT_FALSE(shaker->isPlaying()) << "the envelope's 0.9 s are over";
}

TEST_F(Shaking, ADirectionalImpulsePushesAgainstItsSourcesFacingAndFadesLongerTheHarderItsImpact)
{
    const Ref<GOU_ShakeImpulseSource> source = SceneObject::Create("blast")->AddComponent<GOU_ShakeImpulseSource>();
    source->m_signalSourceAsset = Create<Push>();
    source->m_randomize = false;
    // These times add up to 0.7 s. An impact of 4 doubles the decay to 1 s, making 1.2 s in all,
    // so the checks at 1.0 s and 1.3 s fall on either side of the end.
    source->m_timeEnvelope.attackTime = 0;
    source->m_timeEnvelope.sustainTime = 0.2F;
    source->m_timeEnvelope.decayTime = 0.5F;
    shaker->m_maximumShake = 0;
    EXPECT_NE(shaker->Impulse(source, true, 4), 0);
    shaker->m_maximumShake = 0;
    RunSeconds(0.1);
    // The signal's down is turned to point against the source's forward, and the unit push is
    // multiplied by 4.
    EXPECT_NEAR(Distance(first->localPosition(), {0, 0, -4}), 0, 1e-4F) << "against its forward, by the magnitude";
    RunSeconds(0.9);
    EXPECT_TRUE(shaker->isPlaying()) << "the fade of 0.5 s lasts twice as long for an impact of 4";
    RunSeconds(0.3);
    EXPECT_FALSE(shaker->isPlaying());
}

TEST_F(Shaking, AnImpulseTurnedTowardItsSourceTurnsEachPushAsUpTurnsOntoTheWayFromTheSourceAndAFixedOneNot)
{
    const Ref<GOU_ShakeImpulseSource> source = SceneObject::Create("blast")->AddComponent<GOU_ShakeImpulseSource>();
    source->m_signalSourceAsset = Create<Push>();
    source->m_randomize = false;
    // Outputs are moved in their parents' space, so the one aside hangs under a parent aside.
    const Ref<SceneObject> aside = SceneObject::Create("aside");
    aside->transform()->SetPosition({10, 0, 0});
    second->SetParent(aside->transform(), KeepWorld::No);
    shaker->m_maximumShake = 0;
    using Mode = ImpulseDefine::DirectionMode;
    // Seen from the source at the origin, the target lies along +x. The turn that takes up to +x
    // takes down to -x, so the push (0, -2, 0) becomes (-2, 0, 0); the fixed mode leaves it alone.
    for (const auto& [mode, pushed] :
         {std::pair{Mode::Fixed, Vector3(0, -2, 0)}, {Mode::RotateTowardSource, {-2, 0, 0}}}) {
        SCOPED_TRACE(static_cast<int32_t>(mode));
        source->m_directionMode = mode;
        EXPECT_NE(shaker->Impulse(source, false, 2), 0);
        shaker->m_maximumShake = 0;
        RunSeconds(0.1);
        EXPECT_NEAR(Distance(second->localPosition(), pushed), 0, 1e-3F);
        // The first wave has to end before the next mode starts, or the two pushes would add up.
        ASSERT_TRUE(RunUntil([&] { return !shaker->isPlaying(); }, 2));
    }
}

} // namespace
