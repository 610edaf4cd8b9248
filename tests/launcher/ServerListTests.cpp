/*
 * Drives the server list helper from a list served to the launcher: which servers are visible,
 * which one is current, how texts are localized, and how pings are spread, limited and timed out.
 * The fixture loads the list once and keeps the same object the helper uses, so a change a test
 * makes to the list is what the helper then works on. The stored choice lives in the local
 * preferences, apart from the list, and a lookup may rewrite it. The ping tests advance the
 * launcher's loop, because a ping ends while frames run and not inside the call that starts it.
 */
#include "kit/core/locale/LocalPrefs.h"
#include "launcher/LauncherTest.h"
#include "launcher/servers/ServerListDataHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace Launcher {
namespace {

// The entries differ from a usable server in one or two fields, so a wrong result points at the
// rule that failed. The entry without a port and the bare 7 turn up in neither visible list. In a
// raw string the doubled backslash reaches the JSON parser as written, so the note holds a
// backslash and an n, not a line break.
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

// Starts each test with kList loaded and no choice made by the fixture itself.
class ServerListTest : public Testing::LauncherTest {
protected:
    ServerListTest()
    {
        // The file has to be in place before Install and Load, since Load reads what was
        // installed.
        files["ServerList.json"] = kList;
        Install();
        helper = ServerListDataHelper::sharedInstance();
        helper->Load();
        list = helper->data();
    }

    // Joins the visible names in list order, with a space after each, so an expected text ends in
    // a space too.
    std::string Visible(VersionStatus status) const
    {
        std::string names;
        for (const Shared<ServerInfo>& visible : ServerListDataHelper::GetVisibleServers(list->serverList, status)) {
            names += visible->name + ' ';
        }
        return names;
    }

    // Asking is not a plain read: when the stored choice cannot be used, the lookup picks another
    // server and may store it.
    std::string Current() const
    {
        std::string name;
        return helper->TryGetCurrentServerName(name) ? name : "none";
    }

