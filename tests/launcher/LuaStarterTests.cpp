#include "engine/core/types/Register.h"
#include "kit/core/lua/netproto/LuaNetProto.h"
#include "launcher/glue/LuaStarter.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TansyLua {
namespace {

/// What the game's script runner heard, each time with whether the network's bridge to the scripts was up.
std::vector<std::string> g_heard;

} // namespace

/// Stands for the game's script runner, which the launcher finds by its name.
struct ScriptRunner {
    ENGINE_STRUCT(ScriptRunner);

    static void Initialize() { Hear("start"); }
    static void Uninitialize() { Hear("stop"); }

    static void Hear(const std::string& call)
    {
        g_heard.push_back(call + (OrvenKit::Network::LuaNetProto::isInitialized() ? " with the bridge" : " alone"));
    }
};

ENGINE_REGISTER(ScriptRunner)
{
    type.Method("Initialize", &ScriptRunner::Initialize);
    type.Method("Uninitialize", &ScriptRunner::Uninitialize);
}

} // namespace TansyLua

namespace Launcher {
namespace {

using LuaStarterTest = Testing::KitTest;

// The scripts lean on the network's bridge, so they start after it and stop before it; a run that starts the Lua
// layer again, with no hooks of its own yet, starts the game's parts too.
TEST_F(LuaStarterTest, StartsTheGamesScriptsAfterTheNetworksBridgeAndStopsThemBeforeIt)
{
    LuaStarter::ReInitialize();
    ASSERT_FALSE(TansyLua::g_heard.empty());
    EXPECT_EQ(TansyLua::g_heard.back(), "start with the bridge");
    TansyLua::g_heard.clear();
    LuaStarter::ReInitialize();
    EXPECT_EQ(TansyLua::g_heard, (std::vector<std::string>{"stop with the bridge", "start with the bridge"}));
}

} // namespace
} // namespace Launcher
