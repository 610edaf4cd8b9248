#include "launcher/env/BuildbotInfo.h"

#include "launcher/env/GlobalCfg.h"

namespace Launcher {

void BuildbotInfo::Reset()
{
    static_cast<BuildInformation&>(*this) = {};
}

bool BuildbotInfo::Reload()
{
    Reset();
    StreamingAssetsLoader::AssetLocation location;
    const Value section = ReadGlobalCfg(location)[CfgName];
    if (!section.isMap()) {
        return false;
    }
    buildTarget = section["buildTarget"].StringOr("");
    buildAppBundle = section["buildAppBundle"].BoolOr(false);
    buildbotDeviceID = section["buildbotDeviceID"].StringOr("");
    buildbotIP = section["buildbotIP"].StringOr("");
    buildNumber = static_cast<int32_t>(section["buildNumber"].IntegerOr(-1));
    buildbotName = section["buildbotName"].StringOr("");
    pkgDownloadURL = section["pkgDownloadURL"].StringOr("");
    applicationIdentifier = section["applicationIdentifier"].StringOr("");
    return true;
}

} // namespace Launcher