    Ref<ServerListDataHelper> helper;
    // Shared with the helper, and still held here after a test takes it from the helper.
    Shared<ServerList> list;
};

TEST_F(ServerListTest, ShowsTheServersOfTheListsStatusWithTheirTexts)
{
    // A disabled server and a closed one are still listed. The dev server is not, as its type is
    // not Prod.
    EXPECT_EQ(Visible(list->status), "off closed far near ");
    // The lower-case "prod" is accepted, and the unreadable status "?" puts this server in the
    // list for the other version status.
    EXPECT_EQ(Visible(VersionStatus::Verifing), "review ");
    EXPECT_EQ(list->Find("off")->ToString(), "[-Prod] h:1 <off>");
    EXPECT_EQ(helper->cdnUrl(), server.Url("Android/Universal/2.0.0"));

    // The language key matches in any case: "EN" serves here. For far the English text is empty,
    // so NotSet takes over, and dev has a number in place of its texts, so its own name is shown.
    EXPECT_EQ(helper->GetLocalizedServerName("near"), "Near");
    EXPECT_EQ(helper->GetLocalizedServerName("far"), "Far");
    EXPECT_EQ(helper->GetLocalizedServerName("dev"), "dev");
    std::string note;
    // near has a note as well, a plain string on a server whose status is Normal, and is given
    // none.
    EXPECT_FALSE(helper->TryGetCurrentServerNote(note, "near"));
    EXPECT_TRUE(helper->TryGetCurrentServerNote(note, "closed"));
    // The lines of an array are joined by line breaks, and the escaped break inside "Back\\nat"
    // becomes a real one.
    EXPECT_EQ(note, "Back\nat\nnoon");
}

TEST_F(ServerListTest, ReplacesAChoiceThatCannotBeUsed)
{
    // near is the one server with a measured ping. It stands after far in the list, so choosing it
    // shows that the ping decides and not the order.
    list->Find("near")->ping = 900;
    for (const auto& [stored, chosen] :
         {std::pair{"", "near"}, {"off", "near"}, {"dev", "near"}, {"closed", "closed"}, {"far", "far"}}) {
        // Nothing stored, a disabled server and one of another type are replaced; a closed server
        // or one without a ping is kept.
        ServerListDataHelper::SaveCurrentServerName(stored);
        EXPECT_EQ(Current(), chosen) << stored;
        // The replacement is written back to the store.
        EXPECT_EQ(ServerListDataHelper::curSelectedServer(), chosen);
    }

    // With a fallback list an unknown name is answered with a usable server, but the store keeps
    // it, so the choice can return with the full list.
    list->fallback = true;
    ServerListDataHelper::SaveCurrentServerName("unlisted");
    EXPECT_EQ(Current(), "near");
    EXPECT_EQ(ServerListDataHelper::curSelectedServer(), "unlisted");

    // Leaves just "off", which this status does not show. With no server to offer, the stored name
    // comes back as it is.
    list->serverList.resize(1);
    list->status = VersionStatus::Verifing;
    EXPECT_EQ(Current(), "unlisted");
}

TEST_F(ServerListTest, StoresEachChangeOfTheChoiceAtOnce)
{
    // What the store holds each time it is written: a choice must outlive a crash right after it is made.
    std::vector<std::string> stored;
    // The hook reads the choice during the save, so the new value must be set before the save is
    // asked for.
    LocalPrefs::SetHooks({.Save = [&] { stored.push_back(ServerListDataHelper::curSelectedServer()); }});
    for (const std::string_view name : {"far", "far", "near", "", ""}) {
        ServerListDataHelper::SaveCurrentServerName(name);
    }
    // Five calls make three writes: repeating the stored name writes nothing, while clearing it
    // counts as a change.
    EXPECT_EQ(stored, (std::vector<std::string>{"far", "near", ""}));
}

TEST_F(ServerListTest, RefusesTextsWithoutAServer)
{
    // The last text has a list, but its one entry lacks every field and so is no server.
    for (const std::string_view text : {"", "<html>", "{}", R"({"status": "", "serverList": [{}]})"}) {
        EXPECT_FALSE(ServerList().Parse(text)) << text;
    }
    EXPECT_EQ(log.errors().size(), 2U);
    log.Clear();
}

TEST_F(ServerListTest, EachPingEndsOnceThoughItsListIsGone)
{
    const auto answering = MakeShared<ServerInfo>(ServerInfo{.ip = "ws://127.0.0.1", .port = server.port()});
    // The ping of 20 is there to be overwritten: a time-out must turn it into -1.
    const auto silent = MakeShared<ServerInfo>(ServerInfo{.ip = "", .ping = 20});
    list->serverList = {answering, silent, list->Find("off"), list->Find("closed"), list->Find("dev")};
    std::vector<Shared<ServerInfo>> finished;
    ServerListDataHelper::onPingFinished().Add(helper, [&](Shared<ServerInfo> s) { finished.push_back(s); });

    std::vector<ID64> tasks;
    // Five servers are listed and two pinged: the disabled, the closed and the dev one are passed
    // over.
    EXPECT_EQ(helper->PingAllAsync(&tasks), 2);
    EXPECT_TRUE(RunUntil([&tasks] { return ServerListDataHelper::HasAnyPingFinished(tasks); }, 3));
    EXPECT_GE(answering->ping, 0);
    EXPECT_TRUE(helper->isPingRunning());

    // Taken away while the silent ping is still open. Its end must still be recorded and
    // announced, once.
    helper->SetData(nullptr);
    RunSeconds(6);
    EXPECT_EQ(silent->ping, -1);
    EXPECT_EQ(finished, (std::vector{answering, silent}));
}

/// A list of `count` open servers on this machine, whose ports repeat after `ports`; `ip` empty gives hosts that never
/// answer; only the first `named` have names, all of them when it is negative.
std::string LongList(int32_t count, int32_t ports, std::string_view ip, int32_t firstPort, int32_t named = -1)
{
    std::string servers;
    std::string names;
    for (int32_t i = 0; i < count; ++i) {
        servers += fmt::format(R"({}{{"name": "s{}", "type": "Prod", "status": "Normal", "enable": true, "ip": "{}",
            "port": {}}})",
                               i == 0 ? "" : ",", i, ip, firstPort + i % ports);
        // Names can stop before the servers do, so that the counts of left-out servers and
        // left-out names can differ.
        if (named < 0 || i < named) {
            names += fmt::format(R"({}"s{}": {{"en": "S{}"}})", i == 0 ? "" : ",", i, i);
        }
    }
    return fmt::format(R"({{"status": "Published", "serverList": [{}], "serverDisplayNames": {{{}}}}})", servers,
                       names);
}

