/*
 * Exercises how a scene effect picks what to show for a level of detail and how many particles
 * each system may hold. SetLOD limits the asked level, then shows the roots and systems up to it;
 * SetParticleDensity scales the recorded maximums and applies the current level again. The fixture
 * mixes valid entries with a null root and an index out of range, so the tests that set a level
 * also cover skipping those.
 */
#include "engine/core/types/Member.h"
#include "engine/platform/Json.h"
#include "engine/render/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kit/core/gfx/particles/SceneVFXRoot.h"
#include "support/kit/KitTest.h"

#include <limits>

using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

class SceneEffectRoot : public Testing::KitTest {
protected:
    /// Three level roots and three systems: "mist" (level 1, up to 40), "sparks" (level 2, up to 5) and "embers"
    /// (level 3, up to 1). A fourth root is missing, and a fourth entry points past the systems.
    void SetUp() override
    {
        KitTest::SetUp();
        const Ref<SceneObject> object = SceneObject::Create("ambient");
        root = object->AddComponent<SceneVFXRoot>();
        for (const char* name : {"level_1", "level_2", "level_3"}) {
            root->m_lodRoot.push_back(SceneObject::Create(name, object->transform())->transform());
        }
        root->m_lodRoot.push_back(nullptr);
        const std::tuple<const char*, int32_t, int32_t> systems[] = {
            {"mist", 1, 40}, {"sparks", 2, 5}, {"embers", 3, 1}};
        for (const auto& [name, lod, most] : systems) {
            const Ref<SceneObject> holder = SceneObject::Create(name, object->transform());
            root->m_particleSystems.push_back(holder->AddComponent<ParticleSystem>());
            // The index is read from the size after the push above, so the first system gets 1 - 1
            // = 0; swapping the two steps would give -1.
            root->m_particleSystemsInfo.push_back(
                {.psIndex = static_cast<int32_t>(root->m_particleSystems.size()) - 1, .lod = lod, .maxParticle = most});
        }
        // With three systems, index 7 matches none. Its 9 particles must not count either: level 1
        // totals 40, not 49.
        root->m_particleSystemsInfo.push_back({.psIndex = 7, .lod = 1, .maxParticle = 9});
    }

    // Arguments to these helpers count from 0 while levels count from 1, so Shown(0) is "mist" of
    // level 1.
    bool Shown(size_t system) const { return root->m_particleSystems[system]->sceneObject()->activeSelf(); }
    bool RootShown(size_t level) const { return root->m_lodRoot[level]->sceneObject()->activeSelf(); }
    int32_t Budget(size_t system) const { return root->m_particleSystems[system]->main.maxParticles; }

    Ref<SceneVFXRoot> root;
};

TEST_F(SceneEffectRoot, ShowsWhatEachLevelHoldsWithinItsBudget)
{
    EXPECT_EQ(root->curLod(), SceneVFXRoot::VFXLOD_Default);
    // Asked, applied, the roots and systems shown, and the particles they may hold together.
    const std::tuple<int32_t, int32_t, std::array<bool, 3>, int32_t> cases[] = {
        {0, 1, {true, false, false}, 40},
        {1, 1, {true, false, false}, 40},
        {2, 2, {true, true, false}, 45},
        {7, 3, {true, true, true}, 46},
    };
    for (const auto& [asked, level, shown, total] : cases) {
        // False comes back whether the level changes or not, so the result cannot be used to
        // detect a change.
        EXPECT_FALSE(root->SetLOD(asked));
        EXPECT_EQ(root->curLod(), level) << asked;
        for (size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(RootShown(j), shown[j]) << asked << " root " << j;
            EXPECT_EQ(Shown(j), shown[j]) << asked << " system " << j;
        }
        EXPECT_EQ(root->curMaxParticle(), total) << asked;
    }
}

TEST_F(SceneEffectRoot, ScalesTheBudgetsByTheDensityAndAppliesTheLevelAgainOnAChange)
{
    root->SetLOD(3);
    root->SetParticleDensity(0.5F);
    EXPECT_EQ(Budget(0), 20);
    EXPECT_EQ(Budget(1), 2) << "half of 5, truncated";
    EXPECT_EQ(Budget(2), 1);

    root->SetParticleDensity(0);
    EXPECT_EQ(Budget(0), 1);
    EXPECT_EQ(Budget(1), 1);
    EXPECT_EQ(root->curMaxParticle(), 3);

    // The same density again does nothing: a budget changed by hand stays.
    root->m_particleSystems[0]->main.maxParticles = 33;
    // The density is limited before it is compared: -2 becomes 0, which equals the current value,
    // so the level is not applied again.
    root->SetParticleDensity(-2);
    EXPECT_EQ(Budget(0), 33);

    // Budgets are worked out from the recorded maximum and not from the current one, so 33 goes
    // back to 40 and repeated scaling loses nothing.
    root->SetParticleDensity(1.7F);
    EXPECT_EQ(root->particleDensity(), 1);
    EXPECT_EQ(Budget(0), 40);
    root->SetParticleDensity(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(root->particleDensity(), 0);
    EXPECT_EQ(Budget(0), 1);
}

TEST_F(SceneEffectRoot, TakesWhatTheToolsRecordedFromItsFields)
{
    const Ref<SceneVFXRoot> authored = SceneObject::Create("authored")->AddComponent<SceneVFXRoot>();
    // The total of 46 is read back as stored; it is not summed from the single entry, which holds
    // 30.
    WriteFields(*authored, Json::Parse(R"({"m_particleSystemsInfo": [{"psIndex": 1, "lod": 3, "maxParticle": 30}],
                                          "m_maxParticle": 46, "m_materialNum": 4})"));
    ASSERT_EQ(authored->m_particleSystemsInfo.size(), 1U);
    EXPECT_EQ(authored->m_particleSystemsInfo[0].psIndex, 1);
    EXPECT_EQ(authored->m_particleSystemsInfo[0].lod, 3);
    EXPECT_EQ(authored->m_particleSystemsInfo[0].maxParticle, 30);
    EXPECT_EQ(authored->maxParticle(), 46);
    EXPECT_EQ(authored->materialNum(), 4);
}

TEST(SceneEffectRootBudget, KeepsEveryDensityWithinOneAndTheMaximum)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Density, maximum, budget.
    const std::tuple<float, int32_t, int32_t> cases[] = {
        {0.5F, 5, 2},   {0, 5, 1},         {0.5F, 2, 1},       {0.5F, 3, 1},
        {0, 0, 0},      {0, 1, 1},         {1, 1, 1},          {-3, 1, 1},
        {2, 10, 10},    {-1, 10, 1},       {kInfinity, 10, 1}, {-kInfinity, 10, 1},
        {1e30F, 10, 1}, {0.999F, 100, 99}, {1, -4, -4},        {std::numeric_limits<float>::quiet_NaN(), 10, 1},
    };
    for (const auto& [density, most, budget] : cases) {
        EXPECT_EQ(SceneVFXRoot::FixMaxParticle(density, most), budget) << density << " of " << most;
    }
}

} // namespace
