#pragma once

#include "engine/core/Shared.h"
#include "engine/core/math/Color.h"
#include "engine/core/types/Enum.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "kit/core/locale/Language.h"
#include "launcher/Launcher.h"

#include <optional>
#include <string>
#include <vector>

namespace Launcher {

enum class ServerType : int32_t { Verify, Prod, Dev };
ENGINE_ENUM(ServerType, Verify, Prod, Dev);

enum class ServerStatus : int32_t { Normal, Closed };
ENGINE_ENUM(ServerStatus, Normal, Closed);

/// How far this version of the application is on its way to the players, which decides the servers that it shows.
enum class VersionStatus : int32_t { NotSet, Development, Verifing, Published };
ENGINE_ENUM(VersionStatus, NotSet, Development, Verifing, Published);

/// One game server.
struct ServerInfo {
    bool isDev() const { return type == ServerType::Dev; }
    bool isProd() const { return type == ServerType::Prod; }
    bool isOpen() const { return enable && status == ServerStatus::Normal; }

    /// Negative when this one is the better choice.
    int32_t CompareTo(const ServerInfo& other) const;

    /// "[-Prod] host:20000 <Closed> <S1>".
    std::string ToString() const;

    Color GUIColor_Ping() const;

    std::string name;
    int32_t id = 0;
    bool enable = true;
    bool isDefault = false;
    ServerStatus status = ServerStatus::Normal;
    ServerType type = ServerType::Prod;

    /// A host, or an address that begins "ws://" or "wss://".
    std::string ip;
    int32_t port = 0;

    /// Milliseconds; -1 when unknown.
    int32_t ping = -1;
};

/// A server's display name or note in several languages. The one of `NotSet` serves those that have none.
struct ServerText {
    struct LocalizedText {
        Language language = Language::NotSet;
        std::string text;
    };

    std::optional<std::string> ForCurrentLanguage() const;

    std::string name;
    std::vector<LocalizedText> texts;
};

/// What "ServerList.json" says.
struct ServerList {
    /// The most servers, and entries of display names and notes, that a list is read for: each server is probed and
    /// shown, so a list from outside must not say how much work that is.
    static constexpr size_t kMaxServers = 100;
    /// The longest list that is downloaded. A list of `kMaxServers` servers, with their names and notes in every
    /// language, is some tens of kilobytes.
    static constexpr uint64_t kMaxBytes = uint64_t{1} << 20;

    /// True when at least one server was read. What is wrong with the text, and what is left out past
    /// `kMaxServers`, is logged.
    bool Parse(std::string_view text);

    /// The first of that name, or null.
    Shared<ServerInfo> Find(std::string_view name) const;

    std::vector<std::string> GetServerNameList() const;

    /// The name itself where the list has no text for it.
    std::string GetDisplayServerName(std::string_view name) const;

    /// That server's entry among the display names or the notes, in the current language.
    static std::optional<std::string> FindText(const std::vector<ServerText>& texts, std::string_view name);

    int64_t version = 0;
    StreamingAssetsLoader::AssetLocation location;
    std::string appVersion;
    VersionStatus status = VersionStatus::NotSet;
    std::string log;

    /// The package's list, standing in for one that could not be downloaded.
    bool fallback = false;
    std::vector<Shared<ServerInfo>> serverList;
    std::vector<ServerText> serverDisplayNames;
    std::vector<ServerText> serverNotes;
};

} // namespace Launcher
