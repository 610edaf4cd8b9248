#include "engine/core/Shared.h"
#include "engine/platform/Json.h"
#include "game/messages/AllMessages.h"
#include "game/net/messages/MessageDump.h"

#include <gtest/gtest.h>

#include <string>

namespace TansyGame {
namespace {

/// What a message's fields read in the log: the credentials of a login, wherever they lie, never as they stand.
TEST(MessageDump, KeysSignsTokensAndAccountIdsReadAsStars)
{
    const auto info = Engine::MakeShared<Msg::LoginBaseInfo>();
    info->m_accountType = 2;
    info->m_appVersion = "1.2.3";
    info->m_uid = "secret-uid";

    Msg::U2G_RequestLoginAndBind bind;
    bind.m_info = info;
    bind.m_parm1 = "secret-token";
    bind.m_parm2 = "secret-code";
    bind.m_parm3 = "secret-extra";
    bind.m_language = 3;
    bind.m_bindToken = "secret-bind";
    Msg::U2G_LoginFast fast;
    fast.m_info = info;
    fast.m_sign = "secret-sign";
    Msg::G2U_ClientMsgKey key;
    key.m_key = {7, 8, 9};

    struct Case {
        const BaseMessage& message;
        std::string dumped;
    };
    const std::string login = R"("m_info":{"m_accountType":2,"m_appVersion":"1.2.3","m_deviceId":"","m_uid":"***"})";
    for (const Case& c : {
             Case{bind, "{" + login +
                            R"(,"m_parm1":"***","m_parm2":"***","m_parm3":"***","m_language":3,"m_bindToken":"***"})"},
             Case{fast, "{" + login + R"(,"m_sign":"***"})"},
             Case{key, R"({"m_key":"***"})"},
         }) {
        SCOPED_TRACE(c.dumped);
        EXPECT_EQ(Engine::Json::Write(DumpMessage(c.message)), c.dumped);
    }
}

} // namespace
} // namespace TansyGame
