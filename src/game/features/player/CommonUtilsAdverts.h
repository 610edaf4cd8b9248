#pragma once

#include "engine/core/Delegate.h"
#include "game/Game.h"

#include <cstdint>

namespace TansyGame::Msg {
enum class AdvType : int32_t;
} // namespace TansyGame::Msg

/// The common helpers that play the adverts, which a player's privileges may skip.
namespace TansyGame::CommonUtils {

/// What PauseApp has done, for ResumeApp to undo.
struct AppPause {
    int32_t token = 0;
    bool pausedBattle = false;
};

bool IsVIP();
AppPause PauseApp();
bool ResumeApp(int32_t& token, bool resumeBattle);
/// Only the latest advert's listener hears the video's notices; each is reported to the game server.
void RegisterVedioCallBack(const Delegate<>& callback);
/// Calls back once the advert has earned its reward, or at once for a player who may skip adverts.
void PlayVideo(Msg::AdvType type, const Delegate<>& callBack, int32_t id = 0);
int32_t GetAdvCD(int32_t lastTimeUtc, int32_t cd);

} // namespace TansyGame::CommonUtils
