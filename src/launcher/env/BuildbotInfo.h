#pragma once

#include "kit/base/runtime/singletons/Singleton.h"
#include "launcher/Launcher.h"

#include <string>

namespace Launcher {

/// What the build machine wrote into the section "buildbot" of "Global.cfg".
struct BuildInformation {
    std::string buildTarget;
    bool buildAppBundle = false;
    std::string buildbotDeviceID;
    std::string buildbotIP;

    /// 0 without the section, and -1 when the section has none.
    int32_t buildNumber = 0;
    std::string buildbotName;
    std::string pkgDownloadURL;
    std::string applicationIdentifier;
};

/// This build's information, read at first use.
class BuildbotInfo final : public Singleton<BuildbotInfo>, public BuildInformation {
public:
    static constexpr std::string_view CfgName = "buildbot";

    bool Reload();
    void Reset();

protected:
    void OnInitialize() override { Reload(); }
};

} // namespace Launcher
