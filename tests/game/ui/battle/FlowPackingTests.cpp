// A battle's graph packed over the sample content, which is packed whole by the classes that the program links: its
// windows' settings name a class of the windows, so this runs among the windows' tests.
#include "support/game/AssetTest.h"

#include <string_view>

namespace TansyGame {
namespace {

using FlowLoadingTest = Testing::AssetTest;

TEST_F(FlowLoadingTest, ThePackerRefusesAGraphOfAnUnknownKind)
{
    try {
        RestartWithContent({{"data/bad_flow.lua", R"(use "objects"
            asset("BattleFlow/bad.asset", data "BattleFlowScriptable" {
                nodes = {{kind = "EnterNode", id = 1}, {kind = "TeleportNode", id = 2}},
            }))"}});
        ADD_FAILURE() << "packed";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string_view(error.what()).find("there is no node kind \"TeleportNode\""), std::string_view::npos)
            << error.what();
    }
}

} // namespace
} // namespace TansyGame
