#include "engine/core/Random.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/render/particles/ParticleSystemRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/particles/VFXParticleSystemPool.h"
#include "support/kit/KitTest.h"

#include <algorithm>

using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

class ParticlePool : public Testing::KitTest {
protected:
    Ref<VFXParticleSystemPool> pool = VFXParticleSystemPool::sharedInstance();
};

TEST_F(ParticlePool, LendsItsBareSystemsAndTakesThemBackCleared)
{
    ASSERT_EQ(pool->freeCount(), VFXParticleSystemPool::InitCapacity);
    EXPECT_FALSE(pool->dynamicSortingOrder()) << "not unless the settings say so";
    const Ref<ParticleSystem> system = pool->Alloc();
    EXPECT_EQ(system->sceneObject()->name(), VFXParticleSystemPool::DefaultPSName);
    EXPECT_FALSE(system->sceneObject()->activeSelf()) << "the caller wakes it";
    EXPECT_FALSE(system->transform()->parent());
    EXPECT_EQ(pool->freeCount(), 31);

    system->sceneObject()->SetActive(true);
    const Ref<ParticleSystemRenderer> renderer = system->GetComponent<ParticleSystemRenderer>();
    renderer->SetSharedMaterial(BuiltinMaterial(BuiltinShader::Plain));
    renderer->mesh = Create<Mesh>();
    Ref<ParticleSystem> lent = system;
    pool->Free(lent, PoolingType::Recycled);
    EXPECT_FALSE(lent) << "the caller's reference is cleared";
    EXPECT_EQ(pool->freeCount(), 32);
    EXPECT_FALSE(system->sceneObject()->activeSelf());
    EXPECT_FALSE(renderer->sharedMaterial());
    EXPECT_FALSE(renderer->mesh) << "nor does it hold on to a mesh";
    EXPECT_EQ(pool->Alloc(), system) << "the last one back is the next one out";

    // Emptied, it makes new ones and leaves its counts alone.
    while (pool->Pop()) {
    }
    EXPECT_EQ(pool->freeCount(), 0);
    const Ref<ParticleSystem> fresh = pool->Alloc();
    EXPECT_TRUE(fresh);
    EXPECT_EQ(pool->freeCount(), 0);
    EXPECT_FALSE(pool->Pop());

    pool->ResizePool(40);
    EXPECT_EQ(pool->freeCount(), 40);
    EXPECT_EQ(pool->waterLevelFreeCount(), 40);
    pool->ClearPool();
    EXPECT_EQ(pool->freeCount(), VFXParticleSystemPool::InitCapacity) << "cleared means back to the first stock";
}

TEST_F(ParticlePool, RecyclesOnlyWhenItsStockIsShortAndLessSoAtEachAsking)
{
    pool->ResetStatus(0);
    EXPECT_EQ(pool->waterLevelFreeCount(), 1);

    // Just after a reset the odds are nil, even for a draw of 0.
    pool->ResetStatus(400);
    for (int asked = 0; asked < 20; ++asked) {
        EXPECT_FALSE(pool->IsRecycleAble());
    }

    // With a stock of 32 against twice the water level: 1 up to a quarter, 0 from three quarters, linear between.
    const std::tuple<int32_t, float> odds[] = {{64, 1}, {40, 0.7F}, {32, 0.5F}, {20, 0}, {16, 0}};
    for (const auto& [waterLevel, probability] : odds) {
        pool->ResetStatus(waterLevel);
        Ref<ParticleSystem> system = pool->Alloc();
        pool->Free(system, PoolingType::New);
        EXPECT_FLOAT_EQ(pool->recycleProbability(), probability) << waterLevel;
    }

    // A stock of at least half the water level answers no, and still lowers the odds.
    pool->ResetStatus(64);
    Ref<ParticleSystem> system = pool->Alloc();
    pool->Free(system, PoolingType::New);
    ASSERT_FLOAT_EQ(pool->recycleProbability(), 1);
    EXPECT_FALSE(pool->IsRecycleAble());
    EXPECT_FLOAT_EQ(pool->recycleProbability(), 0.8F);

    pool->ResetStatus(1000);
    system = pool->Alloc();
    pool->Free(system, PoolingType::New);
    EXPECT_TRUE(pool->IsRecycleAble()) << "a short stock takes the first one back";
    EXPECT_FLOAT_EQ(pool->recycleProbability(), 0.8F);
}

TEST_F(ParticlePool, TicksOnlyWhenTheAverageAndTheStockAgree)
{
    pool->ResizePool(65);
    pool->ResetStatus(32);
    for (int sample = 0; sample < VFXParticleSystemPool::MaxRecord; ++sample) {
        pool->UpdateStatus();
    }
    EXPECT_TRUE(pool->tickForRecycle()) << "65 is above twice 32, and so is the average";
    EXPECT_FALSE(pool->tickForSupply());

    pool->Pop();
    pool->UpdateStatus();
    EXPECT_FALSE(pool->tickForRecycle()) << "64 is not above twice 32";
    EXPECT_EQ(pool->avgFreeCount(), (65 * 7 + 64) / 8);

    pool->ResizePool(10);
    pool->ResetStatus(32);
    pool->UpdateStatus();
    EXPECT_TRUE(pool->tickForSupply()) << "10 is below half of 32, and so is the average";

    // An average of 11 against a stock that has come back to 20, no less than half of 32: nothing to supply.
    pool->Restock(20);
    pool->UpdateStatus();
    EXPECT_FALSE(pool->tickForSupply());
}

