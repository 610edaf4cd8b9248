#include "engine/platform/Files.h"
#include "engine/platform/Md5.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "launcher/LauncherTest.h"
#include "launcher/device/DeviceRankInfo.h"
#include "launcher/device/SoftID.h"
#include "launcher/env/ApplicationWorkingEnv.h"
#include "launcher/env/BuildbotInfo.h"
#include "launcher/env/ConfigManager.h"
#include "launcher/env/GlobalCfg.h"
#include "launcher/net/WebGamePost.h"
#include "support/engine/TempDir.h"

#include <string>

namespace Launcher {
namespace {

using EnvironmentTest = Testing::LauncherTest;

std::string CurrentName()
{
    return ApplicationWorkingEnv::TryGetCurrent().value_or(ApplicationWorkingEnv::EnvInfo{.name = "none"}).name;
}

TEST_F(EnvironmentTest, ChoosesTheBlockOfTheRegionAndTheEntryOfTheName)
{
    const auto block = [](const std::string& name) {
        return R"({"current": "AUTO", "prod": {"name": ")" + name + "\"}}";
    };
    const std::pair<std::string, std::string> cases[] = {
        {R"({"NotSet": )" + block("any") + R"(, "Universal": )" + block("own") + "}", "own"},
        {R"({"NotSet": )" + block("any") + R"(, "universal": )" + block("own") + "}", "any"},
        {block("bare"), "bare"},
        {R"({"current": "D", "dev": {"name": "D"}, "prod": {"name": "P"}})", "D"},
        {R"({"current": "X", "prod": {"name": "P"}})", "none"},
        {R"({"current": "Auto", "dev": {"name": "D"}, "prod": {}})", "none"},
        {R"({"prod": {"name": "P"}})", "none"},
        {"7", "none"}};
    for (const auto& [envs, expected] : cases) {
        files["Global.cfg"] = R"({"envs": )" + envs + "}";
        Install();
        EXPECT_EQ(CurrentName(), expected) << envs;
    }
}

TEST_F(EnvironmentTest, ANamedContentServerReplacesThePackages)
{
    options.application.contentUrl = "http://127.0.0.1:1/mirror/";
    Restart();
    EXPECT_EQ(ApplicationWorkingEnv::Create()->cdn, "http://127.0.0.1:1/mirror");
    EXPECT_EQ(ApplicationWorkingEnv::TryGetCurrent()->webURL, "http://127.0.0.1:1/mirror/gather/dot");
    WebGamePost::LoadSettings();
    EXPECT_EQ(WebGamePost::URLDefault(), "http://127.0.0.1:1/mirror/gather/dot");

    // Only an address on the package's server moves, not one on a server whose address merely begins alike.
    files["Global.cfg"] = R"({"envs": {"cdn": "http://127.0.0.1:80", "current": "P", "prod": {"name": "P",
        "remoteVersioningURL": "http://127.0.0.1:80/Patches/v.json", "appStoreURL": "http://127.0.0.1:8080/store"}},
        "beacons": {"internalURL": "http://127.0.0.1:8080/gather/dot"}})";
    Install();
    const std::optional<ApplicationWorkingEnv::EnvInfo> current = ApplicationWorkingEnv::TryGetCurrent();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->remoteVersioningURL, "http://127.0.0.1:1/mirror/Patches/v.json");
    EXPECT_EQ(current->appStoreURL, "http://127.0.0.1:8080/store");
    WebGamePost::LoadSettings();
    EXPECT_EQ(WebGamePost::URLDefault(), "http://127.0.0.1:8080/gather/dot");
}

TEST_F(EnvironmentTest, AnAnswerAloneMakesNoDevelopmentEnvironment)
{
    EXPECT_EQ(CurrentName(), "P");
    EXPECT_FALSE(ApplicationWorkingEnv::IsDevEnv());
    EXPECT_TRUE(server.TakeRequests().empty());

    SetGlobalCfg(R"(, "probeInRelease": true)");
    Install();
    EXPECT_EQ(CurrentName(), "P");
    EXPECT_TRUE(RunUntil([] { return ApplicationWorkingEnv::IsInternalDevEnv(true); }));

    options.application.profile.isDebugBuild = true;
    Restart();
    EXPECT_EQ(CurrentName(), "I");

    server.Route("/gather/dot", [](const DevServer::WebRequest&) { return DevServer::WebReply{.body = "a portal"}; });
    Restart();
    EXPECT_EQ(CurrentName(), "D");
}

