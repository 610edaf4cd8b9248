#include "game/shell/states/WorldState.h"

#include "game/net/Networker.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame {

using namespace OrvenKit;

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
    // TODO(UILoader): m_joystick from "Base/Joystick", at the scene's root. Its canvas gets the camera tagged
    // "UICamera", and is deactivated.

    // TODO(PrefabLoader): m_virtualCamera from "Base/VCamera", with strong references, at the scene's root.

    // TODO(JoystickTarget): the follow camera looks at and follows the one on the stick.

    // TODO(BattleScene): EnterScene with the follow camera, when there is one.
}

void WorldState::TearDownBattle()
{
    // TODO(UILoader): give m_joystick back.

    // TODO(PrefabLoader): give m_virtualCamera back.

    // TODO(BattleScene): UnloadScene().
}

} // namespace TansyGame
