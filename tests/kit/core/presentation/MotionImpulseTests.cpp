/*
 * Checks motion impulses from the bottom up: envelope, damping and noise maths first, then events
 * as one listener position feels them, and last a camera moved frame by frame. The fixture feeds
 * its definition the ramp, whose x equals the time it is asked for, so a returned position tells
 * how long the signal has run and how strongly it was scaled or turned. Time is either set by hand
 * through the static override or run with frames. The manager is a single shared instance, so the
 * counts of active and expired events cover the events of a whole test.
 */
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/presentation/impulse/MotionImpulseManager.h"
#include "support/kit/KitTest.h"

#include <cmath>
#include <numbers>

using namespace OrvenKit;
using namespace OrvenKit::MotionImpulse;

namespace {

// Bounds the values worked out from small inputs. Cases that subtract clock times near 10 use 1e-4
// instead, since neighbouring floats are already about 1e-6 apart there.
constexpr float kTolerance = 1e-5F;

/// Moves along +X by as much as the time.
class Ramp final : public SignalSourceAsset {
    ENGINE_TYPE(Ramp, SignalSourceAsset);

public:
    float SignalDuration() const override { return length; }
    void GetSignal(float t, Vector3& position, Quaternion& rotation) const override
    {
        position = {t, 0, 0};
        rotation = Quaternion::Identity();
    }

