/*
 * Registers two routes on the content server: the version announcement with its download address
 * rewritten, and a fixed reply to beacons.
 */
#include "devserver/http/Announcement.h"

#include "engine/platform/Files.h"

#include <regex>

namespace DevServer {

void AnnounceOwnAddress(ContentServer& server, const std::filesystem::path& root)
{
    const std::string path = "Patches/RemoteVersioning.json";
    // The file is read anew for each request, so a repacked announcement shows without a restart.
    server.Route('/' + path, [file = root / path, patches = server.Url("Patches/")](const WebRequest&) {
        static const std::regex packedAddress(R"(https?://[^"]*/Patches/)");
        return WebReply{.body = std::regex_replace(Engine::Files::ReadText(file), packedAddress, patches)};
    });
}

void AcceptBeacons(ContentServer& server)
{
    server.Route("/gather/dot", [](const WebRequest&) { return WebReply{.body = "ok"}; });
}

} // namespace DevServer
