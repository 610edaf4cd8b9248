/*
 * Starts the lobby's music on entry, shows the frame rate in development sessions, and loads the
 * lobby level unless the player comes from the level-loading state.
 */
#include "game/shell/states/LobbyState.h"

#include "game/assets/SceneLoader.h"
#include "game/net/Networker.h"
#include "kit/base/logging/EngineLog.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "launcher/glue/Plugins.h"
#include "objects/utilities/GOU_TargetFrameRateSettings.h"

#include <algorithm>

namespace TansyGame {

using namespace OrvenKit;

namespace {

bool IsDevelopmentSession()
{
    constexpr std::string_view kPrivateAddresses[] = {"192.168.", "172.", "10.", "127.0.0.1"};
    const auto isServer = [](std::string_view prefix) { return Networker::sharedInstance().ip().starts_with(prefix); };
    // The order matters: the address is read only when the networker is valid, and only when
    // debugging is off, as debugging alone is enough.
    return Networker::valid() && (UDebug::enabled() || std::ranges::any_of(kPrivateAddresses, isServer));
}

void ShowFrameRate()
{
    using GOUtility::GOU_TargetFrameRateSettings;
    const Ref<GOU_TargetFrameRateSettings> settings = GOU_TargetFrameRateSettings::Find();
    // Leaves the display alone when it is already on or when the profiler is running.
    if (settings && !GOU_TargetFrameRateSettings::showFPS() && !UDebug::profilerEnabled()) {
        settings->SetShowFPS(true);
    }
}

void DoLobbyTasks()
{
    Plugins::AudioAPIWrapper::PlayMusic(LobbyState::Music);
    if (IsDevelopmentSession()) {
        ShowFrameRate();
    }
}

} // namespace

void LobbyState::OnEnter(StateCue& cue)
{
    ULogFile::sharedInstance().Log("LobbyState.OnEnter");
    DoLobbyTasks();
    // After LevelLoading no load is started here, so the level is not loaded a second time.
    if (IdOf(cue.prevState()) != GameStateId::LevelLoading) {
        EngineUtils::CheckEngineAPICall([] { SceneLoader::LoadLevel(LevelFileName); });
    }
}

void LobbyState::OnLeave(StateCue& /*cue*/)
{
    ULogFile::sharedInstance().Log("LobbyState.OnLeave");
}

} // namespace TansyGame
