#pragma once

#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "game/features/LobbyManagers.h"
#include "game/features/ManagerTest.h"
#include "game/features/player/NetItem.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/ItemMessages.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "support/game/Tables.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace TansyGame {

/// The lobby's managers against the development server, on the sample's tables: a new player at level 1 with 60
/// energy, ten stages of 5 energy from 1001, and energy that recovers a point every 10 minutes.
class LobbyServerTest : public Testing::ManagerTest {
protected:
    static constexpr int32_t kGold = 201;
    static constexpr int32_t kDiamonds = 202;

    /// `timeZone` is the server's, in seconds east of UTC.
    explicit LobbyServerTest(const Testing::InlineTables& tables = {}, int32_t timeZone = 0)
    {
        realmOptions.timeZone = timeZone;
        Testing::LoadSampleTables(tables);
        Testing::LobbyManagers::Create();
        Sig().MainStage.StageMainEnd.Add(
            this, [this](int32_t result, const OrvenKit::List<Engine::Shared<Msg::Item>>& items) {
                ends.push_back(result);
                awards.clear();
                for (const Engine::Shared<Msg::Item>& item : items) {
                    awards.emplace_back(item->m_cfgId, item->m_num);
                }
            });
        LogIn();
    }
    ~LobbyServerTest() override { Testing::LobbyManagers::Destroy(); }

    static PlayerData& player() { return NetPlayer::sharedInstance().playerData(); }
    static NetStage& stages() { return NetStage::sharedInstance(); }
    static NetItem& bag() { return NetItem::sharedInstance(); }

    void Play(int32_t stage, int32_t result, int32_t seconds = 30, OrvenKit::List<Engine::Shared<Msg::Item>> found = {})
    {
        stages().SetSelectedMapId(stage);
        stages().RequestMainStageBegin();
        Exchange();
        stages().RequestMainStageEnd(stage, seconds, result, found);
        Exchange();
    }

    /// What the player holds, as the server keeps it: the game adds a level's gifts only once the level-up is shown.
    int32_t Held(int32_t item)
    {
        int32_t count = 0;
        OnServer([&](DevServer::Player& server) { count = DevServer::Held(server, item); });
        return count;
    }

    /// Runs `act`, lets the server answer, and gives how many of each of the items it paid, in their order.
    std::vector<int32_t> Paid(const std::function<void()>& act, std::vector<int32_t> items)
    {
        std::vector<int32_t> before;
        for (const int32_t item : items) {
            before.push_back(Held(item));
        }
        act();
        Exchange();
        for (size_t index = 0; index < items.size(); ++index) {
            items[index] = Held(items[index]) - before[index];
        }
        return items;
    }

    /// Runs `act`, lets the server answer, and expects the gold and diamonds that it paid.
    void ExpectPays(const std::function<void()>& act, int32_t gold, int32_t diamonds)
    {
        EXPECT_EQ(Paid(act, {kGold, kDiamonds}), (std::vector<int32_t>{gold, diamonds})) << "gold and diamonds";
    }

    std::vector<int32_t> ends;
    std::vector<std::pair<int32_t, int32_t>> awards;
};

} // namespace TansyGame
