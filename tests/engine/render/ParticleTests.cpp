/*
 * Plays particle systems and trails in fixed frames of an eighth of a second and compares their
 * particles, built vertices or drawn pixels with values worked out by hand. The fixture turns
 * fragments of JSON into a running system by filling a template and cloning it; One and Burst add
 * a set burst and run the frame in which it is born. Tests then run on for a known time, so their
 * expected numbers rest on that first frame having passed. The tests of ParticleValues need no
 * scene: they read, write and evaluate curves and colours alone.
 */
#include "RenderTest.h"

#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/core/math/Curve.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/types/Member.h"
#include "engine/physics/Colliders.h"
#include "engine/platform/Json.h"
#include "engine/render/materials/Material.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/particles/ParticleCodecs.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "engine/render/particles/ParticleValues.h"
#include "engine/render/particles/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using namespace Engine;
using namespace Testing;

namespace {

/// Frames of an eighth of a second keep every sum exact.
class ParticleTest : public RenderTest {
protected:
    // json is the inside of an object, without its outer braces. The fields are written to the
    // template before the clone is made, so the clone has them from its start, which settings such
    // as prewarm or playOnAwake need. parent may be left null for a system that stands alone.
    static Ref<ParticleSystem> Author(const std::string& json, Ref<Transform> parent = nullptr)
    {
        const Ref<SceneObject> pattern = SceneObject::CreateTemplate("Effect");
        WriteFields(*pattern->AddComponent<ParticleSystem>(), Json::Parse("{" + json + "}"));
        return pattern->CloneUnder(parent)->GetComponent<ParticleSystem>();
    }

    /// One particle that is born in the first frame, which this runs. It lives for 2 seconds.
    Ref<ParticleSystem> One(const std::string& main, const std::string& modules)
    {
        // main is spliced in behind startLifetime, so it must hold at least one member and no
        // leading comma. A startLifetime given in main comes second in the object and takes the
        // place of the 2, which the test of a system that is its own sub-emitter relies on.
        const auto system = Author(R"("emission": {"rateOverTime": 0, "bursts": [{"count": 1}]},
                                      "main": {"startLifetime": 2, )" +
                                   main + "}, " + modules);
        system->transform()->SetPosition({32, 32, 0});
        Run(0.125f);
        return system;
    }

    void Run(float seconds)
    {
        // An eighth has an exact binary form, so Run(1) reaches 0 after exactly 8 frames. A time
        // between two eighths is rounded up: 0.3 would run 3 frames. Zero or less runs none.
        for (; seconds > 0; seconds -= 0.125f) {
            runtime->RunFrame(0.125);
        }
    }

    /// Two hundred particles that are born still in the first frame, which this runs. They live for 2 seconds.
    Ref<ParticleSystem> Burst(const std::string& modules)
    {
        const auto system = Author(R"("emission": {"rateOverTime": 0, "bursts": [{"count": 200}]},
                                      "main": {"startLifetime": 2, "startSpeed": 0, "maxParticles": 200}, )" +
                                   modules);
        Run(0.125f);
        EXPECT_EQ(system->particleCount(), 200);
        return system;
    }

    /// How far each particle moves over so many seconds.
    std::vector<Vector3> MovesOver(const ParticleSystem& system, float seconds)
    {
        // Holds each start with its sign turned, so adding the end leaves the way moved: from 2 to
        // 5 it is -2 + 5 = 3. The pairing goes by index, so no particle may be born or die in
        // between; with Burst's life of 2 seconds, the time asked has to stay below 2.
        std::vector<Vector3> moves;
        for (const Particle& particle : system.particles()) {
            moves.push_back(-particle.position);
        }
        Run(seconds);
        for (size_t i = 0; i < moves.size(); ++i) {
            moves[i] += system.particles()[i].position;
        }
        return moves;
    }
};

/// How closely two lists of numbers follow each other, from -1 to 1.
float Correlation(const std::vector<float>& a, const std::vector<float>& b)
{
    // Both lists must be equally long, as b is read by a's indexes, and neither may be empty or
    // constant, which would end in 0 / 0. For {1, 2, 3} and {2, 4, 6}, together is 4, squaresA 2
    // and squaresB 8, and 4 / sqrt(16) gives 1.
    const auto mean = [](const std::vector<float>& values) {
        return std::accumulate(values.begin(), values.end(), 0.0f) / static_cast<float>(values.size());
    };
    const float meanA = mean(a);
    const float meanB = mean(b);
    float together = 0;
    float squaresA = 0;
    float squaresB = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        together += (a[i] - meanA) * (b[i] - meanB);
        squaresA += (a[i] - meanA) * (a[i] - meanA);
        squaresB += (b[i] - meanB) * (b[i] - meanB);
    }
    return together / std::sqrt(squaresA * squaresB);
}

} // namespace

// Each system runs 2 seconds with a cycle of 1. At a rate of 4 that is 8 particles when it loops,
// 4 when it stops after one cycle, 2 after a delay of 1.5, and 4 at half speed, where just 1
// second is simulated. A looping burst of 5 fires at 0 and 1 and gives 10; the one due at 2 is
// still to come.
TEST_F(ParticleTest, EmitsByRateAndBurst)
{
    // With cycleCount 0 a burst repeats until the cycle ends: an interval of 0.25 fires at 0,
    // 0.25, 0.5 and 0.75, which makes 4.
    const std::tuple<std::string, std::string, int32_t> cases[] = {
        {R"("loop": true)", R"("rateOverTime": 4)", 8},
        {R"("loop": false)", R"("rateOverTime": 4)", 4},
        {R"("startDelay": 1.5)", R"("rateOverTime": 4)", 2},
        {R"("maxParticles": 3)", R"("rateOverTime": 4)", 3},
        {R"("simulationSpeed": 0.5)", R"("rateOverTime": 4)", 4},
        {R"("loop": true)", R"("enabled": false)", 0},
        {R"("loop": true)", R"("rateOverTime": 0, "bursts": [{"count": 5}])", 10},
        {R"("loop": false)", R"("rateOverTime": 0, "bursts": [{"time": 0.5, "count": 2, "cycleCount": 3}])", 6},
        {R"("loop": false)", R"("rateOverTime": 0, "bursts": [{"count": 1, "cycleCount": 0, "repeatInterval": 0.25}])",
         4},
        {R"("loop": true)", R"("rateOverTime": 0, "bursts": [{"probability": 0}])", 0},
    };
    for (const auto& [main, emission, expected] : cases) {
        const auto system = Author(R"("main": {"duration": 1, )" + main + R"(}, "emission": {)" + emission + "}");
        Run(2);
        EXPECT_EQ(system->particleCount(), expected) << main << emission;
    }
}

