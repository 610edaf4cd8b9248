/*
 * Checks where the update stage gets its addresses from. The first test lets the scene manager run
 * frame by frame until the log names the content root, then compares it with the working
 * environment's. The second needs no frames: for each case it writes a new configuration, sets the
 * default address and calls the set-up function directly.
 */
#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "game/Game.h"
#include "game/shell/GameSceneManager.h"
#include "game/shell/states/UpdateState.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/patch/PatchSystem.h"
#include "launcher/env/ApplicationWorkingEnv.h"
#include "launcher/env/BuildbotInfo.h"
#include "support/game/AssetTest.h"

namespace TansyGame {
namespace {

using UpdateStateTest = Testing::AssetTest;
using UpdateStateRemoteVersioning = Testing::KitTest;

TEST_F(UpdateStateTest, NamesTheContentRootOfTheWorkingEnvironment)
{
    GameSceneManager::sharedInstance().Initialize();
    // Hooked in before RunUntil, which would otherwise wait for a scene manager that nothing
    // updates.
    Frame::On(Phase::Update).Add([] { GameSceneManager::sharedInstance().Update(Time::delta()); });
    EXPECT_TRUE(RunUntil([this] { return log.Contains("Default_CdnRoot: "); }, 30));
    const auto env = Launcher::ApplicationWorkingEnv::TryGetData();
    ASSERT_TRUE(env && !env->cdn.empty());
    EXPECT_EQ(log.Count("CDN Root: '" + env->cdn + "'"), 1);
    EXPECT_EQ(log.Count("Default_CdnRoot: '" + env->cdn + "'"), 1);
    GameSceneManager::sharedInstance().OnApplicationQuit();
}

// The build machine stands in for the patch announcement's address of an environment that names none, outside
// production only.
TEST_F(UpdateStateRemoteVersioning, TheBuildMachinesAddressStandsInOnlyOutsideProduction)
{
    using OrvenKit::PatchSystem;
    constexpr std::string_view standing = "http://content.test:8470/Patches/RemoteVersioning.json";
    struct Case {
        std::string env, url, buildMachine;
        bool named;
        std::string_view used;
    };
    // An address of the environment's own wins even in production, and the result is true whenever
    // the default was replaced. Without one, the build machine is used if it is named and the
    // environment is not production; otherwise the default stays.
    const Case cases[] = {
        {"prod", "", "10.9.8.7", false, standing},
        {"dev", "", "10.9.8.7", true, "http://10.9.8.7:8470/Patches/RemoteVersioning.json"},
        {"internal", "", "", false, standing},
        {"prod", "http://patches.test/RV.json", "10.9.8.7", true, "http://patches.test/RV.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env + " " + c.url + " " + c.buildMachine);
        // Doubled braces come out of Format as single ones; the numbered ones take the case's
        // values.
        const std::string global = OrvenKit::StringUtils::Format(R"({{
            "envs": {{"cdn": "http://cdn.test", "current": "here",
                      "{0}": {{"name": "here", "webURL": "http://web.test", "remoteVersioningURL": "{1}"}}}},
            "buildbot": {{"buildbotIP": "{2}"}}}})",
                                                                 c.env, c.url, c.buildMachine);
        RestartWithPackage(
            {{"Locale.cfg", R"({"current": {"region": "Universal", "language": "en"}})"}, {"Global.cfg", global}});
        Launcher::BuildbotInfo::sharedInstance().Reload();
        ASSERT_TRUE(Launcher::ApplicationWorkingEnv::TryGetData(true));
        // Set anew for each case, because the call below may replace it: the second case leaves
        // its own address behind, and the third expects the default.
        PatchSystem::SetDefault_RemoteVersioningURL(std::string(standing));
        EXPECT_EQ(UpdateState::SetupRemoteVersioningURL(), c.named);
        EXPECT_EQ(PatchSystem::Default_RemoteVersioningURL(), c.used);
    }
}

} // namespace
} // namespace TansyGame