TEST_F(ServerListTest, ReadsTheFirstServersOfALongListAndSaysSo)
{
    ServerList read;
    // Of s0 to s129 the first hundred stay, so s99 is the last and 30 servers and 30 names are
    // dropped.
    EXPECT_TRUE(read.Parse(LongList(130, 130, "127.0.0.1", 41000)));
    ASSERT_EQ(read.serverList.size(), ServerList::kMaxServers);
    EXPECT_EQ(read.serverList.back()->name, "s99");
    EXPECT_EQ(read.serverDisplayNames.size(), ServerList::kMaxServers);
    EXPECT_EQ(log.Take("more than 100 servers; 30 servers and 30 of their names and notes are left out"), 1);

    // Exactly at the limit nothing is dropped and nothing is logged.
    EXPECT_TRUE(read.Parse(LongList(100, 100, "127.0.0.1", 41000)));
    EXPECT_EQ(read.serverList.size(), 100U);
    EXPECT_TRUE(log.errors().empty());

    // Servers past the first are told of though all their names were read.
    EXPECT_TRUE(read.Parse(LongList(101, 101, "127.0.0.1", 41000, 100)));
    EXPECT_EQ(log.Take("more than 100 servers; 1 servers and 0 of their names and notes are left out"), 1);

    // An entry past the hundredth that is no server, lacking its address, leaves out no server.
    std::string withBrokenEntry = LongList(100, 100, "127.0.0.1", 41000);
    // Depends on the exact spacing LongList writes between the two members; if the text is not
    // found, insert throws.
    withBrokenEntry.insert(withBrokenEntry.find("], \"serverDisplayNames\""), R"(, {"name": "s100", "type": "Prod"})");
    EXPECT_TRUE(read.Parse(withBrokenEntry));
    EXPECT_EQ(read.serverList.size(), 100U);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(ServerListTest, APingConnectsToTheServersHostOnItsPortOrTheWebsWithoutOne)
{
    struct Case {
        std::string_view ip;
        int32_t port;
        std::pair<std::string, int32_t> target;
    };
    for (const Case& c : {Case{"10.0.0.9", 20000, {"10.0.0.9", 20000}}, Case{"10.0.0.9", 0, {"10.0.0.9", 80}},
                          Case{"game.example", -1, {"game.example", 80}}, Case{"game.example", 1, {"game.example", 1}},
                          Case{"wss://edge.example/eu/game.example", 0, {"game.example", 80}},
                          Case{"ws://game.example", 8080, {"game.example", 8080}}}) {
        SCOPED_TRACE(c.ip);
        EXPECT_EQ(ServerListDataHelper::PingTarget(ServerInfo{.ip = std::string(c.ip), .port = c.port}), c.target)
            << c.port;
    }
}

TEST_F(ServerListTest, APingIsGreenToATenthOfASecondYellowToHalfASecondThenRedAndGreyWhileUnknown)
{
    // The colours are compared with one another, so the test fixes the bounds of the bands and not
    // their shades.
    const auto colourAt = [](int32_t ping) { return ServerInfo{.ping = ping}.GUIColor_Ping(); };
    const Color unknown = colourAt(-1);
    const Color good = colourAt(0);
    const Color fair = colourAt(300);
    const Color poor = colourAt(5000);
    EXPECT_NE(unknown, good);
    EXPECT_NE(good, fair);
    EXPECT_NE(fair, poor);
    EXPECT_NE(poor, unknown);
    // Both bounds belong to the better band: 100 is still good and 101 fair, 500 still fair and
    // 501 poor.
    for (const auto& [ping, colour] : {std::pair{100, good}, {101, fair}, {500, fair}, {501, poor}}) {
        EXPECT_EQ(colourAt(ping), colour) << ping;
    }
}

TEST_F(ServerListTest, PingsEachAddressOnceAndAFewAtATime)
{
    // Ports that nothing listens on answer at once with a refusal.
    list->Parse(LongList(100, 10, "127.0.0.1", 41000));
    int32_t finished = 0;
    ServerListDataHelper::onPingFinished().Add(helper, [&](const Shared<ServerInfo>&) { ++finished; });

    // A hundred servers share ten ports, which makes ten addresses. The result counts addresses,
    // while the finished event comes once for each server.
    EXPECT_EQ(helper->PingAllAsync(), 10);
    int32_t mostOpen = 0;
    EXPECT_TRUE(RunUntil(
        [&] {
            // Sampled at every poll, as the number open falls back to zero by the end.
            mostOpen = std::max(mostOpen, ServerListDataHelper::pingsOpen());
            return !helper->isPingRunning();
        },
        5));
    EXPECT_EQ(mostOpen, 6);
    EXPECT_EQ(finished, 100);
    // A refused connection is an answer, so its time is stored and not -1.
    EXPECT_TRUE(std::ranges::all_of(list->serverList, [](const auto& s) { return s->ping >= 0; }));
}

TEST_F(ServerListTest, StartsNoPingPastTheFirstTimeOut)
{
    list->Parse(LongList(20, 20, "", 1));
    for (const Shared<ServerInfo>& server : list->serverList) {
        // A value no time-out leaves, so untouched servers can be told from those that were tried.
        server->ping = 7;
    }
    EXPECT_EQ(helper->PingAllAsync(), 20);
    EXPECT_TRUE(helper->isPingRunning());
    // Long enough for the first six to time out, but not for a second group to do so after them.
    RunSeconds(5.5);
    EXPECT_FALSE(helper->isPingRunning());
    EXPECT_EQ(ServerListDataHelper::pingsOpen(), 0);
    EXPECT_EQ(log.Count("Ping: 14 of the 20 addresses of the server list are not pinged"), 1);
    const auto pings = [this](int32_t ping) {
        return std::ranges::count(list->serverList, ping, [](const Shared<ServerInfo>& s) { return s->ping; });
    };
    EXPECT_EQ(pings(-1), 6);
    EXPECT_EQ(pings(7), 14);
}

} // namespace
} // namespace Launcher
