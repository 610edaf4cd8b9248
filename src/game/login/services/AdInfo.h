#pragma once

#include "engine/core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace OrvenKit::SDK {

/// What the mediation tells of the advert behind a rewarded video's notice: who served it, what it earned and what it
/// rewards. Read from the notice's information with `ParseFromJSON`.
class AdInfo {
public:
    struct ConfigBean {
        std::string appId;
        std::string placementId;
    };

    /// None for anything but an object. A member of another kind than its field, or of no field, is passed over.
    static std::optional<AdInfo> ParseFromJSON(const Engine::Value& json);
    /// The data of the editor's simulated notices: none.
    static std::string GetTestData(std::string_view path);

    const std::optional<ConfigBean>& configBean() const { return m_configBean; }
    void SetConfigBean(std::optional<ConfigBean> bean) { m_configBean = std::move(bean); }
    /// Only an object is kept; anything else clears it.
    Engine::Value config() const;
    void SetConfig(const Engine::Value& value);
    Engine::Value rewardVerifyMap() const;
    void SetRewardVerifyMap(const Engine::Value& value);

    std::string adNetworkId, adSourceId, adSourceName, adSourcePlacementId, adUnitId, bucketId, currencyName, ecpm,
        ecpmLevel, ecpmPrecision, ecpmcny, format, isoCode, networkType, requestId, rewardName, sceneId, segmentId,
        mediationAdUnitId;
    int32_t adViewHeight = 0, adViewWidth = 0, amount = 0, height = 0, width = 0, isNative = 0, loadTime = 0,
            placementAdType = 0, rewardNumber = 0, waterfallIndex = 0;
    bool isBiddingNetwork = false;
    bool isBottom = false;

private:
    /// A JSON member: its text, and the object it parses to.
    struct Json {
        std::string text;
        mutable std::optional<Engine::Value> parsed;

        Engine::Value Read() const;
        void Write(const Engine::Value& value);
    };

    std::optional<ConfigBean> m_configBean;
    Json m_config;
    Json m_rewardVerifyMap;
};

} // namespace OrvenKit::SDK
