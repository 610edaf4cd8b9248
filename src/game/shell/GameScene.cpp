/*
 * Builds the game's states and feature managers on entry, ticks the shared services each frame,
 * and takes everything down on exit. States sit in m_states at the index of their id, and lookups
 * by id go through that array. The frame update ends by checking for failed storage writes, whose
 * cause is held until the player can be shown a message.
 */
#include "game/shell/GameScene.h"

#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/RedPointSystem.h"
#include "game/net/Heartbeater.h"
#include "game/net/Networker.h"
#include "game/shell/FeatureManagers.h"
#include "game/shell/SceneNetHandlers.h"
#include "game/shell/SceneShell.h"
#include "game/shell/loading/LevelLoadingState.h"
#include "game/shell/startup/StartupState.h"
#include "game/shell/states/AssetsTransitionState.h"
#include "game/shell/states/LobbyState.h"
#include "game/shell/states/LoginState.h"
#include "game/shell/states/UpdateState.h"
#include "game/shell/states/WorldState.h"
#include "game/tables/system/Language.h"
#include "game/tools/CommonUtils.h"
#include "game/ui/framework/CommonUtilsWindows.h"
#include "game/ui/framework/WindowIDsStatic.h"
#include "game/ui/framework/WindowsManager.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/presentation/VFXManager.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

// These are keys for DBConfig::Language::GetString. None may be 0, which m_writeFaultText uses for
// "no failure".
constexpr int32_t kTextStorageFull = 1010720;
constexpr int32_t kTextStorageNotPermitted = 1019620;
constexpr int32_t kTextStorageDamaged = 1019621;

/// What the player is told of writes that fail for this cause.
int32_t WriteFaultText(Engine::Files::WriteFault fault)
{
    using enum Engine::Files::WriteFault;
    switch (fault) {
    case NoSpace:
        return kTextStorageFull;
    case NoPermission:
        return kTextStorageNotPermitted;
    case Damaged:
        return kTextStorageDamaged;
    }
    // Reached only by a value outside the three enumerators, which is then reported as damaged
    // storage.
    return kTextStorageDamaged;
}

} // namespace

// Accepts ids outside the array, which PushStateById may pass on from a raw number, and returns
// null for them. A slot that was never filled, such as AssetsTransition on Web, is null too.
Shared<GameStateBase> GameScene::GetLoadedState(GameStateId id) const
{
    const auto slot = static_cast<size_t>(id);
    return slot < m_states.size() ? m_states[slot] : nullptr;
}

void GameScene::OnQuitToLogin()
{
    const GameStateId current = GameStateBase::IdOf(GetCurrentState());
    // None means that no state of the game is on top, so there is nothing to leave; Login is
    // already the destination.
    if (current != GameStateId::None && current != GameStateId::Login) {
        Networker::sharedInstance().Disconnect(true, true);
        ChangeToState(GameStateId::LevelLoading);
    }
}

template <class State>
void GameScene::AddState()
{
    const Shared<State> state = MakeShared<State>(*this);
    // The slot comes from the id the state itself reports, so two states with one id would
    // overwrite each other. at() throws for an id past the array instead of writing outside it.
    m_states.at(static_cast<size_t>(state->GetStateId())) = state;
}

void GameScene::CreateStates()
{
    if (EngineUtils::platform() != Platform::Web) {
        AddState<AssetsTransitionState>();
    }
    // Every state is added before the first push, because a state is looked up in m_states when it
    // is pushed by id.
    AddState<UpdateState>();
    AddState<StartupState>();
    AddState<LoginState>();
    AddState<LobbyState>();
    AddState<LevelLoadingState>();
    AddState<WorldState>();
    PushState(GameStateId::AssetsTransition, {}, ReservedAction::Suspend);
    PushState(GameStateId::Update, {}, ReservedAction::Suspend);
}

void GameScene::OnEnterScene()
{
    Utils::PCall([this] { CreateStates(); });
    // The connection and the feature managers reach the states and the windows through it.
    NetShell::Install(std::make_unique<SceneShell>());
    BindSceneNetHandlers(m_msgReg);
    FeatureManagers::CreateAll();
}

void GameScene::OnUpdate([[maybe_unused]] float deltaTime)
{
    // Each service is checked for validity every frame, as the managers can be absent. The network
    // runs on unscaled time, so slowing or stopping game time does not hold it up, and the
    // heartbeat is updated only while there is a networker.
    if (Networker::valid()) {
        Networker::sharedInstance().Update(Time::unscaledDelta());
        if (Heartbeater::valid()) {
            Heartbeater::sharedInstance().Update();
        }
    }
    if (VFXManager::valid()) {
        VFXManager::sharedInstance()->Tick(deltaTime);
    }

    if (GuideSystem::valid()) {
        GuideSystem::sharedInstance().OnUpdate();
    }

    if (RedPointSystem::valid()) {
        RedPointSystem::sharedInstance().OnUpdate();
    }
    TellWriteFailure();
}

// A failure may come long before it can be told, so its text id waits in m_writeFaultText. If
// NoSpace is followed by Damaged before the login, 1010720 is replaced by 1019621 and only the
// latter is shown.
void GameScene::TellWriteFailure()
{
    if (m_isWriteFailureTold) {
        return;
    }
    // The latest failure names the cause that stands now.
    if (const std::optional<Engine::Files::WriteFault> fault = Engine::Files::TakeWriteFailure()) {
        m_writeFaultText = WriteFaultText(*fault);
    }
    // The texts are there once the start-up has loaded the tables, and a tip shows once the login's level has brought
    // the windows' manager.
    const GameStateId current = GameStateBase::IdOf(GetCurrentState());
    // Relies on the order of GameStateId: the start-up states must compare lower than Login, and
    // the later ones higher.
    if (m_writeFaultText == 0 || current < GameStateId::Login || !CommonUtils::GetWindowManager()) {
        return;
    }
    // What failed to be written stays in memory, and the game goes on with it.
    if (const std::string text = DBConfig::Language::GetString(m_writeFaultText); !text.empty()) {
        CommonUtils::ShowTips(text);
        ULogFile::sharedInstance().LogWarning("A write to storage has failed; the game goes on from memory: {0}", text);
        // Set only after a tip was shown. An empty text leaves it false, so the next frame tries
        // again.
        m_isWriteFailureTold = true;
    }
}

void GameScene::OnExitScene()
{
    // States are released while the feature managers still exist, and the message handlers are
    // dropped before DestroyAll, so a state's OnRelease can still reach the managers.
    for (const Shared<GameStateBase>& state : m_states) {
        if (state) {
            state->OnRelease();
        }
    }
    m_states = {};
    m_msgReg.Dispose();
    FeatureManagers::DestroyAll();
    if (const Ref<WindowsManager> windows = CommonUtils::GetWindowManager()) {
        windows->UnloadGroup(GroupIDsStatic::Values());
    }
}

// The number is not checked here: an unknown id turns into a null state, which is what PushState
// then receives.
bool GameScene::PushStateById(uint32_t stateId, std::any arg, ReservedWord inReserved)
{
    return PushState(GetLoadedState(static_cast<GameStateId>(stateId)), std::move(arg), inReserved, false);
}

} // namespace TansyGame
