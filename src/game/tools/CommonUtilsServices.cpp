#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/guides/GuideSystem.h"
#include "game/guides/UnlockManager.h"
#include "game/login/services/AppRating.h"
#include "game/login/services/SDK_APIBridge.h"
#include "game/net/GameTime.h"
#include "game/net/NetShell.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/tables/DataCollect.h"
#include "game/tables/DataCollectAttributionIos.h"
#include "game/tables/Global.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/GameSetting.h"
#include "game/tools/StaticData.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/services/DeferredActionQueue.h"
#include "kit/core/services/EngineAPIWrapper.h"

namespace TansyGame::CommonUtils {

namespace {

using OrvenKit::SDK::SDK_APIBridge;

/// Calls `send` with each row of the type whose threshold was crossed, up to the first that was merely reached.
template <class Table>
void ForEachMilestone(DataCollectType type, int32_t para, int32_t oldValue, auto send)
{
    for (const Row<Table> row : Table::All()) {
        if (row->CollectType != static_cast<int32_t>(type)) {
            continue;
        }
        if (oldValue >= 0 && oldValue < row->CollectParam && para >= row->CollectParam) {
            send(row->id, true);
        } else if (para == row->CollectParam) {
            send(row->id, false);
            return;
        }
    }
}

void FB_DataCollect(DataCollectType type, int32_t para, int32_t oldValue)
{
    ForEachMilestone<DBConfig::DataCollect>(type, para, oldValue, [&](int32_t id, bool isCrossed) {
        SDK_APIBridge::Analytics_SendEventFromId(id, true);
        ULogFile::sharedInstance().Log(isCrossed ? "FB_DataCollect type :{0} para:{1},oldValue:{2}, cfgId:{3}"
                                                 : "FB_DataCollect type :{0} para:{1} ,oldValue:{2}, cfgId:{3}",
                                       type, para, oldValue, id);
    });
}

void IOS_DataCollect(DataCollectType type, int32_t para, int32_t oldValue)
{
    ForEachMilestone<DBConfig::DataCollectAttributionIos>(type, para, oldValue, [&](int32_t id, bool) {
        SDK_APIBridge::Attribution_UpdatePostbackConversionValue(id);
        ULogFile::sharedInstance().Log("TJ_UpdatePostbackConversionValue type :{0} para:{1} ,oldValue:{2},cfgId:{3}",
                                       type, para, oldValue, id);
    });
}

} // namespace

int32_t GetCD(int32_t lastTimeUtc, int32_t cd)
{
    return std::max(cd + lastTimeUtc - GameTime::GetServerTime(false), 0);
}

namespace {

/// How long the lobby stays free and untouched before the prompt comes, in seconds. A battle that the player has just
/// set out for takes the game out of the lobby well within it, and the prompt waits for the next free lobby.
constexpr float kReviewCalmSeconds = 1;

/// The pop-ups that stand over the others, which the top layer's emptiness does not tell of.
constexpr std::string_view kReviewCovers[] = {WindowNames::LoadingWindow,       WindowNames::GuideWindow,
                                              WindowNames::NarrativeWindow,     WindowNames::ItemInfoWindow,
                                              WindowNames::RewardPreviewWindow, WindowNames::GmWindow,
                                              WindowNames::ConfirmWindow,       WindowNames::WaitingWindow};

/// The player is in the lobby with nothing to read or answer there: no battle's result, no step of the guide, no
/// notice of what opened, and no pop-up.
bool FreeForReview()
{
    const GuideSystem& guides = GuideSystem::sharedInstance();
    const WindowLink& windows = WindowLink::Get();
    if (NetShell::current().curStateId() != GameStateId::Lobby || guides.isGuiding || guides.queue().Count() > 0 ||
        (UnlockManager::valid() && UnlockManager::sharedInstance().IsUnlocking) || !windows.IsTopLayerClear()) {
        return false;
    }
    return std::ranges::none_of(kReviewCovers, [&windows](std::string_view window) { return windows.IsOpen(window); });
}

void LaunchReview()
{
    OrvenKit::SDK::AppRating::LaunchReviewFlow([](bool result) {
        if (result) {
            GameSetting::Save(GameSetting::GOGLE_EVALUATE_TAG, 1);
        }
        ULogFile::sharedInstance().Log("评分结果：{0}", result);
    });
}

/// Looks every frame whether the lobby has been free and untouched for `calm` seconds, and asks once it has been so
/// for long enough. The prompt is prepared as soon as the lobby is reached, so that it shows the frame after it is
/// asked for, before the player can set out.
void LaunchReviewWhenFree(float calm)
{
    if (NetShell::current().curStateId() == GameStateId::Lobby) {
        OrvenKit::SDK::AppRating::Prepare();
    }
    const bool untouched = Engine::Input::touchCount() == 0 && !Engine::Input::WasPointerReleased();
    calm = FreeForReview() && untouched ? calm + Engine::Time::unscaledDelta() : 0;
    if (calm < kReviewCalmSeconds) {
        DeferredActionQueue::PostAction([calm] { LaunchReviewWhenFree(calm); }, 1, UpdateType::LateUpdate);
        return;
    }
    LaunchReview();
}

} // namespace

void OpenGogglePlayEvaluate()
{
    if (EngineAPIWrapper::Application::isWXMiniProgram()) {
        return;
    }
    LogFile& log = ULogFile::sharedInstance();
    int32_t& lastRequest = StaticData::current().s_LastOpenGoogleScoreTime;
    log.Log("请求评分");
    if (GameSetting::Get(GameSetting::GOGLE_EVALUATE_TAG) > 0) {
        log.Log(kReviewGivenLine);
    } else if (GetCD(lastRequest, DBConfig::Global::GetIntValue("GPscoreCd")) > 0) {
        log.Log(kReviewCoolingLine);
    } else {
        lastRequest = GameTime::GetServerTime(false);
        log.Log(kReviewAskedLine);
        LaunchReviewWhenFree(0);
    }
}

void DataCollect(DataCollectType type, int32_t para, int32_t oldValue)
{
    FB_DataCollect(type, para, oldValue);
    IOS_DataCollect(type, para, oldValue);
}

} // namespace TansyGame::CommonUtils
