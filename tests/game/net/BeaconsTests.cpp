/*
 * Posts the beacons of the first start one by one to a test server and compares the action numbers
 * that arrive with a fixed table. Each beacon is waited for before the next is posted, so the
 * arrivals can be compared in order.
 */
#include "engine/platform/Base64.h"
#include "engine/platform/Json.h"
#include "game/net/Beacons.h"
#include "launcher/LauncherTest.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace TansyGame {
namespace {

using GameBeacons = Testing::LauncherTest;

/// Each point of the first start reaches the progress service under the number that the service knows it by.
TEST_F(GameBeacons, EachPointIsPostedUnderItsOwnNumber)
{
    using enum Beacon;
    // The numbers are written out here instead of being taken from the code under test, so a
    // changed number fails the comparison.
    const std::pair<Beacon, int64_t> points[] = {
        {Unpacking, 11200},           {StartupBegins, 11300},       {InitBase, 11301},
        {LoadTables, 11302},          {InitAssetManagers, 11303},   {InitSound, 11305},
        {LoadShaders, 11306},         {LoginShown, 30000},          {FastLoginTried, 30100},
        {ProviderInitialised, 30200}, {SignInBegins, 30300},        {SignInCalled, 30301},
        {SignInFailed, 30304},        {AccountDelivered, 30305},    {ConnectingToGame, 30500},
        {SessionKeyArrived, 30600},   {LoginRefused, 30601},        {LoginAccepted, 30602},
        {PlayerKnown, 30700},         {GuestAccountArrived, 30800}, {EnteredGame, 30900},
    };
    std::vector<int64_t> posted;
    std::vector<int64_t> numbers;
    for (const auto& [beacon, number] : points) {
        numbers.push_back(number);
        const size_t before = posted.size();
        PostBeacon(beacon);
        ASSERT_TRUE(RunUntil(
            [&] {
                for (const DevServer::WebRequest& request : server.TakeRequests()) {
                    // A request's body is Base64 around JSON text, and the number sits in its
                    // "action" member.
                    const Engine::Value body =
                        Engine::Json::Parse(Engine::AsText(*Engine::Base64::Decode(request.body)));
                    posted.push_back(body["action"].AsInteger());
                }
                // Any new arrival ends the wait, even one with a wrong number; the final
                // comparison finds that.
                return posted.size() > before;
            },
            10));
    }
    EXPECT_EQ(posted, numbers);
}

} // namespace
} // namespace TansyGame
