#pragma once

#include "engine/core/Shared.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"
#include "launcher/Launcher.h"

#include <optional>
#include <string>
#include <vector>

/// Which servers this run talks to, by the section "envs" of "Global.cfg". Main thread only.
///
/// A content server that the player has named replaces "cdn", also at the start of the other addresses.
namespace Launcher::ApplicationWorkingEnv {

inline constexpr std::string_view DefaultEnv = "Auto";

enum class EnvType : int32_t { Internal, Dev, Prod };

struct EnvInfo {
    std::string name;
    EnvType type = EnvType::Internal;

    /// Where the start-up beacons go.
    std::string webURL;
    std::string appStoreURL;
    std::string remoteVersioningURL;
};

struct Data {
    /// The environments' names, and then `current` if it is none of them.
    std::vector<std::string> GetNameList() const;

    StreamingAssetsLoader::AssetLocation location;
    std::vector<EnvInfo> envs;

    /// The region whose block was read, or "NotSet".
    std::string region;
    std::string cdn;
    std::string current;
};

/// Null when the section has never been read successfully. A failed reload keeps what there was.
Shared<const Data> TryGetData(bool forceReload = false);
Shared<const Data> Create();
std::optional<EnvInfo> TryGetCurrent(bool forceReload = false);

/// Without a region, for the locale's. `force` reads the file afresh.
bool Load(Data& data, bool force = false, std::string_view region = {});

/// The index of the environment that "Auto" stands for, or -1.
int32_t AutoSelect(const std::vector<EnvInfo>& envs);

/// Whether the makers' own network answers. Unless asked to be asynchronous, the first call may block for a second.
/// A release build outside debug mode does not ask, unless "Global.cfg" sets "beacons": {"probeInRelease": true}.
bool IsInternalDevEnv(bool useEngineWebAsyncRequest = false);

bool IsDevEnv();
bool isDebugBuild();

} // namespace Launcher::ApplicationWorkingEnv
