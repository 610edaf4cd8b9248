#pragma once

#include "devserver/http/ContentServer.h"

namespace DevServer {

/// The packer writes a fixed address into the announcement of the newest content. This serves the one in `root` with
/// the server's own address in its place, so that clients download from here whatever the port.
void AnnounceOwnAddress(ContentServer& server, const std::filesystem::path& root);

/// Answers the client's start-up beacons, and keeps nothing of them.
void AcceptBeacons(ContentServer& server);

} // namespace DevServer
