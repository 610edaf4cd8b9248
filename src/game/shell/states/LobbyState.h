/*
 * Declares the lobby state, whose entry and exit do all its work, with its level and music names
 * public for other code to use.
 */
#pragma once

#include "game/shell/GameStateBase.h"

#include <string_view>

namespace TansyGame {

/// The menus between battles.
class LobbyState final : public GameStateBase {
public:
    static constexpr std::string_view LevelFileName = "Lobby";
    static constexpr std::string_view Music = "ready_to_start";

    explicit LobbyState(OrvenKit::IGameScene& scene) : GameStateBase(scene, GameStateId::Lobby) {}

    void OnEnter(OrvenKit::StateCue& cue) override;
    void OnLeave(OrvenKit::StateCue& cue) override;
};

} // namespace TansyGame