// The birth frame moves nothing, so a start speed of 3 ends at 3 after the next 8 steps. A pull
// changes the speed before the place in each step, which is why its sum starts at 1: moving first
// would give a * (0 + ... + 7) / 64, or 28 instead of 36 for a force of 64.
TEST_F(ParticleTest, ModulesMoveAParticle)
{
    // After eight steps of an eighth, a constant pull a has moved it by a * (1 + ... + 8) / 64.
    const std::tuple<std::string, std::string, Vector3> cases[] = {
        {R"("startSpeed": 3)", R"("shape": {})", {0, 3}},
        {R"("startSpeed": 3)", R"("shape": {"enabled": true, "radius": 2, "radiusThickness": 0, "arc": 0})", {5, 0}},
        {R"("startSpeed": 3)",
         R"("shape": {"enabled": true, "shapeType": "Edge", "radius": 0, "rotation": [0, 0, 90]})",
         {-3, 0}},
        {R"("startSpeed": 0, "gravityModifier": 1)", R"("shape": {})", {0, -9.81f * 36 / 64}},
        {R"("startSpeed": 0)", R"("forceOverLifetime": {"enabled": true, "x": 64})", {36, 0}},
        {R"("startSpeed": 9)", R"("limitVelocityOverLifetime": {"enabled": true, "limit": 2, "dampen": 1})", {0, 2}},
        // A drag of 1 keeps e^-t of the speed; a dampening of a half halves what is over the limit 30 times a second.
        {R"("startSpeed": 4)",
         R"("limitVelocityOverLifetime": {"enabled": true, "limit": 100, "drag": 1})",
         {0, 2.37374f}},
        {R"("startSpeed": 9)",
         R"("limitVelocityOverLifetime": {"enabled": true, "limit": 2, "dampen": 0.5})",
         {0, 2.07026f}},
        {R"("startSpeed": 1)", R"("velocityOverLifetime": {"enabled": true, "x": 2, "speedModifier": 2})", {4, 2}},
        {R"("startSpeed": 0)",
         R"("shape": {"enabled": true, "radius": 0, "position": [2, 0]},
                                  "velocityOverLifetime": {"enabled": true, "orbital": 90})",
         {0, 2}},
        {R"("startSpeed": 0)",
         R"("shape": {"enabled": true, "radius": 0, "position": [2, 0]},
                                  "velocityOverLifetime": {"enabled": true, "radial": 1})",
         {3, 0}},
        {R"("startSpeed": 3, "simulationSpace": "World")", R"("shape": {})", {32, 35}},
    };
    // Two of the expected numbers are sums over the steps. Drag: 4 * (e^(-1/8) + ... + e^(-8/8)) /
    // 8 = 2.37374. Dampening: the 7 over the limit of 2 shrink by 0.5^(30/8), about 0.0743, in a
    // step, so what is left of them adds about 0.07026 to the 2 covered at the limit.
    for (const auto& [main, modules, expected] : cases) {
        const auto system = One(main, modules);
        Run(1);
        EXPECT_LT(Distance(system->particles()[0].position, expected), 1e-3f) << main << modules;
    }
}

TEST_F(ParticleTest, AWorldSpaceTrailOfParticlesIsLaidAlongTheWay)
{
    // A switched-off module gives nothing of its own, whatever it holds.
    for (const bool inherits : {true, false}) {
        const auto system = Author(R"("main": {"simulationSpace": "World", "startSpeed": 0},
                                      "emission": {"rateOverTime": 0, "rateOverDistance": 1},
                                      "inheritVelocity": {"curve": 0.5, "enabled": )" +
                                   std::string(inherits ? "true" : "false") + "}");
        // The first frame gives the system a place to measure from. Moving 4 units in the next one
        // lays a particle at each unit, at 1, 2, 3 and 4, and is a speed of 4 / 0.125 = 32, of
        // which half is inherited: 16.
        Run(0.125f);
        system->transform()->SetPosition({4, 0, 0});
        Run(0.125f);
        ASSERT_EQ(system->particleCount(), 4);
        EXPECT_EQ(system->particles()[0].position, Vector3(1, 0));
        EXPECT_EQ(system->particles()[3].velocity, inherits ? Vector3(16, 0) : Vector3()) << inherits;
        DestroyNow(system->sceneObject());
    }
}

TEST_F(ParticleTest, PlaysUntilTheLastParticleDiesAndAgainWhenActivated)
{
    const auto system = One(R"("duration": 1, "loop": false, "stopAction": "Disable")", R"("shape": {})");
    // At 1.125 seconds the cycle of 1 is over, so nothing more is emitted, but the particle is 1
    // second old and keeps the system playing.
    Run(1);
    EXPECT_TRUE(system->isPlaying() && !system->isEmitting());
    system->Pause();
    // The paused 4 seconds must not age the particle. It goes on from 1, is still alive at 1.875
    // and dies when it reaches 2, which stops the system and lets the stop action switch the
    // object off.
    Run(4);
    system->Play();
    Run(0.875f);
    EXPECT_TRUE(system->IsAlive());
    Run(0.125f);
    EXPECT_TRUE(system->isStopped());
    EXPECT_FALSE(system->sceneObject()->activeSelf());

    system->sceneObject()->SetActive(true);
    Run(0.125f);
    system->Stop();
    EXPECT_EQ(system->particleCount(), 1);
    system->Clear();
    EXPECT_TRUE(system->isStopped());
}

