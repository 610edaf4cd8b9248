#pragma once

#include "game/net/NetShell.h"
#include "kit/base/collections/DelegateTarget.h"
#include "support/game/NetTest.h"

#include <memory>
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
