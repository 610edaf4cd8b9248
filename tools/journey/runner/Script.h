#pragma once

#include "journey/Verbs.h"

#include <filesystem>

namespace Journey {

/// Runs a journey's Lua file, after the file that defines its verbs, which gets `host` as its argument. `server`
/// becomes a global table. Throws with the journey's line and the reason.
void RunScript(const std::filesystem::path& journey, const std::filesystem::path& verbsFile, const Verbs& host,
               const Verbs& server);

} // namespace Journey
