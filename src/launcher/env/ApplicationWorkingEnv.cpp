#include "launcher/env/ApplicationWorkingEnv.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/platform/standins/StandIns.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/locale/Locale.h"
#include "launcher/env/GlobalCfg.h"
#include "launcher/net/WebGamePost.h"

#include <algorithm>

namespace Launcher::ApplicationWorkingEnv {

namespace {

namespace Config = ApplicationStreamingAssetsLoader::Config;

constexpr std::string_view kAnyRegion = "NotSet";
constexpr int32_t kApplicationWorkingEnvProbeSeconds = 1;
constexpr std::pair<EnvType, std::string_view> kEntries[] = {
    {EnvType::Internal, "internal"}, {EnvType::Dev, "dev"}, {EnvType::Prod, "prod"}};

enum class Probe : int32_t { NotAsked = -2, UnderWay, Outside, Inside, FailedInEditor };

struct ApplicationWorkingEnvState {
    Shared<const Data> data;
    Probe probe = Probe::NotAsked;
};

bool IsDebugging()
{
    return UDebug::enabled() || isDebugBuild();
}

void SetProbe(Probe probe)
{
    const Probe old = std::exchange(Service<ApplicationWorkingEnvState>().probe, probe);
    if (old != probe) {
        ULogFile::sharedInstance().Log("InternalDevEnv: {0} -> {1}", static_cast<int32_t>(old),
                                       static_cast<int32_t>(probe));
    }
}

void TakeProbeAnswer(const PostResult& answer)
{
    if (answer.isOk() && Text::EqualsIgnoreCase(answer.text, WebGamePost::ResultOK)) {
        SetProbe(Probe::Inside);
    } else {
        SetProbe(Application::profile().isEditor ? Probe::FailedInEditor : Probe::Outside);
    }
}

void StartProbe()
{
    SetProbe(Probe::UnderWay);
    const auto onAnswer = [](const PostResult& answer) {
        if (Service<ApplicationWorkingEnvState>().probe == Probe::UnderWay) {
            TakeProbeAnswer(answer);
        }
    };
    WebGamePost().Post(
        WebGamePost::URLDefault(), 0,
        {.timeout = kApplicationWorkingEnvProbeSeconds, .useEngineWebRequest = true, .asyncCallback = onAnswer});
}

/// The region's block, or else that of all regions, or else the section itself.
const Value& ChooseBlock(const Value& envs, std::string_view region, std::string& chosen)
{
    for (const std::string_view key : {region, kAnyRegion}) {
        if (const Value* block = envs.Find(key); block && ParseEnum<DistributionRegion>(key)) {
            chosen = key;
            return *block;
        }
    }
    chosen = kAnyRegion;
    return envs;
}

void UseNamedContentServer(Data& data)
{
    const std::string_view named = Text::TrimEnd(Application::info().contentUrl, "/");
    if (named.empty()) {
        return;
    }
    const std::string packaged(Text::TrimEnd(data.cdn, "/"));
    data.cdn = named;
    for (EnvInfo& env : data.envs) {
        for (std::string* url : {&env.webURL, &env.appStoreURL, &env.remoteVersioningURL}) {
            if (!packaged.empty() && url->starts_with(packaged + '/')) {
                url->replace(0, packaged.size(), named);
            }
        }
    }
}

bool ReadBlock(const Value& block, Data& data)
{
    data.cdn = block["cdn"].StringOr("");
    data.current = block["current"].StringOr("");
    if (data.current.empty()) {
        return false;
    }
    for (const auto& [type, key] : kEntries) {
        if (const Value& entry = block[key]; entry["name"].isString()) {
            data.envs.push_back({.name = entry["name"].AsString(),
                                 .type = type,
                                 .webURL = entry["webURL"].StringOr(""),
                                 .appStoreURL = entry["appStoreURL"].StringOr(""),
                                 .remoteVersioningURL = entry["remoteVersioningURL"].StringOr("")});
        }
    }
    UseNamedContentServer(data);
    // The stand-ins for the outside services live beside the content.
    Engine::StandIns::SetServerUrl(data.cdn);
    return !data.envs.empty();
}

Value ReadGlobal(bool force, StreamingAssetsLoader::AssetLocation& location)
{
    if (force || !(isDebugBuild() || Application::profile().isEditor)) {
        return ReadGlobalCfg(location);
    }
    const Config::Item& cached = Config::GetItem(Config::Key_Global);
    location = cached.location;
    return cached.json;
}

int32_t IndexOf(const std::vector<EnvInfo>& envs, EnvType type)
{
    const auto found = std::ranges::find(envs, type, &EnvInfo::type);
    return found == envs.end() ? -1 : static_cast<int32_t>(found - envs.begin());
}

} // namespace

std::vector<std::string> Data::GetNameList() const
{
    std::vector<std::string> names;
    for (const EnvInfo& env : envs) {
        if (!env.name.empty()) {
            names.push_back(env.name);
        }
    }
    if (!current.empty() && std::ranges::find(names, current) == names.end()) {
        names.push_back(current);
    }
    return names;
}

bool Load(Data& data, bool force, std::string_view region)
{
    bool isRead = false;
    Utils::PCall([&] {
        const std::string wanted(region.empty() || region == kAnyRegion ? EnumName(Locale::curRegion()) : region);
        const Value global = ReadGlobal(force, data.location);
        // The social sign-in's settings come with the environments, before anything signs in.
        Engine::StandIns::ConfigureSocialSignIn(global["social_sign_in"]);
        isRead = ReadBlock(ChooseBlock(global["envs"], wanted, data.region), data);
        IsInternalDevEnv(true);
    });
    ULogFile::sharedInstance().Log("ApplicationWorkingEnv.Load -> {0}, region: '{1}', cdn: '{2}'", isRead, data.region,
                                   data.cdn);
    return isRead;
}

Shared<const Data> Create()
{
    return TryGetData();
}

Shared<const Data> TryGetData(bool forceReload)
{
    Shared<const Data>& held = Service<ApplicationWorkingEnvState>().data;
    if (!held || forceReload) {
        const auto data = MakeShared<Data>();
        if (Load(*data, forceReload, held ? held->region : "")) {
            held = data;
        }
    }
    return held;
}

std::optional<EnvInfo> TryGetCurrent(bool forceReload)
{
    const Shared<const Data> data = TryGetData(forceReload);
    if (!data) {
        return std::nullopt;
    }
    if (const auto named = std::ranges::find(data->envs, data->current, &EnvInfo::name); named != data->envs.end()) {
        return *named;
    }
    const int32_t index = Text::EqualsIgnoreCase(data->current, DefaultEnv) ? AutoSelect(data->envs) : -1;
    return index < 0 ? std::nullopt : std::optional(data->envs[index]);
}

int32_t AutoSelect(const std::vector<EnvInfo>& envs)
{
    int32_t index = -1;
    if (IsDebugging()) {
        index = IsInternalDevEnv() ? IndexOf(envs, EnvType::Internal) : -1;
        index = index < 0 ? IndexOf(envs, EnvType::Dev) : index;
    }
    return index < 0 ? IndexOf(envs, EnvType::Prod) : index;
}

bool IsInternalDevEnv(bool useEngineWebAsyncRequest)
{
    const Probe& probe = Service<ApplicationWorkingEnvState>().probe;

    // Whoever answers at that address must not be able to turn a player's game into a developer's.
    if (IsDebugging() || Config::global()["beacons"]["probeInRelease"].BoolOr(false)) {
        if (useEngineWebAsyncRequest && probe == Probe::NotAsked) {
            StartProbe();
        } else if (!useEngineWebAsyncRequest && probe <= Probe::UnderWay) {
            TakeProbeAnswer(
                WebGamePost().Post(WebGamePost::URLDefault(), 0, {.timeout = kApplicationWorkingEnvProbeSeconds}));
        }
    }
    return probe >= Probe::Inside || Application::profile().isEditor;
}

bool IsDevEnv()
{
    return IsDebugging() || IsInternalDevEnv();
}

bool isDebugBuild()
{
    return Application::profile().isDebugBuild;
}

} // namespace Launcher::ApplicationWorkingEnv