TEST_F(ParticleTest, ASeedRepeatsThePlayAndPrewarmSkipsACycle)
{
    const std::string json =
        R"("randomSeed": 7, "main": {"duration": 1, "prewarm": true, "startSpeed": {"min": 1, "max": 9}},
                                "shape": {"enabled": true, "shapeType": "Sphere"}, "noise": {"enabled": true})";
    const auto first = Author(json);
    const auto second = Author(json);
    EXPECT_NEAR(first->particleCount(), 10, 1);
    // Simulating for 0 seconds pauses this system, with its particles still where the other's are.
    // Speeds, directions and noise are drawn at random, so equal places need the equal seed.
    second->Simulate(0);
    EXPECT_TRUE(second->isPaused());
    EXPECT_TRUE(
        std::ranges::equal(first->particles(), second->particles(), {}, &Particle::position, &Particle::position));
}

TEST_F(ParticleTest, ASubEmitterFiresWhereAParticleDies)
{
    // Also under a ceiling that the rocket reaches in the step that it dies in, which it then does not touch.
    const Ref<Transform> ceiling = SceneObject::Create("ceiling")->transform();
    // Turned by 180 degrees, the plane faces down. The rocket starts at 32 and climbs 0.5 a frame,
    // from 39.5 to 40 in its last step, so it crosses 39.75 just as its life runs out. A bounce
    // there would move the sparks away from (0, 8).
    ceiling->SetLocalRotation(Quaternion::Euler(180, 0, 0));
    ceiling->SetPosition({0, 39.75f, 0});
    for (const bool isUnderTheCeiling : {false, true}) {
        SCOPED_TRACE(isUnderTheCeiling);
        const auto rocket = One(R"("startSpeed": 4, "loop": false)",
                                R"("shape": {}, "collision": {"enabled": )" +
                                    std::string(isUnderTheCeiling ? "true" : "false") + R"(, "radiusScale": 0})");
        rocket->collision.planes = {ceiling};
        // playOnAwake is off, so the sparks wait for the rocket's particle to die. Their system is
        // a child of the rocket and shares its local space, in which the place of death, 4 a
        // second for 2 seconds, reads as (0, 8).
        const auto sparks =
            Author(R"("main": {"playOnAwake": false, "startSpeed": 0}, "emission": {"bursts": [{"count": 6}]})",
                   rocket->transform());
        rocket->subEmitters.push_back({sparks});
        rocket->Play();
        Run(1.875f);
        EXPECT_TRUE(sparks->isStopped());
        Run(0.125f);
        ASSERT_EQ(sparks->particleCount(), 6);
        EXPECT_EQ(sparks->particles()[0].position, Vector3(0, 8));
        DestroyNow(rocket->sceneObject());
    }
}

TEST_F(ParticleTest, OnUnscaledTimeASystemPlaysThroughAPauseAndTakesAHitchAsItsLongestStep)
{
    const auto system = One(R"("useUnscaledTime": true, "startSpeed": 0)", R"("shape": {})");
    ASSERT_EQ(system->particleCount(), 1);
    const float born = system->particles()[0].age;
    // At scale 0 the scaled clock stands still, so any ageing from here on comes from unscaled
    // time. The frame of 1 second counts as no more than Time::maxDelta().
    Time::SetScale(0);
    runtime->RunFrame(0.125);
    EXPECT_EQ(system->particles()[0].age, born + 0.125f);
    runtime->RunFrame(1);
    EXPECT_EQ(system->particles()[0].age, born + 0.125f + Time::maxDelta());
}

TEST_F(ParticleTest, AParticleLeavingAPlaneWithinItsRadiusIsLeftAlone)
{
    // A floor facing up a quarter below a particle of radius a half that rises from it at 1 a second.
    const Ref<Transform> floor = SceneObject::Create("floor")->transform();
    floor->SetPosition({0, 31.75f, 0});
    const auto rising = Author(R"("emission": {"rateOverTime": 0, "bursts": [{"count": 1}]},
                                  "main": {"simulationSpace": "World", "startLifetime": 2, "startSpeed": 1,
                                           "startSize": 1}, "shape": {}, "collision": {"enabled": true})");
    rising->collision.planes = {floor};
    rising->transform()->SetPosition({32, 32, 0});
    Run(0.125f);
    ASSERT_EQ(rising->particleCount(), 1);
    const float born = rising->particles()[0].position.y;
    Run(0.125f);
    // The particle overlaps the plane but moves away from it. Acting on the overlap alone would
    // push it out or turn it back, and it would not have risen by exactly 1 * 0.125.
    EXPECT_EQ(rising->particles()[0].position.y, born + 0.125f);
}

