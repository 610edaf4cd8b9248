#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/Game.h"
#include "game/assets/AssetLoaderUpdater.h"
#include "kit/base/pools/SimplePoolSweeper.h"
#include "kit/base/runtime/host/BackgroundLoadingPriority.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/spawning/PrefabPool.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "support/game/AssetTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace TansyGame {
namespace {

using AssetLoaderUpdaterTest = Testing::AssetTest;

/// A frame that has used up its time lets the trimming of the small pools wait, for three frames at most; while loading
/// is urgent it never waits, since the loading screen hides the cost.
TEST_F(AssetLoaderUpdaterTest, AFullFrameLetsThePoolsTrimmingWaitThreeFramesAtMost)
{
    // The sweeper visits one pool a frame, by the frame's number; this one's turn comes every `period` frames.
    const auto swept = std::make_shared<std::vector<int32_t>>();
    OrvenKit::SimplePoolSweeper::Register(
        {.name = "test", .sweep = [swept](int32_t frame) { swept->push_back(frame); }});
    int32_t turn = -1;
    int32_t period = 0;
    for (int32_t frame = 0; period == 0 && frame < 1000; ++frame) {
        OrvenKit::SimplePoolSweeper::Sweep(frame);
        if (!swept->empty() && turn < 0) {
            turn = swept->back();
        } else if (swept->size() == 2) {
            period = swept->back() - turn;
        }
    }
    ASSERT_GT(period, 0);
    while (Time::frameCount() % period != turn % period) {
        RunFrames(1);
    }

    struct Case {
        bool urgent;
        std::vector<bool> swept;
    };
    for (const Case& c :
         {Case{false, {false, false, false, true, false, false, false, true}}, Case{true, {true, true, true, true}}}) {
        SCOPED_TRACE(c.urgent);
        std::optional<OrvenKit::EngineUtils::BackgroundLoadingPriority::Key> urgent;
        if (c.urgent) {
            urgent = OrvenKit::EngineUtils::BackgroundLoadingPriority::Push(LoadingPriority::High).first;
        }
        std::vector<bool> seen;
        for (size_t update = 0; update < c.swept.size(); ++update) {
            // The frame has run for a second already.
            Clock::Advance(1);
            swept->clear();
            AssetLoaderUpdater::LateUpdate();
            seen.push_back(!swept->empty());
        }
        EXPECT_EQ(seen, c.swept);
        if (urgent) {
            urgent->Dispose();
        }
    }
}

/// The windows' and the templates' pools each wait at most eleven full frames for a sweep. A pool's sweep queues its
/// templates first and looks at one of them the next time, so an instance destroyed while out of the pool is forgotten
/// on the second sweep.
TEST_F(AssetLoaderUpdaterTest, AFullFrameLetsTheWindowsAndTemplatesSweepsWaitElevenFramesAtMost)
{
    constexpr std::string_view kTemplate = "Default/UI/EventSystem";
    for (const OrvenKit::PoolName name : {OrvenKit::PoolName::UI, OrvenKit::PoolName::Default}) {
        SCOPED_TRACE(static_cast<int32_t>(name));
        const Engine::Ref<OrvenKit::SpawnPool> pool = OrvenKit::SceneObjectPool::sharedInstance()->GetPool(name);
        // A forced sweep leaves nothing queued and starts the pool's interval again.
        OrvenKit::AssetLoader::SweepPool(pool, true);
        const Engine::Ref<Engine::Transform> instance =
            OrvenKit::AssetLoader::LoadPrefabFromPool(kTemplate, pool).second;
        ASSERT_TRUE(instance);
        const OrvenKit::HandleRef<OrvenKit::PrefabPool> templates = pool->GetPrefabPool(kTemplate);
        ASSERT_TRUE(templates);
        Engine::DestroyNow(instance->sceneObject());

        int32_t updates = 0;
        while (templates->spawnedCount() > 0 && updates < 100) {
            Clock::Advance(1);
            AssetLoaderUpdater::LateUpdate();
            ++updates;
        }
        EXPECT_EQ(updates, 24);
    }
}

} // namespace
} // namespace TansyGame
