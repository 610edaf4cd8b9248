#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Shared.h"

#include <string>

namespace TansyGame {

/// Fetches the server list in at most `retry` + 1 attempts, and makes it the current one; failing that, the package's.
/// The result is true for as long as that takes, and may be dropped.
Engine::Shared<const bool> DownloadServerList(const std::string& url, int32_t retry);

/// Fetches the content server's list, pings its servers and waits for the first answer.
Engine::Routine RefreshServerList();

} // namespace TansyGame
