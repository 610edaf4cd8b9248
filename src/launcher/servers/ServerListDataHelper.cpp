/*
 * Keeps the current server list and works out from it which server the player goes to. A list is
 * parsed by `LoadFromText` or `Load` and becomes current through `SetData`; the lookups also cope
 * with having none. The chosen name is kept in `LocalPrefs`, not in the object, and
 * `TryGetCurrentServerName` checks it against the list at each call and may store a replacement.
 * Which servers are visible follows from the version status, which the development environment
 * overrules.
 */
#include "launcher/servers/ServerListDataHelper.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/types/Register.h"
#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/patch/PatchSystem.h"
#include "launcher/env/ApplicationWorkingEnv.h"

#include <algorithm>

namespace Launcher {

ENGINE_REGISTER(ServerListDataHelper)
{
    type.Property("pingsOpen", &ServerListDataHelper::pingsOpen);
    // False while no instance exists: `valid` is asked first, so `sharedInstance` is not reached
    // then.
    type.Property(
        "isPingRunning",
        +[] { return ServerListDataHelper::valid() && ServerListDataHelper::sharedInstance()->isPingRunning(); });
}

namespace {

constexpr std::string_view kCurrentKey = "ServerList.Current";
constexpr std::string_view kDevelopmentContentServer = "http://127.0.0.1:8470";

// Starts as the application's `contentUrl`, or the local address where that is empty, until
// `SetDefault_CdnRoot` overwrites it.
struct CdnRoot {
    std::string root = Application::info().contentUrl.empty() ? std::string(kDevelopmentContentServer)
                                                              : Application::info().contentUrl;
};

using Servers = ServerListDataHelper::Servers;

// Looks at the first enabled server of that name, so a disabled namesake earlier in the list does
// not hide it. A closed server still counts as usable: the player's choice survives a closure, and
// its note can be shown.
bool IsUsable(const Servers& servers, std::string_view name, VersionStatus status)
{
    const auto found = std::ranges::find_if(servers, [name](const auto& s) { return s->enable && s->name == name; });
    return !name.empty() && found != servers.end() && ServerListDataHelper::IsVisible(**found, status);
}

// The first server marked as default, whether visible or not; an empty name when none is marked.
std::string NameOfDefault(const Servers& servers)
{
    const auto found = std::ranges::find_if(servers, &ServerInfo::isDefault);
    return UDebug::Ensure(found != servers.end(), "ServerList: no server is visible, and none is the default.")
               ? (*found)->name
               : "";
}

} // namespace

bool ServerListDataHelper::LoadFromText(Data& data, std::string_view text, int64_t version,
                                        StreamingAssetsLoader::AssetLocation location)
{
    // Set before parsing, so `data` carries the version and location even when the result is
    // false.
    data.version = version;
    data.location = std::move(location);
    return data.Parse(text);
}

bool ServerListDataHelper::Load(Data& data, bool print)
{
    // A named local, so that it is still alive during `LoadText`; a temporary would be gone by the
    // next line.
    const StreamingAssetsLoader::FallbackToBuiltinResources fallback;
    bool builtin = false;
    StreamingAssetsLoader::AssetLocation location;
    const std::string text = StreamingAssetsLoader::LoadText(FileName, builtin, location, true, true);
    // Parsed here only for printing. Text that is not valid JSON prints nothing and still goes on
    // to `LoadFromText`, which decides the result.
    if (const std::optional<Value> json = print ? Json::TryParse(text) : std::nullopt) {
        ULogFile::sharedInstance().Log(Json::Write(*json, Json::Style::Indented));
    }
    return LoadFromText(data, text, 0, location);
}

bool ServerListDataHelper::Load()
{
    // Read into a fresh object and published only on success, so a failed load leaves the current
    // list as it was.
    const auto data = MakeShared<Data>();
    if (!Load(*data)) {
        return false;
    }
    SetData(data);
    return true;
}

void ServerListDataHelper::SetData(Shared<Data> data)
{
    // `std::exchange` yields the old list, so setting the same one again keeps its pings. For
    // another list, waiting pings are dropped and the task ids forgotten; pings already open run
    // on but no longer count in `isPingRunning`.
    if (std::exchange(m_data, data) != data) {
        m_pingTasks.clear();
        DropWaitingPings();
    }
}

bool ServerListDataHelper::isReady()
{
    return valid() && sharedInstance()->m_data && !sharedInstance()->m_data->serverList.empty();
}

std::string ServerListDataHelper::GetCdnUrl(const Shared<Data>& data, bool forceRefresh)
{
    // The package's fallback list does not decide the version in the path. A downloaded list with
    // `appVersion` "1.2.0" gives a path for "1.2.0"; a fallback, a null list or an empty version
    // gives the running application's.
    const bool namesVersion = data && !data->fallback && !data->appVersion.empty();
    const auto env = ApplicationWorkingEnv::TryGetData(forceRefresh);
    return StringUtils::CombinePath(env ? env->cdn : "", EnumName(EngineUtils::buildPlatformGroup()),
                                    EnumName(Locale::ReadLocaleInfo().region),
                                    namesVersion ? data->appVersion : GetCurrentAppVersion());
}

std::string ServerListDataHelper::GetCurrentAppVersion()
{
    return PatchSystem::GetAppVersion();
}

std::string ServerListDataHelper::Default_CdnRoot()
{
    return Service<CdnRoot>().root;
}

void ServerListDataHelper::SetDefault_CdnRoot(std::string root)
{
    Service<CdnRoot>().root = std::move(root);
}

std::string ServerListDataHelper::curSelectedServer()
{
    return LocalPrefs::GetString(kCurrentKey);
}

void ServerListDataHelper::SaveCurrentServerName(std::string_view serverName)
{
    // An unchanged name, including empty when nothing is stored, ends here without writing the
    // preferences.
    if (serverName == curSelectedServer()) {
        return;
    }
    if (serverName.empty()) {
        LocalPrefs::DeleteKey(kCurrentKey);
        ULogFile::sharedInstance().Log("[LocalPrefs] Delete current server name");
    } else {
        LocalPrefs::SetString(kCurrentKey, serverName);
        ULogFile::sharedInstance().Log("[LocalPrefs] Save current server name: '{0}'", serverName);
    }
    LocalPrefs::Save();
}

bool ServerListDataHelper::TryGetCurrentServerName(std::string& serverName, const Servers* servers,
                                                   VersionStatus status) const
{
    serverName = curSelectedServer();
    ULogFile::sharedInstance().Log("[LocalPrefs] Read current server name: '{0}'", serverName);
    // Works on a copy, because `TryGetDefaultServerName` can change its argument and still return
    // false. In that case the stored name is what the caller gets.
    if (std::string replacement = serverName; TryGetDefaultServerName(replacement, servers, status)) {
        serverName = replacement;

        // The package's list may be out of date, so it does not overrule the player's choice for good.
        if (servers || !m_data->fallback) {
            // With `servers` null, the replacement can only have come from `m_data`, so the test
            // above never meets a null list.
            SaveCurrentServerName(serverName);
        }
    }
    // Any name suffices: with no list loaded, a stored choice still gives true.
    return !serverName.empty();
}

bool ServerListDataHelper::TryGetDefaultServerName(std::string& serverName, const Servers* servers,
                                                   VersionStatus status) const
{
    if (m_data) {
        servers = servers ? servers : &m_data->serverList;
        // The current list's status fills in for `NotSet` even when the caller brings its own
        // `servers`.
        status = status == VersionStatus::NotSet ? m_data->status : status;
    }
    LogFile& log = ULogFile::sharedInstance();
    log.Log("TryGet current selected server from list: '{0}'", serverName);
    if (!servers || servers->empty()) {
        return false;
    }
    for (const Shared<ServerInfo>& s : *servers) {
        log.Log("Server: '{0}', ip = '{1}:{2}', type = {3}, enable = {4}", s->name, s->ip, s->port, s->type, s->enable);
    }
    // False here means that the name may stay as it is.
    if (IsUsable(*servers, serverName, status)) {
        return false;
    }

    const Servers visible = GetVisibleServers(*servers, status);
    if (visible.empty()) {
        // Nothing is visible, so the name becomes the default server's, yet the result is false:
        // callers must not take false to mean that `serverName` is untouched.
        serverName = NameOfDefault(*servers);
        return false;
    }
    // Needs a non-empty range, which the check above ensures. Among equals the first in the list
    // wins.
    const auto best = std::ranges::min(visible, [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    log.Log("Current save server '{0}' can not be used, change to '{1}'", serverName, best->name);
    serverName = best->name;
    return true;
}

Shared<ServerInfo> ServerListDataHelper::GetServerInfo(std::string_view serverName) const
{
    // No list or no name is an ordinary case and gives null without an error in the log.
    if (!m_data || serverName.empty()) {
        return nullptr;
    }
    Shared<ServerInfo> server = m_data->Find(serverName);
    if (!server) {
        ULogFile::sharedInstance().LogError("GetServerInfo failed: '{0}'", serverName);
    }
    return server;
}

std::string ServerListDataHelper::IP2Address(std::string_view ip, int32_t port)
{
    return StringUtils::Format("{0}:{1}", ip, port);
}

VersionStatus ServerListDataHelper::FixVersionStatus(VersionStatus status)
{
    // The development environment wins over any status passed in. Elsewhere only `NotSet` changes,
    // to `Published`.
    if (ApplicationWorkingEnv::IsDevEnv()) {
        return VersionStatus::Development;
    }
    return status == VersionStatus::NotSet ? VersionStatus::Published : status;
}

// `Development` shows every type, `Verifing` only `Verify` servers and `Published` only `Prod`
// ones. `enable` and the server's own status play no part.
bool ServerListDataHelper::IsVisible(const ServerInfo& server, VersionStatus status)
{
    status = FixVersionStatus(status);
    return status == VersionStatus::Development ||
           server.type == (status == VersionStatus::Verifing ? ServerType::Verify : ServerType::Prod);
}

Servers ServerListDataHelper::GetVisibleServers(const Servers& servers, VersionStatus status)
{
    // Copies the pointers, not the records: the result keeps the list's order and shares its
    // `ServerInfo` objects.
    Servers visible = servers;
    std::erase_if(visible, [status](const auto& server) { return !IsVisible(*server, status); });
    return visible;
}

std::string ServerListDataHelper::GetLocalizedServerName(std::string_view name) const
{
    // A list without any display names returns the name plain, so the debug mark below is not
    // applied.
    if (!m_data || m_data->serverDisplayNames.empty()) {
        return std::string(name);
    }
    // In debug mode, a name that nobody has translated stands out.
    const bool isMarked = UDebug::enabled() && Locale::curLanguage() != Language::zh;
    return Data::FindText(m_data->serverDisplayNames, name)
        .value_or(StringUtils::Format(isMarked ? "<I>{0}</I>" : "{0}", name));
}

bool ServerListDataHelper::TryGetCurrentServerNote(std::string& text, std::string serverName) const
{
    // Cleared first, so that each false return leaves the text empty.
    text.clear();
    // Looking up the current server can also store a replacement choice, as
    // `TryGetCurrentServerName` does.
    if (!m_data || (serverName.empty() && !TryGetCurrentServerName(serverName))) {
        return false;
    }
    const Shared<ServerInfo> server = m_data->Find(serverName);
    if (!server || server->isOpen()) {
        return false;
    }
    const std::optional<std::string> note = Data::FindText(m_data->serverNotes, serverName);
    text = note.value_or("");
    return note.has_value();
}

} // namespace Launcher
