#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/core/types/Type.h"
#include "game/Game.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Adverts;
class Attribution;
} // namespace Engine

namespace OrvenKit {
class LuaBehaviour;
}

namespace OrvenKit::SDK {

/// The game's one way to the services it reports to (analytics and attribution) and to rewarded videos. The boot
/// reaches it by name: it begins `AdMediationSDK_InitAsync`, waits for its end, and then calls
/// `AttributionSDK_Connect`. Main thread only, except for the notices of the videos, which may come on any thread.
class SDK_APIBridge {
public:
    ENGINE_STRUCT(SDK_APIBridge);

    /// The attribution service's names of the game's milestones.
    struct EventNames {
        static constexpr std::string_view TUTORIAL_COMPLETION = "tutorial_completion";
        static constexpr std::string_view COMPLETE_REGISTRATION = "complete_registration";
        static constexpr std::string_view LOGIN = "login";
        static constexpr std::string_view AD_VIEW = "ad_view";
    };

    /// One notice of a rewarded video, as its subscribers see it, ten frames after it came.
    class RewardVideoEvent {
    public:
        /// The numbers go to the game server.
        enum class Type : int32_t {
            Unknown,
            RewardVideoLoaded,
            RewardVideoLoadFailed,
            RewardVideoImpression,
            RewardVideoShowFailed,
            RewardVideoClicked,
            RewardVideoClosed,
            RewardVideoReward,
            RewardVideoOneLayerLoadFailed,
            RewardVideoStartLoad,
            RewardVideoBiddingStart,
            RewardVideoBiddingEnd,
            RewardVideoIsLoading,
            RewardVideoOneLayerStartLoad,
            RewardVideoOneLayerLoaded,
            RewardVideoPlayStart,
            RewardVideoPlayEnd,
            RewardVideoAllLoaded,
        };

        Type type = Type::Unknown;
        std::string unit;
        /// The service's maps, or null.
        Engine::Value info;
        Engine::Value error;
        /// Only of RewardVideoAllLoaded.
        std::optional<bool> success;

        /// Asks for the event to be written to the log even when debug output is off.
        void Sink() { ++m_sink; }
        bool DoSink();

    private:
        int32_t m_sink = 0;
    };

    // Analytics.
    static void Analytics_SendEvent(std::string_view eventName);
    static void Analytics_SendEvent(std::string_view eventName, std::string_view parameterName,
                                    std::string_view parameterValue);
    static void Analytics_SendEvent(std::string_view eventName, std::string_view parameterName, double parameterValue);
    static void Analytics_SendEvent(std::string_view eventName, std::string_view parameterName, int64_t parameterValue);
    static void Analytics_SendEvent(std::string_view eventName, std::string_view parameterName, int32_t parameterValue);
    static void Analytics_SetUserId(std::string_view id);
    static void Analytics_SetUserProperty(std::string_view name, std::string_view property);
    /// The event of a DataCollect row, "QJ_{type}_{name}" with "arg1"; with `withAttribution`, also to attribution.
    static void Analytics_SendEventFromId(int32_t dataCollectCfgId, bool withAttribution);
    static std::string_view Analytics_LoginEventName();
    static std::string_view Analytics_AdViewEventName();

    // Attribution. These never throw.
    static void SendEvent(std::string_view eventName);
    static void Attribution_SendEvent(std::string_view eventName, int32_t value);
    static void Attribution_UpdatePostbackConversionValue(int32_t conversionValue);
    /// False when the service failed.
    static bool AttributionSDK_Connect();
    static void AltAttribution_SendEvent(std::string_view eventName, std::string_view fieldName,
                                         std::string_view value);

    // Rewarded videos.
    /// Starts the mediation, and waits up to 10 s for it to say whether it has.
    static Engine::Routine AdMediationSDK_InitAsync();
    /// False without a service, or when asking fails: a caller that shows a video only when one is ready then offers
    /// a load instead of waiting for notices that never come.
    static bool IsRewardVideoReady();
    static void LoadRewardVideo();
    static void ShowRewardVideo();
    /// Notices that came on another thread and have not reached the main one yet.
    static int32_t GetPendingRewardVideoEventCount();
    static Event<RewardVideoEvent&>& onRewardVideoEvent();

    /// Where every notice of the service comes in, on any thread.
    static void RewardVideo_CallbackHandler(std::string adunit, Engine::Value adInfo, Engine::Value error,
                                            std::optional<bool> success, std::string method);

    /// The script that hears every notice after the subscribers, "RewardVideoHandler.lua" below the script root, once
    /// the Lua layer is up: its `RewardVideo_CallbackHandler(eventName, adUnit, adInfo, error, success)` gets the name
    /// without "On", the texts of the maps or nil, and the flag or nil. Made on the first use of the videos.
    static void AdMediationSDK_EnsureLuaScript();
    /// Runs the script again, or makes it.
    static void ReadVideoScript();
    static Ref<LuaBehaviour> RewardVideo_Script();

    /// The text of notice data, indented when debug output is on; "..." when it cannot be written.
    static std::string Json_Serialize(const Engine::Value& value);

    static constexpr std::string_view AttributionSDK_appId = "7Q2M9K4XH3B8R6T1W5N0ZC8D4F2J6L9P";
    static constexpr std::string_view AdMediationSDK_appId = "5E0C3A9B71D24F68A0B3C5D7E9F11A2B";
    static constexpr std::string_view AdMediationSDK_adUnitId = "8D1F4B6A2C9E47038B5D6F1A3C7E9B20";
    static constexpr std::string_view AdMediationSDK_sceneId = "3F7A1C9E5B2D46";

private:
    /// On the main thread: the notice waits ten frames, into the late phase.
    static void MainThreadCallbackHandler(std::string method, std::string adunit, Engine::Value adInfo,
                                          Engine::Value error, std::optional<bool> success);
    static void RaiseRewardVideoEvent(const std::string& method, const std::string& adunit, const Engine::Value& adInfo,
                                      const Engine::Value& error, std::optional<bool> success);
    static void SetupCallbacks();
    static Engine::Adverts* GetRewardVideoAPI();
};

ENGINE_ENUM(SDK_APIBridge::RewardVideoEvent::Type, Unknown, RewardVideoLoaded, RewardVideoLoadFailed,
            RewardVideoImpression, RewardVideoShowFailed, RewardVideoClicked, RewardVideoClosed, RewardVideoReward,
            RewardVideoOneLayerLoadFailed, RewardVideoStartLoad, RewardVideoBiddingStart, RewardVideoBiddingEnd,
            RewardVideoIsLoading, RewardVideoOneLayerStartLoad, RewardVideoOneLayerLoaded, RewardVideoPlayStart,
            RewardVideoPlayEnd, RewardVideoAllLoaded);

} // namespace OrvenKit::SDK
