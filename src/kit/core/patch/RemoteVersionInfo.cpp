#include "kit/core/patch/RemoteVersionInfo.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/patch/PatchSystem.h"

#include <algorithm>
#include <span>

namespace OrvenKit {
namespace {

/// The items of a list, or else the value alone.
std::span<const Value> OneOrMany(const Value& value)
{
    return value.isList() ? std::span<const Value>(value.AsList()) : std::span(&value, 1);
}

bool IsTester(const Value& root, std::string_view platform, std::string_view deviceId)
{
    const Value& ofPlatform = root[platform]["test_devices"];
    const Value& list = ofPlatform.isNull() ? root["test_devices"] : ofPlatform;
    const auto isDevice = [&](const Value& id) {
        return id.isString() && Text::EqualsIgnoreCase(id.AsString(), deviceId);
    };
    const auto holdsDevice = [&](const Value& item) { return std::ranges::any_of(OneOrMany(item), isDevice); };
    return list.isList() && std::ranges::any_of(list.AsList(), holdsDevice);
}

const Value* ChooseEntry(const Value& node, std::string_view appVersion)
{
    const Value* chosen = nullptr;
    for (const Value& candidate : OneOrMany(node)) {
        chosen = &candidate;
        if (appVersion.empty() || Text::EqualsIgnoreCase(candidate["appVersion"].StringOr(""), appVersion)) {
            break;
        }
    }
    return chosen != nullptr && chosen->isMap() ? chosen : nullptr;
}

std::string ApplyURLMacros(std::string url, const ClientIdentity& client)
{
    url = Text::Replace(url, "$(PLATFORM)", client.platform);
    url = Text::Replace(url, "$(REGION)", client.region);
    url = Text::Replace(url, "$(LANGUAGES)", client.languagesTag);
    url = Text::Replace(url, "$(APP_VERSION)", client.appVersion);
    return std::string(Text::Trim(url, "/"));
}

std::optional<RemoteVersionInfo> ParseRemoteVersionInfo(const Value& regions, const ClientIdentity& client)
{
    const Value* entry = ChooseEntry(regions[client.region][client.languagesTag], client.appVersion);
    if (entry == nullptr) {
        return std::nullopt;
    }
    RemoteVersionInfo info{
        .name = (*entry)["name"].StringOr(""),
        .platform = client.platform,
        .region = client.region,
        .languagesTag = client.languagesTag,
        .appVersion = (*entry)["appVersion"].StringOr(""),
        .resVersion = static_cast<int32_t>(std::clamp<int64_t>((*entry)["resVersion"].IntegerOr(0), 0, INT32_MAX))};
    for (const Value& url : OneOrMany((*entry)["downloadURLs"])) {
        if (!url.StringOr("").empty()) {
            info.downloadURLs.push_back(ApplyURLMacros(url.AsString(), client));
        }
    }
    return info;
}

} // namespace

std::optional<RemoteVersionInfo> RemoteVersionInfo::ParseCurrentRemoteVersionInfoFromJSON(const Value& root,
                                                                                          const ClientIdentity& client,
                                                                                          bool checkTesterDevice)
{
    LogFile& log = ULogFile::sharedInstance();
    const std::string& deviceId = Application::profile().deviceId;
    if (checkTesterDevice && IsTester(root, client.platform, deviceId)) {
        log.GLog(PatchSystem::GroupName, "Current device is a tester. id = '{0}'", deviceId);
        if (auto info = ParseRemoteVersionInfo(root[client.platform]["dev"], client)) {
            info->development = true;
            return info;
        }
        log.GLog(PatchSystem::GroupName, "There is no version info for this test device, fallback to prod flow.");
    }
    auto info = ParseRemoteVersionInfo(root[client.platform], client);
    if (!info) {
        log.GLogWarning(PatchSystem::GroupName,
                        "Parse remote version info failed. platform = {0}, region = {1}, languagesTag = {2}, "
                        "appVersion = {3}, tester = {4}",
                        client.platform, client.region, client.languagesTag, client.appVersion, false);
    }
    return info;
}

} // namespace OrvenKit
