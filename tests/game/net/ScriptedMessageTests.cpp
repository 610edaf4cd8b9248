/*
 * Runs a small Lua script against the game's network layer and follows one ping both ways.
 * SendPing puts type and serial on the wire, where the test takes the packet back as a Wire
 * struct. The answer is then received as the server would send it, and the bound handler lets the
 * script read it while the message is being handled.
 */
#include "devserver/wire/LoginWire.h"
#include "game/messages/LoginMessages.h"
#include "game/net/Networker.h"
#include "game/net/scripts/ScriptNetGlue.h"
#include "kit/core/lua/LuaTasker.h"
#include "kit/core/lua/netproto/LuaNetProto.h"
#include "launcher/glue/LuaStarter.h"
#include "support/game/NetTest.h"

using namespace TansyGame;
using namespace Testing;
using OrvenKit::NativeLuaState;

namespace {

// The table ping is local but captured by both functions. SendPing, OnPing and answer are globals,
// so chunks run later in the same Lua state can reach them.
constexpr const char* kScript = R"(
    local ping = {fields = 'type,serial,xt'}
    function SendPing(serial)
        return LuaNetProto.SendRawMessage(ping, {type = 1, serial = serial}, 37059)
    end
    function OnPing()
        local msg = LuaNetProto.Deserialize(ping)
        answer = msg.type .. ':' .. msg.serial
    end
)";

class ScriptedMessages : public NetTest, public Engine::EventTarget {
protected:
    ScriptedMessages()
    {
        Launcher::LuaStarter::Ensure();
        GlueScriptsToNet();
        Run(kScript);
    }

    static std::string Run(std::string_view chunk)
    {
        const NativeLuaState L = OrvenKit::LuaTasker::GetLuaMainThread();
        const OrvenKit::LuaStackGuard guard(L);
        if (L.Load(chunk, "=test") == OrvenKit::LuaStatus::Ok) {
            // No arguments and one result, so a chunk that returns nothing leaves nil to be
            // described. If loading fails, the error message is on top instead and shows up in the
            // failed comparison.
            L.PCall(0, 1);
        }
        return L.Describe(-1);
    }
};

TEST_F(ScriptedMessages, AScriptSendsAPingAndReadsTheAnswer)
{
    EXPECT_EQ(Run("return LuaNetProto.GetNetProtoVersionCS()"), "15");
    EXPECT_EQ(Run("return SendPing(77)"), "true");
    const std::vector<Wire::U2G_Ping> sent = TakeSent<Wire::U2G_Ping>();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].type, 1);
    EXPECT_EQ(sent[0].serial, 77);

    // The answer, as the server's gate gives it. The script reads it while its handler runs.
    NetMessageReg reg;
    reg.Bind([](const Msg::G2U_Ping&) { Run("OnPing()"); });
    Receive(Wire::G2U_Ping{.type = sent[0].type, .serial = sent[0].serial});
    EXPECT_EQ(Run("return answer"), "1:77");
    // The reader exists for the handler's run only; none may remain once Receive is over.
    EXPECT_EQ(OrvenKit::Network::LuaNetProto::curReader(), nullptr);
}

} // namespace