TEST_F(ParticleTest, ParticlesBounceOffPlanesAndTheWorldAndDieOfItAsTheCollisionSays)
{
    // A floor 2 below the system, as a plane facing up or as the top of a box; the particle falls onto it.
    const Ref<Transform> plane = SceneObject::Create("floor")->transform();
    plane->SetPosition({0, 30, 0});
    const Ref<BoxCollider> box = SceneObject::Create("box")->AddComponent<BoxCollider>();
    box->transform()->SetPosition({32, 29, 0});
    box->SetSize({8, 2, 8});
    const Ref<Transform> facingDown = SceneObject::Create("ceiling")->transform();
    facingDown->SetLocalRotation(Quaternion::Euler(180, 0, 0));
    facingDown->SetPosition({0, 30, 0});
    struct Case {
        const char* what;
        std::string collision;
        // May hold null, which the first case puts ahead of the real plane to show that it is
        // passed over.
        std::vector<Ref<Transform>> planes;
        bool survives;
        bool staysAbove;
        float radius = 0;
    };
    const Case cases[] = {
        {"a plane", R"("enabled": true, "radiusScale": 0)", {nullptr, plane}, true, true},
        {"the world", R"("enabled": true, "type": "World", "radiusScale": 0)", {}, true, true},
        {"life lost", R"("enabled": true, "lifetimeLoss": 1, "radiusScale": 0)", {plane}, false, true},
        {"too slow", R"("enabled": true, "minKillSpeed": 100, "radiusScale": 0)", {plane}, false, true},
        {"too fast", R"("enabled": true, "maxKillSpeed": 0.5, "radiusScale": 0)", {plane}, false, true},
        {"off", R"("enabled": false)", {plane}, true, false},
        {"a plane facing away", R"("enabled": true, "radiusScale": 0)", {facingDown}, true, false},
        {"the world, met by the particle's edge",
         R"("enabled": true, "type": "World", "radiusScale": 1)",
         {},
         true,
         true,
         0.5f},
    };
    // Free fall passes the floor in the fifth step after birth: 9.81 * (1 + ... + 5) / 64 is 2.30,
    // at a speed of about 6.1. That lies below the minKillSpeed of 100 and above the maxKillSpeed
    // of 0.5, so either limit kills the particle at the first contact.
    for (const Case& c : cases) {
        for (const char* space : {"Local", "World"}) {
            const auto system =
                Author(R"("emission": {"rateOverTime": 0, "bursts": [{"count": 1}]}, "main": {"simulationSpace": ")" +
                       std::string(space) + R"(", "startLifetime": 2, "startSpeed": 0, "gravityModifier": 1},
                          "collision": {)" +
                       c.collision + "}");
            system->collision.planes = c.planes;
            system->transform()->SetPosition({32, 32, 0});
            float lowest = 32;
            bool lived = true;
            // 14 frames are 1.75 seconds, less than the life of 2, so a particle that is gone by
            // then died of the collision.
            for (int32_t frame = 0; frame < 14; ++frame) {
                Run(0.125f);
                lived = system->particleCount() == 1;
                if (lived) {
                    const Vector3 at = system->particles()[0].position;
                    // Local positions count from the system at 32, so that height is added to
                    // compare both spaces with the same floor.
                    lowest = std::min(lowest, std::string_view(space) == "Local" ? at.y + 32 : at.y);
                }
            }
            EXPECT_EQ(lived, c.survives) << c.what << " in " << space;
            EXPECT_EQ(lowest >= 30 + c.radius - 1e-4f, c.staysAbove) << c.what << " in " << space << ": " << lowest;
            DestroyNow(system->sceneObject());
        }
    }
}

TEST_F(ParticleTest, ATriggerKillsOrHandsOnTheParticlesInsideOutsideOrCrossingItsColliders)
{
    // The particle falls through a ball 2 below the system.
    const Ref<SphereCollider> ball = SceneObject::Create("ball")->AddComponent<SphereCollider>();
    // The ball reaches from 29.5 to 30.5. After steps 4, 5 and 6 of its fall the particle is at
    // about 30.47, 29.70 and 28.78, so it is inside for two frames: one Enter, two Inside, and
    // then one Exit.
    ball->transform()->SetPosition({32, 30, 0});
    ball->SetRadius(0.5f);
    // Actions, whether it lives on, and what is handed on.
    const std::tuple<std::string, bool, std::vector<ParticleTriggerType>> cases[] = {
        {R"("inside": "Kill")", false, {}},
        {R"("outside": "Kill")", false, {}},
        {R"("enter": "Callback", "exit": "Callback")", true, {ParticleTriggerType::Enter, ParticleTriggerType::Exit}},
        {R"("inside": "Callback", "exit": "Kill")", false, {ParticleTriggerType::Inside, ParticleTriggerType::Inside}},
        {R"("enter": "Kill", "radiusScale": 0, "enabled": false)", true, {}},
    };
    for (const auto& [actions, lives, handed] : cases) {
        const auto system = Author(R"("emission": {"rateOverTime": 0, "bursts": [{"count": 1}]},
                                      "main": {"simulationSpace": "World", "startLifetime": 2, "startSpeed": 0,
                                               "gravityModifier": 1},
                                      "trigger": {"enabled": true, "radiusScale": 0, )" +
                                   actions + "}");
        system->trigger.colliders = {nullptr, ball};
        system->transform()->SetPosition({32, 32, 0});
        std::vector<ParticleTriggerType> got;
        // The handler holds got by reference, so the system has to go before got does; it is
        // destroyed at the end of this round.
        system->onParticleTrigger.Add([&got](std::span<const ParticleTriggered> triggered) {
            for (const ParticleTriggered& entry : triggered) {
                got.push_back(entry.type);
                EXPECT_NEAR(entry.particle.position.y, 30, 1.5f) << "as it was then";
            }
        });
        Run(1.5f);
        EXPECT_EQ(system->particleCount() == 1, lives) << actions;
        EXPECT_EQ(got, handed) << actions;
        DestroyNow(system->sceneObject());
    }

    // A switched-off collider is no trigger.
    ball->SetEnabled(false);
    const auto system = Author(R"("emission": {"rateOverTime": 0, "bursts": [{"count": 1}]},
                                  "main": {"simulationSpace": "World", "startLifetime": 2, "startSpeed": 0,
                                           "gravityModifier": 1},
                                  "trigger": {"enabled": true, "radiusScale": 0, "inside": "Kill"})");
    system->trigger.colliders = {ball};
    system->transform()->SetPosition({32, 32, 0});
    Run(1.5f);
    EXPECT_EQ(system->particleCount(), 1);
}

TEST_F(ParticleTest, SpinsAddUpAndAColourBySpeedReadsTheWholeMotion)
{
    const auto spun = One(R"("startSpeed": 0)", R"("rotationOverLifetime": {"enabled": true, "z": 90})");
    const auto spunTwice = One(R"("startSpeed": 0)", R"("rotationOverLifetime": {"enabled": true, "z": 90},
                                                        "rotationBySpeed": {"enabled": true, "z": 90})");
    // spun has already run one frame more than spunTwice, as making the second system runs a frame
    // for both. Taking each turn from its own start leaves that frame out: 90 against 180 degrees
    // in the second that follows.
    const float once = spun->particles()[0].rotation;
    const float twice = spunTwice->particles()[0].rotation;
    Run(1);
    EXPECT_FLOAT_EQ(spunTwice->particles()[0].rotation - twice, 2 * (spun->particles()[0].rotation - once));

    // At rest, but moved at 4 a second by its velocity over its life: as fast as its range's end.
    const auto pushed = One(R"("startSpeed": 0)", R"("velocityOverLifetime": {"enabled": true, "x": 4},
                                                     "colorBySpeed": {"enabled": true, "range": [0, 4],
                                                                      "color": {"gradient": [[0, "#fff"], [1, "#000"]]}},
                                                     "sizeBySpeed": {"enabled": true, "range": [0, 4],
                                                                     "size": {"curve": [[0, 1], [1, 3]]}})");
    Run(0.125f);
    // The start speed of 0 alone would read the start of both ranges, white and size 1. Counting
    // the module's 4 as well reaches their end: black, and 3 times the start size.
    EXPECT_EQ(pushed->particles()[0].CurrentColor(*pushed), Color::Black());
    EXPECT_EQ(pushed->particles()[0].CurrentSize(*pushed), 3 * pushed->particles()[0].startSize);
}

