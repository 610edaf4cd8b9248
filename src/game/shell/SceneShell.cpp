#include "game/shell/SceneShell.h"

#include "game/login/LoginContext.h"
#include "game/shell/GameSceneManager.h"
#include "game/shell/loading/LevelLoadingState.h"
#include "game/shell/states/LoginState.h"
#include "game/tables/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/framework/WindowsManager.h"

namespace TansyGame {

std::string SceneShell::userId() const
{
    // Not through the context's copy of the account too: a battle asks for the id at each of its saves. A login under
    // way has its context before the server has accepted it and given the id, and no player's id is 0.
    const Shared<LoginContext> context = LoginState::GetContext();
    return context && context->loginResult.m_userId != 0 ? std::to_string(context->loginResult.m_userId)
                                                         : std::string();
}

LoginFlow* SceneShell::loginFlow() const
{
    const Shared<LoginState> state = LoginState::Get();
    return state ? &state->flow() : nullptr;
}

GameStateId SceneShell::curStateId() const
{
    return GameSceneManager::curStateId();
}

void SceneShell::ChangeStateToLogin(bool logOutSDK)
{
    LevelLoadingState::ChangeStateToLogin(nullptr, true, logOutSDK);
}

void SceneShell::ChangeState(GameStateId state)
{
    LevelLoadingState::ChangeState(state);
}

void SceneShell::ChangeStateToBattle(Engine::Shared<BattleArgs> battleArgs)
{
    LevelLoadingState::ChangeStateToBattle(std::move(battleArgs));
}

} // namespace TansyGame
