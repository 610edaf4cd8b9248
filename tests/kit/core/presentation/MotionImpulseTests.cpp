#include "engine/core/types/Register.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/presentation/impulse/MotionImpulseManager.h"
#include "support/kit/KitTest.h"

#include <cmath>

using namespace OrvenKit;
using namespace OrvenKit::MotionImpulse;

namespace {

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

    float length = 0;
};

ENGINE_REGISTER(Ramp) {}

TEST(ImpulseEnvelope, FollowsItsRiseHoldAndFall)
{
    const EnvelopeDefinition standard = EnvelopeDefinition::Default();
    EXPECT_FLOAT_EQ(standard.Duration(), 0.9F);
    EnvelopeDefinition rising;
    rising.m_AttackTime = 1;
    rising.m_SustainTime = 1;

    struct Case {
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
    EXPECT_NEAR(std::exp(-4.6051702F * 0.5F / 0.7F), 0.0372F, 1e-4F);

    EnvelopeDefinition held = rising;
    held.m_HoldForever = true;
    EXPECT_EQ(held.Duration(), -1);
    EXPECT_EQ(held.GetValueAt(100), 1);

    EnvelopeDefinition shaped = standard;
    shaped.m_DecayShape = Curve({{0, 0.5F}});
    EXPECT_NEAR(shaped.GetValueAt(0.7F), 0.0372F, 1e-4F) << "a curve of one key is no shape";
    shaped.m_DecayShape = Curve::Linear(0, 1, 1, 0);
    EXPECT_NEAR(shaped.GetValueAt(0.55F), 0.5F, kTolerance);
}

TEST(ImpulseEnvelope, MovesItsStopTime)
{
    EnvelopeDefinition envelope = EnvelopeDefinition::Default();
    envelope.m_AttackTime = 0.2F;
    EnvelopeDefinition early = envelope;
    early.ChangeStopTime(0.05F, false);
    EXPECT_EQ(early.m_AttackTime, 0);
    EXPECT_FLOAT_EQ(early.m_SustainTime, 0.05F);
    EXPECT_FLOAT_EQ(early.m_DecayTime, 0.7F);
    EnvelopeDefinition late = envelope;
    late.ChangeStopTime(0.5F, false);
    EXPECT_FLOAT_EQ(late.m_AttackTime, 0.2F);
    EXPECT_FLOAT_EQ(late.m_SustainTime, 0.3F);
    envelope.ChangeStopTime(-3, true);
    EXPECT_EQ(envelope.m_AttackTime + envelope.m_SustainTime + envelope.m_DecayTime, 0);
}

TEST(ImpulseDamper, CoversNinetyNinePercentInTheDampTime)
{
    EXPECT_EQ(Damper::Damp(5, 0, 1), 5);
    EXPECT_EQ(Damper::Damp(5, 1, 0), 0);
    EXPECT_NEAR(Damper::Damp(1, 1, 1), 0.99F, kTolerance);
}

TEST(ImpulseNoise, SumsCosinesAndNoiseOnEachAxis)
{
    const NoiseParams wave{.Frequency = 1, .Amplitude = 2, .Constant = true};
    EXPECT_NEAR(wave.GetValueAt(0, 0), 1, kTolerance);
    EXPECT_NEAR(wave.GetValueAt(0.5F, 0), -1, kTolerance);
    EXPECT_NEAR(wave.GetValueAt(0.25F, 0), 0, kTolerance);
    const NoiseParams noise{.Frequency = 3, .Amplitude = 2};
    for (float t = 0; t < 5; t += 0.37F) {
        EXPECT_LE(std::abs(noise.GetValueAt(t, 0)), 1);
    }

    MotionNoiseSettings settings;
    Vector3 position(1, 1, 1);
    Quaternion rotation(0, 1, 0, 0);
    settings.GetSignal(2, position, rotation);
    EXPECT_EQ(position, Vector3());
    EXPECT_TRUE(Approximately(rotation, Quaternion::Identity()));
    settings.PositionNoise = {{.X = wave}, {.X = wave, .Y = wave}};
    settings.GetSignal(0, position, rotation);
    EXPECT_NEAR(position.x, 2, kTolerance);
    EXPECT_NEAR(position.y, 1, kTolerance);
}

class Impulses : public Testing::KitTest {
protected:
    Impulses()
    {
        definition->m_RawSignal = Create<Ramp>();
        definition->m_Randomize = false;
    }

    void At(float time) { MotionImpulseCore::CurrentTimeOverride = time; }
    ~Impulses() override { MotionImpulseCore::CurrentTimeOverride = -1; }

    std::shared_ptr<MotionImpulseDefinition> definition = MotionImpulseDefinition::New();
    MotionImpulseManager& manager = MotionImpulseManager::Instance();
};

TEST_F(Impulses, AreMadeOnlyWithASignalAndALength)
{
    const auto silent = MotionImpulseDefinition::New();
    EXPECT_FALSE(silent->CreateAndReturnEvent({}, {0, -1, 0}));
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
    e->m_DissipationDistance = 0;
    EXPECT_EQ(e->DistanceDecay(100.5F), 0);
    e->m_DissipationDistance = 50;

    e->m_Position = {0, 0, 500};
    At(10.05F);
    EXPECT_TRUE(e->GetDecayedSignal({0, 0, 0}, true, position, rotation)) << "in the plane they are at one place";
}

TEST_F(Impulses, ExpireOnceTheFarthestListenerHasFeltThemAndOnlyListenersRetireThem)
{
    At(1);
    definition->CreateEvent({}, {0, -1, 0});
    definition->m_ImpulseChannel = 2;
    definition->CreateEvent({}, {0, -1, 0});
    Vector3 position;
    Quaternion rotation;
    const float end = 1 + 0.9F + 150.0F / 343;
    At(end - 0.01F);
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
    definition->m_TimeEnvelope.m_HoldForever = true;
    definition->m_PropagationSpeed = 1e6F;
    RunFrames(1);
    const auto e = definition->CreateAndReturnEvent({}, {0, -1, 0});
    RunFrames(1);
    const float shown = camera->transform()->position().x;
    EXPECT_GT(shown, 0);
    EXPECT_NEAR(listener->impulsePosLastFrame.x, shown, 1e-5F);

    e->Cancel(0, true);
    RunFrames(2);
    EXPECT_EQ(camera->transform()->position(), Vector3(0, 0, -10)) << "the last offset is taken back";

    listener->m_Gain = 0;
    definition->CreateEvent({}, {0, -1, 0});
    RunFrames(2);
    EXPECT_EQ(camera->transform()->position(), Vector3(0, 0, -10));
}

} // namespace
