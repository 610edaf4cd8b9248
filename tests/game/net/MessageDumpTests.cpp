#include "engine/core/Shared.h"
#include "engine/platform/Json.h"
#include "game/messages/AllMessages.h"
#include "game/net/messages/MessageDump.h"
#include "kit/base/data/FastestBinaryReader.h"
#include "kit/base/data/FastestBinaryWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <stdexcept>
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

/// A message read only by the client cannot be written, and one only written cannot be read: the error names the
/// message and what it lacks.
TEST(Messages, OneThatGoesOneWayOnlySaysWhichWayItCannotGo)
{
    std::array<uint8_t, 16> room{};
    OrvenKit::FastestBinaryWriter writer{std::span(room)};
    OrvenKit::FastestBinaryReader reader{std::span<const uint8_t>(room)};
    Msg::G2U_ClientMsgKey key;
    Msg::U2G_LoginFast fast;
    const auto what = [](const auto& call) {
        try {
            call();
        } catch (const std::logic_error& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_THAT(what([&] { key.Serialize(writer); }), testing::EndsWith("G2U_ClientMsgKey has no Serialize"));
    EXPECT_THAT(what([&] { fast.Deserialize(reader); }), testing::EndsWith("U2G_LoginFast has no Deserialize"));
}

} // namespace
} // namespace TansyGame