    // Zero means a signal without an end, which is neither looped nor fitted to the envelope and
    // may start at a random time. A positive length makes it finite.
    float length = 0;
};

ENGINE_REGISTER(Ramp) {}

TEST(ImpulseEnvelope, FollowsItsRiseHoldAndFall)
{
    const EnvelopeDefinition standard = EnvelopeDefinition::Default();
    // No rise, 0.2 s of hold and 0.7 s of fall. The case at 0.7 s below is therefore 0.5 s into
    // the fall.
    EXPECT_FLOAT_EQ(standard.Duration(), 0.9F);
    EnvelopeDefinition rising;
    // The rise is exponential as well. Halfway through its one second it has reached 1 -
    // e^(-4.6051702 x 0.5) = 0.9, and at its end it is set to a full 1.
    rising.m_AttackTime = 1;
    rising.m_SustainTime = 1;

    struct Case {
        // Held by reference, so the envelopes have to outlive the table. Both are locals of the
        // test.
        const EnvelopeDefinition& envelope;
        float at;
        float expected;
    };
    // e^(-4.6051702 t / T): the fall leaves 1 % at its end.
    for (const Case& c :
         {Case{standard, -0.1F, 0}, Case{standard, 0, 1}, Case{standard, 0.19F, 1},
          Case{standard, 0.7F, std::exp(-4.6051702F * 0.5F / 0.7F)}, Case{standard, 0.9F, 0}, Case{standard, 5, 0},
          Case{rising, 0, 0}, Case{rising, 0.5F, 0.9F}, Case{rising, 1, 1}, Case{rising, 1.9F, 1}}) {
        SCOPED_TRACE(c.at);
        EXPECT_NEAR(c.envelope.GetValueAt(c.at), c.expected, kTolerance);
    }
    // Pins the formula to a plain number, which the one-key curve below has to reproduce.
    EXPECT_NEAR(std::exp(-4.6051702F * 0.5F / 0.7F), 0.0372F, 1e-4F);

    EnvelopeDefinition held = rising;
    held.m_HoldForever = true;
    // An envelope held forever reports -1 rather than a length, so callers must test for it before
    // they add or divide by the duration.
    EXPECT_EQ(held.Duration(), -1);
    EXPECT_EQ(held.GetValueAt(100), 1);

    EnvelopeDefinition shaped = standard;
    shaped.m_DecayShape = Curve({{0, 0.5F}});
    EXPECT_NEAR(shaped.GetValueAt(0.7F), 0.0372F, 1e-4F) << "a curve of one key is no shape";
    // A shape of two keys replaces the exponential fall and is read over the fall's own 0 to 1:
    // (0.55 - 0.2) / 0.7 = 0.5, where the line from 1 to 0 gives 0.5.
    shaped.m_DecayShape = Curve::Linear(0, 1, 1, 0);
    EXPECT_NEAR(shaped.GetValueAt(0.55F), 0.5F, kTolerance);
}

TEST(ImpulseEnvelope, MovesItsStopTime)
{
    EnvelopeDefinition envelope = EnvelopeDefinition::Default();
    envelope.m_AttackTime = 0.2F;
    EnvelopeDefinition early = envelope;
    // The new stop lies inside the rise of 0.2 s, so the rise is dropped and the hold takes the
    // whole 0.05 s. The fall keeps its length and starts at the new stop time.
    early.ChangeStopTime(0.05F, false);
    EXPECT_EQ(early.m_AttackTime, 0);
    EXPECT_FLOAT_EQ(early.m_SustainTime, 0.05F);
    EXPECT_FLOAT_EQ(early.m_DecayTime, 0.7F);
    EnvelopeDefinition late = envelope;
    // The stop lies after the rise, so only the hold changes: 0.5 - 0.2 = 0.3.
    late.ChangeStopTime(0.5F, false);
    EXPECT_FLOAT_EQ(late.m_AttackTime, 0.2F);
    EXPECT_FLOAT_EQ(late.m_SustainTime, 0.3F);
    // A negative time counts as zero, and the flag removes the fall too, which leaves an envelope
    // of no length.
    envelope.ChangeStopTime(-3, true);
    EXPECT_EQ(envelope.m_AttackTime + envelope.m_SustainTime + envelope.m_DecayTime, 0);
}

TEST(ImpulseDamper, CoversNinetyNinePercentInTheDampTime)
{
    // A damp time of zero passes on the whole amount, even though it would be a divisor, and a
    // step of no time passes on nothing. The third check is 1 - e^(-4.6051702), the same one
    // percent remainder as in the envelope.
    EXPECT_EQ(Damper::Damp(5, 0, 1), 5);
    EXPECT_EQ(Damper::Damp(5, 1, 0), 0);
    EXPECT_NEAR(Damper::Damp(1, 1, 1), 0.99F, kTolerance);
}

TEST(ImpulseNoise, OffsetsTheWaveAfterItsFrequencyAndOnEachAxisByItsOwn)
{
    // cos 2 pi (2 x 0.1 + 0.25) = cos 0.9 pi, at half the amplitude of 1.
    const NoiseParams wave{.Frequency = 2, .Amplitude = 1, .Constant = true};
    EXPECT_NEAR(wave.GetValueAt(0.1F, 0.25F), 0.5F * std::cos(0.9F * std::numbers::pi_v<float>), kTolerance);
    const TransformNoiseParams axes{.X = wave, .Y = wave, .Z = wave};
    // At 0.2 cycles from the time alone, the three axes stand at 0.2, 0.45 and 0.7 cycles, so
    // equal parameters still move them apart.
    const Vector3 value = axes.GetValueAt(0.1F, {0, 0.25F, 0.5F});
    EXPECT_NEAR(value.x, wave.GetValueAt(0.1F, 0), kTolerance);
    EXPECT_NEAR(value.y, wave.GetValueAt(0.1F, 0.25F), kTolerance);
    EXPECT_NEAR(value.z, wave.GetValueAt(0.1F, 0.5F), kTolerance);
}

TEST(ImpulseTurns, GoTheShortWay)
{
    // The same quarter turn about y, written with its sign flipped: halfway is an eighth of a turn, not three.
    const float half = std::sqrt(0.5F);
    // A quaternion and its negative are the same rotation, but this one has a negative w and so
    // lies on the far side of the identity. Without a sign flip the halfway point would be three
    // eighths of a turn, with a w of only 0.383 in size instead of 0.924.
    const Quaternion flipped(0, -half, 0, -half);
    EXPECT_NEAR(SlerpFromIdentity(flipped, 0.5F).w, std::cos(std::numbers::pi_v<float> / 8), kTolerance);
}

TEST(ImpulseNoise, SumsCosinesAndNoiseOnEachAxis)
{
    const NoiseParams wave{.Frequency = 1, .Amplitude = 2, .Constant = true};
    EXPECT_NEAR(wave.GetValueAt(0, 0), 1, kTolerance);
    EXPECT_NEAR(wave.GetValueAt(0.5F, 0), -1, kTolerance);
    EXPECT_NEAR(wave.GetValueAt(0.25F, 0), 0, kTolerance);
    // Amplitude is the full swing, so noise of amplitude 2 stays within 1 on either side. A step
    // of 0.37 s is 1.11 cycles at this frequency, which samples a new phase each time.
    const NoiseParams noise{.Frequency = 3, .Amplitude = 2};
    for (float t = 0; t < 5; t += 0.37F) {
        EXPECT_LE(std::abs(noise.GetValueAt(t, 0)), 1);
    }

    MotionNoiseSettings settings;
    // Both outputs start away from neutral, so the checks show that settings without layers
    // overwrite them instead of leaving them as they were.
    Vector3 position(1, 1, 1);
    Quaternion rotation(0, 1, 0, 0);
    settings.GetSignal(2, position, rotation);
    EXPECT_EQ(position, Vector3());
    EXPECT_TRUE(Approximately(rotation, Quaternion::Identity()));
    // Layers add up per axis. At time 0 each cosine gives half of 2, so x, present in both layers,
    // reaches 2 and y, present in one, reaches 1.
    settings.PositionNoise = {{.X = wave}, {.X = wave, .Y = wave}};
    settings.GetSignal(0, position, rotation);
    EXPECT_NEAR(position.x, 2, kTolerance);
    EXPECT_NEAR(position.y, 1, kTolerance);
}

class Impulses : public Testing::KitTest {
protected:
    // With randomizing on, an endless signal starts at a random offset, and the ramp's x would no
    // longer equal the time since the impulse began.
    Impulses()
    {
        definition->m_RawSignal = Create<Ramp>();
        definition->m_Randomize = false;
    }

