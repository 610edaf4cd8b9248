#include "game/shell/states/LobbyState.h"

#include "game/net/Networker.h"
#include "game/shell/loading/SceneLoader.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "launcher/glue/Plugins.h"

#include <algorithm>

namespace TansyGame {

using namespace OrvenKit;

namespace {

bool IsDevelopmentSession()
{
    constexpr std::string_view kPrivateAddresses[] = {"192.168.", "172.", "10.", "127.0.0.1"};
    const auto isServer = [](std::string_view prefix) { return Networker::sharedInstance().ip().starts_with(prefix); };
    return Networker::valid() && (UDebug::enabled() || std::ranges::any_of(kPrivateAddresses, isServer));
}

void DoLobbyTasks()
{
    Plugins::AudioAPIWrapper::PlayMusic(LobbyState::Music);
    if (IsDevelopmentSession()) {
        // TODO(GOU_TargetFrameRateSettings): find it on GOU_FrameActionSmoother::Ensure()'s object, or else on the
        // program root, and switch showFPS on, unless s_showFPS is set or the profiler is running.
    }
}

} // namespace

void LobbyState::OnEnter(StateCue& cue)
{
    ULogFile::sharedInstance().Log("LobbyState.OnEnter");
    DoLobbyTasks();
    if (IdOf(cue.prevState()) != GameStateId::LevelLoading) {
        EngineUtils::CheckEngineAPICall([] { SceneLoader::LoadLevel(LevelFileName); });
    }
}

void LobbyState::OnLeave(StateCue& /*cue*/)
{
    ULogFile::sharedInstance().Log("LobbyState.OnLeave");
}

} // namespace TansyGame
