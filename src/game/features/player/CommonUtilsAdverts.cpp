/*
 * Plays reward adverts and answers which advert privileges the player's month cards give.
 * PlayVideo turns down mini programs, pays privileged players at once, and otherwise shows a ready
 * video or loads one for a later try. For a shown video it installs a VideoListener, which pays
 * the reward through the caller's callback and, on iOS, pauses the app at the impression and
 * resumes it at the close.
 */
#include "game/features/player/CommonUtilsAdverts.h"

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/ADPushManager.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/messages/CommonMessages.h"
#include "game/net/Networker.h"
#include "game/net/Send.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/economy/Privileges.h"
#include "game/tools/AudioAPIWrapper.h"
#include "game/tools/CommonUtils.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/EngineAPIWrapper.h"
#include "kit/core/services/SystemUI.h"

namespace TansyGame::CommonUtils {

namespace {

using OrvenKit::SDK::SDK_APIBridge;
using CommonUtilsAdvertsRewardVideoEvent = SDK_APIBridge::RewardVideoEvent;

constexpr int32_t kTextNoAdvertTryLater = 1000200;
constexpr int32_t kTextAdvertFailed = 1010131;
constexpr int32_t kTextNoAdvertsHere = 1000409;
constexpr float kAdvertWaitTime = 0.5F;

bool HasPrivilege(MonthCardAddEffect effect)
{
    // The valid() test comes first, so without a NetPlayer there is simply no privilege.
    return NetPlayer::valid() && NetPlayer::sharedInstance().playerData().GetMonthlyEffectByType(effect) > 0;
}

/// What one advert's listener keeps between the notices of its video.
struct VideoListener {
    Delegate<> callback;
    AppPause pause;

    void OnEvent(CommonUtilsAdvertsRewardVideoEvent& event)
    {
        using enum CommonUtilsAdvertsRewardVideoEvent::Type;
        const bool isIOS = OrvenKit::EngineUtils::buildPlatformGroup() == OrvenKit::BuildPlatformGroup::iOS;
        switch (event.type) {
        case RewardVideoImpression:
            if (isIOS) {
                // Kept in the listener because the close notice needs this token and flag to undo
                // the same pause.
                pause = PauseApp();
            }
            break;
        case RewardVideoShowFailed:
            ShowTips(kTextAdvertFailed);
            break;
        case RewardVideoClosed:
            if (isIOS) {
                ResumeApp(pause.token, pause.pausedBattle);
            }
            break;
        case RewardVideoReward:
            OrvenKit::Utils::PCall([this] {
                callback();
                ADPushManager::sharedInstance().ADPush(ADPushType::PlayAD);
                ADPushManager::sharedInstance().Push();
            });
            break;
        default:
            break;
        }
        ULogFile::sharedInstance().Log("RewardVideoEvent: {0}", Engine::EnumName(event.type));
        Send<Msg::U2G_AdStatue>({.statue = event.type});
    }
};

} // namespace

void RegisterVedioCallBack(const Delegate<>& callback)
{
    auto& events = SDK_APIBridge::onRewardVideoEvent();
    // Drops the listener of an earlier advert; left in place, it would run its own callback on
    // this video's reward as well.
    events.Reset();
    // Shared, so that the pause written on the impression is the one read on the close, even if
    // the delegate is copied.
    auto listener = std::make_shared<VideoListener>(VideoListener{.callback = callback});
    events.Add(Delegate<CommonUtilsAdvertsRewardVideoEvent&>(
        [listener](CommonUtilsAdvertsRewardVideoEvent& event) { listener->OnEvent(event); }));
}

bool IsVIP()
{
    return HasPrivilege(MonthCardAddEffect::SkipAdv);
}

AppPause PauseApp()
{
    AppPause pause;
    // The flag goes into the signal, and ResumeApp later raises Resume only if it is set.
    Sig().Battle.Pause.Raise(pause.pausedBattle);
    AudioAPIWrapper::SetMasterVolume(0);
    pause.token = SystemUI::ShowWaitingUI();
    return pause;
}

bool ResumeApp(int32_t& token, bool resumeBattle)
{
    if (resumeBattle) {
        Sig().Battle.Resume.Raise();
    }
    AudioAPIWrapper::SetMasterVolume(1);
    return SystemUI::HideWaitingUI(token);
}

void PlayVideo(Msg::AdvType type, const Delegate<>& callBack, int32_t id)
{
    // Stands before the privilege test, so a mini program gets the tip and no callback even for a
    // privileged player.
    if (EngineAPIWrapper::Application::isWXMiniProgram()) {
        ShowTips(kTextNoAdvertsHere);
        return;
    }
    if (IsVIP()) {
        callBack();
        return;
    }
    ULogFile::sharedInstance().Log("start play video id = {0}", id);
    const int32_t token = StartWaiting(0);
    // The destructor ends the waiting on either branch, half a second after PlayVideo returns. The
    // action copies the token, since this object is gone by then; a token below 1 needs no
    // stopping.
    struct StopWaitingLater {
        int32_t token;
        ~StopWaitingLater()
        {
            if (token >= 1) {
                DeferredActionQueue::DelayAction([token = token] { StopWaiting(token); }, kAdvertWaitTime,
                                                 UpdateType::LateUpdate);
            }
        }
    } const stopWaiting{token};
    if (SDK_APIBridge::IsRewardVideoReady()) {
        // Registered before the video is shown, so that its first notice already finds the
        // listener.
        RegisterVedioCallBack(callBack);
        Send<Msg::U2G_AdBegin>({.type = type, .id = id});
        SDK_APIBridge::ShowRewardVideo();
    } else {
        // Only loads: callBack is not kept, and the player has to ask again once a video is ready.
        SDK_APIBridge::LoadRewardVideo();
        ShowTips(kTextNoAdvertTryLater);
    }
}

int32_t GetAdvCD(int32_t lastTimeUtc, int32_t cd)
{
    return HasPrivilege(MonthCardAddEffect::SkipAdCD) ? 0 : GetCD(lastTimeUtc, cd);
}

} // namespace TansyGame::CommonUtils