    // Sets the impulse clock without running frames. It may also go backwards, because an event
    // works out its age anew at each query.
    void At(float time) { MotionImpulseCore::CurrentTimeOverride = time; }
    // The override is static and would otherwise stop the clock for whichever test runs next.
    ~Impulses() override { MotionImpulseCore::CurrentTimeOverride = -1; }

    std::shared_ptr<MotionImpulseDefinition> definition = MotionImpulseDefinition::New();
    MotionImpulseManager& manager = MotionImpulseManager::Instance();
};

TEST_F(Impulses, StandStillUnderAnOverrideOfNoTime)
{
    // One real frame first gives a step above zero, so the zero that follows can only come from
    // the override. Zero is a valid override; -1 is the value that switches it off.
    RunFrames(1);
    ASSERT_GT(MotionImpulseCore::DeltaTime(), 0);
    MotionImpulseCore::UniformDeltaTimeOverride = 0;
    EXPECT_EQ(MotionImpulseCore::DeltaTime(), 0);
    MotionImpulseCore::UniformDeltaTimeOverride = -1;
}

TEST_F(Impulses, AreMadeOnlyWithASignalAndALength)
{
    const auto silent = MotionImpulseDefinition::New();
    EXPECT_FALSE(silent->CreateAndReturnEvent({}, {0, -1, 0}));
    // An envelope of 0.00005 s counts as having no length, and such an impulse is refused with an
    // empty result rather than created and retired.
    definition->m_TimeEnvelope = {.m_SustainTime = 0.00005F};
    EXPECT_FALSE(definition->CreateAndReturnEvent({}, {0, -1, 0}));
    definition->m_TimeEnvelope = EnvelopeDefinition::Default();
    const auto strong = definition->CreateAndReturnEvent({}, {0, -4, 0});
    ASSERT_TRUE(strong);
    EXPECT_FLOAT_EQ(strong->m_Envelope.m_DecayTime, 1.4F) << "four times as strong falls twice as long";
}

TEST_F(Impulses, ReachFartherListenersLaterAndWeaker)
{
    At(10);
    // Keeps the listener at 343 inside the full-strength radius, so distance only delays the
    // signal: at 343 units a second it arrives after one second, at 11.
    definition->m_ImpactRadius = 400;
    const auto e = definition->CreateAndReturnEvent({}, {0, -1, 0});
    ASSERT_TRUE(e);
    Vector3 position;
    Quaternion rotation;
    At(10.5F);
    EXPECT_FALSE(e->GetDecayedSignal({343, 0, 0}, false, position, rotation)) << "not arrived yet";
    At(11.1F);
    ASSERT_TRUE(e->GetDecayedSignal({343, 0, 0}, false, position, rotation));
    // 0.1 s after it arrived, held at full strength: the ramp's 0.1 turned from down to down.
    EXPECT_NEAR(position.x, 0.1F, 1e-4F);

    // The fade band runs from the radius of 100 to 150, so 125 is its middle. The linear and soft
    // curves both give one half there, the exponential e^(-4.6051702 x 0.5) = 0.1.
    e->m_Radius = 100;
    struct Case {
        ImpulseEvent::DissipationMode mode;
        float expected;
    };
    for (const Case& c :
         {Case{ImpulseEvent::DissipationMode::LinearDecay, 0.5F}, Case{ImpulseEvent::DissipationMode::SoftDecay, 0.5F},
          Case{ImpulseEvent::DissipationMode::ExponentialDecay, 0.1F}}) {
        e->m_DissipationMode = c.mode;
        EXPECT_NEAR(e->DistanceDecay(125), c.expected, 1e-5F);
        EXPECT_EQ(e->DistanceDecay(99), 1);
        EXPECT_EQ(e->DistanceDecay(150), 0);
    }
    // Without a band the edge is sharp: half a unit past the radius gives 0, with no division by
    // the zero width.
    e->m_DissipationDistance = 0;
    EXPECT_EQ(e->DistanceDecay(100.5F), 0);
    e->m_DissipationDistance = 50;

    // Half of it reaches a listener 125 away, 0.1 s after it arrived there.
    e->m_DissipationMode = ImpulseEvent::DissipationMode::LinearDecay;
    At(10 + 125.0F / 343 + 0.1F);
    ASSERT_TRUE(e->GetDecayedSignal({125, 0, 0}, false, position, rotation));
    EXPECT_NEAR(position.x, 0.05F, 1e-4F);

    // The flag leaves z out of the distance. Counted in, 500 units would put the listener out of
    // reach and the arrival about 1.46 s away.
    e->m_Position = {0, 0, 500};
    At(10.05F);
    EXPECT_TRUE(e->GetDecayedSignal({0, 0, 0}, true, position, rotation)) << "in the plane they are at one place";
}

TEST_F(Impulses, ExpireOnceTheFarthestListenerHasFeltThemAndOnlyListenersRetireThem)
{
    At(1);
    definition->CreateEvent({}, {0, -1, 0});
    // The second event goes to another channel, so the later query on channel 1 shows that
    // retiring does not depend on the channel asked for.
    definition->m_ImpulseChannel = 2;
    definition->CreateEvent({}, {0, -1, 0});
    Vector3 position;
    Quaternion rotation;
    // An event lives for its envelope plus the time its wave needs to its outermost reach: 1 + 0.9
    // + 0.437 = about 2.337.
    const float end = 1 + 0.9F + 150.0F / 343;
    At(end - 0.01F);
    // A listener beyond the reach feels nothing, and neither event may be retired by its query
    // while the wave could still arrive elsewhere.
    EXPECT_FALSE(manager.GetImpulseAt({1000, 0, 0}, false, 1, position, rotation));
    EXPECT_EQ(manager.activeCount(), 2);
    At(end + 0.001F);
    EXPECT_EQ(manager.activeCount(), 2) << "nothing retires an event but a listener's query";
    manager.GetImpulseAt({}, false, 1, position, rotation);
    EXPECT_EQ(manager.activeCount(), 0);
    EXPECT_EQ(manager.expiredCount(), 2);
    definition->CreateEvent({}, {0, -1, 0});
    EXPECT_EQ(manager.expiredCount(), 1) << "a retired event is reused";
    definition->m_ImpulseChannel = 1;
    definition->CreateEvent({}, {0, -1, 0});
    manager.Clear(2);
    EXPECT_EQ(manager.activeCount(), 1) << "only the events on channel 2 go";
    manager.Clear(-1);
    EXPECT_EQ(manager.activeCount(), 0);
}

TEST_F(Impulses, MoveAListenerForOneFrameAtATime)
{
    const Ref<SceneObject> camera = SceneObject::Create("camera");
    camera->transform()->SetPosition({0, 0, -10});
    const Ref<MotionImpulseListener> listener = camera->AddComponent<MotionImpulseListener>();
    // The held envelope keeps the shake going for as many frames as the test runs, and the high
    // speed makes the delay over 10 units about a hundredth of a millisecond.
    definition->m_TimeEnvelope.m_HoldForever = true;
    definition->m_PropagationSpeed = 1e6F;
    RunFrames(1);
    const auto e = definition->CreateAndReturnEvent({}, {0, -1, 0});
    RunFrames(1);
    const float shown = camera->transform()->position().x;
    EXPECT_GT(shown, 0);
    // The listener remembers the offset it added, because the next frame must subtract it before
    // adding a new one. Otherwise the offsets would pile up and the camera would drift.
    EXPECT_NEAR(listener->impulsePosLastFrame.x, shown, 1e-5F);

    e->Cancel(0, true);
    RunFrames(2);
    EXPECT_EQ(camera->transform()->position(), Vector3(0, 0, -10)) << "the last offset is taken back";

    listener->m_Gain = 0;
    definition->CreateEvent({}, {0, -1, 0});
    RunFrames(2);
    EXPECT_EQ(camera->transform()->position(), Vector3(0, 0, -10));
}

TEST_F(Impulses, TurnTowardTheListenerAndFadeTheTurnNearTheOrigin)
{
    constexpr float kQuarter = std::numbers::pi_v<float> / 2;
    // A hold of ten seconds keeps each case at full strength, and the speed of 10 turns a distance
    // of 10 into a delay of one second.
    definition->m_TimeEnvelope = {.m_SustainTime = 10};
    definition->m_ImpactRadius = 20;
    definition->m_PropagationSpeed = 10;
    // The turn fades by 1 - cos(90 degrees x distance / radius). At 10 of 20 that is 0.293, so a
    // quarter turn shrinks to about 26.4 degrees. At the radius the factor is 1 and the turn is
    // complete.
    const float faded = -kQuarter * (1 - std::cos(kQuarter / 2));
    struct Case {
        const char* name;
        ImpulseEvent::DirectionMode mode;
        bool decay;
        Vector3 source, expected;
    };
    using enum ImpulseEvent::DirectionMode;
    // The ramp goes along +X from a source below; the listener is at the origin and feels the shake half a second in.
    for (const Case& c : {
             Case{"fixed", Fixed, true, {-10, 0, 0}, {0.5F, 0, 0}},
             // Up turned onto +X is a quarter turn clockwise about Z, which takes +X to -Y.
             Case{"turned", RotateTowardSource, false, {-10, 0, 0}, {0, -0.5F, 0}},
             Case{"turned the other way", RotateTowardSource, false, {10, 0, 0}, {0, 0.5F, 0}},
             Case{"faded", RotateTowardSource, true, {-10, 0, 0}, {0.5F * std::cos(faded), 0.5F * std::sin(faded), 0}},
             Case{"at the radius", RotateTowardSource, true, {-20, 0, 0}, {0, -0.5F, 0}},
         }) {
        SCOPED_TRACE(c.name);
        definition->m_DirectionMode = c.mode;
        definition->m_DirectionDecay = c.decay;
        At(10);
        const auto e = definition->CreateAndReturnEvent(c.source, {0, -1, 0});
        ASSERT_TRUE(e);
        At(10.5F + Length(c.source) / 10);
        Vector3 position;
        Quaternion rotation;
        ASSERT_TRUE(e->GetDecayedSignal({}, false, position, rotation));
        EXPECT_NEAR(position.x, c.expected.x, 1e-4F);
        EXPECT_NEAR(position.y, c.expected.y, 1e-4F);
        EXPECT_NEAR(position.z, c.expected.z, 1e-4F);
        manager.Clear(-1);
    }
}

TEST_F(Impulses, FitAFiniteSignalToTheirEnvelopeOrLoopItAndTurnItAlongTheImpact)
{
    using enum MotionImpulseDefinition::RepeatMode;
    struct Case {
        const char* name;
        float length;
        MotionImpulseDefinition::RepeatMode mode;
        EnvelopeDefinition envelope;
        float frequency, t;
        Vector3 velocity, expected;
    };
    // The ramp reads its own time back as x; down leaves it as it is, and twice as strong doubles it.
    for (const Case& c : {
             // Looped time is multiplied by the frequency before it wraps: 1.5 x 2 = 3, which is 1
             // in a signal of length 2. A time of exactly 4 wraps to 0, not to the end.
             Case{"endless", 0, Loop, {.m_SustainTime = 1}, 1, 2.5F, {0, -1, 0}, {2.5F, 0, 0}},
             Case{"looped", 2, Loop, {.m_SustainTime = 1}, 1, 2.5F, {0, -1, 0}, {0.5F, 0, 0}},
             Case{"looped at its end", 2, Loop, {.m_SustainTime = 1}, 1, 4, {0, -1, 0}, {0, 0, 0}},
             Case{"looped twice as fast", 2, Loop, {.m_SustainTime = 1}, 2, 1.5F, {0, -1, 0}, {1, 0, 0}},
             Case{"squeezed", 2, Stretch, {.m_SustainTime = 1}, 1, 0.8F, {0, -1, 0}, {0.4F, 0, 0}},
             Case{"stretched",
                  2,
                  Stretch,
                  {.m_AttackTime = 1, .m_SustainTime = 1, .m_DecayTime = 2},
                  1,
                  1,
                  {0, -1, 0},
                  {2, 0, 0}},
             Case{"held", 2, Stretch, {.m_SustainTime = 1, .m_HoldForever = true}, 1, 0.8F, {0, -1, 0}, {0.8F, 0, 0}},
             // Down turned onto +X is a quarter turn anticlockwise about Z, which takes +X to +Y.
             Case{"sideways", 0, Stretch, {.m_SustainTime = 1}, 1, 0.5F, {3, 0, 0}, {0, 1.5F, 0}},
             Case{"the other way", 0, Stretch, {.m_SustainTime = 1}, 1, 0.5F, {-2, 0, 0}, {0, -1, 0}},
         }) {
        SCOPED_TRACE(c.name);
        definition->m_RawSignal.As<Ramp>()->length = c.length;
        definition->m_RepeatMode = c.mode;
        definition->m_TimeEnvelope = c.envelope;
        definition->m_FrequencyGain = c.frequency;
        // The source applies frequency, repeat mode, strength and direction but no envelope, which
        // is why the endless case still reads 2.5 at 2.5 s with an envelope of one second.
        const MotionImpulseDefinition::SignalSource source(definition, c.velocity);
        Vector3 position;
        Quaternion rotation;
        source.GetSignal(c.t, position, rotation);
        EXPECT_NEAR(position.x, c.expected.x, 1e-5F);
        EXPECT_NEAR(position.y, c.expected.y, 1e-5F);
        EXPECT_NEAR(position.z, c.expected.z, 1e-5F);
    }
}

TEST_F(Impulses, AnEndlessSignalStartsAtARandomTime)
{
    constexpr uint64_t kSeed = 7;
    struct Case {
        const char* name;
        float length;
        bool randomize;
    };
    for (const Case& c : {Case{"endless", 0, true}, Case{"finite", 2, true}, Case{"not randomized", 0, false}}) {
        SCOPED_TRACE(c.name);
        definition->m_RawSignal.As<Ramp>()->length = c.length;
        definition->m_Randomize = c.randomize;
        // Seeded anew before each construction, so the source's offset has to be the first number
        // drawn, the same one that a fresh generator with this seed gives. A draw added earlier in
        // the constructor would change it.
        Random::Cosmetic().Seed(kSeed);
        const MotionImpulseDefinition::SignalSource source(definition, {0, -1, 0});
        EXPECT_EQ(source.startTimeOffset(), c.length <= 0 && c.randomize ? Random(kSeed).Range(-1000.0F, 1000.0F) : 0);
    }
}

TEST_F(Impulses, IgnoringTheTimeScaleTheyRunAndEndWhileTheGameStandsStill)
{
    // Puts the global time scale and the manager's flag back from a destructor, because a failed
    // ASSERT returns from the test at once.
    struct Restore {
        ~Restore()
        {
            Time::SetScale(1);
            MotionImpulseManager::Instance().SetIgnoreTimeScale(false);
        }
    } restore;
    definition->m_PropagationSpeed = 1e6F;
    Time::SetScale(0);
    for (const bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        // Set before the event is made, so that its start and the later queries are read from the
        // same clock.
        manager.SetIgnoreTimeScale(ignore);
        const float unscaledStart = Time::unscaledNow();
        const auto e = definition->CreateAndReturnEvent({}, {0, -1, 0});
        ASSERT_TRUE(e);
        // Stays inside the 0.2 s hold, where the ramp is not weakened. Under the scaled clock no
        // time passes and x remains 0.
        RunSeconds(0.1);
        Vector3 position;
        Quaternion rotation;
        ASSERT_TRUE(e->GetDecayedSignal({}, false, position, rotation));
        // Inside the envelope's hold, the ramp shows how long it has run.
        EXPECT_NEAR(position.x, ignore ? Time::unscaledNow() - unscaledStart : 0, 1e-3F);
        // The envelope of 0.9 s ends, with the reach of 150 at the speed of sound taking no time to speak of.
        RunSeconds(1);
        // The query comes before the count because events are retired only here. On the standing
        // clock the event is still young and survives it.
        manager.GetImpulseAt({}, false, 1, position, rotation);
        EXPECT_EQ(manager.activeCount(), ignore ? 0 : 1);
        manager.Clear(-1);
    }
}

} // namespace
