/*
 * Sends requests through the shared Networker and hands in server messages, then checks what a
 * NetMessageLog component made of them. Each recorded message shows up in three places: a list per
 * direction, a counter per direction and a log file per direction. A test attaches the component
 * first, since only traffic after that is expected in its lists, and flushes the log before
 * reading a file's text. The last test also checks the rendering of field values, which needs no
 * component.
 */
#include "devserver/wire/LoginWire.h"
#include "engine/scene/SceneObject.h"
#include "game/messages/ArenaMessages.h"
#include "game/messages/LoginMessages.h"
#include "game/net/Networker.h"
#include "game/net/debug/NetMessageLog.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "support/game/NetTest.h"

using namespace TansyGame;
using namespace Testing;
using Engine::Ref;
using Engine::Value;
using Network::NetMessageLog;
namespace ULogFile = OrvenKit::ULogFile;

namespace {

class NetMessageLogTest : public NetTest {
protected:
    /// With the exclude list in the package, as the game ships it.
    Ref<NetMessageLog> Attach(const std::string& excludeList = {})
    {
        // The package is replaced before the component is created, so that the list is already
        // there when it is attached. The restart is followed by a new Connect, as the tests go on
        // to send.
        if (!excludeList.empty()) {
            RestartWithPackage({{std::string(NetMessageLog::kExcludeListFile), excludeList}});
            Connect();
        }
        return Engine::SceneObject::Create("Log")->AddComponent<NetMessageLog>();
    }

    // Every call changes the same shared request, so the differing serials found later show that
    // an entry keeps the values of its own send.
    static void SendPing(int32_t serial)
    {
        Msg::U2G_Ping& ping = Msg::U2G_Ping::sharedInstance();
        ping.m_serial = serial;
        Networker::sharedInstance().SendMessage(ping);
    }
};

TEST_F(NetMessageLogTest, KeepsTheNewestOfEachDirectionAndLeavesTheHeartbeatsOut)
{
    const Ref<NetMessageLog> record = Attach();
    // Sixty sends against a list of 50, newest first: serial 60 is at the front and 60 - 50 + 1 =
    // 11 at the back, while the counter still reaches 60.
    for (int32_t serial = 1; serial <= 60; ++serial) {
        SendPing(serial);
    }
    Networker::sharedInstance().SendMessage(Msg::U2G_Heart::sharedInstance());
    Receive(Wire::G2U_Heart{.utcTime = 5});
    Receive(Wire::G2U_Ping{.type = 2, .serial = 9});

    EXPECT_EQ(record->postCount, 60);
    ASSERT_EQ(record->PostList().size(), 50U);
    EXPECT_EQ(record->PostList().front().data["serial"], Value(60));
    EXPECT_EQ(record->PostList().back().data["serial"], Value(11));
    EXPECT_EQ(record->PostList().front().name(), "U2G_Ping");
    ASSERT_EQ(record->recvCount, 1);
    EXPECT_EQ(record->RecvList().front().data["type"], Value(2));
    EXPECT_NE(record->RecvList().front().instanceId, 0);

    ULogFile::sharedInstance().Flush();
    const std::string sent = LogFileText(NetMessageLog::kPostGroup);
    EXPECT_NE(sent.find("[NetPostRecord]: 'U2G_Ping'\n{\"type\":0,\"serial\":60}"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("U2G_Heart"), std::string::npos);
    EXPECT_NE(LogFileText(NetMessageLog::kRecvGroup).find("{\"type\":2,\"serial\":9}"), std::string::npos);

    record->Clear();
    EXPECT_EQ(record->postCount + record->recvCount, 0);
    EXPECT_TRUE(record->PostList().empty() && record->RecvList().empty());
    // A disabled component records nothing: the count stays at the 0 that Clear left.
    record->SetEnabled(false);
    SendPing(61);
    EXPECT_EQ(record->postCount, 0);
}

TEST_F(NetMessageLogTest, AnEmptyRequestIsLoggedWithoutFields)
{
    const Ref<NetMessageLog> record = Attach();
    Networker::sharedInstance().SendMessage(Msg::U2G_ArenaBaseInfo::sharedInstance());
    ASSERT_EQ(record->PostList().size(), 1U);
    // Without fields the data is null rather than an empty map, and the file has an empty line
    // where the fields would stand.
    EXPECT_TRUE(record->PostList().front().data.isNull());
    EXPECT_EQ(record->PostList().front().name(), "U2G_ArenaBaseInfo");
    ULogFile::sharedInstance().Flush();
    EXPECT_NE(LogFileText(NetMessageLog::kPostGroup).find("'U2G_ArenaBaseInfo'\n\n"), std::string::npos);
}

TEST_F(NetMessageLogTest, TheExcludeListMatchesWholeNamesWhateverTheirCase)
{
    // Blanks around a name and empty lines are dropped. The star lets "u2g_pi*" shut out U2G_Ping,
    // while "u2g_arena" without one does not reach U2G_ArenaBaseInfo, so one of the two sends is
    // counted.
    const Ref<NetMessageLog> record = Attach("  u2g_pi*\nu2g_arena\n\n");
    EXPECT_EQ(record->excludeList(), (std::vector<std::string>{"u2g_pi*", "u2g_arena"}));
    SendPing(1);
    Networker::sharedInstance().SendMessage(Msg::U2G_ArenaBaseInfo::sharedInstance());
    ASSERT_EQ(record->postCount, 1);
    EXPECT_EQ(record->PostList().front().name(), "U2G_ArenaBaseInfo");
}

TEST_F(NetMessageLogTest, RendersFieldsForAPanel)
{
    struct Case {
        Value value;
        const char* text;
    };
    // An empty list reads as null, and so does a plain number inside a list: of the map and the 4,
    // only the map is written out.
    const Case cases[] = {
        {Value(), "null"},
        {Value::Map{{"a", 1}, {"b", "x"}}, "{a:1, b:x}"},
        {Value::Map{{"l", Value::List{}}}, "{l:null}"},
        {Value::Map{{"l", Value::List{Value::Map{{"id", 3}}, 4}}}, "{l:[{id:3}, null]}"},
    };
    for (const Case& c : cases) {
        std::string text;
        NetMessageLog::BuildLogString(c.value, text);
        EXPECT_EQ(text, c.text);
    }
    const Ref<NetMessageLog> record = Attach();
    EXPECT_EQ(record->GUIColor_Disconnect(), (Engine::Color{1, 0, 0, 1}));
    record->Disconnect();
    EXPECT_EQ(record->GUIColor_Disconnect(), (Engine::Color{0, 1, 0, 1}));
}

} // namespace
