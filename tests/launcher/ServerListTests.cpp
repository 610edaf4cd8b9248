#include "launcher/LauncherTest.h"
#include "launcher/servers/ServerListDataHelper.h"

namespace Launcher {
namespace {

constexpr std::string_view kList = R"({
    "appVersion": "2.0.0", "status": "published",
    "serverList": [
        {"name": "off", "type": "Prod", "status": "Normal", "enable": false, "ip": "h", "port": 1, "default": true},
        {"name": "closed", "type": "Prod", "status": "Closed", "enable": true, "ip": "h", "port": 2},
        {"name": "far", "type": "Prod", "status": "Normal", "enable": true, "ip": "h", "port": 3},
        {"name": "near", "type": "Prod", "status": "Normal", "enable": true, "ip": "h", "port": 4},
        {"name": "review", "type": "prod", "status": "?", "enable": true, "ip": "h", "port": 5},
        {"name": "dev", "type": "Dev", "status": "Normal", "enable": true, "ip": "h", "port": 6},
        {"name": "no port", "type": "Prod", "status": "Normal", "enable": true, "ip": "h"},
        7],
    "serverDisplayNames": {"near": {"notset": "Any", "EN": "Near"}, "far": {"NotSet": "Far", "en": ""}, "dev": 1},
    "serverNotes": {"closed": {"en": ["Back\\nat", "noon"]}, "near": {"en": "Open"}}})";

class ServerListTest : public Testing::LauncherTest {
protected:
    ServerListTest()
    {
        files["ServerList.json"] = kList;
        Install();
        helper = ServerListDataHelper::sharedInstance();
        helper->Load();
        list = helper->data();
    }

    std::string Visible(VersionStatus status) const
    {
        std::string names;
        for (const Shared<ServerInfo>& visible : ServerListDataHelper::GetVisibleServers(list->serverList, status)) {
            names += visible->name + ' ';
        }
        return names;
    }

    std::string Current() const
    {
        std::string name;
        return helper->TryGetCurrentServerName(name) ? name : "none";
    }

    Ref<ServerListDataHelper> helper;
    Shared<ServerList> list;
};

TEST_F(ServerListTest, ShowsTheServersOfTheListsStatusWithTheirTexts)
{
    EXPECT_EQ(Visible(list->status), "off closed far near ");
    EXPECT_EQ(Visible(VersionStatus::Verifing), "review ");
    EXPECT_EQ(list->Find("off")->ToString(), "[-Prod] h:1 <off>");
    EXPECT_EQ(helper->cdnUrl(), server.Url("Android/Universal/2.0.0"));

    EXPECT_EQ(helper->GetLocalizedServerName("near"), "Near");
    EXPECT_EQ(helper->GetLocalizedServerName("far"), "Far");
    EXPECT_EQ(helper->GetLocalizedServerName("dev"), "dev");
    std::string note;
    EXPECT_FALSE(helper->TryGetCurrentServerNote(note, "near"));
    EXPECT_TRUE(helper->TryGetCurrentServerNote(note, "closed"));
    EXPECT_EQ(note, "Back\nat\nnoon");
}

TEST_F(ServerListTest, ReplacesAChoiceThatCannotBeUsed)
{
    list->Find("near")->ping = 900;
    for (const auto& [stored, chosen] :
         {std::pair{"", "near"}, {"off", "near"}, {"dev", "near"}, {"closed", "closed"}, {"far", "far"}}) {
        ServerListDataHelper::SaveCurrentServerName(stored);
        EXPECT_EQ(Current(), chosen) << stored;
        EXPECT_EQ(ServerListDataHelper::curSelectedServer(), chosen);
    }

    list->fallback = true;
    ServerListDataHelper::SaveCurrentServerName("unlisted");
    EXPECT_EQ(Current(), "near");
    EXPECT_EQ(ServerListDataHelper::curSelectedServer(), "unlisted");

    list->serverList.resize(1);
    list->status = VersionStatus::Verifing;
    EXPECT_EQ(Current(), "unlisted");
}

TEST_F(ServerListTest, RefusesTextsWithoutAServer)
{
    for (const std::string_view text : {"", "<html>", "{}", R"({"status": "", "serverList": [{}]})"}) {
        EXPECT_FALSE(ServerList().Parse(text)) << text;
    }
    EXPECT_EQ(log.errors().size(), 2U);
    log.Clear();
}

TEST_F(ServerListTest, EachPingEndsOnceThoughItsListIsGone)
{
    const auto answering = MakeShared<ServerInfo>(ServerInfo{.ip = "ws://127.0.0.1", .port = server.port()});
    const auto silent = MakeShared<ServerInfo>(ServerInfo{.ip = "", .ping = 20});
    list->serverList = {answering, silent, list->Find("off"), list->Find("closed"), list->Find("dev")};
    std::vector<Shared<ServerInfo>> finished;
    ServerListDataHelper::onPingFinished().Add(helper, [&](Shared<ServerInfo> s) { finished.push_back(s); });

    std::vector<ID64> tasks;
    EXPECT_EQ(helper->PingAllAsync(&tasks), 2);
    EXPECT_TRUE(RunUntil([&tasks] { return ServerListDataHelper::HasAnyPingFinished(tasks); }, 3));
    EXPECT_GE(answering->ping, 0);
    EXPECT_TRUE(helper->isPingRunning());

    helper->SetData(nullptr);
    RunSeconds(6);
    EXPECT_EQ(silent->ping, -1);
    EXPECT_EQ(finished, (std::vector{answering, silent}));
}

} // namespace
} // namespace Launcher
