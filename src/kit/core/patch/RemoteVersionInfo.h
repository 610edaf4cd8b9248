#pragma once

#include "engine/core/Value.h"
#include "kit/base/Kit.h"

#include <optional>
#include <string>
#include <vector>

namespace OrvenKit {

/// Who asks the content server for a version.
struct ClientIdentity {
    std::string platform;
    std::string region;
    std::string languagesTag;
    std::string appVersion;
};

/// What the content server's "RemoteVersioning.json" announces to one client.
struct RemoteVersionInfo {
    /// A listed tester device gets the "dev" entry if there is one. Of several entries, that of the client's
    /// application version is taken, or else the last. Nothing, with a warning, when the file has none for the client.
    static std::optional<RemoteVersionInfo>
    ParseCurrentRemoteVersionInfoFromJSON(const Value& root, const ClientIdentity& client, bool checkTesterDevice);

    std::string name;
    std::string platform;
    std::string region;
    std::string languagesTag;
    /// The entry's own, which need not be the client's.
    std::string appVersion;
    int32_t resVersion = 0;
    /// With their macros replaced, and without a closing slash.
    std::vector<std::string> downloadURLs;
    bool development = false;
};

} // namespace OrvenKit
