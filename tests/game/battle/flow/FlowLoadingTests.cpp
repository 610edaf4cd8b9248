/*
 * Loads a battle's opening graph by its asset path, begins a flow on it and looks at the chain,
 * then asks for a path that holds no graph and expects nothing but a log line.
 */
#include "game/battle/flow/BattleFlowScriptable.h"
#include "game/battle/flow/GameBattleFlow.h"
#include "game/battle/flow/LogicNodes.h"
#include "game/features/stages/BattleArgs.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetReference.h"
#include "support/game/AssetTest.h"

namespace TansyGame {
namespace {

using Handle = OrvenKit::HandleRef<OrvenKit::AssetReference>;

class FlowLoadingTest : public Testing::AssetTest {
protected:
    // The body runs before the base fixture is torn down, and also when an ASSERT has ended the
    // test early.
    ~FlowLoadingTest() override { OrvenKit::AssetLoader::ReleaseAssetHandle(handle); }

    Handle handle;
};

TEST_F(FlowLoadingTest, TheStandardOpeningLoadsAndStartsAtItsEntry)
{
    const Engine::Ref<BattleFlowScriptable> graph =
        GameBattleFlow::LoadGraph(BattleArgs::BATTLE_FLOW_BASE_PATH, handle);
    ASSERT_TRUE(graph);
    // front() below needs a chain that is not empty, so an empty graph has to stop the test here.
    ASSERT_FALSE(graph->nodes().empty());
    EXPECT_NE(graph->GetFlowHashCode(), 0);
    const Engine::Shared<GameBattleFlow> flow = GameBattleFlow::Begin(*graph);
    EXPECT_EQ(flow->nodesInChain().size(), graph->nodes().size()) << "every node is on the one chain";
    EXPECT_EQ(flow->nodesInChain().front()->kindName(), Flow::EnterNode::kKind);
    EXPECT_TRUE(flow->begun());
    flow->MarkDone();
}

TEST_F(FlowLoadingTest, AGraphThatIsNotThereLoadsAsNothing)
{
    EXPECT_FALSE(GameBattleFlow::LoadGraph("Assets/Resources/BattleFlow/battle_flow_none", handle));
    EXPECT_EQ(log.Take(OrvenKit::StringUtils::Format(GameBattleFlow::kNoGraphLine,
                                                     "Assets/Resources/BattleFlow/battle_flow_none", "")),
              1);
    // Drops what else was logged about this path, without checking how many lines there were.
    log.Take("battle_flow_none");
    EXPECT_FALSE(handle);
}

} // namespace
} // namespace TansyGame
