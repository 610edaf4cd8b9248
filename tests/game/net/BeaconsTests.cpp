#include "engine/platform/Base64.h"
#include "engine/platform/Json.h"
#include "game/net/Beacons.h"
#include "launcher/LauncherTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace TansyGame {
namespace {

using GameBeacons = Testing::LauncherTest;

/// Each point of the first start reaches the progress service under the number that the service knows it by.
TEST_F(GameBeacons, EachPointIsPostedUnderItsOwnNumber)
{
    std::vector<int64_t> posted;
    for (const Beacon beacon : {Beacon::InitBase, Beacon::LoginShown, Beacon::EnteredGame}) {
        const size_t before = posted.size();
        PostBeacon(beacon);
        ASSERT_TRUE(RunUntil(
            [&] {
                for (const DevServer::WebRequest& request : server.TakeRequests()) {
                    const Engine::Value body =
                        Engine::Json::Parse(Engine::AsText(*Engine::Base64::Decode(request.body)));
                    posted.push_back(body["action"].AsInteger());
                }
                return posted.size() > before;
            },
            10));
    }
    EXPECT_EQ(posted, (std::vector<int64_t>{11301, 30000, 30900}));
}

} // namespace
} // namespace TansyGame
