#pragma once

#include "game/net/NetShell.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "kit/base/collections/DelegateTarget.h"
#include "support/game/NetTest.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Testing {

/// Stands for the shell above the managers, and keeps the changes of state and the windows that they ask of it. It has
/// no window to open, so what a manager does without one is what a test sees.
struct StateRequests : TansyGame::NetShell {
    void ChangeState(TansyGame::GameStateId state) override { states.push_back(state); }
    void ChangeStateToBattle(Engine::Shared<TansyGame::BattleArgs> args) override
    {
        battles.push_back(std::move(args));
    }
    void OpenWindowWith(std::string_view name, std::vector<OrvenKit::SValue>) override { opened.emplace_back(name); }
    void CloseWindow(std::string_view name) override { closed.emplace_back(name); }

    std::vector<TansyGame::GameStateId> states;
    std::vector<Engine::Shared<TansyGame::BattleArgs>> battles;
    std::vector<std::string> opened;
    std::vector<std::string> closed;
};

/// Keeps the texts of the tips shown while it lives; there is no window to show them.
class ShownTips {
public:
    ShownTips()
    {
        TansyGame::WindowLink::Get().openOrRefresh = [tips = m_tips](std::string_view window,
                                                                     TansyGame::WindowLink::Args args) {
            if (window == TansyGame::WindowNames::RollUpTipsWindow && !args.empty()) {
                tips->push_back(args[0].Get<std::string>());
            }
        };
    }
    ~ShownTips() { TansyGame::WindowLink::Get().openOrRefresh = nullptr; }
    ShownTips(const ShownTips&) = delete;
    ShownTips& operator=(const ShownTips&) = delete;

    /// The tips shown since the last call, oldest first.
    std::vector<std::string> Take() { return std::exchange(*m_tips, {}); }

    /// What a case of a table expects `Take` to give: its one tip, or none where it names none.
    static std::vector<std::string> Only(std::string_view tip)
    {
        return tip.empty() ? std::vector<std::string>{} : std::vector<std::string>{std::string(tip)};
    }

private:
    // Shared, so that the link never holds what is gone.
    std::shared_ptr<std::vector<std::string>> m_tips = std::make_shared<std::vector<std::string>>();
};

/// A feature manager's test: connected, with a package whose settings let tips find their texts. A test subscribes to
/// signals with `this` as the target.
class ManagerTest : public NetTest, public OrvenKit::EventTarget {
protected:
    ManagerTest()
    {
        RestartWithPackage({{"Locale.cfg", "{}"}});
        Connect();
        TansyGame::NetShell::Install(std::make_unique<StateRequests>());
    }

    static StateRequests& shell() { return static_cast<StateRequests&>(TansyGame::NetShell::current()); }
};

} // namespace Testing