TEST_F(EnvironmentTest, ReadsTheBuildInformationAndKeepsTheHeldConfiguration)
{
    EXPECT_EQ(BuildbotInfo::sharedInstance().buildNumber, 0);
    files["Global.cfg"] = R"({"buildbot": {"buildbotName": "b"}})";
    files["Config.xml"] = R"(<config><node nodeType="childNode" name="Root"><properties nodeType="nodeProperty">
        <property name="a" type="int" value="1"/></properties></node></config>)";
    Install();
    EXPECT_EQ(BuildbotInfo::sharedInstance().buildNumber, -1);
    EXPECT_FALSE(BuildbotInfo::sharedInstance().buildAppBundle);
    EXPECT_EQ(BuildbotInfo::sharedInstance().buildbotName, "b");

    // Each field from its own entry.
    files["Global.cfg"] =
        R"({"buildbot": {"buildTarget": "target", "buildAppBundle": true, "buildbotDeviceID": "device",
        "buildbotIP": "10.0.0.9", "buildNumber": 417, "buildbotName": "bot", "pkgDownloadURL": "http://packages/",
        "applicationIdentifier": "com.example.game"}})";
    Install();
    const BuildbotInfo& build = BuildbotInfo::sharedInstance();
    EXPECT_EQ(build.buildTarget, "target");
    EXPECT_TRUE(build.buildAppBundle);
    EXPECT_EQ(build.buildbotDeviceID, "device");
    EXPECT_EQ(build.buildbotIP, "10.0.0.9");
    EXPECT_EQ(build.buildNumber, 417);
    EXPECT_EQ(build.buildbotName, "bot");
    EXPECT_EQ(build.pkgDownloadURL, "http://packages/");
    EXPECT_EQ(build.applicationIdentifier, "com.example.game");

    ASSERT_TRUE(ConfigManager::MakesureLoaded());
    const Shared<ConfigFile> held = ConfigManager::global();
    EXPECT_FALSE(ConfigManager::LoadByPath(ConfigManager::globalConfigPath()));
    EXPECT_EQ(ConfigManager::global(), held);
    const std::string missing = ConfigManager::globalConfigPath() + ".missing";
    EXPECT_FALSE(ConfigManager::LoadByPath(missing, true));
    EXPECT_EQ(log.Take(missing), 1);
    EXPECT_EQ(ConfigManager::global(), held) << "a load that fails keeps what was held";

    // So does one that breaks off in a damaged file.
    const Testing::TempDir folder;
    const std::string damaged = folder.Write("Damaged.par", std::string("\xFF\xFF\xFF\x7F", 4));
    EXPECT_FALSE(ConfigManager::LoadByPath(damaged, true));
    EXPECT_EQ(log.Take("bytes wanted, but the buffer has 0 left"), 1);
    EXPECT_EQ(ConfigManager::global(), held);
}

// What is destroyed is gone: a package that holds no configuration leaves none held after its reload.
TEST_F(EnvironmentTest, AConfigurationDestroyedAndReloadedFromAPackageWithoutOneIsGone)
{
    const Testing::TempDir folder;
    const std::string other = folder.Write("Other.xml", R"(<config><node nodeType="childNode" name="Root">
        <properties nodeType="nodeProperty"><property name="a" type="int" value="1"/></properties></node></config>)");
    ASSERT_TRUE(ConfigManager::LoadByPath(other, true));
    ASSERT_TRUE(ConfigManager::global());
    ConfigManager::DestroyAndReload();
    EXPECT_EQ(ConfigManager::global(), nullptr);
    EXPECT_EQ(log.Take("Load global config failed"), 1);
    EXPECT_EQ(log.Take("/assets/Config failed!"), 1);
}

TEST_F(EnvironmentTest, GlobalCfgIsReadThoughSavedWithAByteOrderMarkOrHeldByTheBuiltInResourcesAlone)
{
    const std::string marked = "\xEF\xBB\xBF"
                               R"({"buildbot": {"buildbotName": "marked"}})";
    files["Global.cfg"] = marked;
    Install();
    StreamingAssetsLoader::AssetLocation location;
    EXPECT_EQ(ReadGlobalCfg(location)["buildbot"]["buildbotName"].StringOr(""), "marked");

    files.erase("Global.cfg");
    Install();
    Testing::TestBundle()
        .Text("Assets/Resources/Default/__builtin__/Global.txt", R"({"buildbot": {"buildbotName": "built in"}})")
        .UseAsBuiltIn();
    EXPECT_EQ(ReadGlobalCfg(location)["buildbot"]["buildbotName"].StringOr(""), "built in");
}

TEST_F(EnvironmentTest, TheSoftIdLastsAndIsReplacedWhenDamaged)
{
    const std::string first = SoftID::id();
    EXPECT_EQ(first.size(), 19U);
    EXPECT_EQ(SoftID::id64(), Md5::Hex(first + "brightmoor-device"));
    Restart();
    RunSeconds(1);
    EXPECT_EQ(SoftID::id(), first);

    const std::string file = ProjectPath::persistentDataPath() + "/soft-id-v3.data";
    Files::WriteAtomically(file, AsBytes(first));
    Restart();
    RunSeconds(1);
    EXPECT_NE(SoftID::id(), first);
    EXPECT_EQ(log.Take("Init failed, try again"), 1);
    EXPECT_EQ(Files::ReadText(file), SoftID::id() + '\n' + SoftID::id64() + '\n');
}

TEST_F(EnvironmentTest, RanksADeviceByTheSlowerOfItsTwoEntries)
{
    files["SoCRankList.csv"] =
        "Level,soc,gpu\nc,1,Three,m1\nA,2,three\nB,3,THREE\nshort,row\nA+,4,abcdefghi\n\nD,5,late\n";
    files["DeviceRankList.csv"] = "level,cpu,model,alias\nD,s1,slow,old\nA+,f1,fast\nC,b1,(big) phone\n";
    Install();
    struct Case {
        std::string_view model, gpu, cpu, rank;
    };
    for (const Case& c :
         {Case{"other", "three", "", "B"}, Case{"other", "threx", "", "B"}, Case{"other", "abcdefgxx", "", ""},
          Case{"other", "late", "", ""}, Case{"Slow (EU)", "three", "", "D"}, Case{"old,1", "none", "", "D"},
          Case{"fast", "three", "", "B"}, Case{"slow", "abcdefghi", "QCOM  F1", "A+"},
          Case{"fast", "abcdefghi", "QCOM  S1", "D"}, Case{"(Big) Phone", "none", "", "C"}}) {
        EXPECT_EQ(DeviceRankInfo::GetDeviceRank(c.model, c.gpu, c.cpu), c.rank) << c.model << ", " << c.gpu;
    }
    EXPECT_EQ(DeviceRankInfo::GetDeviceRankWithMark("other", "three").gpuMark, "m1");
}

} // namespace
} // namespace Launcher