TEST_F(ParticleTest, NoiseMovesAParticleAtMostItsStrengthAlongEachAxis)
{
    // Held still in its wave, each of two hundred particles drifts at its own steady pace.
    const auto system = Burst(R"("noise": {"enabled": true, "strength": 1, "frequency": 0})");
    float most = 0;
    // Over 1 second the way moved equals the speed, so a strength of 1 bounds each axis by 1; the
    // little above it is room for rounding.
    for (const Vector3 drift : MovesOver(*system, 1)) {
        most = std::max({most, std::abs(drift.x), std::abs(drift.y)});
    }
    EXPECT_LE(most, 1.0001f);
    EXPECT_GT(most, 0.75f) << "the noise acts";
}

TEST_F(ParticleTest, TheSpeedModifierAndTheOrbitDrawTheirOwnChances)
{
    // Two hundred particles turn about the origin at a pace of their own, up to a quarter turn a second, and rise at
    // 1, all of it scaled by a modifier of their own from 1 to 2: the rise shows the modifier, and the turn over it
    // the pace, which would follow the modifier if the two were drawn from one chance.
    const auto system = Burst(R"("shape": {"enabled": true, "radius": 0, "position": [2, 0]},
                                 "velocityOverLifetime": {"enabled": true, "z": 1, "orbital": {"min": 0, "max": 90},
                                                          "speedModifier": {"min": 1, "max": 2}})");
    std::vector<float> modifiers;
    std::vector<float> paces;
    for (const Vector3 step : MovesOver(*system, 0.125f)) {
        // z rises at 1 a second before scaling, so the rise over an eighth, divided by 0.125, is
        // the modifier itself. The turn is scaled by the same modifier, and dividing it out leaves
        // nearly the pace alone: at the full 90 degrees a second on a radius of 2, about 0.39 in
        // an eighth.
        modifiers.push_back(step.z / 0.125f);
        paces.push_back(Length(step.xy()) / modifiers.back());
    }
    const auto spread = [](const std::vector<float>& values) {
        const auto [least, most] = std::ranges::minmax(values);
        return most - least;
    };
    EXPECT_GT(spread(modifiers), 0.9f);
    EXPECT_GT(spread(paces), 0.3f);
    // Two hundred independent pairs of draws correlate by more than 0.3 either way about once in 40000 sets; pairs
    // drawn from one chance correlate by 1.
    EXPECT_LT(std::abs(Correlation(modifiers, paces)), 0.3f);
}

TEST_F(ParticleTest, SizeColourAndFrameFollowTheLife)
{
    const auto system =
        One(R"("startSpeed": 0, "startSize": 8)",
            R"("sizeOverLifetime": {"enabled": true, "size": {"curve": [[0, 1], [1, 3]], "multiplier": 2}},
                               "colorOverLifetime": {"enabled": true, "color": {"gradient": [[0, "#fff"], [1, "#000"]]}},
                               "textureSheetAnimation": {"enabled": true, "numTilesX": 2, "numTilesY": 2})");
    system->GetComponent<Renderer>()->material()->SetMainTexture(FourColors());
    // At birth the side is 8 * 1 * 2 = 16, so the quad reaches 8 from the centre, to 40: 39 lies
    // in it and 41 does not. The first of the four tiles shows, untinted by the white start of the
    // gradient.
    EXPECT_EQ(Pixel(39, 39), kRed);
    EXPECT_EQ(Pixel(41, 39), kBlack);
    Run(1);
    // At half of its life the curve gives 2, and the side is 8 * 2 * 2 = 32, which reaches to 48.
    // The sheet has come to its third tile, blue, and the gradient is half way to black, hence
    // 128.
    EXPECT_THAT(Pixel(47, 47), IsAbout(Color32(0, 0, 128)));
    EXPECT_EQ(Pixel(49, 47), kBlack);
}

TEST_F(ParticleTest, StretchedAndMeshParticlesTakeTheirShape)
{
    const auto system = One(R"("startSpeed": 8, "startSize": 2, "startColor": "#f00")",
                            R"("shape": {"enabled": true, "radius": 0, "arc": 0})");
    const auto renderer = system->GetComponent<ParticleSystemRenderer>();
    renderer->renderMode = ParticleRenderMode::Stretch;
    renderer->velocityScale = 1;
    // An arc of 0 sends the particle along x. Its speed of 8 times the velocityScale of 1 makes up
    // 8 of the length of 12, and the width stays at the start size of 2.
    EXPECT_EQ(BoundsOf(Build().vertices()).size(), Vector3(12, 2));

    renderer->renderMode = ParticleRenderMode::Mesh;
    renderer->mesh = Create<Mesh>();
    WriteFields(*renderer->mesh, Json::Parse(R"({"indices": [0, 1, 2],
        "vertices": [{"position": [0, 0]}, {"position": [0, 8]}, {"position": [8, 0]}]})"));
    // The fields were written straight into the mesh, so it has to be told before it is drawn.
    // Scaled by the size of 2, the triangle's legs are 16 long from (32, 32): the offset (2, 10)
    // sums to 12 and lies inside, (12, 12) sums to 24 and lies outside.
    renderer->mesh->OnFieldsLoaded();
    EXPECT_EQ(Pixel(34, 42), kRed);
    EXPECT_EQ(Pixel(44, 44), kBlack);
}