TEST_F(ParticlePool, DestroysItsOldestStockFirstAndLendsTheLatest)
{
    Ref<ParticleSystem> lent = pool->Alloc();
    const Ref<ParticleSystem> latest = lent;
    pool->Free(lent, PoolingType::Recycled);
    ASSERT_TRUE(pool->Pop());
    EXPECT_EQ(pool->Alloc(), latest);
}

TEST_F(ParticlePool, AveragesItsLastEightSamples)
{
    pool->ResizePool(65);
    pool->ResetStatus(32);
    while (pool->freeCount() > 32) {
        pool->Pop();
    }
    pool->UpdateStatus();
    pool->UpdateStatus();
    EXPECT_EQ(pool->avgFreeCount(), (65 * 6 + 32 * 2) / 8);
}

TEST_F(ParticlePool, AtTwiceItsWaterLevelOrMoreEveryDrawOfTheBackgroundDestroysAnObject)
{
    // A water level of 2 against the first 32: the odds are one while the average keeps above twice the level.
    pool->ResetStatus(2);
    Random replay = Random::Cosmetic();
    RunSeconds(6);
    const int32_t destroyed = VFXParticleSystemPool::InitCapacity - pool->freeCount();
    ASSERT_GT(destroyed, 2);
    for (int32_t draw = 0; draw < destroyed; ++draw) {
        replay.NextFloat();
    }
    EXPECT_EQ(replay.NextUInt64(), Random::Cosmetic().NextUInt64()) << "as many draws as objects destroyed";
}

TEST_F(ParticlePool, SuppliesNothingWhileItsAverageLacksLessThanOneObjectOfAQuarter)
{
    // Sampled at 5 against a water level of 9, then 3 left: the average of 4 is 4/18 of the full stock, short of a
    // quarter by half an object, so no batch is tried until the samples bring the average down to 3.
    pool->ResizePool(5);
    pool->ResetStatus(9);
    for (int lent = 0; lent < 2; ++lent) {
        pool->Alloc();
    }
    RunSeconds(7);
    EXPECT_EQ(pool->avgFreeCount(), 4);
    EXPECT_EQ(pool->freeCount(), 3);
}

TEST_F(ParticlePool, SuppliesOnceItsAverageLacksAWholeObjectOfAQuarter)
{
    // 3 against a water level of 8: a quarter of the full stock of 16 is 4, one object more than the average.
    pool->ResizePool(3);
    pool->ResetStatus(8);
    RunSeconds(7);
    EXPECT_GT(pool->freeCount(), 3);
}

TEST_F(ParticlePool, ASupplyMakesAnObjectOnlyForADrawWithinItsOdds)
{
    // 80 against a water level of 200: a fifth of the full stock of 400, so the odds are 0.25 + 0.75 * (1 - 4 / 5).
    pool->ResizePool(80);
    pool->ResetStatus(200);
    const float low = 80.0F / 400.0F;
    const float odds = 0.25F + 0.75F * std::clamp(1 - low * 4, 0.0F, 1.0F);
    Random replay = Random::Cosmetic();
    RunSeconds(3.5);
    const int32_t supplied = pool->freeCount() - 80;
    ASSERT_GT(supplied, 0);

    // Walks the replay up to where the background's draws ended, counting those within the odds.
    const Random after = Random::Cosmetic();
    int32_t draws = 0;
    int32_t within = 0;
    for (;; ++draws) {
        ASSERT_LT(draws, 1000);
        Random probe = replay;
        Random reached = after;
        if (probe.NextUInt64() == reached.NextUInt64()) {
            break;
        }
        within += replay.NextFloat() > odds ? 0 : 1;
    }
    EXPECT_EQ(supplied, within);
    EXPECT_GT(draws, within) << "a draw beyond the odds supplies nothing";
}

TEST_F(ParticlePool, ItsStockDriftsTowardsTheWaterLevelInTheBackground)
{
    pool->ResetStatus(8);
    RunSeconds(30);
    EXPECT_LT(pool->freeCount(), 32) << "surplus is destroyed";
    // It stops within a sample or two of 2 s after the stock has come down to twice the water level.
    EXPECT_GE(pool->freeCount(), 8);

    pool->ResetStatus(400);
    RunSeconds(10);
    EXPECT_GT(pool->freeCount(), 32) << "a short stock is supplied";
    EXPECT_LE(pool->freeCount(), 32 + 10 * 5) << "one object at most every 0.2 s";
}

} // namespace
