#include "game/shell/states/WorldState.h"

#include "engine/scene/Transform.h"
#include "game/net/Networker.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/PrefabLoader.h"

namespace TansyGame {

using namespace OrvenKit;

namespace {

constexpr std::string_view VirtualCameraPath = "Base/VCamera";

} // namespace

void WorldState::OnEnter(StateCue& /*cue*/)
{
    ULogFile::sharedInstance().Log("WorldState.OnEnter");
    Utils::PCall([this] { SetUpBattle(); });
    m_backgroundLoadingPriorityKey = EngineUtils::BackgroundLoadingPriority::Push(LoadingPriority::Low).first;
}

void WorldState::OnLeave(StateCue& /*cue*/)
{
    ULogFile::sharedInstance().Log("WorldState.OnLeave");
    Utils::PCall([this] { TearDownBattle(); });
    m_backgroundLoadingPriorityKey.Dispose();
}

void WorldState::OnAppResume(float /*seconds*/)
{
    ULogFile::sharedInstance().Log("OnAppResume");
    Networker::sharedInstance().Update(0);
    Networker::sharedInstance().Update(0);
    ULogFile::sharedInstance().Log("MarkActiveFromBackground");
}

void WorldState::SetUpBattle()
{
    // TODO(VirtualJoystick): m_joystick from "Base/Joystick" through UILoader::LoadPrefabFromPool, at the scene's
    // root. Its canvas gets the camera tagged "UICamera", and is deactivated.

    m_virtualCamera = PrefabLoader::LoadModelFromFile(VirtualCameraPath, AssetLoadOption::InstantiatePrefab,
                                                      AssetLoadFlag::StrongReferences, 0)
                          .transform();
    if (m_virtualCamera) {
        m_virtualCamera->SetParent(nullptr);
    }

    // TODO(JoystickTarget): the follow camera looks at and follows the one on the stick.

    // TODO(BattleScene): EnterScene with the follow camera, when there is one.
}

void WorldState::TearDownBattle()
{
    // TODO(VirtualJoystick): UILoader::Unload(m_joystick).
    PrefabLoader::Unload(m_virtualCamera);

    // TODO(BattleScene): UnloadScene().
}

} // namespace TansyGame