TEST_F(ParticleTest, EveryFormOfAValueSurvivesWritingAndReading)
{
    const auto system =
        Author(R"("main": {"startSize": {"minCurve": [[0, 1]], "curve": [[0, 3]]}, "startSpeed": {"min": 1, "max": 3},
                                           "startColor": {"min": "#000", "max": "#fff"}},
        "colorBySpeed": {"color": {"random": {"stops": [[0.25, "#f00"], [1, "#00f"]], "stepped": true}}},
        "colorOverLifetime": {"color": {"minGradient": [[0, "#f00"]], "gradient": [[0, "#00f"]]}})");
    const auto copy = Author("");
    WriteFields(*copy, ReadFields(*system));
    // Evaluate takes the time of life and then a chance. A chance of 0.5 lies half way between two
    // ends: 1 and 3 give 2, black and white give gray.
    EXPECT_EQ(copy->main.startSize.Evaluate(0, 0.5f), 2);
    EXPECT_EQ(copy->main.startSpeed.Evaluate(0, 0.5f), 2);
    EXPECT_EQ(copy->main.startColor.Evaluate(0, 0.5f), Color::Gray());
    // The random colour reads its stops by the chance and not by the time. 0.5 lies past the red
    // stop at 0.25, and a stepped gradient shows the next stop's colour unmixed: blue.
    EXPECT_EQ(copy->colorBySpeed.color.Evaluate(0, 0.5f), Color::Blue());
    EXPECT_EQ(copy->colorOverLifetime.color.Evaluate(0, 0.5f), Color(0.5f, 0, 0.5f));
}

