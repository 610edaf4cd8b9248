/*
 * Prepares what the development server needs from an application package, and publishes the list
 * of servers that a client can choose from. Constructing a `Deployment` unpacks the configuration
 * and the database, starts a runtime on that folder, reads the keys from the configuration, and
 * starts Lua before it caches the tables. `AnnounceGameServer` stands apart from this and needs
 * only the content server and the two ports.
 */
#include "devserver/game/Deployment.h"

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Zip.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/threads/MainThread.h"
#include "kit/core/locale/ApplicationStreamingAssetsLoader.h"
#include "kit/core/lua/LuaStartup.h"
#include "tables/loader/TableLoader.h"

namespace DevServer {

using namespace OrvenKit;

namespace {

/// Every region has the same tables.
constexpr const char* kRegion = "Universal";

/// The server runs as a desktop program does, on a package that is a folder: here, of the few files that it needs.
RuntimeOptions Unpack(const std::filesystem::path& package, const std::filesystem::path& workFolder)
{
    const std::filesystem::path folder = workFolder / "package";
    const ZipReader archive(package);
    for (const ZipEntry& entry : archive.entries()) {
        const bool isNeeded = entry.name.starts_with("assets/Database/") || entry.name == "assets/Network.cfg" ||
                              entry.name == "assets/Global.cfg";
        // The entry's name is joined to the folder as it stands, so it has to pass the check for
        // relative names before anything is written.
        if (isNeeded && !entry.isFolder() && Files::IsSafeRelativeName(entry.name)) {
            Files::Write(folder / entry.name, archive.Read(entry));
        }
    }
    // The work folder serves as the data folder, and the unpacked package lies in a folder inside
    // it.
    return {.application = {.profile = {.platform = Platform::Linux, .isMobile = false},
                            .packagePath = folder,
                            .dataDir = workFolder}};
}

Value ServerEntry(int32_t id, std::string_view name, std::string_view ip, uint16_t port)
{
    // Only the entry with id 1 is the default, so ids must stay distinct and one of them must be
    // 1.
    return Value::Map{{"id", id},       {"name", name}, {"type", "Prod"}, {"status", "Normal"},
                      {"enable", true}, {"ip", ip},     {"port", port},   {"default", id == 1}};
}

} // namespace

// The package is unpacked while `m_runtime` is initialised, so its files are in place before the
// body reads them.
Deployment::Deployment(const std::filesystem::path& package, const std::filesystem::path& workFolder)
    : m_runtime(Unpack(package, workFolder))
{
    Utils::SaveMainThreadId();
    ProjectPath::Setup();
    ProjectPath::SetDbLocale(kRegion);
    StreamingAssetsLoader::Setup();
    for (const Value& byte : ApplicationStreamingAssetsLoader::Config::Get("Network")["receiveKey"].AsList()) {
        // The cast keeps only the low 8 bits, so the configured numbers must lie from 0 to 255;
        // 256 would become 0.
        m_receiveKey.push_back(static_cast<uint8_t>(byte.AsInteger()));
    }
    m_logUploadKey = ApplicationStreamingAssetsLoader::Config::global()["debug_log"]["key"].StringOr("");
    LuaStartup::Ensure();
    Pack::CacheAllTables();
}

void AnnounceGameServer(ContentServer& server, uint16_t tcpPort, uint16_t webSocketPort)
{
    // The display names are keyed by the servers' names, so a server renamed in one place must be
    // renamed in the other.
    const Value list = Value::Map{
        {"status", "Published"},
        {"serverList", Value::List{ServerEntry(1, "Local", "127.0.0.1", tcpPort),
                                   ServerEntry(2, "LocalWebSocket", "ws://127.0.0.1", webSocketPort)}},
        {"serverDisplayNames", Value::Map{{"Local", Value::Map{{"NotSet", "Brightmoor"}}},
                                          {"LocalWebSocket", Value::Map{{"NotSet", "Brightmoor (WebSocket)"}}}}},
    };
    // The JSON is written once, here, and the handler keeps its own copy. Each request gets the
    // same text, and other ports need a new call.
    server.Route("*/ServerList.json", [text = Json::Write(list)](const WebRequest&) { return WebReply{.body = text}; });
}

} // namespace DevServer
