#include "kit/core/assets/AssetRootText.h"

#include "engine/platform/Files.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/files/StreamingAssetsLoader.h"

namespace OrvenKit {

AssetRootText AssetRootText::Read(const std::string& fullPath)
{
    if (Files::Exists(fullPath)) {
        return {Files::ReadText(fullPath), fullPath, false};
    }
    const std::string root = ProjectPath::GetAssetRoot() + "/";
    const std::string name = fullPath.starts_with(root) ? fullPath.substr(root.size()) : fullPath;
    bool builtin = true;
    return {StreamingAssetsLoader::LoadText(name, builtin, true, false), name, true};
}

} // namespace OrvenKit