TEST(ParticleValues, AreReadWithEachEndInItsPlaceAndAGradientsStopsWithinItsLifeAndInOrder)
{
    EXPECT_EQ(FromValue<ParticleCurve>(Json::Parse(R"({"min": 1, "max": 3})")), ParticleCurve(1, 3));
    EXPECT_EQ(FromValue<ParticleCurve>(ToValue(ParticleCurve(1, 3))), ParticleCurve(1, 3)) << "and written so";
    // A single colour is written as itself.
    EXPECT_EQ(FromValue<ParticleColor>(ToValue(ParticleColor(Color::Red()))).Evaluate(0, 0.5f), Color::Red());
    // Times outside the life are moved to its nearest end, -0.5 to 0 and 1.5 to 1. Stops out of
    // order are refused, not sorted.
    const ColorGradient clamped = FromValue<ColorGradient>(Json::Parse(R"([[-0.5, "#f00"], [1.5, "#00f"]])"));
    ASSERT_EQ(clamped.stops.size(), 2u);
    EXPECT_EQ(clamped.stops[0], (ColorStop{0, Color::Red()}));
    EXPECT_EQ(clamped.stops[1], (ColorStop{1, Color::Blue()}));
    EXPECT_THAT([] { FromValue<ColorGradient>(Json::Parse(R"([[0.5, "#f00"], [0.25, "#00f"]])")); },
                testing::ThrowsMessage<ValueError>(testing::HasSubstr("in order of time")));
}

TEST_F(ParticleTest, ATrailFollowsItsObjectAndRunsOut)
{
    const auto trail = SceneObject::Create("Arrow")->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->startWidth = 16;
    trail->endWidth = 0;
    trail->autodestruct = true;
    // A trail that has not moved yet has no ribbon, and autodestruct must not take that for a
    // ribbon that has run out.
    Run(1);
    for (float x = 0; x <= 64; x += 8) {
        trail->transform()->SetPosition({x, 32, 0});
        Run(0.125f);
    }
    // With a time of 0.5 the tail is the point laid four frames ago, at 64 - 4 * 8 = 32. The width
    // falls from 16 at 64 to 0 there: at 60 it reaches 7 from the middle line and covers 37, at 40
    // just 2 and does not.
    EXPECT_EQ(BoundsOf(Build().vertices()), Bounds::MinMax({32, 24}, {64, 40}));
    EXPECT_EQ(Pixel(60, 37), kWhite);
    EXPECT_EQ(Pixel(40, 37), kBlack);
    // The newest point was laid in the loop's last frame. After three more frames it is 0.375 old
    // and still holds the trail; with the fourth it reaches 0.5, and the trail is destroyed.
    Run(0.375f);
    EXPECT_TRUE(trail);
    Run(0.125f);
    EXPECT_FALSE(trail);
}

TEST_F(ParticleTest, AParticlesQuadTakesItsPivotTurnFrameSpaceAndMesh)
{
    // A still particle of 8 by 8 at (32, 32): the corners of its quad, and the texture coordinates at each.
    const auto quad = [this] {
        const std::span<const Vertex> vertices = Build().vertices();
        return std::vector<Vertex>(vertices.begin(), vertices.end());
    };
    const auto uvBounds = [](const std::vector<Vertex>& vertices) {
        // Starts from the first vertex and not from a rectangle at 0, which would pull 0 into the
        // bounds. at() throws when nothing was built.
        Rect box = Rect::MinMax(vertices.at(0).uv, vertices.at(0).uv);
        for (const Vertex& vertex : vertices) {
            box = Rect::MinMax(Min(box.min(), vertex.uv), Max(box.max(), vertex.uv));
        }
        return box;
    };
    const std::string still = R"("startSpeed": 0, "startSize": 8)";

    const auto lifted = One(still + R"(, "startColor": "#fff")", R"("shape": {})");
    lifted->GetComponent<ParticleSystemRenderer>()->pivot = {0, 1};
    EXPECT_EQ(BoundsOf(quad()), Bounds::MinMax({28, 36}, {36, 44})) << "lifted by its height";
    lifted->GetComponent<ParticleSystemRenderer>()->SetDrawnElsewhere(true);
    EXPECT_TRUE(Build().vertices().empty()) << "drawn by an effect of the interface instead";
    // quad() reads everything that was built, so this system has to be gone before the next one is
    // measured. Destroy leaves that to the frames that follow.
    Destroy(lifted->sceneObject());
    RunFrames();

    // A positive turn is anticlockwise: the picture's top left comes to the bottom left.
    const auto turned = One(still + R"(, "startRotation": 90)", R"("shape": {})");
    const std::vector<Vertex> turnedQuad = quad();
    const auto topLeft = std::ranges::find(turnedQuad, Vector2(0, 1), &Vertex::uv);
    ASSERT_NE(topLeft, turnedQuad.end());
    // Unturned, this corner lies at (28, 36), which is (-4, 4) from the centre. A quarter turn
    // anticlockwise makes that (-4, -4), so (28, 28).
    EXPECT_NEAR(topLeft->position.x, 28, 1e-4);
    EXPECT_NEAR(topLeft->position.y, 28, 1e-4);
    Destroy(turned->sceneObject());
    RunFrames();

    struct Sheet {
        std::string_view animation;
        Rect uv;
    };
    for (const Sheet& sheet : {Sheet{R"({"enabled": false, "numTilesX": 2, "numTilesY": 2})", {0, 0, 1, 1}},
                               Sheet{R"({"enabled": true, "numTilesX": 2, "numTilesY": 1})", {0, 0, 0.5f, 1}}}) {
        const auto framed = One(still, R"("shape": {}, "textureSheetAnimation": )" + std::string(sheet.animation));
        EXPECT_EQ(uvBounds(quad()), sheet.uv) << sheet.animation;
        Destroy(framed->sceneObject());
        RunFrames();
    }

    // Born in the world, it stays where it was born when its emitter moves.
    const auto inWorld = One(still + R"(, "simulationSpace": "World")", R"("shape": {})");
    inWorld->transform()->SetPosition({42, 32, 0});
    EXPECT_EQ(BoundsOf(quad()).center, Vector3(32, 32, 0));
    Destroy(inWorld->sceneObject());
    RunFrames();

    // A mesh takes the particle's colour over its own and the frame's part of the texture.
    const auto meshes =
        One(R"("startSpeed": 0, "startSize": 1, "startColor": "#808080")",
            R"("shape": {}, "textureSheetAnimation": {"enabled": true, "numTilesX": 2, "numTilesY": 2})");
    const auto renderer = meshes->GetComponent<ParticleSystemRenderer>();
    renderer->renderMode = ParticleRenderMode::Mesh;
    renderer->mesh = Create<Mesh>();
    WriteFields(*renderer->mesh, Json::Parse(R"({"indices": [0, 1, 2], "vertices": [
        {"position": [0, 0], "uv": [0, 0], "color": "#f00"}, {"position": [0, 1], "uv": [0, 1], "color": "#f00"},
        {"position": [1, 1], "uv": [1, 1], "color": "#f00"}]})"));
    renderer->mesh->OnFieldsLoaded();
    const std::vector<Vertex> meshQuad = quad();
    ASSERT_EQ(meshQuad.size(), 3u);
    // Half grey times red keeps 128 of the red. The first tile of the two by two is the upper left
    // one, so the mesh's corner (1, 1) lands at (0.5, 1).
    EXPECT_THAT(meshQuad[0].color, IsAbout(Color32(128, 0, 0)));
    EXPECT_EQ(meshQuad[2].uv, Vector2(0.5f, 1));
    std::vector<ParticleSystemRenderer::ParticleQuad> quads;
    renderer->BuildQuads(quads, Vector3::Right(), Vector3::Up());
    EXPECT_TRUE(quads.empty()) << "the interface draws no quads of a mesh";
}

TEST_F(ParticleTest, ATrailLeftBehindOnlyWhileEmittingReachesItsWidestEndAndOutlivesBeingSwitchedOff)
{
    const auto trail = SceneObject::Create("Arrow")->AddComponent<TrailRenderer>();
    trail->time = 10;
    trail->startWidth = 0;
    trail->endWidth = 16;
    trail->autodestruct = true;
    for (float x = 0; x <= 32; x += 8) {
        trail->transform()->SetPosition({x, 32, 0});
        Run(0.125f);
    }
    // The bounds take half the widest width, 8, around the points from 0 to 32 on each axis,
    // although the newest end has a width of 0.
    EXPECT_EQ(trail->bounds(), Bounds::MinMax({-8, 24, -8}, {40, 40, 8}));

    trail->sceneObject()->SetActive(false);
    trail->sceneObject()->SetActive(true);
    Run(0.125f);
    EXPECT_TRUE(trail) << "its ribbon went with its switching off, not with its end";

    trail->emitting = false;
    // With a time of 10 nothing runs out here, so an empty result shows that moving without
    // emitting lays no points.
    for (float x = 40; x <= 64; x += 8) {
        trail->transform()->SetPosition({x, 32, 0});
        Run(0.125f);
    }
    EXPECT_TRUE(Build().vertices().empty());
}

TEST_F(ParticleTest, StoppingClearingSwitchingOffAndEmittingKeepEachTheirRules)
{
    // Stopped, it lets its particles play out; cleared while it emits, it goes on.
    const auto stopped = One(R"("startSpeed": 4, "loop": false)", R"("shape": {})");
    stopped->Stop();
    EXPECT_TRUE(stopped->isPlaying());
    const Vector3 before = stopped->particles()[0].position;
    Run(0.125f);
    EXPECT_NE(stopped->particles()[0].position, before) << "its particle moves on";

    const auto emitting = Author(R"("main": {"startLifetime": 2}, "emission": {"rateOverTime": 8})");
    Run(0.5f);
    emitting->Clear();
    EXPECT_EQ(emitting->particleCount(), 0);
    EXPECT_TRUE(emitting->isPlaying());
    Run(0.5f);
    EXPECT_EQ(emitting->particleCount(), 4);

    // Switched off, it drops its particles and takes none it is told to emit.
    emitting->sceneObject()->SetActive(false);
    EXPECT_EQ(emitting->particleCount(), 0);
    emitting->Emit(3);
    EXPECT_EQ(emitting->particleCount(), 0);

    // A system is never its own sub-emitter.
    const auto looped = One(R"("startSpeed": 0, "startLifetime": 0.25, "loop": false)", R"("shape": {})");
    // If it fired itself, each death would bring a new burst, and the count would not come down to
    // 0.
    looped->subEmitters.push_back({looped});
    Run(1);
    EXPECT_EQ(looped->particleCount(), 0);
}

TEST_F(ParticleTest, ASimulationRunsForTheTimeAskedAndPrewarmsOnlyALoop)
{
    const auto stream = Author(R"("emission": {"rateOverTime": 300}, "main": {"startLifetime": 2})");
    stream->Simulate(0.01f);
    EXPECT_EQ(stream->particleCount(), 3) << "a hundredth of a second, less than a step of its fast forward";

    const auto once = Author(R"("emission": {"rateOverTime": 0, "bursts": [{"count": 1}]},
                                "main": {"duration": 1, "startLifetime": 2, "loop": false, "prewarm": true})");
    // prewarm is set, but the system does not loop, so it is not played ahead. Had it been, the
    // burst would already be here.
    ASSERT_EQ(once->particleCount(), 0) << "its burst is yet to come";
    Run(0.125f);
    EXPECT_EQ(once->particleCount(), 1);
}

TEST_F(ParticleTest, EachParticleStartsAsItsSettingsSayAndAReplayStartsAfresh)
{
    const auto tall = One(R"("startSpeed": 0, "startSize": 8, "startAspect": 2)", R"("shape": {})");
    EXPECT_EQ(BoundsOf(Build().vertices()).size(), Vector3(8, 16, 0));
    DestroyNow(tall->sceneObject());

    const auto turned = Author(R"("main": {"simulationSpace": "World", "startSpeed": 0},
                                  "emission": {"rateOverTime": 0, "bursts": [{"count": 1}]},
                                  "shape": {"enabled": false, "alignToDirection": true})");
    turned->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    Run(0.125f);
    ASSERT_EQ(turned->particleCount(), 1);
    // The system is turned by 90 degrees, but alignToDirection belongs to the switched-off shape
    // and must not turn the particle.
    EXPECT_EQ(turned->particles()[0].rotation, 0);
    DestroyNow(turned->sceneObject());

    // A ring of half its radius in thickness spreads its particles over the whole of that half.
    const auto ring = Author(R"("main": {"startSpeed": 0, "maxParticles": 200},
                                "emission": {"rateOverTime": 0, "bursts": [{"count": 200}]},
                                "shape": {"enabled": true, "shapeType": "Circle", "radius": 10, "arc": 360,
                                          "radiusThickness": 0.5}, "randomSeed": 3)");
    Run(0.125f);
    ASSERT_EQ(ring->particleCount(), 200);
    float nearest = 10;
    for (const Particle& particle : ring->particles()) {
        nearest = std::min(nearest, Length(particle.position));
    }
    // Half of 10 in thickness leaves radii from 5 to 10. The lower check catches particles in the
    // hole, the upper one a ring that is thinner than asked. The fixed seed makes the outcome
    // repeat.
    EXPECT_GE(nearest, 5 - 1e-4f);
    EXPECT_LT(nearest, 6);
    DestroyNow(ring->sceneObject());

    // Played again, it owes nothing of its last play, nor counts the way it was moved meanwhile.
    for (const std::string_view emission : {R"("rateOverTime": 4)", R"("rateOverTime": 0, "rateOverDistance": 1)"}) {
        const auto replayed =
            Author(R"("main": {"simulationSpace": "World"}, "emission": {)" + std::string(emission) + "}");
        // One frame at a rate of 4 owes half a particle. Kept over the replay, it would add up
        // with the next half to 1. In the second case the 10 units moved while stopped would bring
        // 10 particles if they counted.
        Run(0.125f);
        replayed->Stop();
        replayed->Clear();
        replayed->transform()->SetPosition({10, 0, 0});
        replayed->Play();
        Run(0.125f);
        EXPECT_EQ(replayed->particleCount(), 0) << emission;
        DestroyNow(replayed->sceneObject());
    }
}

TEST_F(ParticleTest, ATrailsTailSlidesAlongItsLastStretchAndALocalSystemFallsAsTheWorldDoes)
{
    const auto trail = SceneObject::Create("Arrow")->AddComponent<TrailRenderer>();
    // Not a multiple of an eighth, so the end of the ribbon falls between two points and has to be
    // worked out there.
    trail->time = 0.3f;
    trail->startWidth = 16;
    trail->endWidth = 0;
    for (float x = 0; x <= 64; x += 8) {
        trail->transform()->SetPosition({x, 32, 0});
        Run(0.125f);
    }
    // The point at 40 is 0.375 s old and the one at 48 0.25 s: the tail lies three fifths of the way between.
    EXPECT_NEAR(BoundsOf(Build().vertices()).min().x, 44.8f, 1e-3f);

    const auto turned = Author(R"("emission": {"rateOverTime": 0, "bursts": [{"count": 1}]},
                                  "main": {"startLifetime": 2, "startSpeed": 0, "gravityModifier": 1})");
    turned->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    Run(0.5f);
    ASSERT_EQ(turned->particleCount(), 1);
    // Gravity points down in the world, which is along -x in a space turned by 90 degrees. Brought
    // back to the world, three steps of fall give 9.81 * (1 + 2 + 3) / 64, about 0.92 down and
    // nothing sideways.
    const Vector3 fallen = turned->transform()->TransformPoint(turned->particles()[0].position);
    EXPECT_LT(fallen.y, -0.5f);
    EXPECT_NEAR(fallen.x, 0, 1e-3f);
}

TEST(ParticleValues, EachFormTakesItsChanceItsMultiplierAndItsStopsAsTheySay)
{
    EXPECT_FLOAT_EQ(ParticleCurve(1, 3).Evaluate(0, 0.25f), 1.5f);
    ParticleCurve between(Curve::Linear(0, 3, 1, 3));
    between.mode = ParticleCurveMode::TwoCurves;
    between.curveMin = Curve::Linear(0, 1, 1, 1);
    between.curveMultiplier = 2;
    // Half way between 1 and 3 is 2, and the multiplier of 2 makes it 4. It applies to both
    // curves: scaling the upper one alone would give 3.5.
    EXPECT_FLOAT_EQ(between.Evaluate(0.5f, 0.5f), 4);
    const ColorGradient steps{.stops = {{0, Color::Red()}, {0.5f, Color::Green()}, {1, Color::Blue()}},
                              .stepped = true};
    // A time just past 0.5 would already show the next stop, blue; a time equal to a stop still
    // belongs to that stop.
    EXPECT_EQ(steps.Evaluate(0.5f), Color::Green()) << "a stop's own time shows its own colour";
}
