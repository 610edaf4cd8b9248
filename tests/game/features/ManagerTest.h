#pragma once

#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "engine/core/DelegateTarget.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/ItemMessages.h"
#include "game/net/NetMessageReg.h"
#include "game/net/NetShell.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/tables/PlayerLv.h"
#include "support/game/NetTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Testing {

/// Stands for the shell above the managers, and keeps the changes of state that they ask of it.
struct StateRequests : TansyGame::NetShell {
    void ChangeState(TansyGame::GameStateId state) override { states.push_back(state); }
    void ChangeStateToBattle(Engine::Shared<TansyGame::BattleArgs> args) override
    {
        battles.push_back(std::move(args));
    }

    std::vector<TansyGame::GameStateId> states;
    std::vector<Engine::Shared<TansyGame::BattleArgs>> battles;
};

/// Stands for the windows above the managers, and keeps the windows that they open and close, the texts of the tips
/// and those of the questions. It has no window to open, so what a manager does without one is what a test sees.
struct WindowRequests : TansyGame::WindowLink {
    bool OpenWith(std::string_view window, Args args) override
    {
        opened.emplace_back(window);
        if (window == TansyGame::WindowNames::ConfirmWindow && !args.empty()) {
            questions.push_back(args[0].Get<std::array<std::string, 4>>()[1]);
            if (args.size() >= 3) {
                buttons = {args[1].Get<Engine::Delegate<>>(), args[2].Get<Engine::Delegate<>>()};
            }
        }
        if (window == TansyGame::WindowNames::GetItemWindow && args.size() >= 2) {
            gains.push_back(GainsOf(args[0].Get<OrvenKit::List<Engine::Shared<TansyGame::Msg::Item>>>(),
                                    args[1].Get<OrvenKit::List<Engine::Shared<TansyGame::Msg::Equip>>>()));
        }
        return false;
    }
    void OpenOrRefreshWith(std::string_view window, Args args) override
    {
        if (window == TansyGame::WindowNames::RollUpTipsWindow && !args.empty()) {
            tips.push_back(args[0].Get<std::string>());
        }
    }
    void Close(std::string_view window) override { closed.emplace_back(window); }

    std::vector<std::string> opened;
    std::vector<std::string> closed;
    std::vector<std::string> tips;
    std::vector<std::string> questions;
    /// What the first and the second button of the last question do.
    std::array<Engine::Delegate<>, 2> buttons;
    /// What each window of the gains was given to show, in its order: an item as its id and count ("1001x5"), a piece
    /// as its id ("#20").
    std::vector<std::string> gains;

private:
    static std::string GainsOf(const OrvenKit::List<Engine::Shared<TansyGame::Msg::Item>>& items,
                               const OrvenKit::List<Engine::Shared<TansyGame::Msg::Equip>>& equips)
    {
        std::string shown;
        for (const Engine::Shared<TansyGame::Msg::Item>& item : items) {
            shown += (shown.empty() ? "" : " ") + std::to_string(item->m_cfgId) + "x" + std::to_string(item->m_num);
        }
        for (const Engine::Shared<TansyGame::Msg::Equip>& equip : equips) {
            shown += (shown.empty() ? "#" : " #") + std::to_string(equip->m_id);
        }
        return shown;
    }
};

/// The texts of the tips shown while it lives, through the `WindowRequests` of a `ManagerTest`.
class ShownTips {
public:
    ShownTips() { requests().tips.clear(); }

    /// The tips shown since the last call, oldest first.
    std::vector<std::string> Take() { return std::exchange(requests().tips, {}); }

    /// What a case of a table expects `Take` to give: its one tip, or none where it names none.
    static std::vector<std::string> Only(std::string_view tip)
    {
        return tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(tip)};
    }

private:
    static WindowRequests& requests() { return static_cast<WindowRequests&>(TansyGame::WindowLink::Get()); }
};

/// The reason of each change of the bag that the client hears while it lives, which decides how the client shows its
/// gains: the feature's own window, the window of gains, or the mix's tips.
class ChangeReasons {
public:
    using Reason = TansyGame::Msg::ItemChangeType;

    ChangeReasons()
    {
        m_reg.Bind([this](const TansyGame::Msg::G2U_ItemChange& change) {
            m_heard.push_back(static_cast<Reason>(change.m_reason));
        });
    }

    /// The reasons heard since the last call, oldest first.
    std::vector<Reason> Take() { return std::exchange(m_heard, {}); }

private:
    TansyGame::NetMessageReg m_reg;
    std::vector<Reason> m_heard;
};

/// A feature manager's test: connected, with a package whose settings let tips find their texts. A test subscribes to
/// signals with `this` as the target.
class ManagerTest : public NetTest, public Engine::EventTarget {
protected:
    ManagerTest()
    {
        RestartWithPackage({{"Locale.cfg", "{}"}});
        Connect();
        TansyGame::NetShell::Install(std::make_unique<StateRequests>());
        TansyGame::WindowLink::Install(std::make_unique<WindowRequests>());
    }

    /// A row of a table of refusals: what is asked, how, and the one tip the player reads ("" for none).
    struct TipCase {
        std::string_view what;
        std::function<void()> ask;
        std::string_view tip;
    };

    /// Asks each case in turn, lets the server answer, and expects that case's tip alone. The refusals' own log lines
    /// are the case's, not faults.
    void AskEachForItsTip(std::span<const TipCase> cases, ShownTips& tips)
    {
        for (const TipCase& c : cases) {
            SCOPED_TRACE(c.what);
            c.ask();
            Exchange();
            log.Clear();
            EXPECT_EQ(tips.Take(), ShownTips::Only(c.tip));
        }
    }

    /// Plays campaign stage `stage` through the client, begun and ended with `result` 30 s on: a win by default. The
    /// test creates `NetStage`.
    void PlayStage(int32_t stage, int32_t result = 1)
    {
        TansyGame::NetStage& stages = TansyGame::NetStage::sharedInstance();
        stages.SetSelectedMapId(stage);
        stages.RequestMainStageBegin();
        Exchange();
        stages.RequestMainStageEnd(stage, 30, result, {});
        Exchange();
    }

    /// What the player holds on the server, by item: the bag's counts, the energy, and the experience counted from the
    /// start of level 1, so that a level gained loses none of it.
    std::map<int32_t, int32_t> Holdings()
    {
        std::map<int32_t, int32_t> held;
        OnServer([&held](DevServer::Player& server) {
            held = server.State<DevServer::Bag>().items;
            const DevServer::PlayerRecord& record = DevServer::Record(server);
            held[DevServer::kEnergy] = record.energy;
            int32_t exp = record.exp;
            for (int32_t level = 1; level < record.level; ++level) {
                exp += DBConfig::PlayerLv::Get(level)->NeedExp;
            }
            held[DevServer::kExperience] = exp;
        });
        return held;
    }

    /// Runs `act`, lets the server answer, and gives what the player holds more or less after it, item by item.
    std::map<int32_t, int32_t> Gained(const std::function<void()>& act)
    {
        std::map<int32_t, int32_t> gained = Holdings();
        for (auto& [item, count] : gained) {
            count = -count;
        }
        act();
        Exchange();
        for (const auto& [item, count] : Holdings()) {
            gained[item] += count;
        }
        std::erase_if(gained, [](const auto& entry) { return entry.second == 0; });
        return gained;
    }

    static StateRequests& shell() { return static_cast<StateRequests&>(TansyGame::NetShell::current()); }
    static WindowRequests& windows() { return static_cast<WindowRequests&>(TansyGame::WindowLink::Get()); }
};

} // namespace Testing
