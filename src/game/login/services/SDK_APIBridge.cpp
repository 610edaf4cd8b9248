/*
 * Connects the game to analytics, attribution and rewarded videos, and turns the video service's
 * notices into game events. Analytics calls let exceptions through, while attribution calls catch
 * and log them. AdMediationSDK_InitAsync must succeed first, as its completion installs the notice
 * listener and requests the first video. A notice then moves to the main thread, waits in
 * DeferredActionQueue and ends in RaiseRewardVideoEvent, which reports rewards, raises the event
 * for subscribers and calls the Lua handler. The Lua script object and the count of notices in
 * transit are shared by the whole process.
 */
#include "game/login/services/SDK_APIBridge.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "engine/platform/OnlineServices.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/tables/DataCollect.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/threads/MainThread.h"
#include "kit/base/runtime/time/Clock.h"
#include "kit/base/runtime/types/EnumInt32.h"
#include "kit/core/lua/LuaTasker.h"
#include "kit/core/lua/behaviour/LuaBehaviour.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <fmt/format.h>

#include <atomic>
#include <memory>

namespace OrvenKit::SDK {

using Engine::Adverts;
using Engine::Analytics;
using Engine::Attribution;
using Engine::Value;

// The strings are the names these methods are registered under, separate from the C++ names, so a
// renamed method needs its string kept or its callers changed as well.
ENGINE_REGISTER(SDK_APIBridge)
{
    type.Method("AdMediationSDK_InitAsync", &SDK_APIBridge::AdMediationSDK_InitAsync);
    type.Method("AttributionSDK_Connect", &SDK_APIBridge::AttributionSDK_Connect);
    type.Method("IsRewardVideoReady", &SDK_APIBridge::IsRewardVideoReady);
    type.Method("LoadRewardVideo", &SDK_APIBridge::LoadRewardVideo);
    type.Method("ShowRewardVideo", &SDK_APIBridge::ShowRewardVideo);
    type.Method("GetPendingRewardVideoEventCount", &SDK_APIBridge::GetPendingRewardVideoEventCount);
}

ENGINE_REGISTER_ENUM(SDK_APIBridge::RewardVideoEvent::Type);

namespace {

using SDKAPIBridgeRewardVideoEvent = SDK_APIBridge::RewardVideoEvent;

// Cast to a whole number where it is compared, so a fraction would be cut off: 10.5 would act as
// 10.
constexpr float kInitTimeoutSeconds = 10;
constexpr float kInitPollSeconds = 0.2F;
/// Subscribers see a notice this many frames after it reached the main thread.
constexpr int32_t kNoticeDelayFrames = 10;
constexpr std::string_view kAttributionTag = "[Attribution]";
constexpr std::string_view kRewardVideoLabel = "[RewardVideoAPI]";
constexpr std::string_view kVideoScriptObject = "[AdMediationSDK]";
constexpr std::string_view kVideoScript = "RewardVideoHandler.lua";
// Has to match the function's name in the Lua script. If the lookup finds nothing, notices skip
// Lua and still reach the C++ subscribers.
constexpr std::string_view kVideoScriptHandler = "RewardVideo_CallbackHandler";

// Null until AdMediationSDK_EnsureLuaScript succeeds, and kept from then on, so one script object
// serves all notices.
Ref<LuaBehaviour> g_rewardVideoScript;

// Atomic because it is raised on whatever thread a notice arrives on and lowered on the main
// thread.
std::atomic<int32_t> g_pendingRewardVideoEvents{0};

Event<SDKAPIBridgeRewardVideoEvent&>& RewardVideoEvents()
{
    static Event<SDKAPIBridgeRewardVideoEvent&> event;
    return event;
}

/// The attribution service's client for the game's key, or null.
Attribution* AttributionInstance()
{
    return Attribution::current().InstanceFor(SDK_APIBridge::AttributionSDK_appId);
}

/// Runs an attribution call; logs what it throws, and its debug line when debug output is on.
template <class Call>
void GuardedAttribution(Call call, std::string_view debugLine)
{
    try {
        // Without a client the call is skipped, but the debug line is still written. The line
        // therefore shows that an event was asked for, not that it was sent.
        if (Attribution* instance = AttributionInstance()) {
            call(*instance);
        }
        if (UDebug::enabled()) {
            ULogFile::sharedInstance().Log("{0} {1}", kAttributionTag, debugLine);
        }
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
    }
}

/// What the start-up routine and its completion share: the completion may come after the routine has given up.
struct InitState {
    // Empty while initialization runs. The first side to fill it wins: the completion with its
    // success, or the time-out with false.
    std::optional<bool> result;
};

} // namespace

// Uses up one unit of m_sink and tells whether there was one. With m_sink at 2, three calls return
// true, true and false, and the count stops at 0.
bool SDKAPIBridgeRewardVideoEvent::DoSink()
{
    if (m_sink < 1) {
        return false;
    }
    --m_sink;
    return true;
}

// Analytics. Their failures reach the caller.

void SDK_APIBridge::Analytics_SendEvent(std::string_view eventName)
{
    Analytics::current().LogEvent(eventName);
}

void SDK_APIBridge::Analytics_SendEvent(std::string_view eventName, std::string_view parameterName,
                                        std::string_view parameterValue)
{
    Analytics::current().LogEvent(eventName, parameterName, Value(parameterValue));
}

void SDK_APIBridge::Analytics_SendEvent(std::string_view eventName, std::string_view parameterName,
                                        double parameterValue)
{
    Analytics::current().LogEvent(eventName, parameterName, Value(parameterValue));
}

void SDK_APIBridge::Analytics_SendEvent(std::string_view eventName, std::string_view parameterName,
                                        int64_t parameterValue)
{
    Analytics::current().LogEvent(eventName, parameterName, Value(parameterValue));
}

// Needed as an overload of its own: an int converts equally well to double and to int64_t, so
// without this one such a call would be ambiguous.
void SDK_APIBridge::Analytics_SendEvent(std::string_view eventName, std::string_view parameterName,
                                        int32_t parameterValue)
{
    Analytics::current().LogEvent(eventName, parameterName, Value(parameterValue));
}

void SDK_APIBridge::Analytics_SetUserId(std::string_view id)
{
    Analytics::current().SetUserId(id);
}

void SDK_APIBridge::Analytics_SetUserProperty(std::string_view name, std::string_view property)
{
    Analytics::current().SetUserProperty(name, property);
}

// Looks the event up in the DataCollect table and sends nothing for an unknown id. A row with
// CollectType 3 and ShowName Shop gives the name QJ_3_Shop. Analytics gets CollectParam as a
// number under arg1, while Attribution_SendEvent turns it into text.
void SDK_APIBridge::Analytics_SendEventFromId(int32_t dataCollectCfgId, bool withAttribution)
{
    const DBConfig::Row<DBConfig::DataCollect> row = DBConfig::DataCollect::Get(dataCollectCfgId);
    if (!row) {
        return;
    }
    const std::string name = fmt::format("QJ_{}_{}", row->CollectType, row->ShowName);
    Analytics_SendEvent(name, "arg1", row->CollectParam);
    if (withAttribution) {
        Attribution_SendEvent(name, row->CollectParam);
    }
}

std::string_view SDK_APIBridge::Analytics_LoginEventName()
{
    return Analytics::current().loginEventName();
}

std::string_view SDK_APIBridge::Analytics_AdViewEventName()
{
    return Analytics::current().adImpressionEventName();
}

// Attribution. Nothing passes to the caller.

void SDK_APIBridge::SendEvent(std::string_view eventName)
{
    // The formatted temporary lives until the whole call has ended, so the string_view that
    // GuardedAttribution receives stays valid.
    GuardedAttribution([&](Attribution& instance) { instance.SendEvent(eventName); },
                       fmt::format("sendEvent( '{}' )", eventName));
}

void SDK_APIBridge::Attribution_SendEvent(std::string_view eventName, int32_t value)
{
    const std::string text = std::to_string(value);
    GuardedAttribution([&](Attribution& instance) { instance.SendEvent(eventName, text); },
                       fmt::format("sendEvent( '{}', {} )", eventName, text));
}

void SDK_APIBridge::Attribution_UpdatePostbackConversionValue(int32_t conversionValue)
{
    GuardedAttribution([&](Attribution& instance) { instance.UpdatePostbackConversionValue(conversionValue); },
                       fmt::format("UpdatePostbackConversionValue( {} )", conversionValue));
}

// Has its own try block because the caller needs a result, which GuardedAttribution does not give.
// A missing client is thrown as an error and caught just below, so it is logged like any other
// failure and returns false.
bool SDK_APIBridge::AttributionSDK_Connect()
{
    try {
        ULogFile::sharedInstance().Log("AttributionSDK_Connect");
        Attribution* instance = AttributionInstance();
        if (!instance) {
            throw std::runtime_error(fmt::format("AttributionSDK_Connect: no attribution client for the key"));
        }
        instance->Connect();
        instance->SetStore(Attribution::Store::GooglePlay);
        return true;
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
        return false;
    }
}

void SDK_APIBridge::AltAttribution_SendEvent(std::string_view, std::string_view, std::string_view) {}

// Rewarded videos.

Engine::Routine SDK_APIBridge::AdMediationSDK_InitAsync()
{
    LogFile& log = ULogFile::sharedInstance();
    log.Log("AdMediationSDK_InitAsync");
    if (EngineUtils::isEditor()) {
        co_return;
    }
    const std::string prefix = "AdMediationSDK_InitAsync: ";
    // Counts whole seconds. With a start of 100, the loop below gives up at the first poll that
    // reads 110 or more.
    const int32_t start = Utils::GetSystemTicksSec();
    Adverts* adverts = nullptr;
    Utils::PCall([&] { adverts = Adverts::current().isAvailable() ? &Adverts::current() : nullptr; });
    if (!adverts) {
        co_return;
    }

    // Shared ownership lets the completion outlive this routine: after a time-out the routine's
    // own locals are gone, but the state is still there to be checked.
    const auto state = std::make_shared<InitState>();
    // The service may finish on any thread; the registration runs on the main one while that thread waits.
    auto finished = [state, prefix](bool success) {
        ULogFile::sharedInstance().Log("{0}OnInitFinish( {1} )", prefix, success);
        Utils::CallOnMainThread([state, success] {
            // Also makes a repeated completion harmless, since the listener and the first load
            // belong to the first one.
            if (state->result) {
                return;
            }
            state->result = success;
            if (success) {
                // The listener goes in before the load request, so that the load's own notices
                // find it in place.
                SetupCallbacks();
                if (!EngineUtils::isEditor()) {
                    Adverts::current().LoadRewardVideo(AdMediationSDK_adUnitId);
                }
            }
        });
    };
    log.Log("{0}initialization begins", prefix);
    Utils::PCall([&] { adverts->Initialize(AdMediationSDK_appId, finished); });

    // The loop sees the result at its next poll, so the routine may end up to about 0.2 seconds
    // after the completion has run.
    while (!state->result) {
        if (Utils::GetSystemTicksSec() - start >= static_cast<int32_t>(kInitTimeoutSeconds)) {
            // A late completion must find the answer taken, so that it registers nothing.
            state->result = false;
            Utils::PCall([&] { Adverts::current().CancelInitialize(); });
            log.Log("{0}initialization timeout, skip.", prefix);
            co_return;
        }
        co_await Engine::RealSeconds(kInitPollSeconds);
    }
}

void SDK_APIBridge::SetupCallbacks()
{
    ULogFile::sharedInstance().Log("AdMediationSDK_Callbacks.Setup");
    Adverts::current().SetListener([](const Adverts::Notice& notice) {
        // The order of arguments matters: unit comes first and name last here, while
        // MainThreadCallbackHandler takes the method name first. Both are strings, so a swap would
        // still compile.
        RewardVideo_CallbackHandler(notice.unit, notice.info, notice.error, notice.success, notice.name);
    });
}

void SDK_APIBridge::AdMediationSDK_EnsureLuaScript()
{
    // With Lua not yet initialized nothing is created or remembered, so a later call tries again.
    if (g_rewardVideoScript || !LuaTasker::hasInitialized()) {
        return;
    }
    Utils::PCall([] {
        const Ref<SceneObject> object = SceneObject::Create(kVideoScriptObject);
        // Kept inactive until the component has its source path, so the script never becomes
        // active without knowing which file to run.
        object->SetActive(false);
        object->transform()->SetParent(Root::root(), Engine::KeepWorld::No);
        const Ref<LuaBehaviour> script = object->AddComponent<LuaBehaviour>();
        if (!script) {
            return;
        }
        g_rewardVideoScript = script;
        script->SetSourcePath(kVideoScript);
        object->SetActive(true);
        ULogFile::sharedInstance().Log("{0} {1} in lua: {2}", kVideoScript, kVideoScriptHandler,
                                       static_cast<bool>(script->GetMethod(kVideoScriptHandler)));
    });
}

// The first successful call creates the script object and later ones reload the script in it.
// Before Lua is initialized the call does nothing.
void SDK_APIBridge::ReadVideoScript()
{
    if (!g_rewardVideoScript) {
        AdMediationSDK_EnsureLuaScript();
    } else {
        g_rewardVideoScript->Reload();
    }
}

Ref<LuaBehaviour> SDK_APIBridge::RewardVideo_Script()
{
    return g_rewardVideoScript;
}

// Makes sure of the Lua script even when it returns null, so asking for the service also prepares
// the handler for its notices.
Adverts* SDK_APIBridge::GetRewardVideoAPI()
{
    AdMediationSDK_EnsureLuaScript();
    if (EngineUtils::isEditor() || !Adverts::current().isAvailable()) {
        return nullptr;
    }
    return &Adverts::current();
}

bool SDK_APIBridge::IsRewardVideoReady()
{
    // Returns before the service or the Lua script is touched. A following ShowRewardVideo in the
    // editor reports OnRewardVideoShowFailed.
    if (EngineUtils::isEditor()) {
        return true;
    }
    // No service, or one that fails to answer, could not show the video that a "ready" would promise: the caller
    // would report an advert to the server and wait for a reward that never comes. Not ready makes it offer a load.
    try {
        Adverts* adverts = GetRewardVideoAPI();
        return adverts && adverts->IsRewardVideoReady(AdMediationSDK_adUnitId);
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
        return false;
    }
}

void SDK_APIBridge::LoadRewardVideo()
{
    if (Adverts* adverts = GetRewardVideoAPI()) {
        Utils::PCall([adverts] { adverts->LoadRewardVideo(AdMediationSDK_adUnitId); });
    } else if (EngineUtils::isEditor()) {
        // The editor has no service, so a failure notice takes the place of its reply. It is
        // posted, so the caller has returned before the notice even starts its ten-frame wait.
        // Outside the editor, a null service makes the call do nothing.
        DeferredActionQueue::PostAction(
            [] {
                MainThreadCallbackHandler("OnRewardVideoLoadFailed", std::string(AdMediationSDK_adUnitId), {}, {}, {});
            },
            0, UpdateType::LateUpdate);
    }
}

void SDK_APIBridge::ShowRewardVideo()
{
    if (Adverts* adverts = GetRewardVideoAPI()) {
        Utils::PCall([adverts] { adverts->ShowRewardVideo(AdMediationSDK_adUnitId, AdMediationSDK_sceneId); });
    } else if (EngineUtils::isEditor()) {
        // Same path as a failed load: subscribers and Lua get a failure notice through the normal
        // queue, not a direct call from here.
        DeferredActionQueue::PostAction(
            [] {
                MainThreadCallbackHandler("OnRewardVideoShowFailed", std::string(AdMediationSDK_adUnitId), {}, {}, {});
            },
            0, UpdateType::LateUpdate);
    }
}

// Covers notices still waiting to cross to the main thread. Those already in the ten-frame delay
// are no longer counted.
int32_t SDK_APIBridge::GetPendingRewardVideoEventCount()
{
    return g_pendingRewardVideoEvents.load();
}

Event<SDKAPIBridgeRewardVideoEvent&>& SDK_APIBridge::onRewardVideoEvent()
{
    return RewardVideoEvents();
}

void SDK_APIBridge::RewardVideo_CallbackHandler(std::string adunit, Value adInfo, Value error,
                                                std::optional<bool> success, std::string method)
{
    if (Utils::CheckForMainThread()) {
        MainThreadCallbackHandler(std::move(method), std::move(adunit), std::move(adInfo), std::move(error), success);
        return;
    }
    // Raised before the post. The other way round, the main thread could lower the count first and
    // a reader might see -1.
    ++g_pendingRewardVideoEvents;
    // The captures are copies, so they outlive the calling thread's arguments. Without mutable
    // they would be const and the moves below would turn into copies.
    Engine::Dispatcher::Post([=]() mutable {
        --g_pendingRewardVideoEvents;
        MainThreadCallbackHandler(std::move(method), std::move(adunit), std::move(adInfo), std::move(error), success);
    });
}

void SDK_APIBridge::MainThreadCallbackHandler(std::string method, std::string adunit, Value adInfo, Value error,
                                              std::optional<bool> success)
{
    // Notices from the main thread and from other threads both come through here, so both get the
    // same delay.
    DeferredActionQueue::PostAction([method = std::move(method), adunit = std::move(adunit), adInfo = std::move(adInfo),
                                     error = std::move(error),
                                     success] { RaiseRewardVideoEvent(method, adunit, adInfo, error, success); },
                                    kNoticeDelayFrames, UpdateType::LateUpdate);
}

void SDK_APIBridge::RaiseRewardVideoEvent(const std::string& method, const std::string& adunit, const Value& adInfo,
                                          const Value& error, std::optional<bool> success)
{
    // A view into method, which the caller keeps alive for the whole call. OnRewardVideoReward
    // becomes RewardVideoReward, and a name without the prefix stays as it is.
    std::string_view eventName = method;
    if (eventName.size() >= 2 && Engine::Text::EqualsIgnoreCase(eventName.substr(0, 2), "On")) {
        eventName.remove_prefix(2);
    }
    SDKAPIBridgeRewardVideoEvent::Type type{};
    // The outcome of the parse is not tested, so a name that matches no type still goes on to the
    // subscribers, the Lua handler and the log.
    EnumInt32<SDKAPIBridgeRewardVideoEvent::Type>::TryParse(eventName, type, TextComparison::IgnoreCase);

    if (type == SDKAPIBridgeRewardVideoEvent::Type::RewardVideoReward) {
        // SendEvent catches its own errors, but the analytics call lets them through. The guard
        // keeps a failed report from costing the subscribers their reward event.
        Utils::PCall([] {
            SendEvent(EventNames::AD_VIEW);
            Analytics_SendEvent(Analytics_AdViewEventName());
        });
    }

    bool forceLog = false;
    if (RewardVideoEvents()) {
        // Subscribers get this one object by reference, so what one of them changes is seen by the
        // next and by DoSink afterwards. If m_sink is at least 1 by then, the notice is logged
        // even with debug output off.
        SDKAPIBridgeRewardVideoEvent event;
        event.type = type;
        event.unit = adunit;
        event.info = adInfo;
        event.error = error;
        event.success = success;
        Utils::PCall([&] { RewardVideoEvents().Raise(event); });
        forceLog = event.DoSink();
    }

    if (g_rewardVideoScript) {
        // Looked up afresh for each notice, so no function from before a Reload is held on to.
        if (const LuaFunctor handler = g_rewardVideoScript->GetMethod(kVideoScriptHandler)) {
            // A null value is passed on as an empty Value, not as the text "null". Anything else
            // arrives in Lua as JSON text, and an absent success also becomes an empty Value,
            // distinct from false.
            const auto textOf = [](const Value& data) { return data.isNull() ? Value() : Value(Json_Serialize(data)); };
            Utils::PCall([&] {
                handler.Invoke(eventName, adunit, textOf(adInfo), textOf(error), success ? Value(*success) : Value());
            });
        }
    }

    if (forceLog || UDebug::enabled()) {
        std::string text = fmt::format("{}.{}\nadUnit = {}", kRewardVideoLabel, eventName, adunit);
        if (success) {
            text += fmt::format(", success = {}", *success);
        }
        text += '\n';
        if (!adInfo.isNull()) {
            text += fmt::format("adInfo = {}\n", Json_Serialize(adInfo));
        }
        if (!error.isNull()) {
            text += fmt::format("error = {}\n", Json_Serialize(error));
        }
        // Passed as an argument, not as the format string, because the braces in the JSON would
        // otherwise be read as placeholders.
        ULogFile::sharedInstance().Log("{0}", text);
    }
}

// Turns a failed write into "..." so that neither the Lua call nor the log line is lost to one bad
// value. The debug switch changes the layout of the text, for Lua as well as for the log, so
// nothing should depend on its white space.
std::string SDK_APIBridge::Json_Serialize(const Value& value)
{
    try {
        return Engine::Json::Write(value,
                                   UDebug::enabled() ? Engine::Json::Style::Indented : Engine::Json::Style::Compact);
    } catch (const std::exception&) {
        return "...";
    }
}

} // namespace OrvenKit::SDK
